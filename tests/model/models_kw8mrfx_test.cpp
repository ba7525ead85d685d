// The KW8MR-FX family (KW8MR-FX, KW9FR-FX, WD7-MADI-C-FX, WD7-MADI-F-FX): MADI streams,
// then the Tova port group, then MADI CAT 2; groups 0 and 1 and the script block.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/models/kw8mrfx.h"
#include "tests/support/channel_invariants.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// Pins the channel order of the KW8MR-FX family: the MADI streams, then the channels of the seven
// card ports, then the IN and OUT streams of MADI CAT 2. Tests configure a device through its
// setters and then ask for counts and mappings, since where one part starts depends on the size of
// the parts before it. Group 0 is the card ports and group 1 is MADI CAT 2; MADI channels belong
// to neither. The later tests cover gain and layout answered by the cards, and the script lines.
constexpr uint8_t kFxOff = CSiltaStreamEntry::kDisabled;

// Code 61 has no case of its own and shares the default with unknown codes, so the mapping test
// compares typeCode with the code it asked for.
std::unique_ptr<CSiltaDeviceKW8MRFX> MakeModel(DeviceTypeCode type) {
    switch (type) {
    case 62: return std::make_unique<CSiltaDeviceKW9FRFX>();
    case 71: return std::make_unique<CSiltaDeviceWD7_MADI_C_FX>();
    case 72: return std::make_unique<CSiltaDeviceWD7_MADI_F_FX>();
    default: return std::make_unique<CSiltaDeviceKW8MRFX>();
    }
}

using test::Narrow;
using test::ModelLines;

::testing::AssertionResult FxGroupSlotsConsistent(const CSiltaDevice& d) {
    for (int g : {0, 1}) {
        for (int n = 0; n < d.GetGroupInputCount(g); ++n) {
            // A slot is carried to the device-wide input and back. GroupOfInput names one group,
            // so an input claimed by both groups would fail for one of them.
            const int in = d.GroupInputToInput(n, g);
            if (d.GroupInputToChannel(n, g) != d.InputToChannel(in) || d.InputToGroupInput(in, g) != n ||
                d.GroupOfInput(in) != g)
                return ::testing::AssertionFailure() << "group " << g << " input " << n;
        }
        for (int n = 0; n < d.GetGroupOutputCount(g); ++n) {
            const int out = d.GroupOutputToOutput(n, g);
            if (d.GroupOutputToChannel(n, g) != d.OutputToChannel(out) || d.OutputToGroupOutput(out, g) != n ||
                d.GroupOfOutput(out) != g)
                return ::testing::AssertionFailure() << "group " << g << " output " << n;
        }
    }
    return ::testing::AssertionSuccess();
}

// ports holds pairs of port index and module code, in no required port order; ports not named keep
// the card they were constructed with. catIn and catOut go to MADI CAT streams 2 and 3.
struct FxConfig {
    const char* what;
    std::initializer_list<CSiltaStreamEntry> madi;
    std::initializer_list<std::pair<int, CSiltaModuleCode>> ports;
    CSiltaStreamEntry catIn, catOut;
};

// The rows aim at the seams between the three parts. The code {254, 2} takes a port's channels
// away, so a row can leave no card port at all or just the last one, and whatever follows must
// move up with it.
const FxConfig kConfigs[] = {
    {"defaults", {}, {}, {kFxOff, 64}, {kFxOff, 64}},
    {"MADI with an empty stream, a gap in the ports, both CAT streams",
     {{0, 64}, {0, 64}, {kFxOff, 64}, {1, 32}},
     {{2, {254, 2}}, {4, {254, 254}}, {6, {1, 3}}, {0, {7, 0}}, {1, {8, 0}}},
     {0, 8},
     {1, 8}},
    {"CAT counts past the records", {{0, 3}}, {{3, {13, 1}}}, {0, 255}, {0, 100}},
    {"no ports equipped", {{0, 8}, {0, 8}}, {{0, {254, 2}}, {1, {254, 2}}, {2, {254, 2}}, {3, {254, 2}},
                                             {4, {254, 2}}, {5, {254, 2}}, {6, {254, 2}}}, {kFxOff, 64}, {0, 4}},
    {"only the last port", {}, {{0, {254, 2}}, {1, {254, 2}}, {2, {254, 2}}, {3, {254, 2}}, {4, {254, 2}},
                                {5, {254, 2}}, {6, {16, 7}}}, {0, 2}, {kFxOff, 2}},
};

TEST(ModelsKW8MRFX, MappingInvariantsOverConfigurations) {
    for (DeviceTypeCode type : {61, 62, 71, 72}) {
        for (const auto& c : kConfigs) {
            SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(type));
            auto d = MakeModel(type);
            EXPECT_EQ(d->typeCode, type);
            EXPECT_EQ(d->valid, 1);
            int s = 0;
            for (const auto& e : c.madi) d->SetMadiStream(s++, e);
            for (const auto& [p, code] : c.ports) d->SetPortModule(p, code);
            d->SetMadiCatStream(2, c.catIn);
            d->SetMadiCatStream(3, c.catOut);
            // Kind 21 counts the card ports and kind 22 MADI CAT 2. With the MADI streams of kind
            // 0 they make up the device, so a channel missed or counted twice breaks the sum.
            const uint32_t all = d->GetChannelCount(0) + d->GetChannelCount(21) + d->GetChannelCount(22);
            EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), all);
            EXPECT_EQ(d->GetInputCount(kAllChannelsKind),
                      d->GetInputCount(0) + d->GetInputCount(21) + d->GetInputCount(22));
            EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = -1, .outputSentinel = -1}));
            EXPECT_TRUE(FxGroupSlotsConsistent(*d));
        }
    }
}

TEST(ModelsKW8MRFX, ConstructionPresets) {
    CSiltaDeviceKW8MRFX d;
    EXPECT_EQ(d.termination, 1);
    EXPECT_EQ(d.GetPortCount(), 7);
    EXPECT_EQ(d.GetMadiCatStreamCount(), 4);
    EXPECT_EQ(d.GetMadiStreamCount(), 4);
    const std::vector<HealthItem> health = {{0, 0},  {1, 0},  {2, 0},  {3, 0},  {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                            {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, 0}, {8, 1}, {9, -1}};
    EXPECT_EQ(d.healthItems, health);
}

TEST(ModelsKW8MRFX, PortGroupFollowsTheModuleCodes) {
    CSiltaDeviceKW8MRFX d;
    d.SetMadiStream(0, {0, 10});
    // Seven ports start with 8 inputs and 8 outputs, 7 x 16 = 112. Emptying port 6 below leaves 6
    // x 16 = 96.
    EXPECT_EQ(d.GetChannelCount(21), 112u);
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 10u + 112u);
    d.SetPortModule(6, {254, 2});
    EXPECT_EQ(d.GetChannelCount(21), 96u);
    // Code 7 is stored but has no port; 8 is refused.
    d.SetPortModule(7, {7, 0});
    d.SetPortModule(8, {7, 0});
    EXPECT_EQ(d.modules[7], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(d.modules[8], CSiltaModuleCode{});
    // The code stored at index 7 must add no channels, as the device's ports are 0 to 6.
    EXPECT_EQ(d.GetChannelCount(21), 96u);
}

TEST(ModelsKW8MRFX, MadiCatStreamAfterTheGroup) {
    CSiltaDeviceKW8MRFX d;
    d.SetMadiStream(0, {0, 4});
    d.SetMadiStream(1, {0, 6});
    d.SetMadiCatStream(2, {0, 8});
    d.SetMadiCatStream(3, {0, 8});
    // With 10 MADI and 112 group channels, MADI CAT 2 IN is channels 122-129 and OUT is 130-137.
    // Outputs run 0-5 on MADI, 6-61 in the port group and 62-69 on MADI CAT 2.
    const int m = int(d.GetChannelCount(0));
    const int t = int(d.GetChannelCount(21));
    const int madiOut = int(d.GetOutputCount(0));
    const int tovaOut = int(d.GetOutputCount(21));
    ASSERT_EQ(m, 10);
    EXPECT_FALSE(d.IsInput(m + t + 8));
    EXPECT_EQ(d.GetIndexInGroup(m + t + 8), madiOut + tovaOut);
    EXPECT_TRUE(d.IsInput(m + t + 7));
    EXPECT_EQ(d.GroupOfOutput(madiOut + tovaOut + 3), 1);
    // 6 + 56 + 8 = 70 is one past the last output. Two lines on, output 5 lies on a MADI stream
    // and must give -1, not group 0.
    EXPECT_EQ(d.OutputToGroupOutput(madiOut + tovaOut + 8, 1), -1);
    EXPECT_EQ(d.GroupOfOutput(madiOut + 2), 0);
    EXPECT_EQ(d.GroupOfOutput(madiOut - 1), -1);
    EXPECT_EQ(d.GroupOfInput(-1), -1);
    EXPECT_EQ(d.GetConnectorKind(m + t + 15), 0);
    EXPECT_EQ(d.GetConnectorKind(m + t + 16), -1);
    for (int g : {2, -1}) {
        EXPECT_EQ(d.GetGroupInputCount(g), 0);
        EXPECT_EQ(d.GroupInputToChannel(0, g), -1);
        EXPECT_EQ(d.InputToGroupInput(0, g), -1);
        EXPECT_EQ(d.GroupOutputToOutput(0, g), -1);
    }
    EXPECT_FALSE(d.IsValidGroup(2));
}

TEST(ModelsKW8MRFX, CountKinds) {
    CSiltaDeviceKW8MRFX d;
    d.SetMadiStream(0, {0, 10});
    d.SetMadiStream(3, {0, 20});
    d.SetMadiStream(9, {0, 64});  // no records past stream 3
    d.SetMadiCatStream(2, {0, 5});
    // Unlike on the KW8ME, input and output counts follow the kind, so kind 6 has 0 inputs and 20
    // outputs. Kind 26 adds the parts: 30 + 112 + 5 = 147 channels, 10 + 56 + 5 = 71 inputs and 20
    // + 56 = 76 outputs.
    const struct {
        int kind;
        uint32_t channels, inputs, outputs;
    } cases[] = {{0, 30, 10, 20}, {5, 10, 10, 0}, {6, 20, 0, 20}, {9, 0, 0, 0},     {21, 112, 56, 56},
                 {22, 5, 5, 0},   {26, 147, 71, 76}, {12, 0, 0, 0}, {-3, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(d.GetChannelCount(c.kind), c.channels);
        EXPECT_EQ(d.GetInputCount(c.kind), c.inputs);
        EXPECT_EQ(d.GetOutputCount(c.kind), c.outputs);
    }
}

TEST(ModelsKW8MRFX, GroupChannelsAnswerFromTheirPorts) {
    CSiltaDeviceKW8MRFX d;
    d.SetMadiStream(0, {0, 4});
    d.SetPortModule(0, {1, 2});  // Z4: gain steps of 10
    d.SetPortModule(1, {1, 3});  // Z4 laid out reverse
    // Group channels run port by port, so with 16 channels on port 0, port 1 begins at channel 4 +
    // 16 = 20.
    const int m = 4;
    d.SetGain(m + 0, 30);
    EXPECT_EQ(d.GetGain(m + 0), 30);
    EXPECT_TRUE(d.HasGain(m + 0));
    EXPECT_EQ(d.GetConnectorKind(m + 0), 1);
    // The card's gain range, so that a caller clamping to it keeps the gain.
    EXPECT_EQ(d.GetGainStep(m + 0), 10);
    EXPECT_EQ(d.GetGainMax(m + 0), 50);
    // Channel 0 is a MADI channel with no card behind it, hence a step of 0 and no gain.
    EXPECT_EQ(d.GetGainStep(0), 0);
    EXPECT_FALSE(d.HasGain(0));
    // The half swap inside the group only.
    EXPECT_EQ(d.RemapChannel(m + 16 + 2), m + 16 + 10);
    // The reverse layout swaps the halves of the port's 16 channels: offset 2 goes to 2 + 8 = 10,
    // and 12 goes to 12 - 8 = 4. Port 0, the MADI channels and the index past the group come back
    // unchanged.
    EXPECT_EQ(d.RemapChannel(m + 16 + 12), m + 16 + 4);
    EXPECT_EQ(d.RemapChannel(m + 2), m + 2);
    EXPECT_EQ(d.RemapChannel(2), 2);
    EXPECT_EQ(d.RemapChannel(m + 112), m + 112);
    // Flags of the group count in the device's.
    d.SetFlags(m + 20, kChannelFlagGainPad);
    EXPECT_EQ(d.GetAllFlags(), kChannelFlagGainPad);
}

TEST(ModelsKW8MRFX, ScriptBlock) {
    CSiltaDeviceKW8MRFX d;
    d.SetDeviceId(0);
    d.SetMadiStream(0, {0, 1});
    d.SetMadiStream(1, {0, 1});
    // Leaves port 0 as the whole group, 8 inputs and 8 outputs, which the channel numbers below
    // depend on.
    for (int p = 1; p < 7; ++p) d.SetPortModule(p, {254, 2});
    d.SetMadiCatStream(2, {0, 1});
    d.SetMadiCatStream(3, {1, 1});
    // Channels: 0 MADI in, 1 MADI out, 2-9 group inputs, 10-17 group outputs, 18 CAT in,
    // 19 CAT out.
    d.SetName(0, u"Madi in");
    d.SetName(3, u"T \"x\" \\y");
    d.SetName(10, u"Tova out");
    // Stored from zero and printed from one, so {2, 5} appears as ID 3, In 6.
    d.SetSource(10, {2, 5});
    d.SetName(18, u"Cat in");
    d.SetSource(19, {0, 0});

    std::string expected =
        "\r\n   SetDeviceClockSource(ID 1, Auto, No);"
        "\r\n   SetDeviceRS485Input(ID 1, Disabled);";
    for (int p = 1; p <= 4; ++p) expected += "\r\n   SetDeviceRS485(ID 1, Port " + std::to_string(p) + ", Disabled);";
    expected +=
        "\r\n   SetDeviceVideo(ID 1, Disabled, Disabled);"
        "\r\n   SetDeviceEthernet(ID 1, On);"
        "\r\n   SetDevicePortMADI(ID 1, MADI 1 IN, AES10-1991, 1);"
        "\r\n   SetDevicePortMADI(ID 1, MADI 1 OUT, AES10-1991, 1);"
        "\r\n   SetDevicePortMADI(ID 1, MADI 2 IN, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 1, MADI 2 OUT, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 1 IN, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 1 OUT, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 IN, AES10-1991, 1);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 OUT, AES10-2003, 1);"
        "\r\n   SetDevicePort(ID 1, Port 1, Generic, 8/8 Standard);";
    for (int p = 2; p <= 7; ++p) expected += "\r\n   SetDevicePort(ID 1, Port " + std::to_string(p) + ", Disabled);";
    // Input names come first, across the three parts, and then the outputs, where a name line
    // stands just before the map line of the same output. Card port channels are printed under
    // MADI CAT 1 and numbered within their part, so channel 3 is In 2 and channel 10 is Out 1.
    expected +=
        "\r\n   SetChannelName(ID 1, MADI 1, In 1, \"Madi in\");"
        "\r\n   SetChannelName(ID 1, MADI CAT 1, In 2, \"T \\\"x\\\" \\\\y\");"
        "\r\n   SetChannelName(ID 1, MADI CAT 2, In 1, \"Cat in\");"
        "\r\n   SetChannelAudioOutputMap(ID 1, MADI 1, Out 1, None, In 65536);"
        "\r\n   SetChannelName(ID 1, MADI CAT 1, Out 1, \"Tova out\");"
        "\r\n   SetChannelAudioOutputMap(ID 1, MADI CAT 1, Out 1, ID 3, In 6);";
    // These outputs have neither name nor source: no name line, but still a map line with None.
    for (int n = 2; n <= 8; ++n)
        expected += "\r\n   SetChannelAudioOutputMap(ID 1, MADI CAT 1, Out " + std::to_string(n) + ", None, In 65536);";
    expected += "\r\n   SetChannelAudioOutputMap(ID 1, MADI CAT 2, Out 1, ID 1, In 1);";
    EXPECT_EQ(ModelLines(d), expected);
}

TEST(ModelsKW8MRFX, AnalogLinesNumberTheDeviceInputsAndOutputs) {
    CSiltaDeviceWD7_MADI_F_FX d;
    d.SetDeviceId(1);
    d.SetMadiStream(0, {0, 2});
    d.SetMadiStream(1, {0, 3});
    d.SetPortModule(0, {7, 0});   // 16 mic inputs
    d.SetPortModule(1, {16, 6});  // 8 line outputs
    // A default card would bring 8 more inputs and 8 more outputs, while the checks below need the
    // device to end at 2 + 16 = 18 inputs and 3 + 8 = 11 outputs.
    for (int p = 2; p < 7; ++p) d.SetPortModule(p, {254, 2});
    const int m = 5;
    d.SetGain(m + 0, 10);
    d.SetPhantom(m + 0, 1);
    // Offset 16 is the first channel after port 0's sixteen inputs. It is port 1's first output
    // and, after three MADI outputs, prints as Out 4.
    d.SetGain(m + 16, -4);
    const std::string s = ModelLines(d);
    // MADI inputs first: the group's first input is device input 3.
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 2, In 3, +10 dB, On, On);"), std::string::npos) << s;
    // The last input was left alone and prints Off, On, which shows that the first of the two
    // words is the phantom setting made above for In 3.
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 2, In 18, 0 dB, Off, On);"), std::string::npos) << s;
    EXPECT_EQ(s.find("In 19,"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 2, Out 4, -4 dB);"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 2, Out 11, 0 dB);"), std::string::npos) << s;
    EXPECT_EQ(s.find("Out 12,"), std::string::npos) << s;
}

}  // namespace
}  // namespace silta
