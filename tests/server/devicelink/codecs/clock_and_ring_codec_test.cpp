// The two codecs that compute: clock output phase <-> device ticks, and routing sources
// <-> running ring channel numbers.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "model/traits/video_sync_offset.h"
#include "server/devicelink/codecs/clock_phase.h"
#include "server/devicelink/codecs/codec_ring_channel.h"

namespace silta {
namespace {

// Ticks are sign and magnitude, not two's complement. An early offset keeps its distance in the
// lower bits with this bit set, so an expected value is built as magnitude | kNeg, and masking
// with ~kNeg gives the magnitude back.
constexpr uint32_t kNeg = kPhaseNegativeBit;

// A negative offset is stored as its own distance, a positive one as what it leaves of the frame.
// Standard 4 has 900900 ticks in 525 lines, so a line is 1716 ticks: -2 lines gives 3432 with the
// sign bit, and +10 percent gives 900900 - 90090 = 810810.
TEST(ClockPhase, WorkedValues) {
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, 0.5), 450450u);          // half an NTSC frame
    EXPECT_EQ(OffsetToDeviceUnits(1, 4, -2.0), 3432u | kNeg);    // two lines early
    EXPECT_EQ(OffsetToDeviceUnits(3, 4, 10.0), 810810u);         // 10 percent
    EXPECT_EQ(OffsetToDeviceUnits(2, 8, 100.0), 2474900u);       // 1080i29.97, pixels
    EXPECT_EQ(OffsetToDeviceUnits(3, 9, -10.0), 297000u | kNeg); // 1080i25, percent
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, 0.0), 0u);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLines(450450, 4), 262.5);
    // Zero ticks read as a whole frame, because the lines come from the remainder: (900900 - 0) /
    // 1716 = 525. An offset of 0 therefore does not read back as 0.
    EXPECT_DOUBLE_EQ(DeviceUnitsToLines(0, 4), 525.0);
}

// Every unit in every standard, one offset of each sign; values worked out from the
// per-standard constants (frame, line, percent and degree sizes in pixels).
TEST(ClockPhase, EveryUnitInEveryStandard) {
    struct Case {
        uint32_t unit;
        uint8_t standard;
        double offset;
        uint32_t ticks;
    };
    // Fractions go to the nearest tick: -0.125 frame in standard 4 is 112612.5 ticks, stored as
    // 112613 (0x1b7e5). Within a standard, 0.25 frame and 90 degrees share one value, both being a
    // quarter of the frame.
    const Case cases[] = {
        {0, 4, 0.25, 0xa4f5b},  {0, 4, -0.125, 0x8001b7e5}, {1, 4, 10.0, 0xd7c1c},   {1, 4, -2.5, 0x800010c2},
        {2, 4, 1000.0, 0xdbb3c}, {2, 4, -333.0, 0x8000014d}, {3, 4, 12.5, 0xc0740},  {3, 4, -40.0, 0x80057fa8},
        {4, 4, 90.0, 0xa4f5b},  {4, 4, -45.5, 0x8001bcc8},
        {0, 5, 0.25, 0xc5c10},  {0, 5, -0.125, 0x80020f58}, {1, 5, 10.0, 0x103740},  {1, 5, -2.5, 0x800010e0},
        {2, 5, 1000.0, 0x1076d8}, {2, 5, -333.0, 0x8000014d}, {3, 5, 12.5, 0xe6b68}, {3, 5, -40.0, 0x80069780},
        {4, 5, 90.0, 0xc5c10},  {4, 5, -45.5, 0x80021534},
        {0, 6, 0.25, 0xe297d},  {0, 6, -0.125, 0x80025c40}, {1, 6, 10.0, 0x12a188},  {1, 6, -2.5, 0x8000101d},
        {2, 6, 1000.0, 0x12de14}, {2, 6, -333.0, 0x8000014d}, {3, 6, 12.5, 0x1085bd}, {3, 6, -40.0, 0x80078d98},
        {4, 6, 90.0, 0xe297d},  {4, 6, -45.5, 0x800262f6},
        {0, 7, 0.25, 0x10fe96}, {0, 7, -0.125, 0x8002d519}, {1, 7, 10.0, 0x165b70},  {1, 7, -2.5, 0x80001356},
        {2, 7, 1000.0, 0x16a4e0}, {2, 7, -333.0, 0x8000014d}, {3, 7, 12.5, 0x13d3af}, {3, 7, -40.0, 0x80091050},
        {4, 7, 90.0, 0x10fe96}, {4, 7, -45.5, 0x8002dd28},
        {0, 8, 0.25, 0x1c52fa}, {0, 8, -0.125, 0x8004b87f}, {1, 8, 10.0, 0x256e08},  {1, 8, -2.5, 0x8000157c},
        {2, 8, 1000.0, 0x25c010}, {2, 8, -333.0, 0x8000014d}, {3, 8, 12.5, 0x210b79}, {3, 8, -40.0, 0x800f1b30},
        {4, 8, 90.0, 0x1c52fa}, {4, 8, -45.5, 0x8004c5ed},
        {0, 9, 0.25, 0x21fd2c}, {0, 9, -0.125, 0x8005aa32}, {1, 9, 10.0, 0x2cea70},  {1, 9, -2.5, 0x800019c8},
        {2, 9, 1000.0, 0x2d4da8}, {2, 9, -333.0, 0x8000014d}, {3, 9, 12.5, 0x27a75e}, {3, 9, -40.0, 0x801220a0},
        {4, 9, 90.0, 0x21fd2c}, {4, 9, -45.5, 0x8005ba4f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OffsetToDeviceUnits(c.unit, c.standard, c.offset), c.ticks)
            << "unit " << c.unit << " standard " << int(c.standard) << " offset " << c.offset;
        // The read side reports lines: the same position as the offset converted to lines.
        const double lines = ConvertVideoSyncOffset(c.standard, c.offset, uint8_t(c.unit), 1);
        // The tolerance only has to cover the rounding to whole ticks. The shortest line here is
        // 1650 ticks (standard 6), so even a full tick is about 0.0006 lines.
        EXPECT_NEAR(DeviceUnitsToLines(c.ticks, c.standard), lines, 0.001)
            << "unit " << c.unit << " standard " << int(c.standard);
    }
}

TEST(ClockPhase, OutsideTheStandardsAndUnits) {
    EXPECT_EQ(OffsetToDeviceUnits(1, 3, 10.0), 0u);
    EXPECT_EQ(OffsetToDeviceUnits(1, 10, 10.0), 0u);
    EXPECT_EQ(OffsetToDeviceUnits(5, 4, 10.0), 0u);     // unknown unit: only the sign
    // The sign bit is set apart from the magnitude, so it survives although the unknown unit
    // contributes no ticks.
    EXPECT_EQ(OffsetToDeviceUnits(7, 4, -10.0), kNeg);
    // An unknown standard reads as 0 lines, unlike 0 ticks in a known standard, which read as a
    // full frame.
    EXPECT_EQ(DeviceUnitsToLines(450450, 0), 0.0);
    EXPECT_DOUBLE_EQ(DeviceUnitsToLines(3432 | kNeg, 4), -2.0);
}

// Offsets beyond one frame (and values that are no numbers) must not leave the frame:
// the device counts at most one frame of ticks.
TEST(ClockPhase, ExtremeOffsetsStayWithinOneFrame) {
    constexpr double kHuge = 1e300;
    const double extremes[] = {1.5,   -1.5,  2.0,    -3.0,   1e6,   -1e6,  1e12, -1e12, kHuge, -kHuge,
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(), std::numeric_limits<double>::denorm_min()};
    // Frame sizes in ticks for standards 4 to 9, in that order, which is why the index below is
    // standard - 4.
    const uint32_t frames[] = {900900, 1080000, 1237500, 1485000, 2475000, 2970000};
    for (uint8_t standard = 4; standard <= 9; ++standard)
        for (uint32_t unit = 0; unit <= 4; ++unit)
            for (double x : extremes) {
                const uint32_t ticks = OffsetToDeviceUnits(unit, standard, x);
                EXPECT_LE(ticks & ~kNeg, frames[standard - 4]) << unit << " " << int(standard) << " " << x;
                // Infinities and NaN are held only to the frame limit above. The tiny denorm_min
                // stays in the sign check: it is far below one tick but still counts as positive.
                if (std::isfinite(x) && x != 0) {
                    EXPECT_EQ((ticks & kNeg) != 0, x < 0) << x;
                }
            }
    // One and a half frames lands where half a frame does.
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, 1.5), OffsetToDeviceUnits(0, 4, 0.5));
    // A frame of standard 4 is 525 lines, so -527 wraps to -2: whole frames drop out and the sign
    // stays.
    EXPECT_EQ(OffsetToDeviceUnits(1, 4, -527.0), OffsetToDeviceUnits(1, 4, -2.0));
    // Exactly one frame back keeps its value.
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, -1.0), 900900u | kNeg);
    // A whole frame forward leaves 900900 - 900900 = 0 ticks, the same value as no offset, while a
    // whole frame back keeps its full magnitude.
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, 1.0), 0u);
    EXPECT_EQ(OffsetToDeviceUnits(0, 4, std::numeric_limits<double>::quiet_NaN()), 0u);
}

TEST(ClockPhase, DeviceValuesBeyondOneFrameReadWithinIt) {
    // These are one tick past the frame, two frames and a half, and the largest value without the
    // sign bit.
    for (uint32_t v : {900901u, 1801800u + 450450u, 0x7FFFFFFFu}) {
        const double lines = DeviceUnitsToLines(v, 4);
        EXPECT_GE(lines, 0.0) << v;
        EXPECT_LE(lines, 525.0) << v;
    }
    // The extra frame drops out before the conversion: 1351350 - 900900 = 450450 ticks, which is
    // 262.5 lines.
    EXPECT_DOUBLE_EQ(DeviceUnitsToLines(900900u + 450450u, 4), 262.5);
}

// ---- Ring channels.

CSiltaGlobalSetup Ring(std::initializer_list<uint8_t> inputMap, uint8_t sampleRate = 1) {
    CSiltaGlobalSetup g;
    g.system.sampleRate = sampleRate;
    size_t i = 0;
    // Slots past the list keep their default entry. The worked ring relies on that being empty,
    // since channel 24 after {2, 1} must decode to no source.
    for (uint8_t b : inputMap) g.inputMap.entries[i++] = b;
    return g;
}

TEST(RingChannel, WorkedRing) {
    const CSiltaGlobalSetup g = Ring({2, 1});  // 48 kHz: 16 channels on slot 0, 8 on slot 1
    // A ring number is the channel count of the lower slots plus the channel within its own slot:
    // 2 x 8 + 3 = 19.
    EXPECT_EQ(EncodeRingChannel(g, {1, 3}), 19);
    EXPECT_EQ(DecodeRingChannel(g, 19), (CSiltaChannelSource{1, 3}));
    // Slot 1 has only channels 0 to 7. Channel 8 must be refused, not run on into the number where
    // a later slot would start.
    EXPECT_EQ(EncodeRingChannel(g, {1, 8}), 0xFFFF);
    EXPECT_EQ(DecodeRingChannel(g, 24), (CSiltaChannelSource{255, 0xFFFF}));
    EXPECT_EQ(EncodeRingChannel(g, {0, 0}), 0);
    EXPECT_EQ(DecodeRingChannel(g, 0), (CSiltaChannelSource{0, 0}));
    EXPECT_EQ(EncodeRingChannel(g, {255, 0}), 0xFFFF);
    EXPECT_EQ(EncodeRingChannel(g, {0, 0xFFFF}), 0xFFFF);
    EXPECT_EQ(EncodeRingChannel(g, {24, 0}), 0xFFFF);
    EXPECT_EQ(DecodeRingChannel(g, 0xFFFF), (CSiltaChannelSource{255, 0xFFFF}));
}

TEST(RingChannel, MultiplierFollowsTheSampleRate) {
    const struct {
        uint8_t rate;
        uint16_t multiplier;
    } cases[] = {{0, 8}, {1, 8}, {2, 4}, {3, 4}, {4, 2}, {5, 2}, {6, 8}, {255, 8}};
    // Slot 1 starts right after slot 0's 3 entries, so its first channel shows the multiplier
    // directly: 24, 12 or 6. Rates outside 0 to 5 fall back to 8.
    for (const auto& c : cases) {
        const CSiltaGlobalSetup g = Ring({3, 2}, c.rate);
        EXPECT_EQ(RingChannelMultiplier(g), c.multiplier) << int(c.rate);
        EXPECT_EQ(EncodeRingChannel(g, {1, 0}), 3 * c.multiplier) << int(c.rate);
    }
}

TEST(RingChannel, EveryChannelOfAFullRingRoundTrips) {
    CSiltaGlobalSetup g;
    for (size_t i = 0; i < 24; ++i) g.inputMap.entries[i] = uint8_t(i % 3 == 1 ? 0 : 255 - i);  // some empty slots
    for (uint8_t rate : {uint8_t(1), uint8_t(3), uint8_t(5)}) {
        g.system.sampleRate = rate;
        uint32_t running = 0;
        for (uint8_t slot = 0; slot < 24; ++slot) {
            const uint16_t count = RingSlotChannelCount(g, slot);
            for (uint16_t ch = 0; ch < count; ++ch) {
                const uint16_t n = EncodeRingChannel(g, {slot, ch});
                ASSERT_EQ(n, running + ch);
                ASSERT_EQ(DecodeRingChannel(g, n), (CSiltaChannelSource{slot, ch}));
            }
            // One past the slot's end is refused. For an empty slot the count is 0, so even its
            // channel 0 has no number.
            EXPECT_EQ(EncodeRingChannel(g, {slot, count}), 0xFFFF);
            running += count;
        }
        // The numbers must stay below 0xFFFF, which means no channel. The entries add up to 3896,
        // so the largest ring here has 3896 x 8 = 31168 channels.
        EXPECT_LT(running, 0xFFFFu);
        EXPECT_EQ(DecodeRingChannel(g, uint16_t(running)), (CSiltaChannelSource{255, 0xFFFF}));
    }
}

TEST(RingChannel, StoredSetupIsAlwaysReadWhole) {
    const CSiltaGlobalSetup a = Ring({1, 1, 1, 1}, 1);
    // The two setups differ in the map, the sample rate and the audio channels, so a copy mixed
    // from both equals neither and counts as torn.
    CSiltaGlobalSetup b = Ring({9, 9, 9, 9}, 3);
    b.system.audioChannels = 64;
    EXPECT_FALSE(SetCodecGlobalSetup(nullptr));
    // Stored before the writer starts, so that the reader's first copy is already one of the two
    // setups it compares with.
    ASSERT_TRUE(SetCodecGlobalSetup(&a));
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) ASSERT_TRUE(SetCodecGlobalSetup(i % 2 ? &a : &b));
        stop = true;
    });
    int torn = 0;
    while (!stop) {
        const CSiltaGlobalSetup seen = GetCodecGlobalSetup();
        if (!(seen == a) && !(seen == b)) ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    // Stored again so that the checks below do not depend on which setup the writer left last.
    ASSERT_TRUE(SetCodecGlobalSetup(&a));
    // Without a setup argument the stored one is used: four entries of 1 at 8 channels each put
    // slot 2, channel 3 at 2 x 8 + 3 = 19.
    EXPECT_EQ(EncodeRingChannel({2, 3}), 19);
    EXPECT_EQ(DecodeRingChannel(19), (CSiltaChannelSource{2, 3}));
}

}  // namespace
}  // namespace silta
