// The NetworkBlock and NetworkUpdateBlock: hand-written headers, round trips through a
// second record, and refusals that must leave the receiving record as it was.

#include <functional>
#include <span>

#include <gtest/gtest.h>

#include "model/device/network_online_flag.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// Name "AB", online 1, PC device 4, then a distinct system setup and input map.
const std::string kName = "03 00 41 00 42 00 00 00";  // count 3 with the zero, "AB"
// The order here is that of the wire, not of the struct: fibre speed, sample rate, Ethernet,
// control switch, then the audio, video, serial and free channel counts. With 8 setup bytes, 12
// flags and 24 map entries the block is 44 bytes long.
const std::string kGlobalSetup =
    "01 03 00 01 40 10 08 02"                   // system setup bytes 1 2 0 15 16 17 18 19
    "10 11 12 13 14 15 16 17 18 19 1A 1B"       // flag bytes 3..14
    "60 61 62 63 64 65 66 67 68 69 6A 6B"       // input map IDs 0..11
    "6C 6D 6E 6F 70 71 72 73 74 75 76 77";      // IDs 12..23
// Built from the two strings above, so it must stay below them: globals in one source file are
// initialised from top to bottom. The header comes to 8 + 2 + 44 = 54 bytes.
const std::string kHeader = kName + "01 04" + kGlobalSetup;  // online, PC device ID

// Gives a record exactly the values spelled out in kHeader. The two must be changed together, or
// the byte comparisons fail for a reason that has nothing to do with the writer.
void SetHeaderFields(CSiltaNetwork& n) {
    n.name = u"AB";
    n.online = 1;
    n.pcDeviceId = 4;
    auto& s = n.globalSetup.system;
    s.systemEthernet = 0;
    s.fibreSpeed = 1;
    s.sampleRate = 3;
    for (int i = 0; i < 12; ++i) s.flags[size_t(i)] = uint8_t(0x10 + i);
    s.digicoControl = 1;
    s.audioChannels = 0x40;
    s.videoChannels = 0x10;
    s.serialChannels = 0x08;
    s.freeChannels = 0x02;
    for (int i = 0; i < 24; ++i) n.globalSetup.inputMap.entries[size_t(i)] = uint8_t(0x60 + i);
}

// The prefixes of `full` that `read` accepted. Every prefix through the header and the
// last 64; between them every 5th (the device readers have their own full sweeps).
std::vector<size_t> AcceptedPrefixes(std::span<const uint8_t> full, const std::function<bool(CSiltaDataBuffer&)>& read) {
    std::vector<size_t> accepted;
    // Stops one byte short of the full block, which is the one length that should be accepted.
    for (size_t n = 0; n < full.size(); ++n) {
        // For a block of 1000 bytes each length up to 127 and from 936 on is tried, and between
        // them just the multiples of 5: 130 is read, 131 is skipped.
        if (n >= 128 && n + 64 < full.size() && n % 5 != 0) continue;
        CSiltaDataBuffer b = BufferOf(full.first(n));
        if (read(b)) accepted.push_back(n);
    }
    return accepted;
}

// The process-wide online flag is shared by every test: start and end each at 0.
class NetworkWireTest : public ::testing::Test {
protected:
    void SetUp() override { SetNetworkOnlineFlag(0); }
    void TearDown() override { SetNetworkOnlineFlag(0); }

    // A network of a few small models with random contents.
    static void Populate(CSiltaNetwork& n, uint32_t seed) {
        SetHeaderFields(n);
        // Slots 0 and 23 are the two ends of the ring, and the gaps between the four show whether
        // a device is put back by its ID or merely by its position in the block.
        const std::pair<uint8_t, DeviceTypeCode> slots[] = {{0, 5}, {3, 10}, {9, 29}, {23, 46}};
        for (auto [slot, type] : slots) {
            // An ASSERT leaves this helper but not the test that called it, so after a failure
            // here the test carries on with a partly filled network.
            ASSERT_TRUE(n.SetDevice(type, slot));
            test::FillDeviceValues(*n.GetDevice(slot), seed + slot);
        }
    }

    // What a failed read must not change.
    struct Snapshot {
        // Kept as addresses to compare and never followed, so they may outlive their devices. A
        // change inside a device that stays in place goes unnoticed by this check.
        std::array<const CSiltaDevice*, 24> devices{};
        uint32_t count = 0;
        std::u16string name;
        // flag holds the process-wide online flag and online the record's own field; a refused
        // read has to leave both alone.
        uint8_t online = 0, pc = 0, kind = 0, flag = 0;
        CSiltaGlobalSetup setup;
    };
    static Snapshot Take(const CSiltaNetwork& n) {
        Snapshot s;
        for (int i = 0; i < 24; ++i) s.devices[size_t(i)] = n.GetDevice(i);
        s.count = n.GetDeviceCount();
        s.name = n.name;
        s.online = n.online;
        s.pc = n.pcDeviceId;
        s.kind = n.interfaceKind;
        s.flag = GetNetworkOnlineFlag();
        s.setup = n.globalSetup;
        return s;
    }
    static ::testing::AssertionResult Unchanged(const CSiltaNetwork& n, const Snapshot& s) {
        const Snapshot now = Take(n);
        if (now.devices != s.devices || now.count != s.count) return ::testing::AssertionFailure() << "devices changed";
        if (now.name != s.name || now.online != s.online || now.pc != s.pc || now.kind != s.kind ||
            !(now.setup == s.setup)) {
            return ::testing::AssertionFailure() << "record fields changed";
        }
        if (now.flag != s.flag) return ::testing::AssertionFailure() << "online flag changed";
        return ::testing::AssertionSuccess();
    }

    // A network that a read is about to replace.
    static void MakeOld(CSiltaNetwork& n) {
        // Slot 3 is also used by Populate, with another type, and slot 4 is not. One successful
        // read therefore has to replace a device and remove one.
        ASSERT_TRUE(n.SetDevice(5, 3));
        ASSERT_TRUE(n.SetDevice(10, 4));
        n.name = u"old";
        n.interfaceKind = 1;
    }
};

TEST_F(NetworkWireTest, EmptyBlockMatchesTheHandWrittenBytes) {
    CSiltaNetwork network;
    SetHeaderFields(network);
    CSiltaDataBuffer b;
    ASSERT_TRUE(network.WriteNetworkBlock(b));
    // The four zero bytes after the header are the device count.
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex(kHeader + "00 00 00 00")));
}

TEST_F(NetworkWireTest, ReadingAnEmptyBlockReplacesTheContentOnly) {
    CSiltaNetwork network;
    MakeOld(network);
    // Moved off their starting values first, so that a read which wrongly resets them to defaults
    // is noticed as well.
    network.levelWindow = 9;
    network.ClearMatrixVisibility();
    network.connectionPointPresent = 1;
    auto bytes = Hex(kHeader + "00 00 00 00");
    CSiltaDataBuffer b = BufferOf(bytes);
    ASSERT_TRUE(network.ReadNetworkBlock(b));
    EXPECT_EQ(b.Remaining(), 0u);
    CSiltaNetwork expected;
    SetHeaderFields(expected);
    EXPECT_EQ(network.GetDeviceCount(), 0u);
    EXPECT_EQ(network.GetDevice(3), nullptr);
    EXPECT_EQ(network.name, u"AB");
    EXPECT_EQ(network.online, 1);
    // An accepted block sets the process-wide flag along with the record's field, so reading into
    // any network affects the whole process.
    EXPECT_EQ(GetNetworkOnlineFlag(), 1);
    EXPECT_EQ(network.pcDeviceId, 4);
    EXPECT_EQ(network.globalSetup, expected.globalSetup);
    // Not part of the block.
    EXPECT_EQ(network.interfaceKind, 1);
    EXPECT_EQ(network.levelWindow, 9);
    EXPECT_EQ(network.matrixVisibility[0], 0u);
    EXPECT_EQ(network.connectionPointPresent, 1);
}

TEST_F(NetworkWireTest, BlockRoundTripsEveryDevice) {
    CSiltaNetwork source;
    Populate(source, 11);
    // The block carries the name as it is. Escaping quotes and backslashes belongs to the script,
    // and doing it here would make the names differ after the round trip.
    source.name = u"quote \" and \\";
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteNetworkBlock(b));

    CSiltaNetwork target;
    MakeOld(target);
    CSiltaDataBuffer in = BufferOf(test::BytesOf(b));
    ASSERT_TRUE(target.ReadNetworkBlock(in));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(target.name, source.name);
    EXPECT_EQ(target.globalSetup, source.globalSetup);
    EXPECT_EQ(target.GetDeviceCount(), 4u);
    for (int slot = 0; slot < 24; ++slot) {
        const CSiltaDevice* want = source.GetDevice(slot);
        const CSiltaDevice* got = target.GetDevice(slot);
        // Both slots must be empty or both filled; stopping here on a mismatch keeps the
        // comparison below from following a null pointer.
        ASSERT_EQ(want == nullptr, got == nullptr) << "slot " << slot;
        if (want) {
            EXPECT_TRUE(test::DevicesEqual(*want, *got)) << "slot " << slot;
        }
    }
}

TEST_F(NetworkWireTest, EveryTruncatedBlockLeavesTheRecordAlone) {
    CSiltaNetwork source;
    Populate(source, 3);
    source.online = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteNetworkBlock(b));

    CSiltaNetwork target;
    MakeOld(target);
    const Snapshot before = Take(target);
    // One target takes all the prefixes in turn, so it must come through each refusal intact. The
    // devices have to be built to one side and swapped in once the block has been read to its end.
    const auto accepted = AcceptedPrefixes(b.Bytes(), [&](CSiltaDataBuffer& prefix) {
        const bool ok = target.ReadNetworkBlock(prefix);
        EXPECT_TRUE(Unchanged(target, before)) << "prefix " << prefix.Length();
        return ok;
    });
    // The message is put together just when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " prefixes accepted, first " << accepted.front();
}

// A block whose single device entry is built from a device with one field forced.
struct BadBlockCase {
    const char* what;
    // The count written to the block, while exactly one entry follows it whatever the number says.
    uint32_t count;
    uint8_t tag;
    uint8_t id;
    DeviceTypeCode type;
};

TEST_F(NetworkWireTest, BlocksThatCannotBePlacedAreRefusedWhole) {
    // A good entry has tag 1, an ID from 0 to 23 and a type with a model, as 1, 2 and 5 do. The
    // first five rows spoil one of these each, and the last two keep the entry good and spoil the
    // count.
    const BadBlockCase cases[] = {
        {"ID above the ring", 1, 1, 24, 5},
        {"ID none", 1, 1, 255, 5},
        {"type without a model", 1, 1, 2, 16},
        {"type above the catalogue", 1, 1, 2, 120},
        {"wrong device tag", 1, 9, 2, 5},
        {"more devices than entries", 2, 1, 2, 5},
        {"more devices than the ring holds", 25, 1, 2, 5},
    };
    for (const auto& c : cases) {
        CSiltaNetwork network;
        MakeOld(network);
        const Snapshot before = Take(network);

        CSiltaNetwork sender;
        ASSERT_TRUE(sender.SetDevice(5, 2));
        CSiltaDevice& device = *sender.GetDevice(2);
        // The bad values are forced into a finished device, since SetDevice would refuse them.
        // WriteDevice then produces an entry that is well formed apart from the field under test.
        device.id = c.id;
        device.typeCode = c.type;
        CSiltaDataBuffer b;
        ASSERT_TRUE(b.WriteBytes(Hex(kHeader)));
        ASSERT_TRUE(b.WriteDword(c.count));
        ASSERT_TRUE(b.WriteByte(c.tag));
        CSiltaDataBuffer entry;
        ASSERT_TRUE(device.WriteDevice(entry));
        // WriteDevice puts the tag in the first byte. It is cut off here because the tag of the
        // case has already been written in its place.
        ASSERT_TRUE(b.WriteBytes(entry.Bytes().subspan(1)));  // the entry after its tag

        CSiltaDataBuffer in = BufferOf(test::BytesOf(b));
        EXPECT_FALSE(network.ReadNetworkBlock(in)) << c.what;
        EXPECT_TRUE(Unchanged(network, before)) << c.what;
    }
}

TEST_F(NetworkWireTest, RepeatedIdIsRefusedWhole) {
    CSiltaNetwork network;
    MakeOld(network);
    const Snapshot before = Take(network);

    CSiltaNetwork sender;
    ASSERT_TRUE(sender.SetDevice(5, 2));
    CSiltaDataBuffer entry;
    ASSERT_TRUE(sender.GetDevice(2)->WriteDevice(entry));
    CSiltaDataBuffer b;
    ASSERT_TRUE(b.WriteBytes(Hex(kHeader)) && b.WriteDword(2));
    // Each copy is valid by itself and the count of 2 is correct, so the refusal can come just
    // from slot 2 being named twice. Letting the second copy win would hide a damaged block.
    ASSERT_TRUE(b.WriteBytes(entry.Bytes()) && b.WriteBytes(entry.Bytes()));

    CSiltaDataBuffer in = BufferOf(test::BytesOf(b));
    EXPECT_FALSE(network.ReadNetworkBlock(in));
    EXPECT_TRUE(Unchanged(network, before));
}

TEST_F(NetworkWireTest, FailedReadRestoresTheOnlineFlag) {
    CSiltaNetwork source;
    Populate(source, 5);
    source.online = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteNetworkBlock(b));
    std::vector<uint8_t> bytes = test::BytesOf(b);
    // Dropping the last byte makes the read fail as late as possible, long after the header with
    // its online value of 1 has gone by.
    bytes.pop_back();

    CSiltaNetwork target;
    CSiltaDataBuffer in = BufferOf(bytes);
    EXPECT_FALSE(target.ReadNetworkBlock(in));
    // SetUp put the flag at 0, so 0 must be back after the failure. The same target then accepts
    // the complete block, which shows that a refusal leaves it fit for another try.
    EXPECT_EQ(GetNetworkOnlineFlag(), 0);
    CSiltaDataBuffer whole = BufferOf(test::BytesOf(b));
    ASSERT_TRUE(target.ReadNetworkBlock(whole));
    EXPECT_EQ(GetNetworkOnlineFlag(), 1);
}

TEST_F(NetworkWireTest, UpdateHeaderMatchesTheHandWrittenBytes) {
    CSiltaNetwork network;
    SetHeaderFields(network);
    network.interfaceKind = 2;
    CSiltaDataBuffer quiet;
    ASSERT_TRUE(network.WriteUpdateBlock(quiet));
    // The first four bytes are the structure mark, the online state, the PC device ID and the
    // interface kind, followed by the device count. The name and global setup are absent, so a
    // quiet update can't change them.
    EXPECT_EQ(ToHex(quiet.Bytes()), ToHex(Hex("00 01 04 02 00 00 00 00")));

    network.structureChanged = 1;
    CSiltaDataBuffer replaced;
    ASSERT_TRUE(network.WriteUpdateBlock(replaced));
    // Structure changed: the name and global setup sit between the kind and the count.
    EXPECT_EQ(ToHex(replaced.Bytes()), ToHex(Hex("01 01 04 02" + kName + kGlobalSetup + "00 00 00 00")));
}

TEST_F(NetworkWireTest, ReplacingUpdateRebuildsTheNetwork) {
    CSiltaNetwork server;
    Populate(server, 21);
    // Set by hand, and it decides the form of the update: with the mark on, the block carries the
    // name and global setup, and the reader replaces its devices instead of refreshing them.
    server.structureChanged = 1;
    server.interfaceKind = 2;
    CSiltaDataBuffer b;
    ASSERT_TRUE(server.WriteUpdateBlock(b));

    CSiltaNetwork client;
    MakeOld(client);
    uint8_t changed = 0;
    CSiltaDataBuffer in = BufferOf(test::BytesOf(b));
    ASSERT_TRUE(client.ReadUpdate(in, &changed));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(client.structureChanged, 1);
    EXPECT_EQ(client.interfaceKind, 2);
    EXPECT_EQ(client.name, server.name);
    EXPECT_EQ(client.globalSetup, server.globalSetup);
    EXPECT_EQ(client.GetDeviceCount(), server.GetDeviceCount());
    // Slot 4 held a device before the read and has none on the server, so a replacing update also
    // has to remove devices.
    EXPECT_EQ(client.GetDevice(4), nullptr);
    for (int slot = 0; slot < 24; ++slot) {
        const CSiltaDevice* want = server.GetDevice(slot);
        if (!want) continue;
        ASSERT_NE(client.GetDevice(slot), nullptr) << slot;
        // Settings and the alert flag are left out of this comparison, whereas the round trip of
        // the full block above calls DevicesEqual without these exclusions.
        EXPECT_TRUE(test::DevicesEqual(*want, *client.GetDevice(slot), {.settings = false, .alertFlag = false})) << slot;
    }

    // Truncated, the same update changes nothing.
    CSiltaNetwork other;
    MakeOld(other);
    const Snapshot before = Take(other);
    const auto accepted = AcceptedPrefixes(b.Bytes(), [&](CSiltaDataBuffer& prefix) {
        // The second argument is optional; a caller that doesn't need to know whether the
        // structure changed can leave it out.
        const bool ok = other.ReadUpdate(prefix);
        EXPECT_TRUE(Unchanged(other, before));
        return ok;
    });
    EXPECT_TRUE(accepted.empty());
}

TEST_F(NetworkWireTest, QuietUpdateRefreshesNamedDevicesInPlace) {
    CSiltaNetwork server;
    ASSERT_TRUE(server.SetDevice(5, 3));
    CSiltaDevice& sent = *server.GetDevice(3);
    test::FillDeviceValues(sent, 77);

    CSiltaNetwork client;
    ASSERT_TRUE(client.SetDevice(5, 3));
    ASSERT_TRUE(client.SetDevice(10, 7));
    // Both addresses are kept to show later that the devices were not rebuilt. Code holding such a
    // pointer can go on using it across a quiet update.
    CSiltaDevice* three = client.GetDevice(3);
    CSiltaDevice* seven = client.GetDevice(7);
    seven->SetName(u"untouched");

    // These marks are set after FillDeviceValues, which fills the device and could overwrite them.
    // With them on, the gains, phantoms, pads and health readings compared below must reach the
    // client.
    sent.analogChanged = 1;
    sent.healthRead = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(server.WriteUpdateBlock(b));
    uint8_t changed = 0;
    CSiltaDataBuffer in = BufferOf(test::BytesOf(b));
    ASSERT_TRUE(client.ReadUpdate(in, &changed));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(client.GetDevice(3), three);
    // The server has no device in slot 7. In a quiet update a slot that isn't named is left as it
    // is, where a replacing update would have emptied it.
    EXPECT_EQ(client.GetDevice(7), seven);
    EXPECT_EQ(seven->GetDeviceName(), u"untouched");
    EXPECT_EQ(client.GetDeviceCount(), 2u);
    for (int n = 0; n < int(sent.GetInputCount(kAllChannelsKind)); ++n) {
        // Inputs are turned into channels with the sender's mapping and the same channel is read
        // on both sides, which works because both devices are of type 5.
        const int ch = sent.InputToChannel(n);
        EXPECT_EQ(three->GetGain(ch), sent.GetGain(ch)) << ch;
        EXPECT_EQ(three->GetPhantom(ch), sent.GetPhantom(ch)) << ch;
        EXPECT_EQ(three->GetPad(ch), sent.GetPad(ch)) << ch;
    }
    EXPECT_EQ(three->Health().readings, sent.Health().readings);
}

}  // namespace
}  // namespace silta
