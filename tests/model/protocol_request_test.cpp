// Request bodies against golden bytes written from the protocol tables, the truncation
// sweep over every request, and the malformed requests the server must refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/request_parser.h"
#include "model/settings/settings_wire.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::PrefixesAccepted;
using test::ToHex;

// User "al", password "pw".
const std::string kRequestAuth = "09  03 00 61 00 6C 00 00 00  03 00 70 00 77 00 00 00";
// Tag 2, 'K', 7, serial 0x1A 0x2B.
const std::string kRequestPoint = "02 4B 07 1A 2B";
// Must match the byte count of kRequestPoint, tag included; the truncation test relies on it.
constexpr size_t kRequestPointBytes = 5;
// Map entries 0..23.
const std::string kRequestMap =
    "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17";
// System setup on the wire: bytes 1, 2, 0, 15, 16, 17, 18, 19, then 3..14.
const std::string kRequestSystemSetup = "01 03 01 00 40 10 08 08  A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB";
// Setup bytes 24..29 (group 1, brand 2, connection 3, offset -5, phantom 0, PAD 1), then
// entry 0 = (3, 4) and eleven unset entries.
const std::string kRequestEmulation =
    "01 02 03 FB 00 01  03 04  FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00";
// A local-settings record: tag 3, type 5, parent 255, ID 2, then the field groups in record
// order; serial number K07 and SRC mask 0x0F are the only other values that are set.
const std::string kRequestLocalSettings =
    "03 05 FF 02"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // system setup
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // input map
    " 01 00 00 00"                                // Ethernet, clock source, priority, termination
    " 00 00 00 00 00 00 00 00 00 00 00 00 00"    // clock output: kind, phase, unit
    " FF FF"                                      // video A, B
    " 00 00 00 00"                                // hardware, firmware revision
    " 02 4B 07 00 01"                             // serial number
    " FF 00 00 00 00 00 00 00 00"                 // RS485
    // card-port modules, MADI streams, MADI CAT streams (16 pairs each)
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00"                                      // console card
    " FF 00 00 00 01 01  FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00"
    " 00 00 00 00 00"                             // HJ6-TP port block
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"  // Ethernet setup
    " 0F";                                        // SRC mask

// The value behind kRequestAuth. Each string there has count 3, two letters plus the terminator,
// followed by 16-bit characters, low byte first.
AuthorizationBlock Auth() { return {CSiltaUser{u"al", u"pw"}}; }
CSiltaConnectionPoint Point() { return {'K', 7, 0x1A, 0x2B}; }

// Entry i holds i, so a shifted or swapped entry changes the bytes. The last one, 23, is the 17
// that ends kRequestMap.
CSiltaAudioInputMap Map() {
    CSiltaAudioInputMap map;
    for (int i = 0; i < CSiltaAudioInputMap::kEntryCount; ++i) map.entries[i] = uint8_t(i);
    return map;
}

// The value behind kRequestSystemSetup, where the order differs from the assignments here: fibre
// speed 01, sample rate 03, system Ethernet 01, then the control byte and the four channel counts,
// and the flags last.
CSiltaSystemSetup SystemSetup() {
    CSiltaSystemSetup s;
    s.systemEthernet = 1;
    s.fibreSpeed = 1;
    s.sampleRate = 3;
    // Flags run from A0 to AB, one value per position, so a flag written to the wrong place shows
    // up.
    for (int i = 0; i < CSiltaSystemSetup::kFlagCount; ++i) s.flags[i] = uint8_t(0xA0 + i);
    s.digicoControl = 0;
    s.audioChannels = 0x40;
    s.videoChannels = 0x10;
    s.serialChannels = 8;
    s.freeChannels = 8;
    return s;
}

// The value behind kRequestEmulation. The offset -5 becomes FB, and the eleven map entries not set
// here must default to what the wire shows as FF 00.
CSiltaEmulationModeSetup RequestEmulation() {
    CSiltaEmulationModeSetup e;
    e.channelGroup = 1;
    e.brand = 2;
    e.connection = 3;
    e.gainOffset = -5;
    e.managePhantom = 0;
    e.managePad = 1;
    e.map[0] = {3, 4};
    return e;
}

// Each mask has a different bit set, so two masks swapped on the wire cannot go unnoticed.
// 0x800000 lands in the third byte of its group, 00 00 80 00, which also checks the byte order.
CSiltaUserAccount Account() {
    CSiltaUserAccount a;
    a.user = {u"bo", u"x"};
    a.privileges.category = CSiltaPrivileges::kUser;
    a.privileges.localSettingsMask = 0x1;
    a.privileges.gainMask = 0x2;
    a.privileges.phantomMask = 0x4;
    a.privileges.matrixMask = 0x800000;
    a.privileges.padMask = 0x10;
    return a;
}
// The bytes of Account(): tag 09, the two counted strings, the category byte, then five masks of
// four bytes each.
const std::string kAccount =
    "09 03 00 62 00 6F 00 00 00 02 00 78 00 00 00"
    " 01 01 00 00 00 02 00 00 00 04 00 00 00 00 00 80 00 10 00 00 00";

// Read from the golden bytes instead of being set by hand, so the cases built on it prove a round
// trip. EXPECT is used because ASSERT needs a function that returns void.
CSiltaLocalSettings RequestLocalSettings() {
    CSiltaLocalSettings s;
    CSiltaDataBuffer b = BufferOf(Hex(kRequestLocalSettings));
    EXPECT_TRUE(ReadLocalSettings(b, s));
    return s;
}

struct RequestCase {
    const char* name;
    CommandCode code;
    // The alternative held here is part of the expectation: the read test compares its index with
    // that of the parsed body.
    RequestBody expected;
    std::string hex;        // the body after the code byte
    bool optionalPointTail;  // ends with an optional connection point
};

// Lets GoogleTest name the case in failure messages instead of dumping the struct.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// One entry or more for each request code except those that carry a whole network. RequestTable
// below fails when a code is added without a case here.
std::vector<RequestCase> GoldenRequestCases() {
    CSiltaOptionsServer options;
    options.InterfacePort = u"COM3";
    options.UpdatePeriod = 100;
    // 10000 is 2710 in hex, so the golden bytes hold 10 27 00 00.
    options.ReconnectionPeriod = 10000;
    options.SocketPort = 27030;
    options.RemoteServer = 1;
    options.InternalCommunication = 0;
    options.AbsentDevices = 2;

    // Shared by the two local-settings writes, which differ in code but not in body.
    LocalSettingsWriteRequest settingsWrite{Auth(), 0, RequestLocalSettings(), 1, Point()};

    // SetServerOnline puts a presence byte before each of its four answers, 01 with the value or
    // 00 alone. Its connection point is therefore not an optional tail: leaving it out after its
    // 01 is malformed, so the flag is false even where the bytes end in a point. The last seven
    // cases start straight with their own fields, without an authorization block.
    return {
        {"SetModeOffline", CommandCode::SetModeOffline, AuthorizationRequest{Auth()}, kRequestAuth, false},
        {"OptionsRead", CommandCode::OptionsRead, AuthorizationRequest{Auth()}, kRequestAuth, false},
        {"UserListRead", CommandCode::UserListRead, AuthorizationRequest{Auth()}, kRequestAuth, false},
        {"SetServerOffline", CommandCode::SetServerOffline, AuthorizationRequest{Auth()}, kRequestAuth, false},
        {"SetModeOnline", CommandCode::SetModeOnline, PortRequest{Auth(), 1, Point()}, kRequestAuth + " 01 " + kRequestPoint, true},
        {"SetModeOnlineNoPoint", CommandCode::SetModeOnline, PortRequest{Auth(), 0, {}}, kRequestAuth + " 00", false},
        {"LocalSettingsRead", CommandCode::LocalSettingsRead, PortRequest{Auth(), 3, Point()},
         kRequestAuth + " 03 " + kRequestPoint, true},
        {"EmulationModeAutosetupRead", CommandCode::EmulationModeAutosetupRead, PortRequest{Auth(), 0, {}},
         kRequestAuth + " 00", false},
        {"EmulationModeSetupRead", CommandCode::EmulationModeSetupRead, PortRequest{Auth(), 1, Point()},
         kRequestAuth + " 01 " + kRequestPoint, true},
        {"NetworkRead", CommandCode::NetworkRead, NetworkReadRequest{Auth(), 2, Map(), Point()},
         kRequestAuth + " 02 " + kRequestMap + " " + kRequestPoint, true},
        {"LocalSettingsWrite", CommandCode::LocalSettingsWrite, settingsWrite,
         kRequestAuth + " 00 " + kRequestLocalSettings + " 01 " + kRequestPoint, true},
        {"NetworkLocalSettingsWrite", CommandCode::NetworkLocalSettingsWrite, settingsWrite,
         kRequestAuth + " 00 " + kRequestLocalSettings + " 01 " + kRequestPoint, true},
        {"NetworkLocalSettingsRead", CommandCode::NetworkLocalSettingsRead, DeviceRequest{Auth(), 0, 5, Point()},
         kRequestAuth + " 00 05 " + kRequestPoint, true},
        {"HealthRead", CommandCode::HealthRead, DeviceRequest{Auth(), 1, 23, {}}, kRequestAuth + " 01 17", false},
        {"EmulationModeSetupWrite", CommandCode::EmulationModeSetupWrite,
         EmulationModeSetupWriteRequest{Auth(), 0, RequestEmulation(), Point()},
         kRequestAuth + " 00 " + kRequestEmulation + " " + kRequestPoint, true},
        {"OptionsWrite", CommandCode::OptionsWrite, OptionsWriteRequest{Auth(), options},
         kRequestAuth + " 05 00 43 00 4F 00 4D 00 33 00 00 00"
                 " 64 00 00 00  10 27 00 00  96 69 00 00  01 00 00 00  00 00 00 00  02 00 00 00",
         false},
        {"UserAccountWrite", CommandCode::UserAccountWrite, UserAccountWriteRequest{Auth(), Account()},
         kRequestAuth + " " + kAccount, false},
        {"UserAccountSet", CommandCode::UserAccountSet,
         UserAccountSetRequest{Auth(), CSiltaUser{u"b", u""}, Account()},
         kRequestAuth + " 09 02 00 62 00 00 00 01 00 00 00 " + kAccount, false},
        {"UserAccountRemove", CommandCode::UserAccountRemove, UserAccountRemoveRequest{Auth(), {u"bo", u"x"}},
         kRequestAuth + " 09 03 00 62 00 6F 00 00 00 02 00 78 00 00 00", false},
        {"SetServerOnlineAllAnswers", CommandCode::SetServerOnline,
         SetServerOnlineRequest{Auth(), 2, 1, 1, {SystemSetup(), Map(), 0x01020304u, Point()}},
         kRequestAuth + " 02 01 01  01 " + kRequestSystemSetup + "  01 " + kRequestMap + "  01 04 03 02 01  01 " + kRequestPoint, false},
        {"SetServerOnlineNoAnswers", CommandCode::SetServerOnline,
         SetServerOnlineRequest{Auth(), 0, 255, 0, {}}, kRequestAuth + " 00 FF 00  00 00 00 00", false},
        {"SetServerOnlineSomeAnswers", CommandCode::SetServerOnline,
         SetServerOnlineRequest{Auth(), 0, 0, 0, {std::nullopt, Map(), std::nullopt, Point()}},
         kRequestAuth + " 00 00 00  00  01 " + kRequestMap + "  00  01 " + kRequestPoint, false},
        {"GainWrite", CommandCode::GainWrite, GainWriteMessage{5, 10, 30, 1}, "05 0A 00 00 00 1E 01", false},
        {"AudioOutputMapWrite", CommandCode::AudioOutputMapWrite, AudioOutputMapWriteMessage{5, 3, {2, 7}},
         "05 03 00 00 00 02 07 00", false},
        {"PhantomWrite", CommandCode::PhantomWrite, PhantomWriteMessage{5, 3, 1}, "05 03 00 00 00 01", false},
        {"NameWrite", CommandCode::NameWrite, NameWriteMessage{5, 2, u"Mi"}, "05 02 00 00 00 03 00 4D 00 69 00 00 00",
         false},
        {"VideoNameWrite", CommandCode::VideoNameWrite, NameWriteMessage{1, 0, u""}, "01 00 00 00 00 01 00 00 00",
         false},
        {"EmulationModeSetupOnlineWrite", CommandCode::EmulationModeSetupOnlineWrite,
         EmulationModeSetupOnlineWriteMessage{5, RequestEmulation()}, "05 " + kRequestEmulation, false},
        {"VideoOutputMapWrite", CommandCode::VideoOutputMapWrite, VideoOutputMapWriteMessage{5, 1, 2},
         "05 01 00 00 00 02 00 00 00", false},
    };
}

// Puts the code byte in front of the golden bytes. RequestCase::hex leaves it out because
// WriteRequestBody does not emit it, while ParseRequest reads it first.
std::vector<uint8_t> FullBody(const RequestCase& c) {
    // The braces make a vector with this one byte, not a vector of that length.
    std::vector<uint8_t> body{ToByte(c.code)};
    const auto rest = Hex(c.hex);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

// For tests that need just the result and plain fields. The network and the buffer end with the
// call, so a test that needs the unread byte count must call ParseRequest itself.
bool Parse(std::span<const uint8_t> bytes, ParsedRequest& out) {
    CSiltaNetwork scratch;
    CSiltaDataBuffer b = BufferOf(bytes);
    return ParseRequest(b, scratch, out);
}

class RequestGoldenTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestGoldenTest, WritesTheTableBytes) {
    const RequestCase& c = GetParam();
    CSiltaDataBuffer b;
    // Writes the body without the code byte, so the comparison is with c.hex and not with
    // FullBody.
    ASSERT_TRUE(WriteRequestBody(b, c.expected));
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex(c.hex)));
}

TEST_P(RequestGoldenTest, ReadsTheTableBytesWhole) {
    const RequestCase& c = GetParam();
    const auto full = FullBody(c);
    // Declared in the test, not taken from Parse, so that it outlives parsed.body and the buffer
    // can be asked for its remaining bytes.
    CSiltaNetwork scratch;
    CSiltaDataBuffer b = BufferOf(full);
    ParsedRequest parsed;
    ASSERT_TRUE(ParseRequest(b, scratch, parsed));
    EXPECT_EQ(parsed.code, ToByte(c.code));
    EXPECT_EQ(b.Remaining(), 0u);
    // Must stop the test on a mismatch: std::get below would throw if the two variants held
    // different types.
    ASSERT_EQ(parsed.body.index(), c.expected.index());
    std::visit(
        [&](const auto& got) {
            using T = std::decay_t<decltype(got)>;
            // Some body types have no ==. They are covered by writing the parsed body back,
            // further down.
            if constexpr (std::equality_comparable<T>) {
                EXPECT_TRUE(got == std::get<T>(c.expected));
            }
        },
        parsed.body);
    // What was read writes back to the same bytes (covers the structs without ==).
    CSiltaDataBuffer again;
    // Writes what was parsed, not c.expected, so a field that the reader dropped or misplaced
    // changes these bytes.
    ASSERT_TRUE(WriteRequestBody(again, parsed.body));
    EXPECT_EQ(ToHex(again.Bytes()), ToHex(Hex(c.hex)));
}

// A request cut anywhere is malformed; only a trailing optional connection point may be
// left out whole.
TEST_P(RequestGoldenTest, EveryTruncatedPrefixIsRefused) {
    const RequestCase& c = GetParam();
    const auto full = FullBody(c);
    std::vector<size_t> expected;
    // SetModeOnline has 1 code byte, 17 of authorization, 1 of flags and 5 of point, 24 in all, so
    // the cut at 19 is accepted.
    if (c.optionalPointTail) expected.push_back(full.size() - kRequestPointBytes);
    const auto accepted = PrefixesAccepted(full, [](CSiltaDataBuffer& b) {
        // A fresh network and result for each prefix keep one attempt from affecting the next.
        CSiltaNetwork scratch;
        ParsedRequest parsed;
        return ParseRequest(b, scratch, parsed);
    });
    // Comparing the whole list catches both a cut wrongly accepted and an optional point wrongly
    // demanded.
    EXPECT_EQ(accepted, expected);
}

// The names end up in the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllRequests, RequestGoldenTest, ::testing::ValuesIn(GoldenRequestCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Ties three things together over all 256 byte values: the table that builds bodies, the predicate
// that recognises request codes, and the golden cases above.
TEST(RequestTable, EveryRequestCodeHasABodyAndACase) {
    std::vector<uint8_t> covered;
    for (const RequestCase& c : GoldenRequestCases()) covered.push_back(ToByte(c.code));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        CSiltaNetwork network;
        RequestBody body;
        // Building a body must succeed for exactly the codes that IsRequestCode accepts; a code
        // added to one and not to the other fails here.
        const bool known = MakeRequestBody(uint8_t(code), network, body);
        EXPECT_EQ(known, IsRequestCode(uint8_t(code))) << code;
        // The network requests have their own tests.
        const bool networkBearing = std::holds_alternative<NetworkWriteRequest>(body) ||
                                    std::holds_alternative<NetworkReadWSRequest>(body);
        // An unknown code leaves nothing useful in body, so known is tested along with the type of
        // the body.
        if (known && !networkBearing) {
            EXPECT_NE(std::find(covered.begin(), covered.end(), uint8_t(code)), covered.end()) << code;
        }
    }
}

TEST(RequestTable, SessionCommandsAreTheSevenWithoutAuthorization) {
    // Held as int so that a failure prints numbers, not characters.
    std::vector<int> session;
    for (int code = 0; code < 256; ++code) {
        if (IsSessionCommand(uint8_t(code))) session.push_back(code);
    }
    EXPECT_EQ(session, (std::vector<int>{10, 11, 31, 36, 55, 56, 57}));
    // 4, 41 and 54 appear in the notification list below but are not accepted as requests.
    EXPECT_FALSE(IsRequestCode(4));
    EXPECT_FALSE(IsRequestCode(54));
    EXPECT_FALSE(IsRequestCode(41));
    // The two sets overlap: the seven session codes are in this list as well as in the one above.
    std::vector<int> notifications;
    for (int code = 0; code < 256; ++code) {
        if (IsNotificationCode(uint8_t(code))) notifications.push_back(code);
    }
    // The session echoes, 3, 4, 41 and 54, and the replies copied to every console (2, 7, 34, 35, 40,
    // 49).
    EXPECT_EQ(notifications, (std::vector<int>{2, 3, 4, 7, 10, 11, 31, 34, 35, 36, 40, 41, 49, 54, 55, 56, 57}));
}

// Whole bodies that must end the connection unanswered.
TEST(RequestRefusal, MalformedBodies) {
    // Unlike RequestCase::hex, these strings start with the code byte. In "name runs past the end"
    // the count 5 calls for ten bytes of characters and four are there. In "present connection
    // point without its tag" a presence byte 01 promises a point, so 4B in the place of tag 02 is
    // an error; the optional tail tested below is more lenient. The substr(2) in the last case
    // drops the leading "03" of the record so that 04 can take its place.
    const struct {
        const char* why;
        std::string hex;
    } cases[] = {
        {"empty body", ""},
        {"code 4 is the server's own", "04 " + kRequestAuth},
        {"code 54 is the server's own", "36 " + kRequestAuth},
        {"code 0", "00 " + kRequestAuth},
        {"code 255", "FF " + kRequestAuth},
        {"authorization tag 8", "03 08 03 00 61 00 6C 00 00 00 03 00 70 00 77 00 00 00"},
        {"name runs past the end", "03 09 05 00 61 00 6C 00"},
        {"password missing", "03 09 03 00 61 00 6C 00 00 00"},
        {"network read without its input map", "06 " + kRequestAuth + " 00"},
        {"network read with 23 map bytes", "06 " + kRequestAuth + " 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16"},
        {"presence byte 2", "22 " + kRequestAuth + " 00 FF 00  02"},
        {"presence byte FF", "22 " + kRequestAuth + " 00 FF 00  00 00 FF"},
        {"present connection point without its tag", "22 " + kRequestAuth + " 00 FF 00  00 00 00 01 4B 07 1A 2B 00"},
        {"account block with tag 8", "1C " + kRequestAuth + " 08 03 00 62 00 6F 00 00 00 02 00 78 00 00 00"
                                                     " 01 01 00 00 00 02 00 00 00 04 00 00 00 00 00 80 00 10 00 00 00"},
        {"local settings with tag 4", "09 " + kRequestAuth + " 00 04" + kRequestLocalSettings.substr(2) + " 01"},
    };
    for (const auto& c : cases) {
        ParsedRequest parsed;
        // Goes on to the remaining cases after a failure, and the reason text tells which one it
        // was.
        EXPECT_FALSE(Parse(Hex(c.hex), parsed)) << c.why;
    }
}

TEST(RequestOptionalPoint, AnotherByteMeansNoConnectionPoint) {
    // The byte is consumed and the request stands without a point.
    ParsedRequest parsed;
    // 07 stands where the tag 02 would be. The four bytes after it look like the rest of a point,
    // yet they must neither be taken as one nor make the parse fail.
    const auto bytes = Hex("02 " + kRequestAuth + " 01 07 4B 07 1A 2B");
    ASSERT_TRUE(Parse(bytes, parsed));
    // std::get throws if code 2 gave another body type, which also fails the test.
    const auto& request = std::get<PortRequest>(parsed.body);
    EXPECT_EQ(request.flags, 1);
    EXPECT_FALSE(request.connectionPoint.has_value());
}

// Once the tag 02 has been read, the point is no longer optional. The first body has three of the
// four bytes, the second ends right after the tag.
TEST(RequestOptionalPoint, TagWithoutItsFourBytesIsMalformed) {
    ParsedRequest parsed;
    EXPECT_FALSE(Parse(Hex("02 " + kRequestAuth + " 01 02 4B 07 1A"), parsed));
    EXPECT_FALSE(Parse(Hex("12 " + kRequestAuth + " 01 05 02"), parsed));
}

}  // namespace
}  // namespace silta
