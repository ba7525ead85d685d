// The models with one fixed channel set: the TN6 stage boxes (codes 0-4) and the NK3
// (65), and the KW1NE (8) with no channels: layouts, connector kinds, mapping invariants
// and the device block of the script.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/models/kw1ne.h"
#include "model/models/nk3.h"
#include "model/models/tn6.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// Script text with its line breaks shown, for failure messages.
std::string Tn6Show(std::u16string_view s) {
    std::string out;
    // A carriage return vanishes, ASCII passes through, and any other UTF-16 unit becomes one
    // question mark. Two different non-ASCII characters therefore look alike after conversion, so
    // expected scripts should stay within ASCII.
    for (char16_t c : s) out += c == u'\r' ? std::string() : c < 0x80 ? std::string(1, char(c)) : std::string("?");
    return out;
}

// Both sides are compared after conversion to narrow text, which lets gtest print a failed script
// as readable lines.
#define EXPECT_SCRIPT_EQ(actual, expected) EXPECT_EQ(Tn6Show(actual), Tn6Show(expected))

// Decimal text of a number for building expected script lines. Widening one char at a time is
// enough because std::to_string yields plain ASCII digits for an unsigned value.
std::u16string Tn6Num(unsigned n) {
    std::u16string s;
    for (char c : std::to_string(n)) s += char16_t(c);
    return s;
}

using Tn6Maker = std::function<std::unique_ptr<CSiltaDevice>()>;

// Wraps a default construction of T behind the base class pointer, so one table can hold different
// model classes. Each call builds a new device, and no state passes from one test to the next.
template <class T>
Tn6Maker Tn6Make() {
    return [] { return std::make_unique<T>(); };
}

// ---- TN6 layouts: transcribed from the model table.

struct TN6Row {
    DeviceTypeCode type;
    Tn6Maker make;
    // Inputs take the lowest channel indices and outputs follow directly, so the first output
    // channel equals the input count.
    uint32_t inputs, outputs;
    // Connector kind expected on every input of the model. Outputs need no column because the
    // layout test expects kind 2 for them in each row.
    int inputConnector;
};

const std::vector<TN6Row>& TN6Rows() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The two counts of a row must add up to 64, since the layout test uses 63 as the last channel
    // and 64 as the first one outside.
    static const std::vector<TN6Row> rows{
        {0, Tn6Make<CSiltaDeviceTN6A>(), 48, 16, 1},
        {1, Tn6Make<CSiltaDeviceTN6A_96k>(), 48, 16, 1},
        {2, Tn6Make<CSiltaDeviceTN6AP>(), 48, 16, 3},
        {3, Tn6Make<CSiltaDeviceTN6B>(), 16, 48, 4},
        {4, Tn6Make<CSiltaDeviceTN6B_96k>(), 16, 48, 4},
    };
    return rows;
}

TEST(TN6Models, LayoutAndConnectorKindsPerCode) {
    for (const TN6Row& row : TN6Rows()) {
        SCOPED_TRACE(int{row.type});
        auto d = row.make();
        EXPECT_EQ(d->typeCode, row.type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), 64u);
        EXPECT_EQ(d->GetInputCount(kAllChannelsKind), row.inputs);
        EXPECT_EQ(d->GetOutputCount(kAllChannelsKind), row.outputs);
        // The checks sit on both sides of the input and output boundary. With 48 inputs, channel
        // 47 is the last input and channel 48 is output 0; with 16 inputs the same pair is 15 and
        // 16.
        const int lastInput = int(row.inputs) - 1;
        EXPECT_EQ(d->GetConnectorKind(0), row.inputConnector);
        EXPECT_EQ(d->GetConnectorKind(lastInput), row.inputConnector);
        EXPECT_EQ(d->GetConnectorKind(lastInput + 1), 2);
        EXPECT_EQ(d->GetConnectorKind(63), 2);
        EXPECT_EQ(d->GetConnectorKind(64), -1);
        EXPECT_EQ(d->GetConnectorKind(-1), -1);
        EXPECT_TRUE(d->IsInput(lastInput));
        EXPECT_FALSE(d->IsInput(lastInput + 1));
        EXPECT_EQ(d->OutputToChannel(0), lastInput + 1);
    }
}

TEST(TN6Models, MappingInvariants) {
    for (const TN6Row& row : TN6Rows()) {
        SCOPED_TRACE(int{row.type});
        auto d = row.make();
        EXPECT_TRUE(test::CheckChannelInvariants(*d));
    }
}

// Both TN6 forms open with the device name (so a named TN6 keeps its name through a
// save), then the RS485 input and the two RS485 ports; no emulation or Ethernet lines.
TEST(TN6Script, TN6AWritesVideoAAndFullAnalogLines) {
    CSiltaDeviceTN6A d;
    // Device IDs count from 0 in the model and from 1 in the script, so 0 is written as ID 1.
    d.SetDeviceId(0);
    d.SetName(u"Stage left");
    // The input value selects a block of four channels: 2 starts at 2 x 4 + 1 = 9 and is written
    // as Channel 9-12.
    d.rs485.input = 2;
    // The first value is a zero-based channel and the second the port mode, so {5, 1} becomes
    // Channel 6, RS422. In the next port 255 means Disabled, and the mode is then left out of the
    // line.
    d.rs485.ports[0] = {5, 1};
    d.rs485.ports[1] = {255, 0};
    d.rs485.ports[2] = {7, 0};  // a TN6 has two ports: never written
    d.videoA = 1;
    d.videoB = 2;  // not a TN6A setting
    // The raw name is Kick "in" \1. The writer must put a backslash before each quote and each
    // backslash, or the quoted name would end early in the script.
    d.SetName(0, u"Kick \"in\" \\1");
    d.SetGain(0, 12);
    d.SetPhantom(0, 1);
    // With 48 inputs, channel 48 is the first output and appears as Out 1.
    d.SetName(48, u"Mon");
    d.SetGain(48, -6);
    // Both parts of a source are zero-based, so {2, 5} is written as ID 3, In 6.
    d.SetSource(48, {2, 5});

    // The whole script is compared, so the order of the lines counts as well as their text: device
    // lines first, then inputs, then outputs. A channel's name line comes before its settings.
    std::u16string expected =
        u"\r\n   SetDeviceName(ID 1, \"Stage left\");"
        u"\r\n   SetDeviceRS485Input(ID 1, Channel 9-12);"
        u"\r\n   SetDeviceRS485(ID 1, Port 1, Channel 6, RS422);"
        u"\r\n   SetDeviceRS485(ID 1, Port 2, Disabled);"
        u"\r\n   SetDeviceVideo(ID 1, Channel 2);"
        u"\r\n   SetChannelName(ID 1, In 1, \"Kick \\\"in\\\" \\\\1\");"
        u"\r\n   SetChannelAnalogSettings(ID 1, In 1, +12 dB, On);";
    // Inputs left untouched still get a settings line with their defaults, but no name line. A
    // zero gain has no sign, unlike +12 dB above.
    for (unsigned k = 2; k <= 48; ++k)
        expected += u"\r\n   SetChannelAnalogSettings(ID 1, In " + Tn6Num(k) + u", 0 dB, Off);";
    expected +=
        u"\r\n   SetChannelName(ID 1, Out 1, \"Mon\");"
        u"\r\n   SetChannelAnalogSettings(ID 1, Out 1, -6 dB);"
        u"\r\n   SetChannelAudioOutputMap(ID 1, Out 1, ID 3, In 6);";
    // An output without a source still gets a map line. The number 65536 fits an unset index of
    // 0xFFFF written one higher, like every other index.
    for (unsigned k = 2; k <= 16; ++k) {
        expected += u"\r\n   SetChannelAnalogSettings(ID 1, Out " + Tn6Num(k) + u", 0 dB);";
        expected += u"\r\n   SetChannelAudioOutputMap(ID 1, Out " + Tn6Num(k) + u", None, In 65536);";
    }

    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_SCRIPT_EQ(out, expected);
}

TEST(TN6Script, TN6BWritesVideoBAndGainOnlyInputs) {
    CSiltaDeviceTN6B_96k d;
    d.SetDeviceId(1);
    d.videoA = 0;  // not a TN6B setting
    d.videoB = 0;
    d.SetName(15, u"Last");
    d.SetGain(15, 3);
    d.SetPhantom(15, 1);  // a TN6B input has no phantom to write
    d.SetPad(15, 0);

    // No name was set, so the script starts directly with the RS485 input and has no empty
    // SetDeviceName line. The video line carries two fields here, with the videoB value second.
    std::u16string expected =
        u"\r\n   SetDeviceRS485Input(ID 2, Disabled);"
        u"\r\n   SetDeviceRS485(ID 2, Port 1, Disabled);"
        u"\r\n   SetDeviceRS485(ID 2, Port 2, Disabled);"
        u"\r\n   SetDeviceVideo(ID 2, Undefined, Channel 1);";
    // Input lines end after the gain, and neither the phantom nor the pad value set on channel 15
    // may show up in the script.
    for (unsigned k = 1; k <= 15; ++k) expected += u"\r\n   SetChannelAnalogSettings(ID 2, In " + Tn6Num(k) + u", 0 dB);";
    expected +=
        u"\r\n   SetChannelName(ID 2, In 16, \"Last\");"
        u"\r\n   SetChannelAnalogSettings(ID 2, In 16, +3 dB);";
    for (unsigned k = 1; k <= 48; ++k) {
        expected += u"\r\n   SetChannelAnalogSettings(ID 2, Out " + Tn6Num(k) + u", 0 dB);";
        expected += u"\r\n   SetChannelAudioOutputMap(ID 2, Out " + Tn6Num(k) + u", None, In 65536);";
    }

    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_SCRIPT_EQ(out, expected);
}

TEST(TN6Script, VideoTextsForEveryKindOfValue) {
    struct Case {
        uint8_t value;
        std::u16string_view text;
    };
    // The values sit at the edges of the ranges: 2 is the last channel, 3 the first undefined
    // value, 254 the last one before 255, which means Disabled.
    for (const Case& c : {Case{0, u"Channel 1"}, Case{2, u"Channel 3"}, Case{3, u"Undefined"},
                          Case{254, u"Undefined"}, Case{255, u"Disabled"}}) {
        CSiltaDeviceTN6AP a;
        a.SetDeviceId(0);
        a.videoA = c.value;
        std::u16string out;
        a.WriteDeviceScript(out);
        // The search text includes the closing bracket, so an extra field after the video text
        // would fail too. The view is copied into a string because a literal and a string_view
        // cannot be joined with a plus sign.
        EXPECT_NE(out.find(u"SetDeviceVideo(ID 1, " + std::u16string(c.text) + u");"), std::u16string::npos)
            << Tn6Show(c.text);
    }
}

// ---- NK3.

TEST(NK3Model, FixedSetWithoutGains) {
    CSiltaDeviceNK3 d;
    EXPECT_EQ(d.typeCode, 65);
    EXPECT_EQ(d.valid, 1);
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 128u);
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 64u);
    EXPECT_EQ(d.GetOutputCount(kAllChannelsKind), 64u);
    EXPECT_EQ(d.OutputToChannel(0), 64);
    // First and last channel of the inputs, then of the outputs.
    for (int ch : {0, 63, 64, 127}) {
        EXPECT_FALSE(d.HasGain(ch)) << ch;
        EXPECT_EQ(d.GetConnectorKind(ch), 0) << ch;
    }
    EXPECT_EQ(d.GetConnectorKind(128), -1);
    EXPECT_EQ(d.GetConnectorKind(-1), -1);
    // Vector equality also checks the order: the first field runs from 0 to 3 for second field 0,
    // then again for 1.
    const std::vector<HealthItem> health{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(d.healthItems, health);
    EXPECT_TRUE(test::CheckChannelInvariants(d));
}

TEST(NK3Script, CommonLinesClockSourceAndChannels) {
    CSiltaDeviceNK3 d;
    d.SetDeviceId(4);
    d.SetName(u"Desk \"A\"");
    d.clockSource = 1;
    d.SetName(2, u"Vox");
    d.SetGain(2, 20);  // no gain line: the NK3 has none
    d.SetName(64, u"Ret\\1");
    // Source {0, 0} is a real source, written as ID 1, In 1, and must not be mistaken for None.
    d.SetSource(64, {0, 0});

    // The address values in the Ethernet line are not set by this test; they are those of a new
    // device.
    std::u16string expected =
        u"\r\n   SetDeviceName(ID 5, \"Desk \\\"A\\\"\");"
        u"\r\n   //   Ethernet setup"
        u"\r\n   SetDeviceEthernetIP(ID 5, Auto 24x8, 192.168.0.0, 255.255.255.0, 26-61-e5-00-00-00);"
        u"\r\n   SetDeviceClockSource(ID 5, From console);"
        u"\r\n   SetChannelName(ID 5, In 3, \"Vox\");"
        u"\r\n   SetChannelName(ID 5, Out 1, \"Ret\\\\1\");"
        u"\r\n   SetChannelAudioOutputMap(ID 5, Out 1, ID 1, In 1);";
    // The remaining outputs get a map line alone, with no settings line between them.
    for (unsigned k = 2; k <= 64; ++k)
        expected += u"\r\n   SetChannelAudioOutputMap(ID 5, Out " + Tn6Num(k) + u", None, In 65536);";

    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_SCRIPT_EQ(out, expected);
}

TEST(NK3Script, ClockSourceTexts) {
    struct Case {
        uint8_t source;
        std::u16string_view text;
    };
    // The values 0 and 1 have texts; 2 is the first without one and 255 the largest a byte can
    // hold.
    for (const Case& c : {Case{0, u"Siltavox"}, Case{1, u"From console"}, Case{2, u"Undefined"}, Case{255, u"Undefined"}}) {
        CSiltaDeviceNK3 d;
        d.SetDeviceId(0);
        d.clockSource = c.source;
        std::u16string out;
        d.WriteDeviceScript(out);
        EXPECT_NE(out.find(u"SetDeviceClockSource(ID 1, " + std::u16string(c.text) + u");"), std::u16string::npos)
            << int{c.source};
    }
}

// ---- KW1NE: no channels at all.

TEST(KW1NEModel, EveryOperationGivesTheEmptyValue) {
    CSiltaDeviceKW1NE d;
    EXPECT_EQ(d.typeCode, 8);
    EXPECT_EQ(d.valid, 1);
    for (int kind : {0, 5, 21, 22, 26}) {
        EXPECT_EQ(d.GetChannelCount(kind), 0u);
        EXPECT_EQ(d.GetInputCount(kind), 0u);
        EXPECT_EQ(d.GetOutputCount(kind), 0u);
    }
    // Negative, low and far too large indices must all behave alike. Every setter runs before the
    // getters, so the empty values below show that the writes were ignored and not stored.
    for (int ch : {-1, 0, 1, 63, 1000}) {
        SCOPED_TRACE(ch);
        d.SetGain(ch, 10);
        d.SetName(ch, u"x");
        d.SetPhantom(ch, 1);
        d.SetPad(ch, 0);
        d.SetSource(ch, {1, 2});
        d.SetFlags(ch, 0xFF);
        d.SetExtra(ch, 1);
        d.AddLevelSample(ch, -3);
        d.SetPeak(ch, 5);
        d.SetOverFlag(ch, 1);
        EXPECT_EQ(d.GetGain(ch), 0);
        EXPECT_EQ(d.GetPhantom(ch), 0);
        EXPECT_EQ(d.GetPad(ch), 0);
        EXPECT_EQ(d.GetFlags(ch), 0);
        EXPECT_EQ(d.GetPartnerFlags(ch), 0);
        // The level stays at -60 although a sample of -3 was added, and the peak at -127 although
        // 5 was set.
        EXPECT_EQ(d.GetLevel(ch), -60);
        EXPECT_EQ(d.GetPeak(ch), -127);
        EXPECT_EQ(d.GetName(ch), u"");
        EXPECT_EQ(d.InputToChannel(ch), ch);  // the index passed in
        EXPECT_EQ(d.OutputToChannel(ch), ch);
        EXPECT_FALSE(d.IsInput(ch));
        EXPECT_FALSE(d.HasGain(ch));
        EXPECT_EQ(d.GetGainStep(ch), 0);
        EXPECT_EQ(d.GetExtra(ch), 0);
        EXPECT_EQ(d.GetGainMin(ch), 0);
        EXPECT_EQ(d.GetGainMax(ch), 0);
        EXPECT_EQ(d.GetOverCount(ch), 0);
        EXPECT_EQ(d.GetOverWarning(ch), 0);
        EXPECT_EQ(d.GetOverFlag(ch), 0);
        EXPECT_EQ(d.GetIndexInGroup(ch), -1);
        EXPECT_EQ(d.GetConnectorKind(ch), -1);
        // Filled with other values first, so the check proves that GetSource overwrites its
        // argument even for a channel that does not exist.
        CSiltaChannelSource s{3, 4};
        d.GetSource(ch, s);
        EXPECT_EQ(s, (CSiltaChannelSource{255, 0xFFFF}));
    }
    // The SetFlags calls in the loop must leave no trace in the combined flags either.
    EXPECT_EQ(d.GetAllFlags(), 0u);
    EXPECT_TRUE(test::CheckChannelMapping(d));
}

TEST(KW1NEScript, CommonLinesClockRs485AndEthernet) {
    CSiltaDeviceKW1NE d;
    d.SetDeviceId(23);
    d.SetName(u"Node");
    d.clockSource = 0;
    d.masterPriority = 1;
    d.termination = 0;
    // Block 7 of four channels starts at 7 x 4 + 1 = 29, giving Channel 29-32.
    d.rs485.input = 7;
    d.rs485.ports[1] = {31, 0};
    // Channel 0 is valid and prints as Channel 1, while mode 9 has no text and prints as
    // Undefined.
    d.rs485.ports[3] = {0, 9};
    d.ethernet = 0;

    // The clock line joins three settings: source 0 is Auto, priority 1 is Yes, termination 0 is
    // Off. All four ports are written, and the two left untouched come out as Disabled.
    const std::u16string expected =
        u"\r\n   SetDeviceName(ID 24, \"Node\");"
        u"\r\n   SetDeviceClockSource(ID 24, Auto, Yes, Off);"
        u"\r\n   SetDeviceRS485Input(ID 24, Channel 29-32);"
        u"\r\n   SetDeviceRS485(ID 24, Port 1, Disabled);"
        u"\r\n   SetDeviceRS485(ID 24, Port 2, Channel 32, RS485);"
        u"\r\n   SetDeviceRS485(ID 24, Port 3, Disabled);"
        u"\r\n   SetDeviceRS485(ID 24, Port 4, Channel 1, Undefined);"
        u"\r\n   SetDeviceEthernet(ID 24, Off);";
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_SCRIPT_EQ(out, expected);
}

}  // namespace
}  // namespace silta
