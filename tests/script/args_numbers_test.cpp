// Number, prefix and suffix argument types: which tokens each accepts and what it stores.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "script/args/arg_number.h"
#include "script/args/arg_types.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// The value an argument type holds, widened; the input flag of a DeviceChannel is
// added as 1000000 so both fields are compared.
int64_t ValueOf(const CArgType& t) {
    // A dynamic_cast also matches derived types, so the type with a second field is tried first; a
    // cast to a base would lose its input flag. "in3" gives 1000000 + 2 and "out3" gives 2.
    if (auto* dc = dynamic_cast<const CArgTypeDeviceChannel*>(&t)) return int64_t(dc->value) + (dc->input ? 1000000 : 0);
    if (auto* b = dynamic_cast<const CArgTypeByte*>(&t)) return b->value;
    if (auto* u = dynamic_cast<const CArgTypeUInt*>(&t)) return u->value;
    if (auto* c = dynamic_cast<const CArgTypeChar*>(&t)) return c->value;
    if (auto* i = dynamic_cast<const CArgTypeInt*>(&t)) return i->value;
    // ADD_FAILURE does not leave the function, so a value must still be returned. The failure is
    // recorded because -1 alone could pass for a real number.
    ADD_FAILURE() << "no number type";
    return -1;
}

using ArgMaker = std::function<std::shared_ptr<CArgType>()>;
// Maps a name to a maker and not to an object, so that each case starts with a fresh argument
// holding no value from the case before. The map is built on the first call and shared afterwards.
const std::map<std::string, ArgMaker>& Types() {
    static const std::map<std::string, ArgMaker> types = {
        {"Byte", [] { return std::make_unique<CArgTypeByte>(); }},
        {"UInt", [] { return std::make_unique<CArgTypeUInt>(); }},
        {"Char", [] { return std::make_unique<CArgTypeChar>(); }},
        {"Int", [] { return std::make_unique<CArgTypeInt>(); }},
        {"Device", [] { return std::make_unique<CArgTypeDevice>(); }},
        {"Channel", [] { return std::make_unique<CArgTypeChannel>(); }},
        {"ChannelGroup", [] { return std::make_unique<CArgTypeChannelGroup>(); }},
        {"Bank", [] { return std::make_unique<CArgTypeBank>(); }},
        {"Port", [] { return std::make_unique<CArgTypePort>(); }},
        {"Program", [] { return std::make_unique<CArgTypeProgram>(); }},
        {"PortMADIShort", [] { return std::make_unique<CArgTypePortMADIShort>(); }},
        {"PortMADICATShort", [] { return std::make_unique<CArgTypePortMADICATShort>(); }},
        {"Input", [] { return std::make_unique<CArgTypeInput>(); }},
        {"Output", [] { return std::make_unique<CArgTypeOutput>(); }},
        {"DeviceChannel", [] { return std::make_unique<CArgTypeDeviceChannel>(); }},
        {"PortMADI", [] { return std::make_unique<CArgTypePortMADI>(); }},
        {"PortMADICAT", [] { return std::make_unique<CArgTypePortMADICAT>(); }},
        {"Sec", [] { return std::make_unique<CArgTypeSec>(); }},
        {"Gain", [] { return std::make_unique<CArgTypeGain>(); }},
        {"DBFS", [] { return std::make_unique<CArgTypeDBFS>(); }},
    };
    return types;
}

struct Case {
    const char* type;
    std::u16string_view token;
    std::optional<int64_t> value;  // nullopt: refused
};

// Runs Check first and Parse only for accepted tokens, the order a command is expected to keep. A
// wrong answer from Check ends the whole list, so later cases are not reported until it is right.
void RunCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // A type name missing from the map makes at() throw, which fails the test instead of
        // skipping the case.
        auto t = Types().at(c.type)();
        SCOPED_TRACE(std::string(c.type) + " " + test::Narrow(c.token));
        ASSERT_EQ(t->Check(c.token), c.value.has_value());
        if (!c.value) continue;
        t->Parse(c.token);
        EXPECT_EQ(ValueOf(*t), *c.value);
    }
}

// Shows the different treatment of numbers that are too large: Byte drops the high bits (300 - 256
// = 44), Char stops at -128 and 127, and UInt and Int stop at the limits of a signed 32-bit
// number. Byte refuses even a plus sign, while Char accepts one sign if a digit follows.
TEST(ArgsNumbers, PlainNumbers) {
    RunCases({
        {"Byte", u"0", 0},
        {"Byte", u"255", 255},
        {"Byte", u"300", 44},  // low 8 bits
        {"Byte", u"", std::nullopt},
        {"Byte", u"-1", std::nullopt},
        {"Byte", u"+1", std::nullopt},
        {"Byte", u"1a", std::nullopt},
        {"UInt", u"115200", 115200},
        {"UInt", u"99999999999", 2147483647},  // saturates like every number of the language
        {"Char", u"-12", -12},
        {"Char", u"+15", 15},
        {"Char", u"16", 16},
        {"Char", u"-", std::nullopt},
        {"Char", u"+-1", std::nullopt},
        // A number too large for a signed byte keeps its sign instead of wrapping: 241
        // must not become -15 and pass a -15..+15 range test.
        {"Char", u"241", 127},
        {"Char", u"-200", -128},
        {"Int", u"-2147483648", -2147483648LL},
        {"Int", u"-99999999999", -2147483648LL},
        {"Int", u"99999999999", 2147483647},
        {"Int", u"007", 7},
    });
}

// Scripts count from 1 and the stored value from 0, so "id24" gives 23. The number 0 wraps to the
// highest value, which is 255 in a byte and 4294967295 for Input; in a byte this equals
// "disabled". "channel300" gives 299 - 256 = 43. The words for no value differ by type: Device
// takes "none", Channel takes "off", and ChannelGroup refuses "off".
TEST(ArgsNumbers, PrefixedNumbers) {
    RunCases({
        {"Device", u"id1", 0},
        {"Device", u"id24", 23},
        {"Device", u"id0", 255},
        {"Device", u"id", std::nullopt},
        {"Device", u"disabled", 255},
        {"Device", u"undefined", 255},
        {"Device", u"none", 255},
        {"Device", u"id-1", std::nullopt},
        {"Device", u"ID1", std::nullopt},  // a quoted keyword keeps its capitals
        {"Device", u"id1x", std::nullopt},
        {"Channel", u"channel1", 0},
        {"Channel", u"channel0", 255},
        {"Channel", u"channel300", 43},
        {"Channel", u"off", 255},
        {"Channel", u"undefined", 255},
        {"Channel", u"none", std::nullopt},
        {"Channel", u"channel", std::nullopt},
        {"ChannelGroup", u"id3", 2},
        {"ChannelGroup", u"channelgroup12", 11},
        {"ChannelGroup", u"disabled", 255},
        {"ChannelGroup", u"off", std::nullopt},
        {"ChannelGroup", u"channelgroup", std::nullopt},
        {"Bank", u"bank8", 7},
        {"Port", u"port0", 255},
        {"Port", u"port5", 4},
        {"Program", u"program1", 0},
        {"Program", u"program128", 127},
        {"PortMADIShort", u"madi2", 1},
        {"PortMADIShort", u"madicat1", std::nullopt},
        {"PortMADICATShort", u"madicat2", 1},
        {"PortMADICATShort", u"madi2", std::nullopt},
        {"Input", u"in1", 0},
        {"Input", u"in65536", 65535},
        {"Input", u"in0", 4294967295LL},
        {"Input", u"out1", std::nullopt},
        {"Output", u"out128", 127},
        {"Output", u"in1", std::nullopt},
        {"DeviceChannel", u"in3", 1000000 + 2},
        {"DeviceChannel", u"out3", 2},
        {"DeviceChannel", u"in", std::nullopt},
        {"DeviceChannel", u"channel3", std::nullopt},
    });
}

// The code is (port - 1) * 2, plus 1 for an output: "madi3out" gives 2 * 2 + 1 = 5. Both the port
// number and the full "in" or "out" are required, so "madi1put" is refused although it ends like
// "out".
TEST(ArgsNumbers, MadiStreams) {
    RunCases({
        {"PortMADI", u"madi1in", 0},
        {"PortMADI", u"madi1out", 1},
        {"PortMADI", u"madi3out", 5},
        {"PortMADI", u"madi8out", 15},
        {"PortMADI", u"madicat1in", std::nullopt},
        {"PortMADI", u"madiin", std::nullopt},
        {"PortMADI", u"madiout", std::nullopt},
        {"PortMADI", u"madi1", std::nullopt},
        {"PortMADI", u"madi1xn", std::nullopt},
        {"PortMADI", u"madi1put", std::nullopt},
        {"PortMADICAT", u"madicat1in", 0},
        {"PortMADICAT", u"madicat2out", 3},
        {"PortMADICAT", u"madicatin", std::nullopt},
        {"PortMADICAT", u"madi1in", std::nullopt},
    });
}

// Only digits may stand between the optional sign and the suffix, and the suffix must end the
// token. Gain therefore refuses "-12dbfs" and DBFS refuses "-20db". Seconds take no sign. A gain
// beyond a signed byte stops at its limit, so -300 gives -128.
TEST(ArgsNumbers, SuffixedNumbers) {
    RunCases({
        {"Sec", u"20sec", 20},
        {"Sec", u"sec", std::nullopt},
        {"Sec", u"-1sec", std::nullopt},
        {"Gain", u"-12db", -12},
        {"Gain", u"+6db", 6},
        {"Gain", u"0db", 0},
        {"Gain", u"12a4db", std::nullopt},
        {"Gain", u"-db", std::nullopt},
        {"Gain", u"db", std::nullopt},
        {"Gain", u"-12dbfs", std::nullopt},
        {"Gain", u"-300db", -128},
        {"DBFS", u"-20dbfs", -20},
        {"DBFS", u"-20db", std::nullopt},
    });
}

TEST(ArgsNumbers, StartValuesAndStoredValues) {
    // Types in which 255 stands for no value start there, so an argument that was not given
    // differs from code 0. The plain byte starts at 0.
    EXPECT_EQ(CArgTypeDevice().value, 255);
    EXPECT_EQ(CArgTypeBool().value, 255);
    EXPECT_EQ(CArgTypeDeviceType().value, 255);
    EXPECT_EQ(CArgTypeByte().value, 0);
    CArgTypeBool b;
    // A boolean stores 1 for 7, so the stored value stays one of the codes its keywords give.
    b.StoreValue(7);
    EXPECT_EQ(b.value, 1);
    CArgTypeDevice d;
    // StoreValue takes the zero-based value itself: 7 stays 7, whereas the token "id7" would be
    // parsed to 6.
    d.StoreValue(7);
    EXPECT_EQ(d.value, 7);
    CArgTypeGain g;
    g.StoreValue(-15);
    EXPECT_EQ(g.value, -15);
}

// Reading a number token: the short plain form is read on a path of its own, every other
// form (sign, ten digits and more, trailing text) must read the same as before.
TEST(ArgsNumbers, DecimalReading) {
    const struct {
        std::u16string_view token;
        // True only when the whole token consists of digits. ReadDecimal stops at the first
        // character it cannot use, so "12a" is no unsigned number yet reads as 12, and an empty
        // token reads as 0. A caller who must tell these from real numbers has to check first.
        bool isUnsigned;
        int32_t value;
    } cases[] = {
        {u"0", true, 0},
        {u"7", true, 7},
        {u"000000012", true, 12},
        {u"999999999", true, 999999999},
        {u"2147483647", true, 2147483647},
        {u"2147483648", true, 2147483647},
        {u"99999999999999999999", true, 2147483647},
        {u"+5", false, 5},
        {u"-5", false, -5},
        {u"-99999999999", false, -2147483647 - 1},
        {u"12a", false, 12},
        {u"1\u0661", false, 1},  // a digit of another script is no digit
        {u"a", false, 0},
        {u"-", false, 0},
        {u"", false, 0},
    };
    // Nine digits are at most 999999999 and fit a signed 32-bit number; ten may not, as 2147483648
    // shows by reading as 2147483647. The cases lie on both sides of that border, so both ways of
    // reading are held to the same results.
    for (const auto& c : cases) {
        EXPECT_EQ(IsUnsignedNumber(c.token), c.isUnsigned) << Narrow(c.token);
        EXPECT_EQ(ReadDecimal(c.token), c.value) << Narrow(c.token);
    }
}

}  // namespace
}  // namespace silta
