// The requests, replies and notification that carry a whole network: golden bytes, the
// refusal of a network that names a device the server cannot hold, and the truncation
// sweep with real devices inside.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/request_parser.h"
#include "model/protocol/server_frame.h"
#include "model/settings/settings_wire.h"
#include "model/wire/buffer_report.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::PrefixesAccepted;
using test::ToHex;

// Each string is a 16-bit unit count followed by its units. The count includes the closing zero,
// so "al" is 3 units: 61, 6C and 0.
const std::string kAuth = "09  03 00 61 00 6C 00 00 00  03 00 70 00 77 00 00 00";
// Five bytes in all, a leading 02 and then the four values. The truncation test below depends on
// this size.
const std::string kPoint = "02 4B 07 1A 2B";
// Wire order of the system setup: bytes 1, 2, 0, 15..19, then 3..14.
const std::string kSystemSetup = "01 03 01 00 40 10 08 08  A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB";
// Each of the 24 entries holds its own index, so a shifted or reordered map shows up in the bytes.
const std::string kMap = "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17";
// Name "N", online 1, PC device 3, the setup, the map, no devices.
const std::string kNetworkHead = "02 00 4E 00 00 00  01  03  " + kSystemSetup + "  " + kMap;
// The device count is a four-byte field. The head is kept apart from it so that the refusal tests
// can append other counts.
const std::string kEmptyNetwork = kNetworkHead + "  00 00 00 00";

// Produces the object whose bytes are kNetworkHead. The values here and in the hex strings must be
// changed together, or the golden tests fail.
void FillHead(CSiltaNetwork& n) {
    n.name = u"N";
    n.online = 1;
    n.pcDeviceId = 3;
    auto& s = n.globalSetup.system;
    s.systemEthernet = 1;
    s.fibreSpeed = 1;
    s.sampleRate = 3;
    for (int i = 0; i < CSiltaSystemSetup::kFlagCount; ++i) s.flags[i] = uint8_t(0xA0 + i);
    s.digicoControl = 0;
    s.audioChannels = 0x40;
    s.videoChannels = 0x10;
    s.serialChannels = 8;
    s.freeChannels = 8;
    for (int i = 0; i < CSiltaAudioInputMap::kEntryCount; ++i) n.globalSetup.inputMap.entries[i] = uint8_t(i);
}

// Compares against a freshly filled network and demands zero devices, so it suits just the
// networks sent without any. It does not look at the interface kind or the structure flag.
void ExpectHead(const CSiltaNetwork& n) {
    CSiltaNetwork want;
    FillHead(want);
    EXPECT_EQ(n.name, want.name);
    EXPECT_EQ(n.online, want.online);
    EXPECT_EQ(n.pcDeviceId, want.pcDeviceId);
    EXPECT_EQ(n.globalSetup, want.globalSetup);
    EXPECT_EQ(n.GetDeviceCount(), 0u);
}

// Puts the code byte in front but no length field, which is the form ParseRequest expects: a body
// whose frame has already been taken off.
std::vector<uint8_t> Bytes(uint8_t code, const std::string& hex) {
    std::vector<uint8_t> out{code};
    const auto rest = Hex(hex);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// ---- Requests.

struct NetworkCase {
    CommandCode code;
    std::string hex;  // after the code byte
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter. Without it, the struct would be printed as raw bytes.
void PrintTo(const NetworkCase& c, std::ostream* os) { *os << int(ToByte(c.code)); }

std::vector<NetworkCase> RequestCases() {
    std::vector<NetworkCase> cases;
    for (CommandCode code : {CommandCode::NetworkWrite, CommandCode::NetworkWriteAll, CommandCode::NetworkWriteWS,
                             CommandCode::NetworkWriteAllWS}) {
        // 02 is the flags byte. The connection point comes last with no presence byte, so its
        // absence shows simply by the body ending there.
        cases.push_back({code, kAuth + " 02 " + kEmptyNetwork + " " + kPoint});
    }
    for (CommandCode code : {CommandCode::NetworkReadWS, CommandCode::SetServerOnlineWS}) {
        // After the login come flags 1, absent devices 2 and remember 1, then the network. The
        // answers follow, each led by a presence byte: 00 for the missing system setup, then 01
        // before the map, before the four-byte 5, and before the connection point.
        cases.push_back({code, kAuth + " 01 02 01 " + kEmptyNetwork + "  00  01 " + kMap + "  01 05 00 00 00  01 " +
                                   kPoint});
    }
    return cases;
}

class NetworkRequestTest : public ::testing::TestWithParam<NetworkCase> {};

// Checks both directions against the same hex: an object filled by hand must write it, and parsing
// it and writing the result must give it again. The second write catches a field that is read but
// not kept.
TEST_P(NetworkRequestTest, GoldenBytesBothWays) {
    const NetworkCase& c = GetParam();
    CSiltaNetwork sent;
    FillHead(sent);
    RequestBody body;
    // The code decides which request type the variant holds. The request refers to `sent` by
    // pointer, so that network must outlive the writing below.
    ASSERT_TRUE(MakeRequestBody(ToByte(c.code), sent, body));
    if (auto* w = std::get_if<NetworkWriteRequest>(&body)) {
        w->auth.user = {u"al", u"pw"};
        w->flags = 2;
        w->connectionPoint = CSiltaConnectionPoint{'K', 7, 0x1A, 0x2B};
    } else {
        // A variant holding neither of the two types makes std::get throw, which fails the test.
        auto& r = std::get<NetworkReadWSRequest>(body);
        r.auth.user = {u"al", u"pw"};
        r.flags = 1;
        r.absentDevices = 2;
        r.remember = 1;
        r.answers.inputMap = sent.globalSetup.inputMap;
        r.answers.multiEmulation = 5;
        r.answers.connectionPoint = CSiltaConnectionPoint{'K', 7, 0x1A, 0x2B};
    }
    CSiltaDataBuffer written;
    ASSERT_TRUE(WriteRequestBody(written, body));
    // WriteRequestBody leaves out the code byte, and so does the hex in the case table.
    EXPECT_EQ(ToHex(written.Bytes()), ToHex(Hex(c.hex)));

    CSiltaNetwork received;
    const auto full = Bytes(ToByte(c.code), c.hex);
    CSiltaDataBuffer b = BufferOf(full);
    ParsedRequest parsed;
    ASSERT_TRUE(ParseRequest(b, received, parsed));
    // Bytes left over would mean the parser had stopped early and still reported success.
    EXPECT_EQ(b.Remaining(), 0u);
    ExpectHead(received);
    CSiltaDataBuffer again;
    ASSERT_TRUE(WriteRequestBody(again, parsed.body));
    EXPECT_EQ(ToHex(again.Bytes()), ToHex(Hex(c.hex)));
}

INSTANTIATE_TEST_SUITE_P(AllNetworkRequests, NetworkRequestTest, ::testing::ValuesIn(RequestCases()),
                         [](const auto& info) { return std::to_string(ToByte(info.param.code)); });

// A network the server cannot hold is a malformed request: refused as a whole, and the
// network it was being read into keeps what it held.
class NetworkRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        target.name = u"held";
        // The held device has ID 4 while the requests carry 5, so a partly applied request would
        // be visible in either slot.
        ASSERT_TRUE(target.SetDevice(kType, 4));
    }

    // Request 7 whose one device entry carries this type and ID.
    static std::vector<uint8_t> RequestWithDevice(uint8_t type, uint8_t id) {
        CSiltaNetwork source;
        FillHead(source);
        // The request is first built with a valid device and then altered in its bytes, since
        // these tests need types and IDs that a network would not hold.
        EXPECT_TRUE(source.SetDevice(kType, 5));
        NetworkWriteRequest request{{CSiltaUser{u"al", u"pw"}}, 0, &source, {}};
        CSiltaDataBuffer b;
        EXPECT_TRUE(b.WriteByte(ToByte(CommandCode::NetworkWrite)));
        EXPECT_TRUE(request.Write(b));
        std::vector<uint8_t> bytes(b.Bytes().begin(), b.Bytes().end());
        // The entry follows the head and the count: tag 1, name, then the settings record
        // whose bytes 1 and 3 are the type and the ID.
        const size_t entry = 1 + Hex(kAuth).size() + 1 + Hex(kNetworkHead).size() + 4;
        // This and the check on the settings record guard the offsets. If the layout moves, the
        // test fails here instead of altering some unrelated byte and being refused for the wrong
        // reason.
        EXPECT_EQ(bytes[entry], 1);
        // The unit count is little-endian and each unit takes two bytes. With 3 units, the
        // settings start at entry + 3 + 6.
        const size_t nameUnits = bytes[entry + 1] | bytes[entry + 2] << 8;
        const size_t settings = entry + 3 + 2 * nameUnits;
        EXPECT_EQ(bytes[settings], 3);
        bytes[settings + 1] = type;
        bytes[settings + 3] = id;
        return bytes;
    }

    void ExpectRefusedAndUntouched(const std::vector<uint8_t>& bytes) {
        CSiltaDataBuffer b = BufferOf(bytes);
        ParsedRequest parsed;
        // A false result is not enough: the target was handed to the parser directly, so name,
        // count and device are compared to show that nothing was written into it before the
        // refusal.
        EXPECT_FALSE(ParseRequest(b, target, parsed));
        EXPECT_EQ(target.name, u"held");
        EXPECT_EQ(target.GetDeviceCount(), 1u);
        ASSERT_NE(target.GetDevice(4), nullptr);
        EXPECT_EQ(target.GetDevice(4)->typeCode, kType);
    }

    static constexpr DeviceTypeCode kType = 0;
    CSiltaNetwork target;
};

// The control for the tests below: the same bytes with valid values pass, so a refusal there comes
// from the altered byte. It also shows that an accepted network replaces the old one, since the
// count stays 1 and the device is now 5.
TEST_F(NetworkRefusalTest, TheUnchangedEntryIsAccepted) {
    CSiltaDataBuffer b = BufferOf(RequestWithDevice(kType, 5));
    ParsedRequest parsed;
    ASSERT_TRUE(ParseRequest(b, target, parsed));
    EXPECT_EQ(target.GetDeviceCount(), 1u);
    EXPECT_NE(target.GetDevice(5), nullptr);
}

TEST_F(NetworkRefusalTest, DeviceIdAbove23) {
    // Valid IDs run from 0 to 23, so 24 is the first one past the end and 255 the largest a byte
    // can carry.
    for (uint8_t id : {uint8_t(24), uint8_t(200), uint8_t(255)}) {
        SCOPED_TRACE(int(id));
        ExpectRefusedAndUntouched(RequestWithDevice(kType, id));
    }
}

TEST_F(NetworkRefusalTest, TypeThatBuildsNoDevice) {
    for (uint8_t type : {uint8_t(16), uint8_t(120), uint8_t(200), uint8_t(255)}) {
        SCOPED_TRACE(int(type));
        ExpectRefusedAndUntouched(RequestWithDevice(type, 5));
    }
}

TEST_F(NetworkRefusalTest, DeviceCountBeyondTheEntriesOrAbove24) {
    // No entry follows the count in any of these. The first announces one device that is not
    // there, the second is 25, one above the limit, and the last would be -1 if read as signed.
    for (const char* count : {"01 00 00 00", "19 00 00 00", "FF FF FF FF"}) {
        SCOPED_TRACE(count);
        ExpectRefusedAndUntouched(Bytes(ToByte(CommandCode::NetworkWrite), kAuth + " 00 " + kNetworkHead + count));
    }
}

// With real devices inside: every cut is refused, except leaving out the trailing
// optional connection point whole.
TEST(NetworkRequestTruncation, EveryPrefixWithDevicesIsRefused) {
    CSiltaNetwork source;
    FillHead(source);
    for (uint8_t id : {uint8_t(0), uint8_t(7)}) {
        ASSERT_TRUE(source.SetDevice(0, id));
        // Different seeds give the two devices different contents, so mixing them up would change
        // the bytes.
        test::FillDeviceValues(*source.GetDevice(id), 11u + id);
    }
    const std::optional<CSiltaConnectionPoint> point = CSiltaConnectionPoint{'K', 7, 0x1A, 0x2B};

    CSiltaDataBuffer seven;
    ASSERT_TRUE(seven.WriteByte(ToByte(CommandCode::NetworkWrite)));
    ASSERT_TRUE((NetworkWriteRequest{{CSiltaUser{u"al", u"pw"}}, 2, &source, point}.Write(seven)));

    NetworkReadWSRequest ws{{CSiltaUser{u"al", u"pw"}}, 0, 255, 0, &source, {}};
    // Sets the system setup, which the golden case leaves out, and leaves out the map and the
    // multi-emulation value, which it sets. Together the two tests cover the present and the
    // absent form of these three answers.
    ws.answers.systemSetup = source.globalSetup.system;
    ws.answers.connectionPoint = point;
    CSiltaDataBuffer fifty;
    ASSERT_TRUE(fifty.WriteByte(ToByte(CommandCode::SetServerOnlineWS)));
    ASSERT_TRUE(ws.Write(fifty));

    auto parse = [](CSiltaDataBuffer& b) {
        // Each prefix gets a fresh network, so nothing read from one cut can help the next.
        CSiltaNetwork scratch;
        ParsedRequest parsed;
        return ParseRequest(b, scratch, parsed);
    };
    const std::vector<size_t> sevenAccepted = PrefixesAccepted(seven.Bytes(), parse);
    // The accepted cut is five bytes short of the whole, exactly the connection point. A cut
    // inside those five bytes is refused.
    EXPECT_EQ(sevenAccepted, (std::vector<size_t>{seven.Length() - 5}));
    // Here the connection point has a presence byte, so a cut before it leaves an announced value
    // missing and no prefix is valid.
    EXPECT_TRUE(PrefixesAccepted(fifty.Bytes(), parse).empty());

    // The whole request reads back into the same network.
    CSiltaNetwork received;
    CSiltaDataBuffer b = BufferOf(seven.Bytes());
    ParsedRequest parsed;
    ASSERT_TRUE(ParseRequest(b, received, parsed));
    EXPECT_EQ(received.GetDeviceCount(), 2u);
    CSiltaDataBuffer again;
    ASSERT_TRUE(again.WriteByte(ToByte(CommandCode::NetworkWrite)));
    ASSERT_TRUE(WriteRequestBody(again, parsed.body));
    EXPECT_EQ(ToHex(again.Bytes()), ToHex(seven.Bytes()));
}

// ---- Replies and notification 4.

TEST(NetworkReplies, SetModeOnlineIsTheNetworkThenThePrivileges) {
    CSiltaNetwork network;
    FillHead(network);
    CSiltaPrivileges privileges;
    privileges.category = CSiltaPrivileges::kUser;
    // Each mask has a different single bit set, so two masks written in the wrong order would
    // change the bytes. The last one sets bit 23, which falls in the third byte of its
    // little-endian field.
    privileges.localSettingsMask = 1;
    privileges.gainMask = 2;
    privileges.phantomMask = 4;
    privileges.matrixMask = 8;
    privileges.padMask = 0x00800000;
    CSiltaBufferReport reply(ToByte(CommandCode::SetModeOnline));
    ASSERT_TRUE(BuildFrame(reply, SetModeOnlineReply{&network, privileges}));
    const std::string data =
        kEmptyNetwork + "  01 01 00 00 00 02 00 00 00 04 00 00 00 08 00 00 00 00 00 80 00";
    const auto dataBytes = Hex(data);
    // Code 2 and status 0 come before the data and count towards the length: 2 + 56 for the
    // network + 21 for the privileges = 79.
    std::vector<uint8_t> want = Hex("02 00 " + data);
    const uint32_t n = uint32_t(want.size());
    want.insert(want.begin(), {uint8_t(n), uint8_t(n >> 8), 0, 0});
    EXPECT_EQ(ToHex(reply.Bytes()), ToHex(want));

    CSiltaNetwork received;
    SetModeOnlineReply read{&received, {}};
    // The data alone is read here, because code and status belong to the reply head, which is
    // taken off separately.
    CSiltaDataBuffer b = BufferOf(dataBytes);
    ASSERT_TRUE(read.Read(b));
    ExpectHead(received);
    EXPECT_EQ(read.privileges, privileges);
    EXPECT_EQ(b.Remaining(), 0u);
}

TEST(NetworkReplies, NetworkReadIsTheNetworkAlone) {
    CSiltaNetwork network;
    FillHead(network);
    CSiltaDataBuffer b;
    ASSERT_TRUE((NetworkReply{&network}.Write(b)));
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex(kEmptyNetwork)));
    CSiltaNetwork received;
    NetworkReply read{&received};
    CSiltaDataBuffer in = BufferOf(Hex(kEmptyNetwork));
    ASSERT_TRUE(read.Read(in));
    ExpectHead(received);
    EXPECT_FALSE((NetworkReply{}.Write(b)));  // no network to write
}

TEST(NetworkUpdate, GoldenBlocks) {
    CSiltaNetwork network;
    FillHead(network);
    network.interfaceKind = 1;
    const struct {
        uint8_t structureChanged;
        std::string hex;
    } cases[] = {
        // changed, online, PC device, interface kind, (name, setup, map), device count
        {0, "00 01 03 01  00 00 00 00"},
        {1, "01 01 03 01  02 00 4E 00 00 00  " + kSystemSetup + "  " + kMap + "  00 00 00 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.structureChanged));
        // Must be set before the frame is built: the notification takes the flag from the network
        // and uses it to decide whether name, setup and map are written.
        network.structureChanged = c.structureChanged;
        CSiltaBufferCommand frame(ToByte(CommandCode::NetworkUpdate));
        ASSERT_TRUE(BuildFrame(frame, NetworkUpdateNotification{&network}));
        std::vector<uint8_t> want = Hex("04 " + c.hex);
        // One byte is enough for the length, as the bodies are 9 and 59 bytes long.
        const uint8_t n = uint8_t(want.size());
        want.insert(want.begin(), {n, 0, 0, 0});
        EXPECT_EQ(ToHex(frame.Bytes()), ToHex(want));

        CSiltaNetwork received;
        NetworkUpdateNotification read{&received};
        CSiltaDataBuffer b = BufferOf(Hex(c.hex));
        ASSERT_TRUE(read.Read(b));
        EXPECT_EQ(read.structureChanged, c.structureChanged);
        EXPECT_EQ(received.online, 1);
        EXPECT_EQ(received.pcDeviceId, 3);
        EXPECT_EQ(received.interfaceKind, 1);
        // In the short form name, setup and map were not sent, so they cannot be compared with the
        // sender's values.
        if (c.structureChanged) ExpectHead(received);
    }
}

}  // namespace
}  // namespace silta
