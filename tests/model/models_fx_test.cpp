// The FX models (KW57R-FX, WD70-AES-FX): eight card ports, then the MADI CAT 2 IN and OUT
// channels that follow the MADI CAT stream table, the MADI CAT group, and the script.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/models/fx.h"
#include "tests/support/channel_invariants.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// An entry with this first field contributes no channels whatever its count says: {kOff, 64} is
// expected to give 0 in kStreams.
constexpr uint8_t kOff = CSiltaStreamEntry::kDisabled;

// Every code other than 70 yields the KW57R-FX, so a wrong code goes unnoticed here;
// ConstructionPresets compares typeCode for that reason.
std::unique_ptr<CSiltaDeviceFX> MakeFx(DeviceTypeCode type) {
    if (type == 70) return std::make_unique<CSiltaDeviceWD70_AES_FX>();
    return std::make_unique<CSiltaDeviceKW57RFX>();
}

// Entries 2 and 3 of the four-entry table are written to the script as MADI CAT 2 IN and OUT.
// Entries 0 and 1 keep their construction state.
void SetCat(CSiltaDevice& d, CSiltaStreamEntry in, CSiltaStreamEntry out) {
    d.SetMadiCatStream(2, in);
    d.SetMadiCatStream(3, out);
}

using test::Narrow;
using test::ModelLines;

// The group slots agree with the device-wide mapping.
::testing::AssertionResult GroupSlotsConsistent(const CSiltaDevice& d) {
    // The loop runs over the group's own count, so an empty group passes without a single
    // comparison. The expected counts therefore have to be asserted by the caller.
    for (int n = 0; n < d.GetGroupInputCount(1); ++n) {
        const int in = d.GroupInputToInput(n, 1);
        // Three routes must meet: the slot's channel equals the channel of its device input, the
        // device input leads back to the same slot, and it reports group 1. With 32 port inputs,
        // slot 5 is device input 37.
        if (d.GroupInputToChannel(n, 1) != d.InputToChannel(in) || d.InputToGroupInput(in, 1) != n ||
            d.GroupOfInput(in) != 1)
            return ::testing::AssertionFailure() << "group input " << n;
    }
    // Outputs have a numbering of their own, so they get a separate pass instead of being derived
    // from the inputs.
    for (int n = 0; n < d.GetGroupOutputCount(1); ++n) {
        const int out = d.GroupOutputToOutput(n, 1);
        if (d.GroupOutputToChannel(n, 1) != d.OutputToChannel(out) || d.OutputToGroupOutput(out, 1) != n ||
            d.GroupOfOutput(out) != 1)
            return ::testing::AssertionFailure() << "group output " << n;
    }
    return ::testing::AssertionSuccess();
}

TEST(ModelsFX, ConstructionPresets) {
    for (DeviceTypeCode type : {46, 70}) {
        SCOPED_TRACE(int(type));
        auto d = MakeFx(type);
        EXPECT_EQ(d->typeCode, type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->termination, 1);
        EXPECT_EQ(d->GetPortCount(), 8);
        EXPECT_EQ(d->GetMadiCatStreamCount(), 4);
        // Code {0, 2} is the generic 8 in, 8 out card, and 254 marks an empty slot, which the
        // script writes as Disabled.
        for (int p = 0; p < 4; ++p) EXPECT_EQ(d->modules[size_t(p)], (CSiltaModuleCode{0, 2}));
        for (int p = 4; p < 8; ++p) EXPECT_EQ(d->modules[size_t(p)], (CSiltaModuleCode{254, 2}));
        // Four generic cards give 4 * 8 = 32 inputs, but the channel count is 8 * 16 = 128,
        // because an empty slot still occupies its 16 channels.
        EXPECT_EQ(d->GetInputCount(kAllChannelsKind), 32u);
        EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), 128u);
        const std::vector<HealthItem> health = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                                {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 0}, {8, 1}, {9, 2}};
        // Vector equality also fixes the order of the items, not just which ones are present.
        EXPECT_EQ(d->healthItems, health);
    }
}

struct StreamCase {
    const char* what;
    CSiltaStreamEntry in, out;
    // Channels expected after limiting, not the raw table counts: an entry {1, 255} is expected to
    // give 64.
    uint32_t inCount, outCount;
};

// Being unassigned and having no channels are different states with the same result of 0, so both
// {kOff, 64} and {0, 0} appear. First fields 0 and 1 both count as assigned.
const StreamCase kStreams[] = {
    {"both unassigned", {kOff, 64}, {kOff, 64}, 0, 0},
    {"out only", {kOff, 64}, {0, 32}, 0, 32},
    {"64 in, 16 out", {1, 64}, {0, 16}, 64, 16},
    {"counts past the records held at 64", {0, 200}, {1, 255}, 64, 64},
    {"assigned with no channels", {0, 0}, {1, 3}, 0, 3},
};

// Two types, five stream cases and two port layouts make 20 devices, each built anew so that no
// setting carries over.
TEST(ModelsFX, MappingInvariantsOverStreamsAndPorts) {
    for (DeviceTypeCode type : {46, 70}) {
        for (const auto& c : kStreams) {
            for (bool mixedPorts : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (mixedPorts ? ", mixed ports" : "") + ", type " +
                             std::to_string(type));
                auto d = MakeFx(type);
                // Ports 5 and 7 start out empty and get a card here, while ports 0 and 3 change
                // theirs. That alters the split into inputs and outputs but not the 128 port
                // channels.
                if (mixedPorts) {
                    d->SetPortModule(0, {7, 0});
                    d->SetPortModule(3, {13, 1});
                    d->SetPortModule(5, {8, 0});
                    d->SetPortModule(7, {1, 3});
                }
                SetCat(*d, c.in, c.out);
                EXPECT_EQ(d->GetChannelCount(22), c.inCount + c.outCount);
                EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), 128 + c.inCount + c.outCount);
                // Kind 0 counts the card ports alone. Taking it as the base keeps the expectation
                // valid for both port layouts, whose input counts differ.
                EXPECT_EQ(d->GetInputCount(kAllChannelsKind), d->GetInputCount(0) + c.inCount);
                EXPECT_EQ(d->GetOutputCount(kAllChannelsKind), d->GetOutputCount(0) + c.outCount);
                EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = -1, .outputSentinel = -1}));
                EXPECT_TRUE(GroupSlotsConsistent(*d));
            }
        }
    }
}

// With 10 IN and 5 OUT channels, kind 26 must give 128 + 15 = 143 channels, 32 + 10 = 42 inputs
// and 32 + 5 = 37 outputs. Kind 22 reports its 15 channels but no inputs or outputs, so a
// direction count cannot be had from it. The last three kinds give 0 throughout.
TEST(ModelsFX, CountKinds) {
    CSiltaDeviceKW57RFX d;
    SetCat(d, {0, 10}, {0, 5});
    const struct {
        int kind;
        uint32_t channels, inputs, outputs;
    } cases[] = {{0, 128, 32, 32}, {22, 15, 0, 0}, {26, 143, 42, 37}, {21, 0, 0, 0}, {5, 0, 0, 0}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(d.GetChannelCount(c.kind), c.channels);
        EXPECT_EQ(d.GetInputCount(c.kind), c.inputs);
        EXPECT_EQ(d.GetOutputCount(c.kind), c.outputs);
    }
}

// A disabled IN entry must not reserve its 64 channels; if it did, the first OUT channel would be
// 192 instead of 128.
TEST(ModelsFX, OutStreamAloneStartsRightAfterThePorts) {
    CSiltaDeviceKW57RFX d;
    SetCat(d, {kOff, 64}, {0, 32});
    const int portOutputs = int(d.GetOutputCount(0));
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 160u);
    EXPECT_FALSE(d.IsInput(128));
    // Output numbering carries on from the card ports: they hold outputs 0 to 31, so the first OUT
    // channel is output 32.
    EXPECT_EQ(d.GetIndexInGroup(128), portOutputs);
    EXPECT_EQ(d.OutputToChannel(portOutputs), 128);
    EXPECT_EQ(d.GetConnectorKind(128), 0);
    // The 32 OUT channels end at 159, so 160 is the first channel past the device.
    EXPECT_EQ(d.GetConnectorKind(160), -1);
}

TEST(ModelsFX, InAndOutStreams) {
    CSiltaDeviceKW57RFX d;
    // IN takes channels 128 to 191 and OUT takes 192 to 207. The edges below all follow from this.
    SetCat(d, {1, 64}, {0, 16});
    const int portInputs = int(d.GetInputCount(0));
    EXPECT_TRUE(d.IsInput(191));
    // Channel 191 is IN index 63, which makes it device input 32 + 63 = 95.
    EXPECT_EQ(d.GetIndexInGroup(191), portInputs + 63);
    EXPECT_FALSE(d.IsInput(192));
    EXPECT_EQ(d.GetIndexInGroup(192), int(d.GetOutputCount(0)));
    EXPECT_EQ(d.GetChannelCount(22), 80u);

    // Group slots at their edges.
    EXPECT_EQ(d.InputToGroupInput(portInputs + 5, 1), 5);
    // Inputs 31 and 96 sit directly outside the group's range of 32 to 95 and must give -1, not a
    // negative or oversized slot.
    EXPECT_EQ(d.InputToGroupInput(portInputs - 1, 1), -1);
    EXPECT_EQ(d.InputToGroupInput(portInputs + 64, 1), -1);
    // The group argument matters: a stream input has no slot when asked for in group 0.
    EXPECT_EQ(d.InputToGroupInput(portInputs + 5, 0), -1);
    EXPECT_EQ(d.GroupInputToChannel(63, 1), 191);
    EXPECT_EQ(d.GroupInputToChannel(64, 1), -1);
    EXPECT_EQ(d.GroupOutputToChannel(0, 1), 192);
    EXPECT_EQ(d.GroupOutputToChannel(16, 1), -1);
    EXPECT_EQ(d.GroupOfInput(portInputs - 1), -1);
    // Group 0 is a valid group, as asserted below, yet it has no slots on this model. A caller has
    // to use the slot counts, not IsValidGroup, before indexing.
    for (int g : {-1, 0, 2}) {
        SCOPED_TRACE(g);
        EXPECT_EQ(d.GetGroupInputCount(g), 0);
        EXPECT_EQ(d.GetGroupOutputCount(g), 0);
        EXPECT_EQ(d.GroupInputToChannel(0, g), -1);
        EXPECT_EQ(d.GroupOutputToOutput(0, g), -1);
    }
    EXPECT_TRUE(d.IsValidGroup(0));
    EXPECT_TRUE(d.IsValidGroup(1));
    EXPECT_FALSE(d.IsValidGroup(2));
}

// Values are held per stream and index, not per channel number. Channel 150 is IN index 150 - 128
// = 22 at first; with IN cut to 22 channels, indices 0 to 21 remain and 150 becomes the first OUT
// channel.
TEST(ModelsFX, StreamChannelsKeepTheirRecordsWhenTheTableChanges) {
    CSiltaDeviceKW57RFX d;
    SetCat(d, {1, 64}, {0, 16});
    d.SetExtra(150, 1);  // stream 2, index 22
    d.SetName(192, u"first out");
    EXPECT_EQ(d.GetExtra(150), 1);
    // Shrinking stream 2 moves every OUT channel down: 150 is now OUT index 0.
    d.SetMadiCatStream(2, {1, 22});
    EXPECT_EQ(d.GetExtra(150), 0);
    EXPECT_EQ(d.GetName(150), u"first out");
    // Growing the stream again brings index 22 back with its old value, so shrinking must hide
    // records and not clear them.
    d.SetMadiCatStream(2, {1, 64});
    EXPECT_EQ(d.GetExtra(150), 1);
    EXPECT_EQ(d.GetName(192), u"first out");
}

TEST(ModelsFX, StreamChannelsHaveNoGain) {
    CSiltaDeviceKW57RFX d;
    SetCat(d, {0, 8}, {0, 8});
    // The first and last channel of each stream: IN covers 128 to 135, OUT covers 136 to 143.
    for (int ch : {128, 135, 136, 143}) {
        SCOPED_TRACE(ch);
        // Writes to a channel without gain are ignored, so the reads below must still give 0.
        d.SetGain(ch, 20);
        d.SetPhantom(ch, 1);
        d.SetPad(ch, 0);
        EXPECT_FALSE(d.HasGain(ch));
        EXPECT_EQ(d.GetGain(ch), 0);
        EXPECT_EQ(d.GetPhantom(ch), 0);
        EXPECT_EQ(d.GetPad(ch), 0);
        EXPECT_EQ(d.GetGainStep(ch), 0);
        EXPECT_EQ(d.GetGainMax(ch), 0);
    }
    // Names, sources and flags they do carry; the flags only while the stream has them.
    d.SetSource(140, {2, 99});
    CSiltaChannelSource s;
    d.GetSource(140, s);
    EXPECT_EQ(s, (CSiltaChannelSource{2, 99}));
    d.SetFlags(140, kChannelFlagSource);
    EXPECT_EQ(d.GetAllFlags(), kChannelFlagSource);
    // Disabling OUT removes channel 140 from the device, and its pending flag must drop out of the
    // combined flags with it.
    d.SetMadiCatStream(3, {kOff, 8});
    EXPECT_EQ(d.GetAllFlags(), 0u);
}

// ---- Script.

TEST(ModelsFX, NewKW57RFXScriptBlock) {
    CSiltaDeviceKW57RFX d;
    // Ids are stored from 0 and written from 1.
    d.SetDeviceId(0);
    std::string expected =
        "\r\n   SetDeviceClockSource(ID 1, Auto, No);"
        "\r\n   SetDeviceRS485Input(ID 1, Disabled);";
    for (int p = 1; p <= 4; ++p) expected += "\r\n   SetDeviceRS485(ID 1, Port " + std::to_string(p) + ", Disabled);";
    // Disabled streams are still written, with their count of 64. Only the MADI CAT 2 pair
    // appears, although the table has four entries.
    expected +=
        "\r\n   SetDeviceEthernet(ID 1, On);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 IN, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 OUT, Disabled, 64);"
        "\r\n   SetDeviceVideo(ID 1, Disabled, Disabled);";
    for (int p = 1; p <= 4; ++p)
        expected += "\r\n   SetDevicePort(ID 1, Port " + std::to_string(p) + ", Generic, 8/8 Standard);";
    for (int p = 5; p <= 8; ++p) expected += "\r\n   SetDevicePort(ID 1, Port " + std::to_string(p) + ", Disabled);";
    // Only the four generic cards have outputs, 4 * 8 = 32. An unrouted output still gets a map
    // line, while unnamed generic inputs get none.
    for (int n = 1; n <= 32; ++n)
        expected += "\r\n   SetChannelAudioOutputMap(ID 1, Out " + std::to_string(n) + ", None, In 65536);";
    EXPECT_EQ(ModelLines(d), expected);
}

TEST(ModelsFX, ScriptChannelLinesWithStreams) {
    CSiltaDeviceWD70_AES_FX d;
    d.SetDeviceId(23);
    d.clockSource = 2;
    d.masterPriority = 1;
    d.ethernet = 0;
    // Each input code covers four channels: 7 * 4 + 1 = 29, up to 32.
    d.rs485.input = 7;
    // All slots are emptied first, so the one card set next is the only source of port channel
    // lines.
    for (int p = 0; p < 8; ++p) d.SetPortModule(p, {254, 2});
    d.SetPortModule(1, {10, 2});  // 8 mic inputs (with PAD), 8 line outputs
    // IN becomes channels 128 and 129, OUT 130 and 131. First field 1 is written as AES10-2003 and
    // 0 as AES10-1991.
    SetCat(d, {1, 2}, {0, 2});
    // The empty slot before it keeps channels 0 to 15 but adds no inputs, so channel 16 is written
    // as In 1 and channel 24 as Out 1.
    d.SetName(16, u"Vox");
    d.SetGain(16, 30);
    d.SetPhantom(16, 1);
    d.SetGain(24, -3);
    d.SetSource(24, {0, 4});
    d.SetName(129, u"Cat \"in\" \\2");
    d.SetName(131, u"Cat out");
    d.SetSource(130, {5, 0});

    std::string expected =
        "\r\n   SetDeviceClockSource(ID 24, BNC, Yes);"
        "\r\n   SetDeviceRS485Input(ID 24, Channel 29-32);";
    for (int p = 1; p <= 4; ++p) expected += "\r\n   SetDeviceRS485(ID 24, Port " + std::to_string(p) + ", Disabled);";
    expected +=
        "\r\n   SetDeviceEthernet(ID 24, Off);"
        "\r\n   SetDevicePortMADI(ID 24, MADI CAT 2 IN, AES10-2003, 2);"
        "\r\n   SetDevicePortMADI(ID 24, MADI CAT 2 OUT, AES10-1991, 2);"
        "\r\n   SetDeviceVideo(ID 24, Disabled, Disabled);"
        "\r\n   SetDevicePort(ID 24, Port 1, Disabled);"
        "\r\n   SetDevicePort(ID 24, Port 2, Z4R-8MicIn/8LineOut, 8/8 Standard);";
    for (int p = 3; p <= 8; ++p) expected += "\r\n   SetDevicePort(ID 24, Port " + std::to_string(p) + ", Disabled);";
    expected +=
        "\r\n   SetChannelName(ID 24, In 1, \"Vox\");"
        "\r\n   SetChannelAnalogSettings(ID 24, In 1, +30 dB, On, On);";
    // Channels never set are written too, with 0 dB, phantom Off and PAD On as the starting
    // values.
    for (int n = 2; n <= 8; ++n)
        expected += "\r\n   SetChannelAnalogSettings(ID 24, In " + std::to_string(n) + ", 0 dB, Off, On);";
    // All inputs, including the stream's, come before the first output. IN 1 has no name and
    // therefore no line; quotation marks and backslashes in a name are escaped.
    expected += "\r\n   SetChannelName(ID 24, MADI CAT 2, In 2, \"Cat \\\"in\\\" \\\\2\");";
    expected +=
        "\r\n   SetChannelAnalogSettings(ID 24, Out 1, -3 dB);"
        "\r\n   SetChannelAudioOutputMap(ID 24, Out 1, ID 1, In 5);";
    for (int n = 2; n <= 8; ++n) {
        expected += "\r\n   SetChannelAnalogSettings(ID 24, Out " + std::to_string(n) + ", 0 dB);";
        expected += "\r\n   SetChannelAudioOutputMap(ID 24, Out " + std::to_string(n) + ", None, In 65536);";
    }
    // Within one channel the name precedes the output map. Stream channels get no analog line
    // because they have no gain.
    expected +=
        "\r\n   SetChannelAudioOutputMap(ID 24, MADI CAT 2, Out 1, ID 6, In 1);"
        "\r\n   SetChannelName(ID 24, MADI CAT 2, Out 2, \"Cat out\");"
        "\r\n   SetChannelAudioOutputMap(ID 24, MADI CAT 2, Out 2, None, In 65536);";
    EXPECT_EQ(ModelLines(d), expected);
}

}  // namespace
}  // namespace silta
