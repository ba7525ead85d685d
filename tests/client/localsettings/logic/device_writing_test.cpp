/*
 * Runs the device list of the writing dialog against a small real configuration, with lambdas
 * standing in for the message box and the sending of the record. The fixture plans two devices,
 * and the tests then ask for the rows or call WriteDeviceRow, whose return value says whether the
 * record went out. What reached the two lambdas is captured and compared. The configuration lock
 * is held around direct changes to the network and is free again when WriteDeviceRow is called.
 */
#include "client/localsettings/logic/device_writing.h"

#include <gtest/gtest.h>

#include <future>

#include "client/localsettings/logic/ls_host.h"
#include "model/device/device.h"

namespace silta {
namespace {

// GoogleTest builds a new fixture for each test, so removing slot 4 in one test leaves the others
// with both devices.
class LsDeviceWritingTest : public ::testing::Test {
protected:
    LsDeviceWritingTest() {
        // Lives until the constructor ends, so a test body starts with the configuration unlocked.
        CSiltaNetworkLock lock(net);
        EXPECT_TRUE(net.SetDevice(9, 0));
        EXPECT_TRUE(net.SetDevice(61, 4));
        net.GetDevice(4)->SetName(u"Stage left");
        net.GetDevice(4)->rs485.input = 3;
        net.GetDevice(4)->emulation.brand = 2;
        // Above the 128 that the write test accepts as the upper bound, so a record copied without
        // the split would be noticed there.
        net.GetDevice(4)->globalSetup.system.audioChannels = 250;
    }
    CSiltaNetwork net;
};

TEST_F(LsDeviceWritingTest, RowsShowPlannedDevicesOnly) {
    const auto rows = DeviceWritingRows(net);
    for (int slot = 0; slot < 24; ++slot) {
        EXPECT_EQ(rows[size_t(slot)].present, slot == 0 || slot == 4) << slot;
        if (!rows[size_t(slot)].present) {
            EXPECT_EQ(rows[size_t(slot)].type, u"None");
            EXPECT_TRUE(rows[size_t(slot)].name.empty());
        }
    }
    EXPECT_EQ(rows[4].name, u"Stage left");
    EXPECT_FALSE(rows[4].type.empty());
}

TEST_F(LsDeviceWritingTest, YesSendsTheWholeSplitRecordWithTheLockReleased) {
    std::vector<CSiltaLocalSettings> sent;
    CLsDeviceWritingServices services;
    services.ask = [](const std::u16string& text, uint32_t) {
        EXPECT_EQ(text, u"Overwrite existing settings?");
        return RunnerAnswer::kYes;
    };
    services.send = [&](const CSiltaLocalSettings& s) {
        // The lock is tried from a second thread because the result on the calling thread would
        // prove nothing if that thread already held it. get() waits for the answer before the
        // request goes on.
        const bool free = std::async(std::launch::async, [this] {
                              const bool got = net.Mutex().try_lock();
                              if (got) net.Mutex().unlock();
                              return got;
                          }).get();
        EXPECT_TRUE(free) << "the request runs with the configuration unlocked";
        sent.push_back(s);
        return true;
    };
    EXPECT_TRUE(WriteDeviceRow(net, 4, services));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].typeCode, 61);
    EXPECT_EQ(sent[0].rs485.input, 3);
    EXPECT_EQ(sent[0].emulation.brand, 2);
    EXPECT_LE(sent[0].globalSetup.system.audioChannels, 128);

    // Replaces just the answer. The send lambda still appends to the same vector, so a size that
    // stays at 1 shows that No stops before sending.
    services.ask = [](const std::u16string&, uint32_t) { return RunnerAnswer::kNo; };
    EXPECT_FALSE(WriteDeviceRow(net, 4, services));
    EXPECT_EQ(sent.size(), 1u);
}

// The slot's device left the configuration while the dialog was open: the question, then
// the reason, and nothing sent.
TEST_F(LsDeviceWritingTest, ASlotEmptiedMeanwhileIsReportedAndNothingSent) {
    std::vector<std::pair<std::u16string, uint32_t>> asked;
    bool sent = false;
    CLsDeviceWritingServices services;
    services.ask = [&](const std::u16string& text, uint32_t style) {
        asked.emplace_back(text, style);
        return RunnerAnswer::kYes;
    };
    // The assignment notes the call and also yields the true that reports success.
    services.send = [&](const CSiltaLocalSettings&) { return sent = true; };
    {
        CSiltaNetworkLock lock(net);
        net.RemoveDevice(4);
    }
    EXPECT_FALSE(WriteDeviceRow(net, 4, services));
    EXPECT_FALSE(sent);
    // Stops the test here if a box is missing, since the checks below index both entries.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, u"Overwrite existing settings?");
    EXPECT_EQ(asked[1].first, u"Cannot fetch local settings.\nDevice is absent in configuration.");
    EXPECT_EQ(asked[1].second, kLsOk | kLsIconError);
}

}  // namespace
}  // namespace silta
