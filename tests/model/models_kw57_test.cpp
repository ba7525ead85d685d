// The KW57, KW57E and GHG75E models: four card ports spread over one channel space,
// the device-table port slots, the Z4 half swap and the device block of the script.

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/models/kw57.h"
#include "tests/support/channel_invariants.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using Codes = std::array<CSiltaModuleCode, 4>;

// Returns the plain KW57 for 5 and for any unlisted code. The other two types derive from it,
// which lets Configure work on all three.
std::unique_ptr<CSiltaDeviceKW57> MakeKW57(DeviceTypeCode type) {
    switch (type) {
    case 6: return std::make_unique<CSiltaDeviceKW57E>();
    case 7: return std::make_unique<CSiltaDeviceGHG75E>();
    default: return std::make_unique<CSiltaDeviceKW57>();
    }
}

// Writes the four real ports only; the stored codes from index 4 up are left alone.
void SetPorts(CSiltaDevice& d, const Codes& codes) {
    for (int p = 0; p < 4; ++p) d.SetPortModule(p, codes[size_t(p)]);
}

// ASCII view of script text, for readable failures.
using test::Narrow;
using test::ModelLines;

// The port slots agree with the device-wide mapping, port by port.
::testing::AssertionResult PortSlotsConsistent(const CSiltaDevice& d) {
    // Ports with a count of 0 are passed over, so empty slots need no special case. The counts
    // themselves are asserted elsewhere.
    for (int p = 0; p < d.GetPortCount(); ++p) {
        for (int n = 0; n < d.GetPortInputCount(p); ++n) {
            const int in = d.PortInputToInput(n, p);
            // The slot and the device-wide index must reach the same channel, and the index must
            // lead back to the same slot in the same port.
            if (d.PortInputToChannel(n, p) != d.InputToChannel(in) || d.InputToPortInput(in, p) != n)
                return ::testing::AssertionFailure() << "port " << p << " input " << n;
        }
        for (int n = 0; n < d.GetPortOutputCount(p); ++n) {
            const int out = d.PortOutputToOutput(n, p);
            // Outputs are checked through their own mapping, since their offsets depend on the
            // output counts of the ports before.
            if (d.PortOutputToChannel(n, p) != d.OutputToChannel(out) || d.OutputToPortOutput(out, p) != n)
                return ::testing::AssertionFailure() << "port " << p << " output " << n;
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- Channel space.

struct LayoutCase {
    const char* what;
    Codes codes;
};

// A 254 in either field empties a slot: Configure's {3, 254} is written as Disabled just like
// {254, 2}. The last layout therefore has channels but no inputs or outputs.
const LayoutCase kLayouts[] = {
    {"all generic 8/8", {{{0, 2}, {0, 2}, {0, 2}, {0, 2}}}},
    {"mic, line out, empty, Z4 reverse", {{{7, 0}, {13, 1}, {254, 2}, {1, 3}}}},
    {"dual mic, Z4P reverse, 8 out reverse, 8 in", {{{8, 0}, {2, 3}, {16, 7}, {14, 4}}}},
    {"mixed analog, AES, intercom", {{{9, 0}, {10, 2}, {3, 2}, {17, 2}}}},
    {"AES mic, AES line reverse, AES out, 4 intercom", {{{4, 0}, {5, 3}, {6, 1}, {18, 2}}}},
    {"all empty", {{{254, 2}, {254, 254}, {2, 254}, {254, 0}}}},
};

TEST(ModelsKW57, MappingInvariantsHoldForEveryTypeAndLayout) {
    for (DeviceTypeCode type : {5, 6, 7}) {
        for (const auto& c : kLayouts) {
            SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(type));
            auto d = MakeKW57(type);
            EXPECT_EQ(d->typeCode, type);
            EXPECT_EQ(d->valid, 1);
            SetPorts(*d, c.codes);
            // Four ports of 16 channels each, regardless of cards; even the all-empty layout keeps
            // 64.
            EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), 64u);
            EXPECT_TRUE(test::CheckChannelInvariants(*d));
            EXPECT_TRUE(PortSlotsConsistent(*d));
        }
    }
}

TEST(ModelsKW57, InputsWalkThePortsInOrder) {
    CSiltaDeviceKW57 d;
    // 8 inputs, 16 inputs, then outputs only.
    SetPorts(d, {{{0, 2}, {7, 0}, {13, 1}, {13, 1}}});
    // The inputs add up to 8 + 16 + 0 + 0 = 24, the outputs to 8 + 0 + 16 + 16 = 40.
    ASSERT_EQ(d.GetInputCount(kAllChannelsKind), 24u);
    EXPECT_EQ(d.GetOutputCount(kAllChannelsKind), 40u);
    EXPECT_EQ(d.InputToChannel(7), 7);
    EXPECT_EQ(d.InputToChannel(8), 16);  // port 1's first input
    EXPECT_EQ(d.InputToChannel(23), 31);
    EXPECT_EQ(d.InputToChannel(24), 64);  // past the inputs: the port channel count
    // Port 0 holds outputs 0 to 7 and port 1 has none, so output 8 is the first channel of port 2,
    // 2 * 16 = 32.
    EXPECT_EQ(d.OutputToChannel(8), 32);
    // Eight inputs of port 0 come first, so slot 3 of port 1 is input 8 + 3 = 11; its channel is
    // 16 + 3 = 19.
    EXPECT_EQ(d.PortInputToInput(3, 1), 11);
    EXPECT_EQ(d.InputToPortInput(11, 1), 3);
    EXPECT_EQ(d.GetIndexInGroup(19), 11);
    EXPECT_EQ(d.GetIndexInGroup(40), 16);  // port 2 output 8 after port 0's eight
}

TEST(ModelsKW57, PortSlotsOutsideThePortsAreEmpty) {
    CSiltaDeviceKW57 d;
    EXPECT_EQ(d.GetPortCount(), 4);
    for (int port : {-1, 4, 7, 100}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(d.GetPortInputCount(port), 0);
        EXPECT_EQ(d.GetPortOutputCount(port), 0);
        EXPECT_EQ(d.PortInputToChannel(0, port), -1);
        EXPECT_EQ(d.PortOutputToChannel(0, port), -1);
    }
    // The sums stop at the last port: 4 ports of 8 inputs.
    EXPECT_EQ(d.PortInputToInput(1, 100), 33);
    // The reverse lookup subtracts the same 32 inputs or outputs, 33 - 32 = 1. Unlike the channel
    // lookups above, neither of these two answers -1 for such a port.
    EXPECT_EQ(d.OutputToPortOutput(33, 100), 1);
    // An index the port cannot place never lands in the next port.
    EXPECT_EQ(d.PortInputToChannel(8, 0), -1);
    EXPECT_EQ(d.PortOutputToChannel(-1, 1), -1);
}

TEST(ModelsKW57, ChannelsOfAnEmptySlotHaveNoIndex) {
    CSiltaDeviceKW57 d;
    // Port 1 owns channels 16 to 31. They remain in the channel space with neither direction nor
    // index.
    d.SetPortModule(1, {254, 2});
    for (int ch = 16; ch < 32; ++ch) {
        EXPECT_FALSE(d.IsInput(ch)) << ch;
        // Not "inputs of port 0 + -1", which would alias input 7.
        EXPECT_EQ(d.GetIndexInGroup(ch), -1) << ch;
    }
}

TEST(ModelsKW57, SetPortModuleRebuildsOnlyUsedPorts) {
    CSiltaDeviceKW57 d;
    ASSERT_EQ(d.GetInputCount(kAllChannelsKind), 32u);
    // Replacing a generic card by one with 16 outputs removes 8 inputs, 32 - 8 = 24.
    d.SetPortModule(2, {13, 1});
    EXPECT_EQ(d.modules[2], (CSiltaModuleCode{13, 1}));
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 24u);
    EXPECT_EQ(d.GetPortOutputCount(2), 16);
    // Codes 4 to 7 are stored but belong to no port; 8 and above are refused.
    d.SetPortModule(5, {7, 0});
    EXPECT_EQ(d.modules[5], (CSiltaModuleCode{7, 0}));
    d.SetPortModule(8, {7, 0});
    d.SetPortModule(-1, {7, 0});
    // The code array reaches past index 7, so a refused write can be seen as an entry still at its
    // default.
    EXPECT_EQ(d.modules[8], CSiltaModuleCode{});
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 64u);
    // Storing the mic card's code at index 5 must not add its 16 inputs to the total.
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 24u);
}

TEST(ModelsKW57, ChannelOperationsReachThePortChannel) {
    CSiltaDeviceKW57 d;
    d.SetPortModule(3, {7, 0});  // 16 mic inputs with gain
    // Port 3 starts at channel 48, so 50 is its third input and 60 its thirteenth.
    d.SetGain(50, 24);
    d.SetName(50, u"Kick");
    d.SetPhantom(50, 1);
    d.SetSource(60, {3, 7});
    EXPECT_EQ(d.GetGain(50), 24);
    EXPECT_EQ(d.GetName(50), u"Kick");
    EXPECT_EQ(d.GetPhantom(50), 1);
    EXPECT_EQ(d.GetConnectorKind(50), 5);
    EXPECT_TRUE(d.HasGain(50));
    // The limit is 50 dB for this card; that it equals the channel number is a coincidence.
    EXPECT_EQ(d.GetGainMax(50), 50);
    EXPECT_EQ(d.GetName(49), u"");
    // Channel 34 has the same offset 2 in port 2, so a write that lost its port number could show
    // up there.
    EXPECT_EQ(d.GetGain(34), 0);
    // All flags: the ports' channel bits and the device's pending-write bits.
    EXPECT_EQ(d.GetAllFlags(), 0u);
    d.SetFlags(61, kChannelFlagName);
    d.dirtyWord = kDirtyVideoMap;
    // The result is the bitwise OR of both sources, so neither may mask the other.
    EXPECT_EQ(d.GetAllFlags(), uint32_t{kChannelFlagName} | kDirtyVideoMap);
}

// ---- The half swap.

TEST(ModelsKW57, RemapSwapsHalvesOfReversedZ4Ports) {
    struct Case {
        CSiltaModuleCode code;
        int ch, expected;
    };
    // Port 1 covers channels 16 to 31 with halves of eight: offset 2 moves to 10, and 12 to 4.
    // Both the kind and layout 3 are needed, so {1, 2} and {7, 3} change nothing. Channels of
    // another port, 64 and -5 come back as given.
    const Case cases[] = {
        {{1, 3}, 16 + 2, 16 + 10}, {{1, 3}, 16 + 12, 16 + 4}, {{2, 3}, 16 + 7, 16 + 15},
        {{2, 3}, 16 + 8, 16 + 0},  {{1, 2}, 16 + 2, 16 + 2},  {{7, 3}, 16 + 2, 16 + 2},
        {{1, 3}, 2, 2},            {{1, 3}, 64, 64},          {{1, 3}, -5, -5},
    };
    for (const auto& c : cases) {
        CSiltaDeviceKW57 d;
        d.SetPortModule(1, c.code);
        EXPECT_EQ(d.RemapChannel(c.ch), c.expected)
            << "code (" << int(c.code.kind) << ", " << int(c.code.layout) << ") ch " << c.ch;
    }
}

// ---- Script.

// ID 3 with RS485, video, one generic port and three empty ones; input 1 named with a
// quotation mark and a backslash, output 1 routed, the other outputs unrouted.
void Configure(CSiltaDeviceKW57& d) {
    // Stored numbers start at 0 and written ones at 1, here and for the RS485 channels, the video
    // channel and the source: {4, 12} becomes ID 5, In 13.
    d.SetDeviceId(2);
    d.rs485.input = 1;
    d.rs485.ports[0] = {4, 1};
    d.rs485.ports[2] = {31, 0};
    // Mode 9 is not a known one and must be written as Undefined, with the channel kept.
    d.rs485.ports[3] = {7, 9};
    d.videoA = 0;
    // 255 stands for no channel and is written as Disabled.
    d.videoB = 255;
    d.clockSource = 1;
    d.masterPriority = 1;
    SetPorts(d, {{{0, 2}, {254, 2}, {254, 254}, {3, 254}}});
    d.SetName(0, u"Mic \"A\" \\1");
    d.SetName(8, u"Out");
    d.SetSource(8, {4, 12});
}

// The part of the block common to all three types. The empty ports have a port line but no channel
// lines.
std::string KW57Lines() {
    std::string s =
        "\r\n   SetDeviceRS485Input(ID 3, Channel 5-8);"
        "\r\n   SetDeviceRS485(ID 3, Port 1, Channel 5, RS422);"
        "\r\n   SetDeviceRS485(ID 3, Port 2, Disabled);"
        "\r\n   SetDeviceRS485(ID 3, Port 3, Channel 32, RS485);"
        "\r\n   SetDeviceRS485(ID 3, Port 4, Channel 8, Undefined);"
        "\r\n   SetDeviceVideo(ID 3, Channel 1, Disabled);"
        "\r\n   SetDevicePort(ID 3, Port 1, Generic, 8/8 Standard);"
        "\r\n   SetDevicePort(ID 3, Port 2, Disabled);"
        "\r\n   SetDevicePort(ID 3, Port 3, Disabled);"
        "\r\n   SetDevicePort(ID 3, Port 4, Disabled);"
        "\r\n   SetChannelName(ID 3, In 1, \"Mic \\\"A\\\" \\\\1\");"
        "\r\n   SetChannelName(ID 3, Out 1, \"Out\");"
        "\r\n   SetChannelAudioOutputMap(ID 3, Out 1, ID 5, In 13);";
    for (int n = 2; n <= 8; ++n)
        s += "\r\n   SetChannelAudioOutputMap(ID 3, Out " + std::to_string(n) + ", None, In 65536);";
    return s;
}

TEST(ModelsKW57, ScriptBlockPerType) {
    // Written by types 6 and 7 alone. Configure sets the clock on type 5 too, so that case shows
    // the line is left out by type and not for lack of a value.
    const std::string clock = "\r\n   SetDeviceClockSource(ID 3, Int, Yes, Off);";
    const struct {
        DeviceTypeCode type;
        std::string expected;
    } cases[] = {{5, KW57Lines()}, {6, clock + KW57Lines()}, {7, clock + KW57Lines()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto d = MakeKW57(c.type);
        Configure(*d);
        EXPECT_EQ(ModelLines(*d), c.expected);
    }
}

TEST(ModelsKW57, AnalogLinesFollowTheConnector) {
    CSiltaDeviceKW57 d;
    d.SetDeviceId(0);
    // 16 mic inputs (with PAD), 8 line inputs, 8 line outputs first, one empty slot.
    SetPorts(d, {{{7, 0}, {15, 4}, {16, 6}, {254, 2}}});
    d.SetGain(0, 12);
    d.SetPhantom(0, 1);
    // PAD starts as On, which the untouched In 2 shows, so clearing it is what makes the value
    // visible.
    d.SetPad(0, 0);
    // Channel 16 opens port 1 and is In 17 after the 16 mic inputs; channel 32 opens port 2, whose
    // outputs come first, and is Out 1.
    d.SetGain(16, 0);
    d.SetGain(32, -6);
    const std::string s = ModelLines(d);
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 1, In 1, +12 dB, On, Off);"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 1, In 2, 0 dB, Off, On);"), std::string::npos) << s;
    // The number of fields follows the connector: mic inputs write gain, phantom and PAD, line
    // inputs leave out PAD, and outputs write gain alone.
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 1, In 17, 0 dB, Off);"), std::string::npos) << s;
    EXPECT_NE(s.find("\r\n   SetChannelAnalogSettings(ID 1, Out 1, -6 dB);"), std::string::npos) << s;
    // 16 + 8 = 24 inputs, so neither the output card nor the empty slot may add another.
    EXPECT_EQ(s.find("In 25,"), std::string::npos) << "24 inputs only";
}

}  // namespace
}  // namespace silta
