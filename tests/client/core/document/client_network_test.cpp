// The client's own operations on the network record: leaving online mode, the level
// window, the calibration reset and the link family.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/core/document/client_network.h"
#include "model/device/network_online_flag.h"

namespace silta::test {
namespace {

// A network with a KW57 in slot 2 and a Q2R in slot 9, every channel showing -5 dB.
void FillWithLevels(CSiltaNetwork& n) {
    // A failed ASSERT only leaves this helper; the calling test goes on.
    ASSERT_TRUE(n.SetDevice(5, 2) && n.SetDevice(30, 9));
    for (int slot : {2, 9}) {
        CSiltaDevice& d = *n.GetDevice(slot);
        // Eight equal samples are more than the window of 4 used by the offline test, so readings
        // left behind by a reset would still show in the average.
        for (int ch = 0; ch < int(d.GetChannelCount(0)); ++ch)
            for (int i = 0; i < 8; ++i) d.AddLevelSample(ch, -5);
    }
}

TEST(ClientNetwork, SetOfflineResetsMetersAndTheOnlineFlags) {
    CSiltaNetwork n;
    CSiltaNetworkLock lock(n);
    // The process flag and the record's own online field are separate. Both are set here so that
    // the test sees SetOffline clear each of them.
    SetNetworkOnlineFlag(1);
    n.online = 1;
    SetLevelSampling(n, 4);
    FillWithLevels(n);
    n.GetDevice(2)->SetPeak(0, 3);

    SetOffline(n);
    EXPECT_EQ(n.online, 0);
    EXPECT_EQ(GetNetworkOnlineFlag(), 0);
    for (int slot : {2, 9}) {
        CSiltaDevice& d = *n.GetDevice(slot);
        EXPECT_EQ(d.levelWindow, 4) << slot;  // kept for the next session
        // -60 is the level of a reset meter, well away from the -5 that was filled in.
        for (int ch = 0; ch < int(d.GetChannelCount(0)); ++ch) EXPECT_EQ(d.GetLevel(ch), -60) << slot << " " << ch;
        // Offline a reading shows as it comes: the meters average over one sample.
        d.AddLevelSample(0, -20);
        // Averaged over the kept window of 4 with three readings of -60, this sample would show as
        // -50.
        EXPECT_EQ(d.GetLevel(0), -20);
    }
    EXPECT_EQ(n.GetDevice(2)->GetPeak(0), 3);  // calibration peaks survive
}

TEST(ClientNetwork, SetOfflineOnAnEmptyNetworkClearsTheProcessFlag) {
    CSiltaNetwork n;
    CSiltaNetworkLock lock(n);
    SetNetworkOnlineFlag(1);
    n.online = 1;
    // With no device to visit, the flags still have to be cleared, so that step cannot depend on
    // finding one.
    SetOffline(n);
    EXPECT_EQ(GetNetworkOnlineFlag(), 0);
    EXPECT_EQ(n.online, 0);
}

TEST(ClientNetwork, LevelSamplingReachesPresentAndLaterDevices) {
    CSiltaNetwork n;
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(5, 0));
    SetLevelSampling(n, 7);
    EXPECT_EQ(n.levelWindow, 7);
    EXPECT_EQ(n.GetDevice(0)->levelWindow, 7);
    // This device is placed after the call, so it can only get the 7 from the window stored in the
    // network.
    ASSERT_TRUE(n.SetDevice(30, 1));
    EXPECT_EQ(n.GetDevice(1)->levelWindow, 7);
}

TEST(ClientNetwork, ResetCalibrationClearsEveryPeak) {
    CSiltaNetwork n;
    CSiltaNetworkLock lock(n);
    SetNetworkOnlineFlag(0);
    FillWithLevels(n);
    for (int slot : {2, 9}) {
        CSiltaDevice& d = *n.GetDevice(slot);
        for (int ch = 0; ch < int(d.GetChannelCount(0)); ++ch) d.SetPeak(ch, 3);
    }
    // Every channel starts with a peak of 3, so a channel that the reset skips shows up as 3
    // instead of -127.
    ResetCalibration(n);
    for (int slot : {2, 9}) {
        const CSiltaDevice& d = *n.GetDevice(slot);
        for (int ch = 0; ch < int(d.GetChannelCount(0)); ++ch) EXPECT_EQ(d.GetPeak(ch), -127) << slot << " " << ch;
    }
}

// First means the lowest occupied slot, not the first one placed: type 10 is put in slot 9 before
// type 89 goes into slot 2, and the family is that of type 89. The first device decides even when
// it belongs to neither family, as type 5 in slot 0 gives Other despite the twisted pair in slot
// 3.
TEST(ClientNetwork, LinkFamilyFollowsTheFirstPresentDevice) {
    struct Row {
        const char* what;
        std::vector<std::pair<DeviceTypeCode, uint8_t>> devices;  // type, slot
        LinkFamily family;
    };
    const Row rows[] = {
        {"empty", {}, LinkFamily::Other},
        {"analog satellite 10", {{10, 4}}, LinkFamily::AnalogSatellite},
        {"analog satellite 26", {{26, 0}}, LinkFamily::AnalogSatellite},
        {"analog satellite 30 before a KW57", {{30, 1}, {5, 6}}, LinkFamily::AnalogSatellite},
        {"twisted pair 47", {{47, 0}}, LinkFamily::TwistedPair},
        {"KW57 first, then twisted pair", {{5, 0}, {47, 3}}, LinkFamily::Other},
        {"twisted pair in a lower slot than a satellite", {{10, 9}, {89, 2}}, LinkFamily::TwistedPair},
        {"type 25 is neither", {{25, 0}}, LinkFamily::Other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CSiltaNetwork n;
        CSiltaNetworkLock lock(n);
        for (const auto& [type, slot] : row.devices) ASSERT_TRUE(n.SetDevice(type, slot));
        EXPECT_EQ(GetLinkFamily(n), row.family);
    }
}

}  // namespace
}  // namespace silta::test
