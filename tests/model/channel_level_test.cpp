// Level meter of a channel: averaging over the ring, peak tracking, over-range counting,
// window changes, and the server's raw readings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/channels/channel_set.h"
#include "model/channels/level_settings.h"
#include "platform/process_kind.h"

namespace silta {
namespace {

struct Step {
    int8_t reading;
    int level, peak, overCount, overWarning, overFlag;
};

struct LevelCase {
    const char* name;
    int window;
    bool peakTracking;
    int8_t peakThreshold;
    uint8_t overThreshold;
    int8_t gain;
    std::vector<Step> steps;
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLevelSettings();
        SetProcessKind(ProcessKind::Client);
        ASSERT_TRUE(set.Allocate(4));
        set.SetCounts(4, 0);
    }
    void TearDown() override {
        ResetLevelSettings();
        SetProcessKind(ProcessKind::Client);
    }
    CSiltaChannelSet set;
};

class LevelSequenceTest : public LevelTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSequenceTest, EachReadingGivesTheListedMeterState) {
    const LevelCase& c = GetParam();
    SetPeakTracking(c.peakTracking);
    SetPeakThreshold(c.peakThreshold);
    SetOverThreshold(c.overThreshold);
    set.SetGain(1, c.gain);
    set.SetLevelWindow(1, c.window);
    set.ResetLevel(1, true);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        set.AddLevelSample(1, s.reading);
        SCOPED_TRACE("after reading " + std::to_string(i + 1) + " (" + std::to_string(s.reading) + ")");
        EXPECT_EQ(set.GetLevel(1), s.level);
        EXPECT_EQ(set.GetPeak(1), s.peak);
        EXPECT_EQ(set.GetOverCount(1), s.overCount);
        EXPECT_EQ(set.GetOverWarning(1), s.overWarning);
        EXPECT_EQ(set.GetOverFlag(1), s.overFlag);
    }
    // The neighbours never see another channel's readings.
    EXPECT_EQ(set.GetLevel(0), -60);
    EXPECT_EQ(set.GetLevel(2), -60);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LevelSequenceTest,
    ::testing::Values(
        // Silence fills the window after a reset, so the average climbs one reading at a time.
        LevelCase{"AverageOfFour", 4, false, -30, 2, 0,
                  {{-20, -50, -127, 0, 0, 0}, {-20, -40, -127, 0, 0, 0}, {-20, -30, -127, 0, 0, 0},
                   {-20, -20, -127, 0, 0, 0}, {0, -15, -127, 0, 0, 0}}},
        // -121 / 2 truncates towards zero to -60, not down to -61.
        LevelCase{"TruncatesTowardsZero", 2, false, -30, 2, 0,
                  {{-61, -60, -127, 0, 0, 0}, {-1, -31, -127, 0, 0, 0}, {3, 0, -127, 1, 0, 0}, {-9, -3, -127, 0, 0, 0}}},
        // Warning from the threshold on, flag only on reaching it; level held at 0.
        LevelCase{"OverRangeCounting", 1, false, -30, 2, 0,
                  {{3, 0, -127, 1, 0, 0}, {3, 0, -127, 2, 1, 1}, {3, 0, -127, 3, 1, 0}, {0, 0, -127, 0, 0, 0},
                   {3, 0, -127, 1, 0, 0}}},
        LevelCase{"OverThresholdOne", 1, false, -30, 1, 0, {{1, 0, -127, 1, 1, 1}, {1, 0, -127, 2, 1, 0}}},
        // Peak = level - gain at or above the threshold; the unclamped average counts.
        LevelCase{"PeakTracking", 1, true, -30, 2, 10,
                  {{-40, -40, -127, 0, 0, 0}, {-30, -30, -40, 0, 0, 0}, {-25, -25, -35, 0, 0, 0}, {-35, -35, -35, 0, 0, 0},
                   {5, 0, -5, 1, 0, 0}, {-10, -10, -5, 0, 0, 0}}},
        LevelCase{"PeakOffIgnoresLoudReadings", 1, false, -30, 2, 0, {{-5, -5, -127, 0, 0, 0}}},
        // 0 - (-128) does not fit a byte: the peak saturates instead of wrapping.
        LevelCase{"PeakSaturates", 1, true, -30, 2, -128, {{0, 0, 127, 0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, NewChannelReadsSilenceAndNoPeak) {
    CSiltaChannelSource src{1, 2};
    set.GetSource(0, src);
    EXPECT_EQ(src, CSiltaChannelSource{});
    EXPECT_EQ(set.GetLevel(0), -60);
    EXPECT_EQ(set.GetPeak(0), -127);
    EXPECT_EQ(set.GetPad(0), 1);
    EXPECT_EQ(set.GetPhantom(0), 0);
    EXPECT_EQ(set.GetGain(0), 0);
    EXPECT_EQ(set.Record(0)->ring.Count(), 1u);
    EXPECT_EQ(set.Record(0)->ring.Sum(), -60);
}

TEST_F(LevelTest, OverCountHoldsAt101) {
    for (int i = 0; i < 110; ++i) set.AddLevelSample(0, 6);
    EXPECT_EQ(set.GetOverCount(0), 101);
    EXPECT_EQ(set.GetOverWarning(0), 1);
    EXPECT_EQ(set.GetOverFlag(0), 0);
    set.AddLevelSample(0, -7);
    EXPECT_EQ(set.GetOverCount(0), 0);
    EXPECT_EQ(set.GetLevel(0), -7);
}

TEST_F(LevelTest, ResetSilencesTheWholeWindowAndKeepsThePeakOnRequest) {
    SetPeakTracking(true);
    set.SetLevelWindow(0, 3);
    for (int i = 0; i < 5; ++i) set.AddLevelSample(0, 4);  // over range from the third on
    ASSERT_EQ(set.GetOverCount(0), 3);
    ASSERT_EQ(set.GetPeak(0), 4);

    set.ResetLevel(0, false);
    EXPECT_EQ(set.GetLevel(0), -60);
    EXPECT_EQ(set.GetPeak(0), 4);
    EXPECT_EQ(set.GetOverCount(0), 0);
    EXPECT_EQ(set.GetOverWarning(0), 0);
    EXPECT_EQ(set.GetOverFlag(0), 0);
    EXPECT_EQ(set.Record(0)->ring.OldestFirst(), (std::vector<int16_t>{-60, -60, -60}));
    EXPECT_EQ(set.Record(0)->ring.Sum(), -180);
    // A loud reading right after the reset is averaged with silence, not with the old readings.
    set.AddLevelSample(0, 0);
    EXPECT_EQ(set.GetLevel(0), -40);

    set.ResetLevel(0, true);
    EXPECT_EQ(set.GetPeak(0), -127);
}

TEST_F(LevelTest, GrowingKeepsTheAverageAndShrinkingKeepsTheNewest) {
    set.SetLevelWindow(0, 8);
    EXPECT_EQ(set.Record(0)->ring.Count(), 8u);
    EXPECT_EQ(set.Record(0)->ring.Sum(), -480);
    set.AddLevelSample(0, -60);
    EXPECT_EQ(set.GetLevel(0), -60);

    set.SetLevelWindow(1, 4);
    for (int8_t r : {-10, -20, -30, -40}) set.AddLevelSample(1, r);
    set.SetLevelWindow(1, 2);
    EXPECT_EQ(set.Record(1)->ring.OldestFirst(), (std::vector<int16_t>{-30, -40}));
    EXPECT_EQ(set.Record(1)->ring.Sum(), -70);
    set.SetLevelWindow(1, 1);
    EXPECT_EQ(set.Record(1)->ring.OldestFirst(), (std::vector<int16_t>{-40}));
    set.AddLevelSample(1, -2);
    EXPECT_EQ(set.GetLevel(1), -2);
}

TEST_F(LevelTest, GrowingInsertsTheAverageAsTheOldestSamples) {
    set.SetLevelWindow(0, 2);
    set.AddLevelSample(0, -10);
    set.AddLevelSample(0, -20);  // ring: -10, -20
    set.SetLevelWindow(0, 4);
    EXPECT_EQ(set.Record(0)->ring.OldestFirst(), (std::vector<int16_t>{-15, -15, -10, -20}));
    EXPECT_EQ(set.Record(0)->ring.Sum(), -60);
    set.AddLevelSample(0, 0);  // replaces a -15
    EXPECT_EQ(set.GetLevel(0), -11);
}

TEST_F(LevelTest, WindowIgnoresNonPositiveAndIsHeldAtAByte) {
    set.SetLevelWindow(0, 3);
    set.SetLevelWindow(0, 0);
    set.SetLevelWindow(0, -5);
    EXPECT_EQ(set.Record(0)->ring.Count(), 3u);
    set.SetLevelWindow(0, 100000);
    EXPECT_EQ(set.Record(0)->ring.Count(), 255u);
    // The 16-bit sum holds 255 loud readings without wrapping.
    for (int i = 0; i < 255; ++i) set.AddLevelSample(0, 127);
    EXPECT_EQ(set.Record(0)->ring.Sum(), 127 * 255);
    EXPECT_EQ(set.GetOverCount(0), 101);
    for (int i = 0; i < 255; ++i) set.AddLevelSample(0, -128);
    EXPECT_EQ(set.GetLevel(0), -128);
}

TEST_F(LevelTest, CopiedRecordContinuesFromTheSamePlaceInTheRing) {
    set.SetLevelWindow(0, 3);
    for (int8_t r : {-10, -20, -30, -40}) set.AddLevelSample(0, r);
    CSiltaChannelRecord copy = *set.Record(0);
    set.AddLevelSample(0, -50);
    copy.AddLevelSampleAveraged(-50);
    EXPECT_EQ(copy.level, set.GetLevel(0));
    EXPECT_EQ(copy.ring.OldestFirst(), set.Record(0)->ring.OldestFirst());
}

// Short windows live inside the record, long ones on the heap: crossing between them and
// copying either way keeps the samples in order.
TEST_F(LevelTest, WindowsCrossBetweenShortAndLongKeepingTheNewestInOrder) {
    set.SetLevelWindow(0, 12);
    for (int r = 1; r <= 14; ++r) set.AddLevelSample(0, int8_t(-r));
    CSiltaChannelRecord longCopy = *set.Record(0);
    EXPECT_EQ(longCopy.ring.OldestFirst(), set.Record(0)->ring.OldestFirst());
    set.SetLevelWindow(0, 3);
    EXPECT_EQ(set.Record(0)->ring.OldestFirst(), (std::vector<int16_t>{-12, -13, -14}));
    EXPECT_EQ(set.Record(0)->ring.Sum(), -39);
    set.SetLevelWindow(0, 20);  // the average of the three fills the older places
    EXPECT_EQ(set.Record(0)->ring.Count(), 20u);
    EXPECT_EQ(set.Record(0)->ring.Sum(), -13 * 17 - 39);
    *set.Record(1) = longCopy;  // a long ring copied over a short one
    set.AddLevelSample(1, -15);
    longCopy.AddLevelSampleAveraged(-15);
    EXPECT_EQ(set.Record(1)->ring.OldestFirst(), longCopy.ring.OldestFirst());
    EXPECT_EQ(set.GetLevel(1), longCopy.level);
    longCopy = *set.Record(0);  // and a longer one over it
    EXPECT_EQ(longCopy.ring.OldestFirst(), set.Record(0)->ring.OldestFirst());
}

TEST_F(LevelTest, ServerKeepsRawReadingsAndResetsOnlyTheLevel) {
    SetProcessKind(ProcessKind::Server);
    set.SetLevelWindow(0, 4);
    set.SetPeak(0, -3);
    set.AddLevelSample(0, 3);
    EXPECT_EQ(set.GetLevel(0), 3);  // positive readings reach clients unclamped
    EXPECT_EQ(set.GetOverCount(0), 0);
    set.AddLevelSample(0, -70);
    EXPECT_EQ(set.GetLevel(0), -70);
    set.SetOverFlag(0, 1);
    set.ResetLevel(0, true);
    EXPECT_EQ(set.GetLevel(0), -60);
    EXPECT_EQ(set.GetPeak(0), -3);
    EXPECT_EQ(set.GetOverFlag(0), 1);
}

}  // namespace
}  // namespace silta
