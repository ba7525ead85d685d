// Reply data and notification payloads against golden bytes written from the protocol
// tables, read back whole, and refused when cut short (the client reads them).

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "model/protocol/command_codes.h"
#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/server_frame.h"
#include "model/settings/settings_wire.h"
#include "model/wire/buffer_report.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::PrefixesAccepted;
using test::ToHex;

// The same point as the C++ value {'K', 7, 0x1A, 0x2B} in Cases(): a tag byte 02, then 4B for 'K'
// and the three numbers as single bytes.
const std::string kReplyPoint = "02 4B 07 1A 2B";
// Must equal the byte count of kReplyPoint, tag included. The truncation test subtracts it to find
// the one shorter length that still reads.
constexpr size_t kPointBytes = 5;
// Bytes 24..29, then entry 0 = (3, 4) and eleven unset entries.
const std::string kEmulation =
    "01 02 03 FB 00 01  03 04  FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00";
// Tag 3, type 5, parent 255, ID 2; serial number K07-0001; SRC mask 0x0F.
const std::string kLocalSettings =
    "03 05 FF 02"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 01 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " FF FF"
    " 00 00 00 00"
    " 02 4B 07 00 01"
    " FF 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00"
    " FF 00 00 00 01 01  FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00 FF 00"
    " 00 00 00 00 00"
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 0F";

// The value that kEmulation spells out. The offset -5 goes out as two's complement, 256 - 5 = 251
// = FB. Map entries 1 to 11 are left at their defaults, and the golden bytes expect those as FF
// 00.
CSiltaEmulationModeSetup Emulation() {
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

// Builds the value by reading the golden bytes instead of setting fields, so a write test on it is
// a round trip. The literal checks in checkSettings are what tie the fields to their places.
// EXPECT is used because ASSERT cannot stand in a function that returns a value.
CSiltaLocalSettings LocalSettings() {
    CSiltaLocalSettings s;
    CSiltaDataBuffer b = BufferOf(Hex(kLocalSettings));
    EXPECT_TRUE(ReadLocalSettings(b, s));
    return s;
}

// One reply or notification body: how to write the expected value, how to read into a
// fresh one and check it, and the bytes.
struct Case {
    const char* name;
    CommandCode code;
    std::function<bool(CSiltaDataBuffer&)> write;
    std::function<bool(CSiltaDataBuffer&)> readAndCheck;  // false when the read fails
    // Reads with no expectations attached, so the truncation sweep can run it on broken input and
    // look at the result alone.
    std::function<bool(CSiltaDataBuffer&)> read;
    std::string hex;
    // Set when the bytes end in a connection point that may be left out whole. The truncation test
    // then expects one accepted shorter length instead of none.
    bool optionalPointTail = false;
    bool notification = false;  // no status byte in its frame
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// a dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Wraps a typed value in closures so that bodies of different types fit in one vector. T is
// deduced from both value and check, and a bare lambda does not match std::function in deduction,
// so callers wrap their checks in std::function explicitly.
template <class T>
Case Golden(const char* name, CommandCode code, T value, std::string hex, bool tail = false,
            std::function<void(const T&)> check = {}) {
    Case c;
    c.name = name;
    c.code = code;
    // The value is captured by copy, because the closure outlives this call.
    c.write = [value](CSiltaDataBuffer& b) { return value.Write(b); };
    c.readAndCheck = [value, check](CSiltaDataBuffer& b) {
        T read{};
        // A failed read returns before the comparisons, so the caller reports one failure and not
        // a list of wrong fields.
        if (!read.Read(b)) return false;
        // Types without == skip the comparison. For them the optional check, the byte count and
        // the write test carry the proof.
        if constexpr (std::equality_comparable<T>) {
            EXPECT_TRUE(read == value);
        }
        if (check) check(read);
        return true;
    };
    c.read = [](CSiltaDataBuffer& b) {
        T read{};
        return read.Read(b);
    };
    c.hex = std::move(hex);
    c.optionalPointTail = tail;
    // These two codes go out without a status byte, which moves the start of the body from 6 to 5
    // in the write test.
    c.notification = code == CommandCode::LostConnectionEvent || code == CommandCode::SetModeOffline;
    return c;
}

std::vector<Case> Cases() {
    CSiltaOptionsServer options;  // the defaults: COM1, 200, 60000, 27030, 0, 0, 2
    CSiltaHealth health;
    // The initializer order differs from the wire order: on the wire the transceiver 2 comes
    // first, then the two floats, then the partner 4. As float bits, -3.5 is C0600000, sent low
    // byte first as 00 00 60 C0. The other three links stay at their defaults, partner FF.
    health.links[0] = {-3.5f, 1.0f, 2, 4};
    health.readings[6] = 0xE7;  // -25 degrees
    CSiltaUserList list;
    CSiltaPrivileges user;
    user.gainMask = 0x00000003;
    // "bo" is stored before "al", while the golden list has "al" first, so the test shows that the
    // order comes from the list's sorting and not from insertion.
    EXPECT_TRUE(list.StoreAccount(user, {u"bo", u"x"}));
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    EXPECT_TRUE(list.StoreAccount(admin, {u"al", u"pw"}));

    // The expected settings come from the same reader that is under test, so these literals, taken
    // by hand from kLocalSettings, check the fields independently.
    auto checkSettings = [](const LocalSettingsReply& r) {
        EXPECT_EQ(r.settings.typeCode, 5);
        EXPECT_EQ(r.settings.id, 2);
        EXPECT_EQ(r.settings.serialNumber, (CSiltaConnectionPoint{'K', 7, 0, 1}));
        EXPECT_EQ(r.settings.srcMask, 0x0F);
    };
    const CSiltaConnectionPoint point{'K', 7, 0x1A, 0x2B};

    // Numbers are low byte first: in the options 60000 is EA60, sent as 60 EA 00 00. A string's
    // count includes its terminator, so "COM1" has count 5. The two cases flagged with a tail end
    // in kReplyPoint; their siblings without a point cover the short form as a whole body.
    return {
        Golden("LocalSettingsRead", CommandCode::LocalSettingsRead,
               LocalSettingsReply{LocalSettings(), point}, kLocalSettings + " " + kReplyPoint, true,
               std::function<void(const LocalSettingsReply&)>([point, checkSettings](const LocalSettingsReply& r) {
                   checkSettings(r);
                   EXPECT_EQ(r.portConnectionPoint, point);
               })),
        Golden("NetworkLocalSettingsReadNoPortPoint", CommandCode::NetworkLocalSettingsRead,
               LocalSettingsReply{LocalSettings(), std::nullopt}, kLocalSettings, false,
               std::function<void(const LocalSettingsReply&)>([checkSettings](const LocalSettingsReply& r) {
                   checkSettings(r);
                   EXPECT_FALSE(r.portConnectionPoint.has_value());
               })),
        Golden("EmulationModeAutosetupRead", CommandCode::EmulationModeAutosetupRead,
               EmulationModeSetupReply{Emulation()}, kEmulation),
        Golden("EmulationModeSetupRead", CommandCode::EmulationModeSetupRead,
               EmulationModeSetupReadReply{Emulation(), 6, 42, 1, point}, kEmulation + " 06 2A 01 " + kReplyPoint, true),
        Golden("EmulationModeSetupReadNoPort", CommandCode::EmulationModeSetupRead,
               EmulationModeSetupReadReply{Emulation(), 6, 42, 255, std::nullopt}, kEmulation + " 06 2A FF"),
        Golden("OptionsRead", CommandCode::OptionsRead, OptionsReadReply{1, options},
               "01  05 00 43 00 4F 00 4D 00 31 00 00 00"
               "  C8 00 00 00  60 EA 00 00  96 69 00 00  00 00 00 00  00 00 00 00  02 00 00 00",
               false, std::function<void(const OptionsReadReply&)>([options](const OptionsReadReply& r) {
                   EXPECT_EQ(r.online, 1);
                   EXPECT_EQ(r.options, options);
               })),
        // List order: by name, then password.
        Golden("UserListRead", CommandCode::UserListRead, UserListReply{list},
               "02 00"
               "  09 03 00 61 00 6C 00 00 00 03 00 70 00 77 00 00 00"
               "     00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
               "  09 03 00 62 00 6F 00 00 00 02 00 78 00 00 00"
               "     01 00 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
               false, std::function<void(const UserListReply&)>([list](const UserListReply& r) {
                   EXPECT_EQ(r.list.GetAccounts(), list.GetAccounts());
               })),
        // Per link: transceiver, TX and RX power (float bits), partner; then 21 readings.
        Golden("HealthRead", CommandCode::HealthRead, HealthReply{health},
               "02 00 00 60 C0 00 00 80 3F 04"
               " 00 00 00 00 00 00 00 00 00 FF"
               " 00 00 00 00 00 00 00 00 00 FF"
               " 00 00 00 00 00 00 00 00 00 FF"
               " 00 00 00 00 00 00 E7 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),
        Golden("LostConnectionEvent", CommandCode::LostConnectionEvent,
               LostConnectionNotification{u"bo", {127, 0, 0, 9}}, "03 00 62 00 6F 00 00 00  7F 00 00 09"),
        Golden("SetModeOfflineNotification", CommandCode::SetModeOffline, StatusNotification{0}, "00"),
    };
}

class ReplyGoldenTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReplyGoldenTest, WritesTheTableBytes) {
    const Case& c = GetParam();
    CSiltaBufferReport reply(ToByte(c.code));
    CSiltaBufferCommand notification(ToByte(c.code));
    CSiltaBufferCommand& frame = c.notification ? notification : reply;
    // Four length bytes and the code make 5; a reply adds its status byte, making 6.
    const uint32_t head = c.notification ? 5 : 6;
    ASSERT_TRUE(c.write(frame));
    // The frame is finished after the body is written, since the count checked in byte 0 includes
    // the body.
    ASSERT_TRUE(FinishFrame(frame));
    const auto data = Hex(c.hex);
    // Must stop the test on a mismatch: subspan below is undefined when the frame is shorter than
    // head.
    ASSERT_EQ(frame.Length(), head + data.size());
    EXPECT_EQ(ToHex(frame.Bytes().subspan(head)), ToHex(data));
    // The count leaves out its own four bytes. For the lost-connection event the body has 12
    // bytes, so byte 0 is 5 - 4 + 12 = 13. The cast compares the low byte.
    EXPECT_EQ(frame.Bytes()[0], uint8_t(head - 4 + data.size()));
    EXPECT_EQ(frame.Bytes()[4], ToByte(c.code));
    if (!c.notification) {
        EXPECT_EQ(frame.Bytes()[5], 0);  // success
    }
}

TEST_P(ReplyGoldenTest, ReadsTheTableBytesWhole) {
    const Case& c = GetParam();
    CSiltaDataBuffer b = BufferOf(Hex(c.hex));
    ASSERT_TRUE(c.readAndCheck(b));
    // Catches a reader that stops early, which comparing the fields alone could miss.
    EXPECT_EQ(b.Remaining(), 0u);
}

TEST_P(ReplyGoldenTest, EveryTruncatedPrefixIsRefused) {
    const Case& c = GetParam();
    const auto full = Hex(c.hex);
    // Lengths at which a cut body may still read. The full length is not among them, since the
    // sweep covers proper prefixes.
    std::vector<size_t> expected;
    // EmulationModeSetupRead has 30 + 3 + 5 = 38 bytes, so the cut at 33, just before the point's
    // tag, is accepted. A cut inside the point is not.
    if (c.optionalPointTail) expected.push_back(full.size() - kPointBytes);
    EXPECT_EQ(PrefixesAccepted(full, c.read), expected);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllReplies, ReplyGoldenTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace silta
