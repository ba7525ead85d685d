// TryParse against Check then Parse, for every argument type: the same answer for every
// token, the same values after it, and no value touched by a token the type refuses.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "script/args/arg_types.h"

namespace silta {
namespace args_tryparse_test {
namespace {

// ---- Every value a type holds, as exact text. The overload for the nearest base a type
// derives from applies; a type with fields of its own has its own overload.

std::string Text(std::u16string_view s) {
    std::string out = "\"";
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        }
    }
    return out + "\"";
}

template <typename Bytes>
std::string ByteList(const Bytes& bytes) {
    std::string out;
    for (uint8_t b : bytes) out += std::to_string(b) + ".";
    return out;
}

std::string Fields(const CArgTypeByte& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypeUInt& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypeDeviceChannel& t) { return std::to_string(t.value) + " input " + std::to_string(t.input); }
std::string Fields(const CArgTypeChar& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypeInt& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypeIntDefault& t) { return std::to_string(t.value) + " default " + std::to_string(t.isDefault); }
// The text, not where it lies: the text types show a copy of their own.
std::string Fields(const CArgTypeString& t) { return Text(t.value); }
std::string Fields(const CArgTypeColor& t) { return std::to_string(t.color) + " default " + std::to_string(t.isDefault); }
std::string Fields(const CArgTypeInputRange& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypePortRS& t) { return std::to_string(t.value); }
std::string Fields(const CArgTypeIP& t) { return ByteList(t.address); }
std::string Fields(const CArgTypeMAC& t) { return ByteList(t.address); }
// The amount's bits: -0 and 0 differ.
std::string Fields(const CArgTypePhaseShift& t) {
    return std::to_string(std::bit_cast<uint64_t>(t.amount)) + " (" + std::to_string(t.amount) + ") unit " +
           std::to_string(t.unit);
}

// ---- The tokens: edge cases, every keyword and its near misses, and random ones built from
// fragments of every type's forms.

const std::u16string_view kEdgeTokens[] = {
    // plain numbers
    u"", u"0", u"1", u"007", u"255", u"256", u"999999999", u"2147483647", u"2147483648", u"4294967296",
    u"99999999999", u"0000000000001", u"-", u"+", u"-0", u"+7", u"127", u"128", u"-128", u"-129",
    u"-2147483648", u"-2147483649", u"-99999999999", u"+-1", u"--1", u"1a", u"12a4", u"1 2",
    // prefixed numbers
    u"id", u"id0", u"id1", u"id24", u"id255", u"id256", u"id257", u"id007", u"id-1", u"id+1", u"id1x", u"ID1", u"i",
    u"d1", u"id99999999999", u"channel", u"channel0", u"channel1", u"channel300", u"chan", u"channelgroup",
    u"channelgroup0", u"channelgroup12", u"channelgroupid3", u"bank", u"bank0", u"bank8", u"port", u"port0",
    u"port5", u"program", u"program128", u"madi", u"madi0", u"madi1", u"madi256", u"madicat", u"madicat2",
    u"in", u"in0", u"in1", u"in12", u"in65536", u"in2147483648", u"in4294967296", u"inn1", u"out", u"out0",
    u"out3", u"out128", u"ou", u"out-1",
    // MADI streams
    u"madi1in", u"madi1out", u"madi8out", u"madi0in", u"madi0out", u"madi128out", u"madiin", u"madiout",
    u"madi1put", u"madi1xn", u"madi1", u"madicat1in", u"madicat2out", u"madicatin", u"madicatout",
    u"madi99999999999out", u"madi-1in",
    // suffixed numbers
    u"sec", u"0sec", u"20sec", u"300sec", u"-1sec", u"+1sec", u"20se", u"99999999999sec", u"db", u"-db", u"+db",
    u"0db", u"-12db", u"+6db", u"127db", u"128db", u"-300db", u"12a4db", u"99999999999db", u"-12dbfs",
    u"-20dbfs", u"dbfs", u"fs", u"0dbf",
    // colours, defaults, byte groups, ports
    u"default", u"defaul", u"defaults", u"Default", u"0x", u"0xff8000", u"0x000000", u"0xffffff", u"0xFF8000",
    u"0xff800", u"0xff80000", u"0xgg8000", u"0x0d0x0a", u"0x0d", u"0xff", u"0x0d0x0", u"0x0D", u"0d0a",
    u"com", u"com0", u"com1", u"com3", u"com8", u"com9", u"com10", u"COM3",
    // addresses
    u"192.168.0.1", u"0.0.0.0", u"255.255.255.255", u"256.1.1.1", u"1..2.3.4", u".1.2.3.4.", u"1.2.3",
    u"1.2.3.4.5", u"0001.2.3.4", u"001.002.003.004", u"1.2.3.4444", u"1.2.3.-4", u"...1.2.3.4", u"1.2.3.999",
    u"00-1a-2b-3c-4d-5e", u"00-1A-2B-3C-4D-5E", u"00--1a-2b-3c-4d-5e", u"001-a2-b3-c4-d5-e6", u"00-1a-2b-3c-4d-5",
    u"-00-1a-2b-3c-4d-5", u"ff-ff-ff-ff-ff-ff", u"00:1a:2b:3c:4d:5e",
    // phase shifts
    u"0.5frame", u"-1,5lines", u"25%", u"90\u00B0", u"\u22121.5pixels", u"1e3", u"1e", u"1e+5deg", u"1.5e-2degrees",
    u"e5", u"-e5", u"+5frame", u"1.2.3lines", u"5undefined", u"5", u".5", u"5.", u".", u"1e5.5", u"5line",
    u"5 lines", u"1,5,5", u"1e999", u"-1e999frames",
    // other scripts and literal-looking text
    u"id\u0661", u"\u0661", u"in\uFF11", u"\uFF11", u"caf\u00e9", u"id1\u00e9", u"\xD800", u"id\xDFFF", u"\u00B0",
    u"Any \"Text\"", u"Some name", u"a b", u"\"quoted\"", u"id 1", u"on off", u"\t",
};

std::vector<std::u16string> Keywords() {
    std::vector<std::u16string> words;
    for (ScriptKeywordTable (*table)() :
         {BoolKeywords, SwitchKeywords, FibreSpeedKeywords, FrequencyKeywords, EthernetControlModeKeywords,
          PortMADIStandardKeywords, PortRSKeywords, InputRangeKeywords, PortIOKeywords, CardKeywords,
          EmulationModeKeywords, EmulationModeConnectionKeywords, ClockOutputKeywords, WordClockKeywords,
          PortDeviceKeywords, DeviceTypeKeywords})
        for (const ScriptKeyword& k : table()) words.push_back(k.text);
    for (std::u16string_view w : {u"disabled", u"undefined", u"none", u"off", u"on", u"frame", u"frames", u"line",
                                  u"pixels", u"percent", u"deg", u"degree", u"degrees"})
        words.emplace_back(w);
    return words;
}

std::u16string Decimal(uint32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::vector<std::u16string> BuildTokens() {
    std::vector<std::u16string> tokens(std::begin(kEdgeTokens), std::end(kEdgeTokens));
    const std::vector<std::u16string> keywords = Keywords();
    for (const std::u16string& k : keywords) {
        tokens.push_back(k);
        if (k.size() > 1) tokens.push_back(k.substr(0, k.size() - 1));  // a prefix of a keyword
        tokens.push_back(k + u"1");
        tokens.push_back(u"\"" + k + u"\"");
    }

    const std::vector<std::u16string> fragments = {
        u"id", u"channel", u"channelgroup", u"bank", u"port", u"program", u"madi", u"madicat", u"in", u"out",
        u"com", u"0x", u"sec", u"db", u"dbfs", u"fs", u"default", u"frame", u"lines", u"%", u"\u00B0", u"deg",
        u"-", u"+", u"\u2212", u".", u",", u"e", u"0", u"1", u"8", u"9", u"00", u"12", u"255", u"256", u"65536",
        u"2147483648", u"99999999999", u"a", u"f", u"g", u"0d", u"ff", u"\u00e9", u"\u0661", u"\uFF11", u"A", u" ",
        u"\"",
    };
    std::mt19937 random(20261215);  // fixed: a failure names its token and recurs
    const auto pick = [&random](size_t n) { return size_t(random() % n); };
    for (int i = 0; i < 4000; ++i) {
        std::u16string token;
        for (size_t parts = 1 + pick(4); parts > 0; --parts)
            token += pick(5) == 0 ? keywords[pick(keywords.size())] : fragments[pick(fragments.size())];
        tokens.push_back(token);
    }
    // A word, a number of any length (leading zeros, a sign now and then) and an ending:
    // every prefixed and suffixed form with values up to far past its range.
    const std::u16string_view words[] = {u"", u"id", u"channel", u"channelgroup", u"bank", u"port", u"program",
                                          u"madi", u"madicat", u"in", u"out", u"com", u"0x"};
    const std::u16string_view endings[] = {u"", u"in", u"out", u"sec", u"db", u"dbfs", u"frame", u"%", u"x"};
    const auto number = [&pick] {
        std::u16string digits;
        if (pick(6) == 0) digits += pick(2) == 0 ? u'-' : u'+';
        if (pick(4) == 0) digits.append(1 + pick(3), u'0');
        for (size_t n = 1 + pick(pick(3) == 0 ? 12 : 3); n > 0; --n) digits += char16_t(u'0' + pick(10));
        return digits;
    };
    for (int i = 0; i < 3000; ++i)
        tokens.push_back(std::u16string(words[pick(std::size(words))]) + number() +
                         std::u16string(endings[pick(std::size(endings))]));
    // Addresses: mostly four numbers joined by "." or six hexadecimal pairs by "-", some
    // parts off (empty, too long, out of range, not a digit).
    const std::u16string_view oddParts[] = {u"", u"0001", u"256", u"999", u"g0", u"1", u"abc", u"0a"};
    for (int i = 0; i < 1000; ++i) {
        const bool ip = pick(2) == 0;
        const size_t count = pick(4) == 0 ? 3 + pick(5) : (ip ? 4 : 6);
        std::u16string token;
        for (size_t n = 0; n < count; ++n) {
            if (n != 0) token += ip ? u'.' : u'-';
            if (pick(10) == 0) token += oddParts[pick(std::size(oddParts))];
            else if (ip) token += (pick(6) == 0 ? u"0" : u"") + Decimal(uint32_t(pick(300)));
            else token += {u"0123456789abcdef"[pick(16)], u"0123456789abcdef"[pick(16)]};
        }
        tokens.push_back(token);
    }
    return tokens;
}

const std::vector<std::u16string>& Tokens() {
    static const std::vector<std::u16string> tokens = BuildTokens();
    return tokens;
}

// ---- One token through both ways, from what each instance holds now.

struct Tally {
    int accepted = 0;
    int refusedOverValue = 0;  // refusals while the tried instance held other than its start values
    std::set<std::string> states;
    int mismatches = 0;
    std::string firstMismatches;
};

template <typename T>
void Compare(T& checked, T& tried, std::u16string_view token, const std::string& start, Tally& tally) {
    const std::string before = Fields(tried);
    const bool accepted = checked.Check(token);
    if (accepted) checked.Parse(token);
    const bool triedAccepted = tried.TryParse(token);
    const std::string after = Fields(tried);
    if (accepted) {
        ++tally.accepted;
        tally.states.insert(after);
    } else if (before != start) {
        ++tally.refusedOverValue;
    }
    if (triedAccepted == accepted && after == Fields(checked) && (accepted || after == before)) return;
    if (++tally.mismatches <= 5)
        tally.firstMismatches += "\n  token " + Text(token) + " from " + before + ": Check " + std::to_string(accepted) +
                                 " -> " + Fields(checked) + ", TryParse " + std::to_string(triedAccepted) + " -> " +
                                 after;
}

template <typename T>
class ArgsTryParse : public ::testing::Test {};

using AllArgTypes = ::testing::Types<
    CArgTypeByte, CArgTypeUInt, CArgTypeChar, CArgTypeInt, CArgTypeString, CArgTypeColor, CArgTypeIntDefault,
    CArgTypeBool, CArgTypeFibreSpeed, CArgTypeFrequency, CArgTypeEthernetControlMode, CArgTypePortMADIStandard,
    CArgTypePortIO, CArgTypeCard, CArgTypeEmulationMode, CArgTypeEmulationModeConnection, CArgTypeClockOutput,
    CArgTypeWordClock, CArgTypePortDevice, CArgTypeDeviceType, CArgTypeSwitch, CArgTypeInputRange, CArgTypePortRS,
    CArgTypeIP, CArgTypeMAC, CArgTypePhaseShift, CArgTypeDevice, CArgTypeChannel, CArgTypeChannelGroup,
    CArgTypeBank, CArgTypePort, CArgTypeProgram, CArgTypePortMADIShort, CArgTypePortMADICATShort, CArgTypeInput,
    CArgTypeOutput, CArgTypeDeviceChannel, CArgTypePortMADI, CArgTypePortMADICAT, CArgTypeSec, CArgTypeGain,
    CArgTypeDBFS, CArgTypeBytes, CArgTypePortCOM>;
TYPED_TEST_SUITE(ArgsTryParse, AllArgTypes);

// Each token meets a fresh pair, and a pair carried through all tokens, so that it also
// meets the values earlier tokens left (a "default" after a colour, a refusal over a
// value other than the start one).
TYPED_TEST(ArgsTryParse, AgreesWithCheckThenParse) {
    const std::string start = Fields(TypeParam());
    Tally tally;
    TypeParam carriedChecked;
    TypeParam carriedTried;
    for (const std::u16string& token : Tokens()) {
        TypeParam freshChecked;
        TypeParam freshTried;
        Compare(freshChecked, freshTried, token, start, tally);
        Compare(carriedChecked, carriedTried, token, start, tally);
    }
    EXPECT_EQ(tally.mismatches, 0) << tally.firstMismatches;

    // The tokens reach the type: several values accepted, refusals over a stored value.
    EXPECT_GE(tally.states.size(), 2u);
    if constexpr (!std::is_same_v<TypeParam, CArgTypeString>) {
        EXPECT_GT(tally.refusedOverValue, 0);
    }
}

}  // namespace
}  // namespace args_tryparse_test
}  // namespace silta
