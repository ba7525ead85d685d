// The MADI units built on the KW8MR-FX channel space: J3 (118), J47 (119) and the MADI
// Rax55 models (103, 113): stream counts and directions, the mapping invariants and the
// MADI and group mappings over stream, MADI CAT and card-port configurations, the BH
// video presets, and the device block of the script.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/models/j3.h"
#include "model/models/rax55_madi.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// Carriage returns are dropped and each non-ASCII unit becomes a question mark, on both sides of a
// comparison. A degree sign therefore matches by position and not by its exact code.
std::string Show(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c == u'\r' ? std::string() : c < 0x80 ? std::string(1, char(c)) : std::string("?");
    return out;
}

// The standard library has no number conversion to UTF-16. Widening each character is enough
// because the digits are ASCII.
std::u16string Num(unsigned n) {
    std::u16string s;
    for (char c : std::to_string(n)) s += char16_t(c);
    return s;
}

// The search resumes one unit after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa". An empty pattern would give the text length plus one.
size_t CountOf(const std::u16string& text, std::u16string_view what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

using J3Maker = std::function<std::unique_ptr<CSiltaDevice>()>;

// Wraps construction in a function so that the model table can make a new device for each use. The
// devices are held through the base class, as the tests need only its interface.
template <class T>
J3Maker J3Make() {
    return [] { return std::make_unique<T>(); };
}

// What sets the models apart in these tests; the expectations are computed from these fields
// instead of being repeated per model.
struct ModelRow {
    DeviceTypeCode type;
    J3Maker make;
    // Table entries, not MADI ports: an IN and an OUT entry make one port, so 8 entries are MADI 1
    // to 4.
    int madiStreams;   // MADI stream table entries in use
    int inputStreams;  // IsInputStream true below this
    // Whether the script writes video channel lines. The video settings themselves can be made on
    // every model in the table.
    bool videoLines;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid
// in the test loops.
const std::vector<ModelRow>& Models() {
    static const std::vector<ModelRow> rows{
        {118, J3Make<CSiltaDeviceJ3>(), 8, 4, false},
        {119, J3Make<CSiltaDeviceJ47>(), 16, 8, false},
        {103, J3Make<CSiltaDeviceRax55_PLQ_MADI>(), 8, 4, true},
        {113, J3Make<CSiltaDeviceRax55_BH_MADI>(), 8, 4, true},
    };
    return rows;
}

TEST(MadiUnits, TypeStreamCountAndInputStreams) {
    for (const ModelRow& row : Models()) {
        SCOPED_TRACE(int{row.type});
        auto d = row.make();
        EXPECT_EQ(d->typeCode, row.type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->GetMadiStreamCount(), row.madiStreams);
        EXPECT_EQ(d->GetMadiCatStreamCount(), 4);
        EXPECT_FALSE(d->IsInputStream(-1));
        // The numbers past the model's streams must be refused as well. On a J3, IsInputStream(1)
        // is true although the script writes table entry 1 as MADI 1 OUT, so the answer must not
        // be read as the direction of that table entry.
        for (int n = 0; n < 16; ++n) EXPECT_EQ(d->IsInputStream(n), n < row.inputStreams) << n;
    }
    EXPECT_EQ(CSiltaDeviceJ3().GetMadiStreamCountOfModel(), 8);
    EXPECT_EQ(CSiltaDeviceJ47().GetMadiStreamCountOfModel(), 16);
}

// Video channels 0 to 7 get kind 0, and 8 to 15 get kind 1 with the channel eight below as source:
// channel 11 takes its picture from channel 3.
TEST(MadiUnits, BHMadiPresetsItsVideoChannels) {
    CSiltaDeviceRax55_BH_MADI d;
    const CSiltaVideoChannelSet& v = d.Video();
    for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(v.GetKind(ch), 0) << ch;
        EXPECT_EQ(v.GetKind(ch + 8), 1) << ch;
        EXPECT_EQ(v.GetSource(ch + 8), ch) << ch;
    }
    // Kind 255 marks an unused video channel; channel 16 is the first one after the presets.
    EXPECT_EQ(v.GetKind(16), 255);
    EXPECT_EQ(v.GetUsedCount(), 16);
    // The sister model starts without used video channels, which is reported as -1.
    EXPECT_EQ(CSiltaDeviceRax55_PLQ_MADI().Video().GetFirstUsed(), -1);
}

// ---- Configurations of the channel space.

struct J3Config {
    const char* name;
    // Pairs of table index and entry. Indices left out keep what the constructor set, so an empty
    // list means the defaults.
    std::vector<std::pair<int, CSiltaStreamEntry>> madi;
    std::vector<std::pair<int, CSiltaStreamEntry>> cat;
    std::vector<std::pair<int, CSiltaModuleCode>> ports;
};

// Entries alternate IN and OUT, so in the short-count case an eight-entry model gets 64 + 0 + 1 +
// 7 = 72 MADI inputs and 3 + 32 + 0 + 64 = 99 outputs. Its entries from 9 up matter only on the
// J47. The same list is applied to all models on purpose: indices beyond a model's streams must be
// harmless.
const std::vector<J3Config>& J3Configs() {
    static const std::vector<J3Config> configs{
        {"defaults", {}, {}, {}},
        {"full first port", {{0, {0, 64}}, {1, {1, 64}}}, {}, {}},
        {"disabled middle stream, short counts",
         {{0, {0, 64}}, {1, {0, 3}}, {2, {255, 64}}, {3, {1, 32}}, {4, {0, 1}}, {5, {255, 0}}, {6, {0, 7}},
          {7, {1, 64}}, {9, {0, 5}}, {10, {255, 9}}, {13, {0, 2}}, {15, {1, 64}}},
         {},
         {}},
        {"streams past the records and oversized counts", {{0, {0, 255}}, {7, {0, 200}}, {14, {0, 64}}}, {}, {}},
        {"MADI CAT 2 on", {{0, {0, 16}}}, {{2, {0, 8}}, {3, {1, 8}}}, {}},
        {"MADI CAT 2 out only", {{1, {0, 16}}}, {{2, {255, 8}}, {3, {0, 32}}}, {}},
        {"MADI CAT 2 in oversized, CAT 1 assigned", {}, {{0, {0, 64}}, {1, {0, 64}}, {2, {0, 200}}, {3, {0, 0}}}, {}},
        {"card ports with a gap",
         {{0, {0, 8}}, {3, {0, 8}}},
         {{2, {0, 4}}, {3, {0, 4}}},
         {{0, {254, 2}}, {1, {1, 3}}, {2, {254, 254}}, {3, {7, 0}}, {4, {8, 0}}, {5, {13, 1}}, {6, {254, 2}}}},
        {"no card ports", {{0, {0, 2}}}, {}, {{0, {254, 2}}, {1, {254, 2}}, {2, {254, 2}}, {3, {254, 2}},
                                              {4, {254, 2}}, {5, {254, 2}}, {6, {254, 2}}}},
    };
    return configs;
}

// Goes through the setters, one entry at a time, so the device passes through intermediate layouts
// before the final one is checked.
void Apply(CSiltaDevice& d, const J3Config& c) {
    for (const auto& [i, e] : c.madi) d.SetMadiStream(i, e);
    for (const auto& [i, e] : c.cat) d.SetMadiCatStream(i, e);
    for (const auto& [i, m] : c.ports) d.SetPortModule(i, m);
}

// The MADI streams and both groups place every device input and output once, and each
// partial mapping agrees with the device-wide one both ways.
::testing::AssertionResult CheckPartMappings(const CSiltaDevice& d) {
    const int inputs = int(d.GetInputCount(kAllChannelsKind));
    const int outputs = int(d.GetOutputCount(kAllChannelsKind));
    // One tally per device input and output, shared by the MADI and group passes, so that an index
    // claimed by both shows up as 2.
    std::vector<int> inSeen(size_t(inputs), 0), outSeen(size_t(outputs), 0);
    // Streams all its arguments into one failure message through a fold expression, so each check
    // can name the port and index concerned.
    auto fail = [](auto... parts) { return (::testing::AssertionFailure() << ... << parts); };

    // Eight ports cover the 16 entries of the largest model. A model with four ports reports
    // counts of 0 for the rest, and the loops skip them.
    for (int k = 0; k < 8; ++k) {
        for (int n = 0; n < d.GetMadiInputCount(k); ++n) {
            const int in = d.MadiInputToInput(n, k);
            // Must come before the tally, since the index is used unchecked in the vector on the
            // next line.
            if (in < 0 || in >= inputs) return fail("MADI ", k, " input ", n, " is device input ", in);
            ++inSeen[size_t(in)];
            // The direct route to the channel and the route through the device input must end at
            // the same channel.
            if (d.InputToChannel(in) != d.MadiInputToChannel(n, k)) return fail("MADI ", k, " input ", n, " channel");
            // The way back is checked separately, because a one-way mapping could be right while
            // its inverse is off by a port's offset.
            if (d.InputToMadiInput(in, k) != n) return fail("MADI ", k, " input ", n, " back");
            if (d.MadiStreamOfInput(in) != k) return fail("MADI ", k, " input ", n, " stream ", d.MadiStreamOfInput(in));
        }
        for (int n = 0; n < d.GetMadiOutputCount(k); ++n) {
            const int out = d.MadiOutputToOutput(n, k);
            if (out < 0 || out >= outputs) return fail("MADI ", k, " output ", n, " is device output ", out);
            ++outSeen[size_t(out)];
            if (d.OutputToChannel(out) != d.MadiOutputToChannel(n, k)) return fail("MADI ", k, " output ", n, " channel");
            if (d.OutputToMadiOutput(out, k) != n) return fail("MADI ", k, " output ", n, " back");
            if (d.MadiStreamOfOutput(out) != k) return fail("MADI ", k, " output ", n, " stream");
        }
    }
    // The two groups must supply what the MADI streams leave over. The tallies keep running and
    // are not reset here.
    for (int g = 0; g < 2; ++g) {
        for (int n = 0; n < d.GetGroupInputCount(g); ++n) {
            const int in = d.GroupInputToInput(n, g);
            if (in < 0 || in >= inputs) return fail("group ", g, " input ", n, " is device input ", in);
            ++inSeen[size_t(in)];
            if (d.InputToChannel(in) != d.GroupInputToChannel(n, g)) return fail("group ", g, " input ", n, " channel");
            if (d.InputToGroupInput(in, g) != n) return fail("group ", g, " input ", n, " back");
            if (d.GroupOfInput(in) != g) return fail("group ", g, " input ", n, " group ", d.GroupOfInput(in));
        }
        for (int n = 0; n < d.GetGroupOutputCount(g); ++n) {
            const int out = d.GroupOutputToOutput(n, g);
            if (out < 0 || out >= outputs) return fail("group ", g, " output ", n, " is device output ", out);
            ++outSeen[size_t(out)];
            if (d.OutputToChannel(out) != d.GroupOutputToChannel(n, g)) return fail("group ", g, " output ", n, " channel");
            if (d.OutputToGroupOutput(out, g) != n) return fail("group ", g, " output ", n, " back");
            if (d.GroupOfOutput(out) != g) return fail("group ", g, " output ", n, " group");
        }
    }
    // A tally of 0 is a gap and 2 an overlap. The checks above cannot reveal a gap, since they
    // visit only the indices that some part claims.
    for (int i = 0; i < inputs; ++i)
        if (inSeen[size_t(i)] != 1) return fail("device input ", i, " placed ", inSeen[size_t(i)], " times");
    for (int o = 0; o < outputs; ++o)
        if (outSeen[size_t(o)] != 1) return fail("device output ", o, " placed ", outSeen[size_t(o)], " times");
    return ::testing::AssertionSuccess();
}

// Four models and nine configurations make 36 devices. The upper bound on channels is 8 * 64 + 7 *
// 16 + 2 * 64 = 752 for an eight-entry model and 1264 for the J47; oversized stream counts would
// break it if they were not limited to 64.
TEST(MadiUnits, InvariantsOverStreamCatAndPortConfigurations) {
    for (const ModelRow& row : Models())
        for (const J3Config& c : J3Configs()) {
            SCOPED_TRACE(testing::Message() << int{row.type} << ": " << c.name);
            auto d = row.make();
            Apply(*d, c);
            EXPECT_TRUE(test::CheckChannelInvariants(*d));
            EXPECT_TRUE(CheckPartMappings(*d));
            // Every channel promised has storage behind it.
            EXPECT_LE(d->GetChannelCount(kAllChannelsKind), uint32_t(row.madiStreams) * 64 + 7 * 16 + 2 * 64);
        }
}

TEST(MadiUnits, OnlyTheModelsStreamsCarryChannels) {
    CSiltaDeviceJ3 j3;
    CSiltaDeviceJ47 j47;
    // All 16 entries are assigned on both devices, so a J3 has to ignore the upper eight when it
    // counts channels.
    for (CSiltaDevice* d : std::initializer_list<CSiltaDevice*>{&j3, &j47})
        for (int s = 0; s < 16; ++s) d->SetMadiStream(s, {0, 10});
    EXPECT_EQ(j3.GetChannelCount(0), 80u);  // 8 streams
    EXPECT_EQ(j47.GetChannelCount(0), 160u);
    // Half of the entries are inputs: 4 * 10 = 40 on the J3 and 8 * 10 = 80 on the J47.
    EXPECT_EQ(j3.GetInputCount(0), 40u);
    EXPECT_EQ(j47.GetInputCount(0), 80u);
    // Port index 7 is the last IN and OUT pair of the J47, entries 14 and 15. The J3 stops at port
    // index 3 and must give 0 despite the stored entries.
    EXPECT_EQ(j47.GetMadiInputCount(7), 10);
    EXPECT_EQ(j3.GetMadiInputCount(7), 0);
}

// ---- Scripts.

TEST(MadiUnitsScript, StreamLinesAndVideoLinesPerModel) {
    for (const ModelRow& row : Models()) {
        SCOPED_TRACE(int{row.type});
        auto d = row.make();
        d->SetDeviceId(0);
        (void)d->Video().SetKind(0, 0);
        (void)d->Video().SetName(0, u"Cam");
        std::u16string out;
        d->WriteDeviceScript(out);
        EXPECT_EQ(CountOf(out, u"SetDevicePortMADI(ID 1, MADI CAT "), 4u);
        // This shorter text also matches the MADI CAT lines counted above, hence the added 4: 12
        // lines on a J3 and 20 on a J47.
        EXPECT_EQ(CountOf(out, u"SetDevicePortMADI(ID 1, MADI "), size_t(row.madiStreams) + 4);
        EXPECT_EQ(CountOf(out, u"SetDevicePort(ID 1, Port "), 7u);
        // Every model was given the name, so a count of 0 shows that the J3 and J47 leave video
        // out of the script.
        EXPECT_EQ(CountOf(out, u"SetVideoChannelName(ID 1, Channel 1, \"Cam\");"), row.videoLines ? 1u : 0u);
        EXPECT_EQ(CountOf(out, u"SetDeviceClockOutput("), row.type == 103 || row.type == 113 ? 1u : 0u);
    }
}

TEST(MadiUnitsScript, BHMadiWritesItsPresetVideoMaps) {
    CSiltaDeviceRax55_BH_MADI d;
    d.SetDeviceId(0);
    std::u16string out;
    d.WriteDeviceScript(out);
    std::u16string expected;
    // Script numbers start at 1, so the source of stored channel 8, which is 0, is written as
    // Channel 9 fed from Channel 1.
    for (unsigned k = 1; k <= 8; ++k)
        expected += u"\r\n   SetVideoChannelOutputMap(ID 1, Channel " + Num(k + 8) + u", Channel " + Num(k) + u");";
    ASSERT_GE(out.size(), expected.size());
    // Only the tail is compared, which also requires the video maps to close the block. The size
    // assertion must stop the test first, because the subtraction would otherwise wrap and substr
    // would throw.
    EXPECT_EQ(Show(out.substr(out.size() - expected.size())), Show(expected));
}

// A J3 with two short streams of MADI 1 and the default card ports, whole block.
TEST(MadiUnitsScript, J3WholeBlock) {
    CSiltaDeviceJ3 d;
    d.SetDeviceId(0);
    d.SetName(u"Truck \\ \"B\"");
    d.clockSource = 3;
    d.masterPriority = 1;
    // Code 1 selects the second set of four channels, 1 * 4 + 1 = 5 to 8.
    d.rs485.input = 1;
    d.rs485.ports[2] = {4, 1};
    // Two IN channels followed by two OUT channels put MADI 1 at channels 0 to 3, so channel 1 is
    // In 2 and channel 3 is Out 2.
    d.SetMadiStream(0, {1, 2});
    d.SetMadiStream(1, {0, 2});
    d.SetMadiStream(2, {7, 9});  // not assigned: written as "Disabled" with its count
    // The entry shows up in its own port line, but its 16 channels add no output lines: the
    // expected total stays at the 48 card outputs.
    d.SetMadiCatStream(1, {0, 16});
    // Emptying the last of the seven slots leaves six generic cards, which gives 6 * 8 = 48 card
    // outputs.
    d.SetPortModule(6, {254, 2});
    d.SetName(1, u"A \"q\" \\z");   // MADI 1 IN 2
    d.SetName(3, u"Out2");          // MADI 1 OUT 2
    d.SetSource(3, {5, 0});

    // The fixed order is name, network, clock, RS485, Ethernet, MADI, MADI CAT and card ports,
    // then inputs and outputs. The whole text is compared, so a moved or extra line fails the
    // test.
    std::u16string expected =
        u"\r\n   SetDeviceName(ID 1, \"Truck \\\\ \\\"B\\\"\");"
        u"\r\n   //   Ethernet setup"
        u"\r\n   SetDeviceEthernetIP(ID 1, Auto 24x8, 192.168.0.0, 255.255.255.0, 26-61-e5-00-00-00);"
        u"\r\n   SetDeviceClockSource(ID 1, AES, Yes);"
        u"\r\n   SetDeviceRS485Input(ID 1, Channel 5-8);"
        u"\r\n   SetDeviceRS485(ID 1, Port 1, Disabled);"
        u"\r\n   SetDeviceRS485(ID 1, Port 2, Disabled);"
        u"\r\n   SetDeviceRS485(ID 1, Port 3, Channel 5, RS422);"
        u"\r\n   SetDeviceRS485(ID 1, Port 4, Disabled);"
        u"\r\n   SetDeviceEthernet(ID 1, On);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 1 IN, AES10-2003, 2);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 1 OUT, AES10-1991, 2);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 2 IN, Disabled, 9);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 2 OUT, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 3 IN, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 3 OUT, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 4 IN, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI 4 OUT, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI CAT 1 IN, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI CAT 1 OUT, AES10-1991, 16);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 IN, Disabled, 64);"
        u"\r\n   SetDevicePortMADI(ID 1, MADI CAT 2 OUT, Disabled, 64);";
    for (unsigned p = 1; p <= 6; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Generic, 8/8 Standard);";
    expected += u"\r\n   SetDevicePort(ID 1, Port 7, Disabled);";
    // Inputs: MADI names, then the card ports' names (none); generic cards have no gain.
    expected += u"\r\n   SetChannelName(ID 1, MADI 1, In 2, \"A \\\"q\\\" \\\\z\");";
    // Outputs: MADI lines, then the card ports' output maps (6 ports of 8 outputs).
    expected += u"\r\n   SetChannelAudioOutputMap(ID 1, MADI 1, Out 1, None, In 65536);";
    // For a named output the name line comes before its map line; the unnamed Out 1 has just the
    // map.
    expected += u"\r\n   SetChannelName(ID 1, MADI 1, Out 2, \"Out2\");";
    expected += u"\r\n   SetChannelAudioOutputMap(ID 1, MADI 1, Out 2, ID 6, In 1);";
    // The card outputs are numbered from 1 again after the MADI outputs and are written under the
    // MADI CAT 1 label.
    for (unsigned j = 1; j <= 48; ++j)
        expected += u"\r\n   SetChannelAudioOutputMap(ID 1, MADI CAT 1, Out " + Num(j) + u", None, In 65536);";

    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(Show(out), Show(expected));
}

TEST(MadiUnitsScript, RaxMadiHeadWithClockOutput) {
    struct Case {
        // Holds source, value and unit in that order: {3, 0.5, 4} is written as AES, 0.5 and the
        // degree sign.
        CSiltaClockOutputSetup clock;
        std::u16string_view text;
    };
    // Units 0 to 4 are frame, line, pixel, percent and degree; the degree sign alone follows
    // without a space. Numbers carry up to 20 significant digits without trailing zeros, so 1/3
    // shows its binary rounding and 100.0 is just 100. Codes outside the tables still produce
    // text. Output source 1 reads BNC 1Vpp here, whereas clock source 1 is Int in the KW57 script,
    // so the two code tables must stay separate.
    const Case cases[] = {
        {{3, 0.5, 4}, u"AES, 0.5\u00B0"},
        {{0, 0.0, 1}, u"Auto, 0 line"},
        {{9, -12.25, 0}, u"1080i25, -12.25 frame"},
        {{4, 1.0 / 3.0, 2}, u"NTSC, 0.33333333333333331483 pixel"},
        {{10, 100.0, 3}, u"Undefined, 100 %"},
        {{1, 2.0, 7}, u"BNC 1Vpp, 2 undefined"},
    };
    for (const Case& c : cases) {
        CSiltaDeviceRax55_PLQ_MADI d;
        d.SetDeviceId(9);
        d.clockOutput = c.clock;
        d.ethernet = 0;
        // The clock output line belongs directly after the clock source line, before RS485.
        std::u16string expected =
            u"\r\n   //   Ethernet setup"
            u"\r\n   SetDeviceEthernetIP(ID 10, Auto 24x8, 192.168.0.0, 255.255.255.0, 26-61-e5-00-00-00);"
            u"\r\n   SetDeviceClockSource(ID 10, Auto, No);"
            u"\r\n   SetDeviceClockOutput(ID 10, " + std::u16string(c.text) + u");"
            u"\r\n   SetDeviceRS485Input(ID 10, Disabled);"
            u"\r\n   SetDeviceRS485(ID 10, Port 1, Disabled);"
            u"\r\n   SetDeviceRS485(ID 10, Port 2, Disabled);"
            u"\r\n   SetDeviceRS485(ID 10, Port 3, Disabled);"
            u"\r\n   SetDeviceRS485(ID 10, Port 4, Disabled);"
            u"\r\n   SetDeviceEthernet(ID 10, Off);";
        // Four ports with IN and OUT give the eight unassigned streams of a new device, each with
        // its count of 64.
        for (unsigned k = 1; k <= 4; ++k) {
            expected += u"\r\n   SetDevicePortMADI(ID 10, MADI " + Num(k) + u" IN, Disabled, 64);";
            expected += u"\r\n   SetDevicePortMADI(ID 10, MADI " + Num(k) + u" OUT, Disabled, 64);";
        }
        std::u16string out;
        d.WriteDeviceScript(out);
        // Only the head is compared; card ports and channels follow it. Too short a script makes
        // substr return less and fails the comparison without throwing.
        EXPECT_EQ(Show(out.substr(0, expected.size())), Show(expected));
    }
}

}  // namespace
}  // namespace silta
