// The network record: construction values, the slot rules of SetDevice, the walk of
// GetDeviceAt, the global-setup copies and the re-entrant lock.

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "model/device/network_online_flag.h"
#include "model/network/network.h"

namespace silta {
namespace {

// Three types that build a device. The first two differ, which lets the tests tell a kept device
// from a replaced one; 119 lies directly below 120, which the rejection test uses as a type
// without a model.
constexpr DeviceTypeCode kKw57 = 5;
constexpr DeviceTypeCode kZ416In = 10;
constexpr DeviceTypeCode kJ47 = 119;

TEST(NetworkRecordTest, StartsEmptyWithTheConstructionValues) {
    const CSiltaNetwork network;
    EXPECT_EQ(network.GetDeviceCount(), 0u);
    EXPECT_EQ(network.name, u"Siltavox");
    EXPECT_EQ(network.online, 0);
    EXPECT_EQ(network.structureChanged, 0);
    // 255 marks an ID that isn't set; real slots run from 0 to 23.
    EXPECT_EQ(network.pcDeviceId, 255);
    EXPECT_EQ(network.interfaceKind, 255);
    EXPECT_EQ(network.levelWindow, 2);
    EXPECT_EQ(network.connectionPointPresent, 0);
    EXPECT_EQ(network.connectionPoint, CSiltaConnectionPoint{});
    EXPECT_TRUE(network.commandQueue.empty());
    // The expected setup comes from InitSystemSetup, so this test ties the constructor to that
    // function and doesn't fix the default values themselves.
    CSiltaSystemSetup expected;
    InitSystemSetup(expected);
    EXPECT_EQ(network.globalSetup.system, expected);
    EXPECT_EQ(network.globalSetup.inputMap, CSiltaAudioInputMap{});
    for (int i = 0; i < 24; ++i) {
        // A new network lets each slot see the others but not itself: slot 3 starts as 0xFFFFFFF7.
        // Bits 24 to 31 are set too, although no slot belongs to them, so a reader of the raw mask
        // has to stop at bit 23.
        EXPECT_EQ(network.matrixVisibility[size_t(i)], ~(1u << i)) << "mask " << i;
        EXPECT_EQ(network.GetDevice(i), nullptr);
        EXPECT_FALSE(network.IsMatrixVisible(uint8_t(i), uint8_t(i)));
    }
}

TEST(NetworkRecordTest, MatrixVisibilityIsBoundedToTheRing) {
    CSiltaNetwork network;
    network.ClearMatrixVisibility();
    network.SetMatrixVisible(3, 5);
    // Both calls must be ignored, one for its row and one for its column. Bit 31 would fit in the
    // 32-bit mask, so the limit has to be the ring size and not the width of the word; the exact
    // comparison with 1u << 5 catches a stray bit.
    network.SetMatrixVisible(24, 5);
    network.SetMatrixVisible(3, 31);
    EXPECT_TRUE(network.IsMatrixVisible(3, 5));
    EXPECT_FALSE(network.IsMatrixVisible(5, 3));
    EXPECT_EQ(network.matrixVisibility[3], 1u << 5);
    for (int i = 0; i < 24; ++i) {
        if (i != 3) {
            EXPECT_EQ(network.matrixVisibility[size_t(i)], 0u);
        }
    }
    // A shift by 200 would be undefined on a 32-bit mask, so the column must be checked before it
    // is used as a shift count.
    EXPECT_FALSE(network.IsMatrixVisible(3, 200));
}

struct RejectedType {
    DeviceTypeCode type;
};

class SetDeviceRejectsTest : public ::testing::TestWithParam<RejectedType> {};

// A type that builds no device empties an occupied slot: the old device is gone.
TEST_P(SetDeviceRejectsTest, EmptiesTheSlot) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(kKw57, 4));
    // Slot 9 is the control: the count of 1 after the refused call shows that slot 4 was emptied
    // and its neighbour left alone.
    ASSERT_TRUE(network.SetDevice(kKw57, 9));
    EXPECT_FALSE(network.SetDevice(GetParam().type, 4));
    EXPECT_EQ(network.GetDevice(4), nullptr);
    EXPECT_EQ(network.GetDeviceCount(), 1u);
    EXPECT_FALSE(network.SetDevice(GetParam().type, 7));  // on an empty slot
    EXPECT_EQ(network.GetDeviceCount(), 1u);
}

// Types 16, 66 and 67 are gaps between buildable codes, while 120 and up lie past the last one
// used here. Giving a model to one of these codes means taking it off this list.
INSTANTIATE_TEST_SUITE_P(Unbuildable, SetDeviceRejectsTest,
                         ::testing::Values(RejectedType{16}, RejectedType{66}, RejectedType{67},
                                           RejectedType{120}, RejectedType{200}, RejectedType{202},
                                           RejectedType{255}));

TEST(NetworkRecordTest, SetDeviceRefusesSlotsAboveTheRing) {
    CSiltaNetwork network;
    // 24 is the first slot past the ring. The type is a good one, so the refusal can come from the
    // slot alone.
    EXPECT_FALSE(network.SetDevice(kKw57, 24));
    EXPECT_FALSE(network.SetDevice(kKw57, 255));
    EXPECT_EQ(network.GetDeviceCount(), 0u);
    EXPECT_EQ(network.GetDevice(24), nullptr);
    EXPECT_EQ(network.GetDevice(-1), nullptr);
}

TEST(NetworkRecordTest, SetDeviceKeepsTheSameTypeAndReplacesAnother) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(kKw57, 23));
    CSiltaDevice* first = network.GetDevice(23);
    ASSERT_NE(first, nullptr);
    first->SetName(u"kept");
    ASSERT_TRUE(network.SetDevice(kKw57, 23));
    // Setting the same type again must not rebuild the device: the pointer and the name both
    // survive, so callers may repeat the call without losing settings.
    EXPECT_EQ(network.GetDevice(23), first);
    EXPECT_EQ(network.GetDevice(23)->GetDeviceName(), u"kept");
    EXPECT_EQ(network.GetDeviceCount(), 1u);

    // A different type replaces the device, so the pointer in first must not be used from here on.
    // The empty name shows that nothing of the old settings is carried over.
    ASSERT_TRUE(network.SetDevice(kZ416In, 23));
    ASSERT_NE(network.GetDevice(23), nullptr);
    EXPECT_EQ(network.GetDevice(23)->typeCode, kZ416In);
    EXPECT_EQ(network.GetDevice(23)->GetDeviceName(), u"");
    EXPECT_EQ(network.GetDeviceCount(), 1u);
}

TEST(NetworkRecordTest, NewDeviceTakesSlotGlobalSetupAndLevelWindow) {
    CSiltaNetwork network;
    // These values are set before SetDevice because a device takes its copy when it is created;
    // later changes to the shared setup need the Apply calls tested below.
    network.levelWindow = 7;
    network.globalSetup.system.sampleRate = 3;
    network.globalSetup.system.audioChannels = 40;
    network.globalSetup.inputMap.entries[6] = 2;
    ASSERT_TRUE(network.SetDevice(kJ47, 6));
    const CSiltaDevice& device = *network.GetDevice(6);
    EXPECT_EQ(device.id, 6);
    EXPECT_EQ(device.typeCode, kJ47);
    EXPECT_EQ(device.globalSetup, network.globalSetup);
    EXPECT_EQ(device.levelWindow, 7);
}

TEST(NetworkRecordTest, GetDeviceAtCountsOccupiedSlots) {
    CSiltaNetwork network;
    // The higher slot is filled first on purpose. Index 0 must still be slot 5, so the walk goes
    // by slot number and not by order of insertion.
    ASSERT_TRUE(network.SetDevice(kKw57, 17));
    ASSERT_TRUE(network.SetDevice(kZ416In, 5));
    EXPECT_EQ(network.GetDeviceAt(0), network.GetDevice(5));
    EXPECT_EQ(network.GetDeviceAt(1), network.GetDevice(17));
    EXPECT_EQ(network.GetDeviceAt(2), nullptr);
    // The largest unsigned value is what -1 turns into on conversion, and it must end in null like
    // any index past the last device.
    EXPECT_EQ(network.GetDeviceAt(0xFFFFFFFFu), nullptr);
    network.DeleteDevices();
    EXPECT_EQ(network.GetDeviceCount(), 0u);
    EXPECT_EQ(network.GetDeviceAt(0), nullptr);
    EXPECT_EQ(network.GetDevice(5), nullptr);
    EXPECT_EQ(network.GetDevice(17), nullptr);
}

TEST(NetworkRecordTest, ApplyCopiesOnlyTheirHalfOfTheGlobalSetup) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(kKw57, 0));
    ASSERT_TRUE(network.SetDevice(kZ416In, 12));
    // A copy, not a reference, so it still holds the old system setup after the device has
    // changed.
    CSiltaGlobalSetup before = network.GetDevice(0)->globalSetup;
    for (int n = 0; n < 24; ++n) network.globalSetup.inputMap.entries[size_t(n)] = uint8_t(n + 1);
    network.globalSetup.system.fibreSpeed = 1;

    // The system setup has already been changed in the network, so a call that copied too much
    // would show at once in the comparison with before. The second call brings over the missing
    // half, and then the whole setup matches.
    network.ApplyAudioInputMap();
    for (int slot : {0, 12}) {
        const CSiltaDevice& device = *network.GetDevice(slot);
        EXPECT_EQ(device.globalSetup.inputMap, network.globalSetup.inputMap) << slot;
        EXPECT_EQ(device.globalSetup.system, before.system) << slot;
    }
    network.ApplySystemSetup();
    for (int slot : {0, 12}) EXPECT_EQ(network.GetDevice(slot)->globalSetup, network.globalSetup) << slot;
}

TEST(NetworkRecordTest, LockIsReentrantAndExcludesOtherThreads) {
    CSiltaNetwork network;
    CSiltaNetworkLock outer(network);
    {
        CSiltaNetworkLock inner(network);  // same thread: no deadlock
        // The attempt has to come from another thread, since the thread that owns a re-entrant
        // lock would simply get it again. An unexpected success is undone on the same thread, as a
        // mutex must be released by its owner.
        auto other = std::async(std::launch::async, [&] {
            const bool got = network.Mutex().try_lock();
            if (got) network.Mutex().unlock();
            return got;
        });
        EXPECT_FALSE(other.get());
    }
    auto other = std::async(std::launch::async, [&] {
        const bool got = network.Mutex().try_lock();
        if (got) network.Mutex().unlock();
        return got;
    });
    // Leaving the inner scope must undo one level of locking and no more. If the inner guard
    // released the mutex completely, this second attempt would succeed.
    EXPECT_FALSE(other.get());  // still held by `outer`
}

}  // namespace
}  // namespace silta
