/*
 * Tests the gain arithmetic of an automatic calibration, the text and list helpers beside it, and
 * the calibrator that runs it on a network of two devices. The fixture's tests build a calibrator
 * on the shared network, setup and user, then call EnableRows and SetRowText before Start, and
 * Start before RunCycle or Stop. Start marks inputs in the devices and turns on peak tracking,
 * which is kept outside the calibrator, so the effects are read back from the devices and free
 * functions. Stop, destruction and a failed cycle must each leave tracking off.
 */
#include "client/core/dialogs/autocalibrator.h"

#include <gtest/gtest.h>

#include <string>

#include "model/channels/level_settings.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

// An empty expected value means that no gain is to be written. That differs from an expected value
// equal to the old gain, as in the 10 dB case where 20 stays 20 but is still returned.
struct AutocalibratedGainCase {
    int gain;
    int peak;
    uint8_t step;
    std::optional<int> expected;
};

// The ordinary rows follow a = gain + peak + headroom, limited to -10..10, and the new gain is
// gain - a. For gain 20 and peak -27, a = 20 - 27 + 10 = 3 and the gain becomes 17. With a coarser
// step the result goes down to a step: 17 becomes 10 and 27 becomes 20. The gain limits come last,
// so 60 + 10 ends at 66.
TEST(AutocalibratedGain, CycleArithmetic) {
    // Headroom 10, decrease 1, limits -4..66.
    const AutocalibratedGainCase cases[] = {
        {20, -30, 1, std::nullopt},  // a = 0: left alone
        {20, -127, 1, 30},   // nothing recorded: a = g - 127 + H, clamped to -10
        {60, -127, 1, 66},   // raised, then lowered to the maximum
        {20, -27, 1, 17},    // a = +3
        {20, -37, 1, 27},    // a = -7
        {20, 1, 1, 10},      // overrange: a = D + H = 11, clamped to 10
        {0, 5, 1, -4},       // lowered, raised to the minimum
        {20, -27, 10, 10},   // a 10 dB step: +3 lowers by 10
        {20, -37, 10, 20},   // -7 leaves it, and still writes
        {20, -44, 10, 30},   // -14 clamps to -10 and raises by 10
    };
    for (const AutocalibratedGainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " peak " << c.peak << " step " << int(c.step));
        const std::optional<int8_t> got = AutocalibratedGain(int8_t(c.gain), int8_t(c.peak), 10, 1, c.step, -4, 66);
        // This has to be an ASSERT: it leaves the test on a mismatch, so c.expected is known to
        // hold a value when it is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(int(*got), *c.expected);
        }
    }
}

// The first argument wins when it is present. Without it the setup's value is used if the list
// contains it, and otherwise the list's own default, 10 for the headroom and -30 for the
// threshold.
TEST(AutocalibrateTexts, CyclesAndListFallbacks) {
    EXPECT_EQ(CyclesCompletedText(1), u"1 cycle completed");
    EXPECT_EQ(CyclesCompletedText(2), u"2 cycles completed");
    EXPECT_EQ(AutocalibrateListValue(7, 12, kHeadroomList), 7);
    EXPECT_EQ(AutocalibrateListValue(std::nullopt, 12, kHeadroomList), 12);   // the setup's, in the list
    EXPECT_EQ(AutocalibrateListValue(std::nullopt, 99, kHeadroomList), 10);   // outside: the default
    EXPECT_EQ(AutocalibrateListValue(std::nullopt, -50, kThresholdList), -30);
}

// Two devices in slots 0 and 2, online; the user an administrator.
class AutocalibratorFixture : public ::testing::Test {
protected:
    // The level settings are reached through free functions and outlive a fixture, so they are
    // reset here and again in TearDown to keep one test's tracking and threshold out of the next.
    // At least 8 inputs are required because the tests address inputs by index up to 5.
    void SetUp() override {
        ResetLevelSettings();
        ASSERT_TRUE(network.SetDevice(0, 0));
        ASSERT_TRUE(network.SetDevice(0, 2));
        inputs = int(network.GetDevice(0)->GetInputCount(kAllChannelsKind));
        ASSERT_GE(inputs, 8);
        user.category = CSiltaPrivileges::kAdministrator;
    }
    void TearDown() override { ResetLevelSettings(); }

    // The slot must hold a device, as the pointer is dereferenced unchecked. After SetUp that is
    // true of slots 0 and 2 only.
    CSiltaDevice& Device(int slot) { return *network.GetDevice(slot); }
    // Gains, peaks and marks are addressed by channel, not by input, so a zero-based input index
    // has to be converted first.
    int Channel(int slot, int input) { return Device(slot).InputToChannel(input); }

    CSiltaNetwork network;
    CSiltaAutocalibrateSetup setup;
    CSiltaPrivileges user;
    int inputs = 0;
};

TEST_F(AutocalibratorFixture, RowsFollowDevicesConnectionAndRights) {
    Device(2).onlineFlag = 0;
    user.category = CSiltaPrivileges::kUser;
    // Bits 0 and 2 grant the rights for both fitted slots, so row 2 is disabled by its lost
    // connection alone.
    user.gainMask = 0b101;
    CSiltaAutocalibrator calibrator(network, setup, user);
    calibrator.EnableRows();
    EXPECT_TRUE(calibrator.Rows()[0].enabled);
    EXPECT_FALSE(calibrator.Rows()[1].enabled);  // no device
    EXPECT_FALSE(calibrator.Rows()[2].enabled);  // disconnected
    // Slot 0 is still online, so taking away its bit is the only reason left for the row to be
    // disabled.
    user.gainMask = 0;
    CSiltaAutocalibrator unpermitted(network, setup, user);
    unpermitted.EnableRows();
    EXPECT_FALSE(unpermitted.Rows()[0].enabled);
}

TEST_F(AutocalibratorFixture, StartNeedsEveryEnabledRowValidAndOneNonEmpty) {
    CSiltaAutocalibrator calibrator(network, setup, user);
    calibrator.EnableRows();
    calibrator.EvaluateRows();
    EXPECT_FALSE(calibrator.CanStart());  // all empty
    calibrator.SetRowText(0, u"1-4");
    EXPECT_TRUE(calibrator.CanStart());
    calibrator.SetRowText(2, u"0");
    EXPECT_FALSE(calibrator.CanStart());  // one invalid enabled row
    // Text made up of separators counts as empty, not as invalid, so row 2 no longer blocks the
    // start and its info flag stays 0.
    calibrator.SetRowText(2, u",;- ");
    EXPECT_TRUE(calibrator.CanStart());
    calibrator.SetRowText(5, u"nonsense");  // a disabled row does not count
    EXPECT_TRUE(calibrator.CanStart());
    EXPECT_EQ(calibrator.InfoFlags()[0], 1);
    EXPECT_EQ(calibrator.InfoFlags()[2], 0);
}

TEST_F(AutocalibratorFixture, StartMarksSelectedInputsAndStopClearsAll) {
    CSiltaAutocalibrator calibrator(network, setup, user);
    calibrator.EnableRows();
    calibrator.SetRowText(0, u"1-2");
    // Input index 5 lies outside the range 1-2, so this mark goes only if Stop clears all inputs
    // and not just those it selected.
    Device(0).SetExtra(Channel(0, 5), 1);  // a stale mark the stop must clear too
    Device(0).SetPeak(Channel(0, 0), 3);
    ASSERT_EQ(calibrator.Start({10, -25, 1, 1}, true), AutocalibrateCheck::Ok);
    EXPECT_EQ(setup.ranges[0], u"1-2");
    EXPECT_EQ(setup.ignorePeaksThreshold, -25);
    EXPECT_TRUE(GetPeakTracking());
    EXPECT_EQ(GetPeakThreshold(), -25);
    EXPECT_EQ(Device(0).GetExtra(Channel(0, 0)), 1);
    EXPECT_EQ(Device(0).GetExtra(Channel(0, 1)), 1);
    EXPECT_EQ(Device(0).GetExtra(Channel(0, 2)), 0);
    EXPECT_EQ(Device(0).GetPeak(Channel(0, 0)), -127);  // reset asked
    calibrator.Stop();
    EXPECT_FALSE(GetPeakTracking());
    for (int m = 0; m < inputs; ++m) EXPECT_EQ(Device(0).GetExtra(Channel(0, m)), 0) << m;
}

// The inner block ends the calibrator's life while it is still running, with no call to Stop. The
// network is a fixture member and outlives it, so the devices can still be inspected.
TEST_F(AutocalibratorFixture, DestroyingARunningCalibratorClearsMarksAndFlag) {
    {
        CSiltaAutocalibrator calibrator(network, setup, user);
        calibrator.EnableRows();
        calibrator.SetRowText(0, u"1");
        ASSERT_EQ(calibrator.Start({}, false), AutocalibrateCheck::Ok);
    }
    EXPECT_FALSE(GetPeakTracking());
    EXPECT_EQ(Device(0).GetExtra(Channel(0, 0)), 0);
}

TEST_F(AutocalibratorFixture, ASteadySourceSettlesWithinOneStepOfTheHeadroom) {
    CSiltaAutocalibrator calibrator(network, setup, user);
    calibrator.EnableRows();
    calibrator.SetRowText(0, u"1-4");
    // The threshold of -40 lies below the quietest source, -35 dBFS, at a gain of 0 or more.
    ASSERT_EQ(calibrator.Start({10, -40, 1, 1}, true), AutocalibrateCheck::Ok);
    const int sources[] = {-35, -20, -5, 0};  // dBFS before the gain
    for (int cycle = 0; cycle < 8; ++cycle) {
        for (int m = 0; m < 4; ++m) {
            const int ch = Channel(0, m);
            // The level is worked out anew in each cycle because RunCycle has changed the gain
            // since the last one. It is capped at 0 dBFS, so a source that is too loud shows only
            // full scale and may need several cycles to come down.
            const int level = std::min(0, sources[m] + Device(0).GetGain(ch));
            for (int i = 0; i < 4; ++i) Device(0).AddLevelSample(ch, int8_t(level));
        }
        ASSERT_EQ(calibrator.RunCycle(10, 1), AutocalibrateCheck::Ok);
    }
    EXPECT_EQ(calibrator.Cycles(), 8);
    for (int m = 0; m < 4; ++m) {
        const int ch = Channel(0, m);
        const int level = sources[m] + Device(0).GetGain(ch);
        // 10 dB gain steps: within one step of -10 dBFS, or at a gain limit.
        const bool atLimit = Device(0).GetGain(ch) == Device(0).GetGainMin(ch) ||
                             Device(0).GetGain(ch) == Device(0).GetGainMax(ch);
        // The uncapped level must lie in -20..0. The -35 source passes with a gain of 20 (level
        // -15) or 30 (level -5), while the 0 source needs a gain of 0 or less and may meet the
        // lower limit first.
        EXPECT_TRUE(atLimit || (level <= -10 + 10 && level >= -10 - 10)) << "input " << m + 1 << " level " << level;
        EXPECT_NE(Device(0).GetFlags(ch) & kChannelFlagGainPad, 0);
    }
}

// The two mixed kinds put the lower-ranking damage in row 0 and the higher-ranking one in row 2. A
// calibrator that finished all checks on one row before the next would report row 0's damage and
// fail.
enum class NetworkDamage { RemoveBoth, DisconnectFirstRemoveSecond, ResizeFirstDisconnectSecond };

struct AutocalibrateCheckCase {
    NetworkDamage damage;
    AutocalibrateCheck expected;
};

class AutocalibratorChecks : public AutocalibratorFixture,
                             public ::testing::WithParamInterface<AutocalibrateCheckCase> {};

TEST_P(AutocalibratorChecks, EachCheckRunsOverEveryRowBeforeTheNext) {
    CSiltaAutocalibrator calibrator(network, setup, user);
    calibrator.EnableRows();
    calibrator.SetRowText(0, u"1");
    calibrator.SetRowText(2, u"1");
    ASSERT_EQ(calibrator.Start({}, false), AutocalibrateCheck::Ok);
    switch (GetParam().damage) {
    case NetworkDamage::RemoveBoth:
        network.DeleteDevices();
        break;
    case NetworkDamage::DisconnectFirstRemoveSecond:
        Device(0).onlineFlag = 0;
        (void)network.SetDevice(kNoDeviceType, 2);  // empties the slot
        // The return value of SetDevice is ignored above, so the empty slot itself is checked
        // before the cycle relies on it.
        ASSERT_EQ(network.GetDevice(2), nullptr);
        break;
    case NetworkDamage::ResizeFirstDisconnectSecond:
        ASSERT_TRUE(network.SetDevice(10, 0));
        // The case depends on type 10 having another number of inputs than type 0. With equal
        // counts there would be no resize for the disconnection to outrank.
        ASSERT_NE(int(Device(0).GetInputCount(kAllChannelsKind)), inputs);
        Device(2).onlineFlag = 0;
        break;
    }
    // The failing cycle has to end the run by itself: no Stop is called before the running state
    // and tracking are checked.
    EXPECT_EQ(calibrator.RunCycle(10, 1), GetParam().expected);
    EXPECT_FALSE(calibrator.IsRunning());
    EXPECT_FALSE(GetPeakTracking());
    EXPECT_FALSE(AutocalibrateCheckMessage(GetParam().expected).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, AutocalibratorChecks,
    ::testing::Values(AutocalibrateCheckCase{NetworkDamage::RemoveBoth, AutocalibrateCheck::NetworkChanged},
                      // Slot 2 gone outranks slot 0 disconnected.
                      AutocalibrateCheckCase{NetworkDamage::DisconnectFirstRemoveSecond,
                                             AutocalibrateCheck::NetworkChanged},
                      AutocalibrateCheckCase{NetworkDamage::ResizeFirstDisconnectSecond,
                                             AutocalibrateCheck::Disconnected}));

// The first-start state is kept outside any object, so it is rearmed before the test to be
// independent of earlier ones and afterwards to leave it fresh.
TEST(AutocalibrateFirstStart, OnlyTheFirstIsFree) {
    RearmFirstAutocalibrateStart();
    EXPECT_TRUE(TakeFirstAutocalibrateStart());
    EXPECT_FALSE(TakeFirstAutocalibrateStart());
    RearmFirstAutocalibrateStart();
}

}  // namespace
}  // namespace silta
