// The keyword tables: every keyword of the language gives its code, and every display
// text a writer puts into a script reads back into the code it was written from.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <memory>

#include "model/models/kw57_script_lines.h"
#include "model/traits/traits.h"
#include "script/args/arg_types.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

// Check and Parse of a byte-valued keyword type, as a command would use them.
template <typename T>
std::optional<uint32_t> ReadKeyword(std::u16string_view token) {
    T t;
    if (!t.Check(token)) return std::nullopt;
    // Parse runs only on a token that Check accepted; a refused token comes back as nullopt and
    // not as a code.
    t.Parse(token);
    // Types outside the CArgTypeByte family need the explicit cast, so that both kinds can be
    // compared with the same uint32_t code.
    if constexpr (std::is_base_of_v<CArgTypeByte, T>) return t.value;
    else return uint32_t(t.value);
}

struct Golden {
    std::u16string_view keyword;
    uint32_t value;
};

// Checks both directions of a table: the golden keywords must give their codes, and the refused
// tokens must fail Check. The list is a sample chosen by the caller, so a keyword missing from it
// goes unnoticed.
template <typename T>
void ExpectTable(std::initializer_list<Golden> golden, std::initializer_list<std::u16string_view> refused = {}) {
    // The expected code is wrapped in an optional so that a refused keyword differs from one that
    // gives code 0.
    for (const Golden& g : golden) EXPECT_EQ(ReadKeyword<T>(g.keyword), std::optional<uint32_t>(g.value)) << Narrow(g.keyword);
    for (std::u16string_view r : refused) EXPECT_EQ(ReadKeyword<T>(r), std::nullopt) << Narrow(r);
}

TEST(ArgsKeywords, TablesOfTheLanguage) {
    // Matching is exact and case-sensitive: "true" is accepted, "True" is not, and a bare "1" is
    // no boolean either.
    ExpectTable<CArgTypeBool>({{u"yes", 1}, {u"no", 0}, {u"on", 1}, {u"off", 0}, {u"true", 1}, {u"false", 0},
                               {u"enabled", 1}, {u"enable", 1}, {u"disabled", 0}, {u"disable", 0}},
                              {u"True", u"1", u"y", u""});
    // Narrower than the boolean type: "yes" gives 1 there but is refused here.
    ExpectTable<CArgTypeSwitch>({{u"on", 1}, {u"off", 0}}, {u"yes"});
    ExpectTable<CArgTypeFibreSpeed>({{u"1gb", 0}, {u"2gb", 1}}, {u"1 gb", u"3gb"});
    ExpectTable<CArgTypeFrequency>({{u"44.1khz", 0}, {u"48khz", 1}, {u"88.2khz", 2}, {u"96khz", 3},
                                    {u"176.4khz", 4}, {u"192khz", 5}},
                                   {u"176khz", u"48"});
    ExpectTable<CArgTypeEthernetControlMode>({{u"auto24x24", 0}, {u"auto24x8", 1}, {u"manual", 2}}, {u"auto"});
    // The code jumps from 1 to 255, so "disabled" cannot be taken for a third standard numbered 2.
    ExpectTable<CArgTypePortMADIStandard>({{u"aes10-1991", 0}, {u"aes10-2003", 1}, {u"disabled", 255}});
    ExpectTable<CArgTypePortRS>({{u"rs485", 0}, {u"rs422", 1}}, {u"rs232"});
    // Each keyword covers four channels, and its code is (first channel - 1) / 4: "channel13-16"
    // gives 12 / 4 = 3. A single channel is no range and is refused.
    ExpectTable<CArgTypeInputRange>({{u"channel1-4", 0}, {u"channel5-8", 1}, {u"channel9-12", 2},
                                     {u"channel13-16", 3}, {u"channel17-20", 4}, {u"channel21-24", 5},
                                     {u"channel25-28", 6}, {u"channel29-32", 7}, {u"disabled", 255}},
                                    {u"channel1"});
    ExpectTable<CArgTypePortIO>({{u"16in", 0}, {u"16out", 1}, {u"8/8standard", 2}, {u"8/8reverse", 3},
                                 {u"8instandard", 4}, {u"8inreverse", 5}, {u"8outstandard", 6},
                                 {u"8outreverse", 7}, {u"4/4standard", 8}, {u"undefined", 255}});
    ExpectTable<CArgTypeCard>({{u"my16-atemulation", 0}, {u"my8-atemulation", 1}, {u"siltavox16channel", 2},
                               {u"siltavox8channel", 3}, {u"my8-ae96emulation", 4}});
    // "unknown" shares code 0 with "siltavox". Code 2 has no entry in this list; the test of
    // undefined values reads it from a combined display text.
    ExpectTable<CArgTypeEmulationMode>({{u"siltavox", 0}, {u"yamaha", 1}, {u"studer", 3}, {u"soundcraft", 4},
                                        {u"lawo", 5}, {u"ssl", 6}, {u"unknown", 0}});
    ExpectTable<CArgTypeEmulationModeConnection>({{u"none", 0}, {u"rs485port3/4", 1}, {u"rs485port1/2", 2},
                                                  {u"rs232", 3}, {u"haremoteviafrontpanel", 4},
                                                  {u"haremoteviaslot", 5}, {u"portmadi1", 6}, {u"portmadi2", 7},
                                                  {u"portsmadi1and2", 8}});
    ExpectTable<CArgTypeClockOutput>({{u"auto", 0}, {u"bnc1vpp", 1}, {u"bnc3vpp", 2}, {u"aes", 3}, {u"ntsc", 4},
                                      {u"pal/secam", 5}, {u"720p59.94", 6}, {u"720p50", 7}, {u"1080i29.97", 8},
                                      {u"1080i25", 9}},
                                     {u"video", u"int"});
    // Several keywords share a code because different models write different texts for the same
    // setting: "int" and "fromconsole" both give 1. The video formats are numbered one higher than
    // in the clock output table, so "720p59.94" is 7 here and 6 there; the two types cannot stand
    // in for each other.
    ExpectTable<CArgTypeWordClock>({{u"auto", 0}, {u"siltavox", 0}, {u"int", 1}, {u"fromconsole", 1}, {u"bnc", 2},
                                    {u"fromslot", 2}, {u"aes", 3}, {u"video", 4}, {u"ntsc", 5}, {u"pal/secam", 6},
                                    {u"720p59.94", 7}, {u"720p50", 8}, {u"1080i29.97", 9}, {u"1080i25", 10}},
                                   {u"bnc1vpp"});
    // Disabled and undefined are two codes here, 254 and 255, whereas the MADI standard and the
    // input range use 255 for disabled.
    ExpectTable<CArgTypePortDevice>({{u"generic", 0}, {u"z4", 1}, {u"z4p", 2}, {u"z4r-16aes", 3},
                                     {u"z4r-8aes/8micin", 4}, {u"z4r-8aes/8linein", 5}, {u"z4r-8aes/8lineout", 6},
                                     {u"z4r-16micin", 7}, {u"z4r-8dualmic", 8}, {u"z4r-8micin/8linein", 9},
                                     {u"z4r-8micin/8lineout", 10}, {u"z4r-16linein", 11},
                                     {u"z4r-8linein/8lineout", 12}, {u"z4r-16lineout", 13}, {u"q2r-8micin", 14},
                                     {u"q2r-8linein", 15}, {u"q2r-8lineout", 16}, {u"z4r-8intercom", 17},
                                     {u"q2r-4intercom", 18}, {u"disabled", 254}, {u"undefined", 255}},
                                    {u"16aes"});
}

TEST(ArgsKeywords, DeviceTypes) {
    // Codes 106 to 109 have two spellings each, such as "z4r-fx-16asrc" and "z4r-fx-16aes-src",
    // and both must stay readable.
    ExpectTable<CArgTypeDeviceType>(
        {{u"tn6a", 0}, {u"tn6a-96k", 1}, {u"kw57", 5}, {u"z4-8/8", 12}, {u"ub5", 15}, {u"kw9fe", 17},
         {u"q2r-8lineout", 31}, {u"kw57r-fx", 46}, {u"q2r-fx-4intercom", 64}, {u"nk3", 65},
         {u"rax55-plq/intercom", 68}, {u"canal44", 69}, {u"wd61-8mi-8lo-tp", 96}, {u"rax55-plq/plq", 105},
         {u"z4r-fx-16asrc", 106}, {u"z4r-fx-16aes-src", 106}, {u"z4r-fx-8asrc/8micin", 107},
         {u"z4r-fx-8aes-src/8micin", 107}, {u"z4r-fx-8asrc/8linein", 108}, {u"z4r-fx-8aes-src/8linein", 108},
         {u"z4r-fx-8asrc/8lineout", 109}, {u"z4r-fx-8aes-src/8lineout", 109}, {u"rax55-bh/madi", 113},
         {u"wd61-4ae-src-8lo-fx", 117}, {u"j3", 118}, {u"j47", 119}},
        // The factory builds nothing for these models, so no script names them.
        {u"uf5", u"u7r-tp", u"hj6-tp", u"unknown", u"z4r", u"KW57"});
    // There are more keywords than codes because of the second spellings: 121 - 4 = 117. A new
    // model with one keyword raises both counts, a further spelling of a known model only this
    // one.
    EXPECT_EQ(DeviceTypeKeywords().size(), 121u);
    std::set<uint32_t> codes;
    for (const ScriptKeyword& k : DeviceTypeKeywords()) codes.insert(k.value);
    EXPECT_EQ(codes.size(), 117u);
}

// Spaces are dropped and the letters A to Z lowered; digits, dots and accented letters stay as
// they are.
TEST(ArgsKeywords, KeywordFromDisplayText) {
    EXPECT_EQ(MakeScriptKeyword(u"Ports MADI 1 and 2"), u"portsmadi1and2");
    EXPECT_EQ(MakeScriptKeyword(u"176.4 kHz"), u"176.4khz");
    EXPECT_EQ(MakeScriptKeyword(u"\u00C9t\u00E9 X"), u"\u00C9t\u00E9x");  // only A-Z change
}

// Every display text the writers emit must read back; each row names the text, the
// argument type that reads it in its command, and the code it must give.
template <typename T>
void ExpectReadsBack(std::u16string_view display, uint32_t code) {
    // The text has to go through MakeScriptKeyword first, because the keyword types compare with
    // lower-case text without spaces: "From console" becomes "fromconsole", which the word clock
    // type reads as 1.
    EXPECT_EQ(ReadKeyword<T>(MakeScriptKeyword(display)), std::optional<uint32_t>(code)) << Narrow(display);
}

TEST(ArgsKeywords, EveryWrittenDisplayTextReadsBack) {
    for (uint32_t type = 0; type <= kLastModelType; ++type) {
        // These three types are left out, so their display names are not required to read back.
        if (type == 16 || type == 66 || type == 67) continue;
        ExpectReadsBack<CArgTypeDeviceType>(GetDeviceTypeName(uint8_t(type)), type);
    }
    for (uint32_t rate = 0; rate < 6; ++rate) ExpectReadsBack<CArgTypeFrequency>(GetSampleRateName(uint8_t(rate)), rate);
    for (uint32_t layout = 0; layout < 9; ++layout)
        ExpectReadsBack<CArgTypePortIO>(GetPortLayoutName(uint8_t(layout)), layout);
    // The kinds run from 0 to 18 without a gap; 254 lies far beyond them and gets a line of its
    // own below.
    for (uint32_t kind = 0; kind < 19; ++kind) ExpectReadsBack<CArgTypePortDevice>(GetModuleKindName(uint8_t(kind)), kind);
    ExpectReadsBack<CArgTypePortDevice>(GetModuleKindName(254), 254);
    for (uint32_t card = 0; card < 5; ++card) ExpectReadsBack<CArgTypeCard>(GetConsoleCardName(uint8_t(card)), card);
    for (uint32_t brand = 0; brand < 7; ++brand)
        ExpectReadsBack<CArgTypeEmulationMode>(GetConsoleBrandName(uint8_t(brand)), brand);
    // The word clock type reads the names of two functions, the video sync sources here and the
    // clock sources below, so a new text in either must not clash with the other.
    for (uint32_t source = 0; source < 11; ++source)
        ExpectReadsBack<CArgTypeWordClock>(GetVideoSyncSourceName(uint8_t(source)), source);
    ExpectReadsBack<CArgTypeWordClock>(GetClockSourceName(1), 1);
    ExpectReadsBack<CArgTypeWordClock>(GetClockSourceName(2), 2);
    ExpectReadsBack<CArgTypeWordClock>(u"Siltavox", 0);      // NK3 clock source 0
    ExpectReadsBack<CArgTypeWordClock>(u"From console", 1);  // NK3 clock source 1
    for (uint32_t input = 0; input < 10; ++input)
        ExpectReadsBack<CArgTypeClockOutput>(GetVideoSyncInputName(uint8_t(input)), input);
    for (uint32_t group = 0; group < 8; ++group)
        ExpectReadsBack<CArgTypeInputRange>(GetChannelGroupName(uint8_t(group)), group);
    ExpectReadsBack<CArgTypeInputRange>(GetChannelGroupName(255), 255);
    // The round trip is no identity here: the text for index 2 must come back as 255, the code of
    // "disabled".
    for (uint32_t standard = 0; standard < 3; ++standard)
        ExpectReadsBack<CArgTypePortMADIStandard>(GetMadiStandardText(uint8_t(standard)), standard < 2 ? standard : 255);
    // The connection index names the kind the command turns back into that index.
    for (uint32_t index = 0; index < 13; ++index) {
        // The golden table lists 9 connection kinds for these 13 indexes, so the index cannot
        // serve as the expected code; the model's own mapping supplies it.
        const uint8_t kind = GetConnectionKind(uint8_t(index), 5);
        ExpectReadsBack<CArgTypeEmulationModeConnection>(GetConsoleConnectionName(uint8_t(index)), kind);
    }
    for (uint32_t slot = 0; slot < 24; ++slot) ExpectReadsBack<CArgTypeDevice>(GetDeviceIdName(uint8_t(slot)), slot);
    ExpectReadsBack<CArgTypeDevice>(GetDeviceIdName(255), 255);
    // Slots end at 23, so 30 is out of range. Its text must read back as 255, the same as no
    // device, and not as 30.
    ExpectReadsBack<CArgTypeDevice>(GetDeviceIdName(30), 255);
    for (uint32_t channel = 0; channel < 32; ++channel)
        ExpectReadsBack<CArgTypeChannel>(GetChannelName(uint8_t(channel)), channel);
    ExpectReadsBack<CArgTypeChannel>(GetChannelName(255), 255);
    // Channel 40 is past the 32 channels and comes back as 255 in the same way.
    ExpectReadsBack<CArgTypeChannel>(GetChannelName(40), 255);
    for (uint32_t stream = 0; stream < 16; ++stream)
        ExpectReadsBack<CArgTypePortMADI>(GetMadiStreamName(uint8_t(stream)), stream);
    for (int stream = 0; stream < 4; ++stream)
        ExpectReadsBack<CArgTypePortMADICAT>(GetMadiCatStreamName(stream), uint32_t(stream));
    // Covers both ends of a signed byte, zero, and a value of each sign. ReadKeyword is not used
    // because its unsigned result would turn -12 into 4294967284.
    for (int gain : {-128, -12, 0, 40, 127}) {
        CArgTypeGain g;
        const std::u16string token = MakeScriptKeyword(FormatGainDb(int8_t(gain)));
        // Stops the test on a refused token, so that Parse does not run on text it was not meant
        // for.
        ASSERT_TRUE(g.Check(token)) << gain;
        g.Parse(token);
        EXPECT_EQ(g.value, gain);
    }
}

TEST(ArgsKeywords, UndefinedValuesTheWritersEmitReadBack) {
    // Writers name a value outside their table "Undefined" (or "Unknown"); such a line
    // must not make the whole file unreadable.
    ExpectReadsBack<CArgTypeFibreSpeed>(u"Undefined", 255);
    // Rates end at 5, so 9 makes the name function give its text for an unknown value. The other
    // calls below with 7, 9, 20 or 100 work the same way.
    ExpectReadsBack<CArgTypeFrequency>(GetSampleRateName(9), 255);
    ExpectReadsBack<CArgTypeEthernetControlMode>(u"Undefined", 255);
    ExpectReadsBack<CArgTypePortRS>(u"Undefined", 255);
    ExpectReadsBack<CArgTypeWordClock>(GetVideoSyncSourceName(20), 255);
    ExpectReadsBack<CArgTypeWordClock>(GetClockSourceName(7), 255);
    ExpectReadsBack<CArgTypeClockOutput>(GetVideoSyncInputName(20), 255);
    ExpectReadsBack<CArgTypePortIO>(GetPortLayoutName(20), 255);
    ExpectReadsBack<CArgTypePortDevice>(GetModuleKindName(100), 255);
    ExpectReadsBack<CArgTypeCard>(GetConsoleCardName(9), 255);
    // The exception among the out-of-range values: the brand falls back to 0, as "unknown" does in
    // the table, and not to 255.
    ExpectReadsBack<CArgTypeEmulationMode>(GetConsoleBrandName(9), 0);
    // A text that names two brands has a code of its own, apart from 3 for "studer" and 4 for
    // "soundcraft".
    ExpectReadsBack<CArgTypeEmulationMode>(u"Studer/Soundcraft", 2);
    ExpectReadsBack<CArgTypeChannel>(u"Off", 255);
}

}  // namespace
}  // namespace silta
