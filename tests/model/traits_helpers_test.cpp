// The computing helpers of the trait library: gain texts, video sync offsets and the
// automatic Ethernet addresses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/traits/ethernet_auto_address.h"
#include "model/traits/gain_text.h"
#include "model/traits/video_sync_offset.h"

namespace silta {
namespace {

// The formatter takes an 8-bit signed gain, so the table covers both ends of its range, -128 and
// 127. Zero stands without a sign, and positive gains get an explicit plus.
TEST(FormatGainDb, ZeroUnsignedOtherwiseSigned) {
    struct Case {
        int gain;
        std::u16string_view text;
    };
    for (const Case& c : {Case{0, u"0 dB"}, Case{1, u"+1 dB"}, Case{12, u"+12 dB"},
                          Case{-6, u"-6 dB"}, Case{127, u"+127 dB"}, Case{-128, u"-128 dB"}}) {
        // The gain stays an int in the table because a streamed int8_t would print as a character,
        // not a number. The texts are compared inside EXPECT_TRUE, so a failure shows the gain but
        // not the two strings.
        EXPECT_TRUE(FormatGainDb(static_cast<std::int8_t>(c.gain)) == c.text) << c.gain;
    }
}

constexpr std::uint8_t kFrames = kSyncUnitFrames;
constexpr std::uint8_t kLines = kSyncUnitLines;
constexpr std::uint8_t kPixels = kSyncUnitPixels;
constexpr std::uint8_t kPercent = kSyncUnitPercent;
constexpr std::uint8_t kDegrees = kSyncUnitDegrees;
// These codes match the ones GetVideoSyncInputName names (4 NTSC, 5 PAL/SECAM, 6 720p59.94, 9
// 1080i25). The GetVideoSyncSourceName codes for the same standards sit one higher and must not be
// passed here.
constexpr std::uint8_t kNtsc = 4, kPal = 5, k720p59 = 6, k1080i25 = 9;

// The value is first wrapped to less than one frame in its source unit, keeping its sign, and only
// then scaled. NTSC has 525 lines of 1716 pixels, 900900 per frame, so 600 lines wrap to 75 and
// become 75 * 1716 pixels.
TEST(VideoSyncOffset, ReducesToOneFrameThenScalesByTheStandardsClock) {
    struct Case {
        const char* what;
        std::uint8_t standard;
        double value;
        std::uint8_t from;
        std::uint8_t to;
        double expected;
    };
    // The other frame sizes follow from the rows: 3000 pixels per degree makes 1080000 for PAL,
    // and 1080i25 wraps at 2970000. Untimed standards wrap pixels and lines at 1 but still wrap
    // percent at 100, so 150 becomes 50.
    const Case cases[] = {
        {"a whole frame wraps to 0 before scaling", kNtsc, 1.0, kFrames, kPixels, 0},
        {"half a frame in percent", kNtsc, 0.5, kFrames, kPercent, 50},
        {"a full turn wraps to 0", kPal, 720.0, kDegrees, kDegrees, 0},
        {"quarter frame in pixels", kNtsc, 0.25, kFrames, kPixels, 225225},
        {"one line of pixels", kNtsc, 1716, kPixels, kLines, 1},
        {"one degree of pixels", kPal, 3000, kPixels, kDegrees, 1},
        {"pixels wrap at a frame", k1080i25, 2970001, kPixels, kPixels, 1},
        {"degrees to frames", k720p59, 90, kDegrees, kFrames, 0.25},
        {"lines wrap at lines per frame", kNtsc, 600, kLines, kPixels, 75 * 1716},
        {"negative keeps its sign", kNtsc, -1.5, kFrames, kFrames, -0.5},
        {"negative degrees", kPal, -720.5, kDegrees, kDegrees, -0.5},
        {"target unit outside the units counts as one pixel", kNtsc, 0.5, kFrames, 7, 450450},
        // A standard without video timing converts only from pixels.
        {"untimed: pixels to frames", 0, 5.5, kPixels, kFrames, 0.5},
        {"untimed: frames to pixels", 0, 0.5, kFrames, kPixels, 0},
        {"untimed: equal units wrap", 0, 150, kPercent, kPercent, 50},
        {"untimed: lines wrap at 1", 3, 2.25, kLines, kLines, 0.25},
        {"untimed: standard above 9", 10, 0.5, kPercent, kPixels, 0},
        // A source unit outside the units is not converted.
        {"unknown unit to itself", kNtsc, 42, 7, 7, 42},
        {"unknown unit to pixels", kNtsc, 42, 7, kPixels, 0},
    };
    for (const Case& c : cases) {
        // EXPECT_DOUBLE_EQ allows a few units of rounding and treats -0.0 as equal to 0.0, so the
        // sign of a zero result needs its own test.
        EXPECT_DOUBLE_EQ(ConvertVideoSyncOffset(c.standard, c.value, c.from, c.to), c.expected)
            << c.what;
    }
}

TEST(VideoSyncOffset, BoundaryGivesPlainZero) {
    const double r = ConvertVideoSyncOffset(kNtsc, -1.0, kFrames, kFrames);
    EXPECT_EQ(r, 0.0);
    // The equality above also holds for -0.0, so the sign bit is checked separately. A remainder
    // that keeps the sign of -1.0 would otherwise give a negative zero.
    EXPECT_FALSE(std::signbit(r));
}

// Offsets come from scripts and devices: values the stepwise wrap would never finish or
// would turn into nonsense give an answer at once.
TEST(VideoSyncOffset, HugeAndNonFiniteValuesAnswerAtOnce) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        // NaN compares unequal to everything, so equality with 0.0 also proves that no NaN comes
        // through.
        EXPECT_EQ(ConvertVideoSyncOffset(kNtsc, v, kFrames, kPixels), 0.0) << v;
        EXPECT_EQ(ConvertVideoSyncOffset(kNtsc, v, kPixels, kPixels), 0.0) << v;
        EXPECT_EQ(ConvertVideoSyncOffset(0, v, kPixels, kFrames), 0.0) << v;
        // A finite value in an unknown unit is returned unchanged, as with 42 above, but a
        // non-finite one still has to become 0.
        EXPECT_EQ(ConvertVideoSyncOffset(kNtsc, v, 7, 7), 0.0) << v;
    }
    // A double this large is a whole number, so nothing is left after wrapping at one frame.
    EXPECT_EQ(ConvertVideoSyncOffset(kNtsc, 1e300, kFrames, kPixels), 0.0);
    // At these sizes subtracting one frame can vanish in rounding, so a subtracting loop would
    // make no progress. The exact remainder is not pinned, just its bound. Adding 0.5 to 1e20 is
    // itself lost in rounding.
    for (double v : {1e300, -1e300, 1e20 + 0.5}) {
        const double pixels = ConvertVideoSyncOffset(kNtsc, v, kPixels, kPixels);
        EXPECT_TRUE(std::isfinite(pixels)) << v;
        EXPECT_LT(std::fabs(pixels), 900900.0) << v;
        const double frames = ConvertVideoSyncOffset(kNtsc, v, kPixels, kFrames);
        EXPECT_LT(std::fabs(frames), 1.0) << v;
    }
}

// The Ethernet arrays start from marker bytes so every untouched byte shows.
struct Addresses {
    // The high digit tells the array and the low digit the position, so 0xC5 is the fifth MAC
    // byte. A byte written to the wrong place is easy to recognise in a failure.
    Ipv4Bytes address{0xA1, 0xA2, 0xA3, 0xA4};
    Ipv4Bytes mask{0xB1, 0xB2, 0xB3, 0xB4};
    MacBytes mac{0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6};
};

constexpr DeviceTypeCode kSatellite = 18;  // Z4R-16MicIn
constexpr DeviceTypeCode kFx = 32;         // Z4R-FX-16MicIn
constexpr std::uint8_t kNoParent = 255;

// Standalone, the third address byte is 200 + ID + 1 and the fourth is 200. Under a parent, the
// parent's ID fills the third byte and the device's own ID moves to the fourth: parent 2 and ID 3
// give 203 and 204, with MAC bytes 3 and 4.
TEST(EthernetAutoAddress, Mode24x24) {
    struct Case {
        const char* what;
        std::uint8_t id;
        DeviceTypeCode type;
        std::uint8_t parent;
        Ipv4Bytes address;
        MacBytes mac;
    };
    // Sums wrap in a byte: ID 55 gives 200 + 56 = 256, stored as 0, while the MAC byte still holds
    // 56. ID 255 wraps to 0 when 1 is added, which leaves 200 and 0.
    const Case cases[] = {
        {"standalone", 3, kSatellite, kNoParent, {0xA1, 0xA2, 204, 200}, {0xC1, 0xC2, 0xC3, 0xC4, 4, 0}},
        {"under a parent", 3, kSatellite, 2, {0xA1, 0xA2, 203, 204}, {0xC1, 0xC2, 0xC3, 0xC4, 3, 4}},
        {"FX stands alone", 3, kFx, 2, {0xA1, 0xA2, 204, 200}, {0xC1, 0xC2, 0xC3, 0xC4, 4, 0}},
        {"generic FX stands alone", 3, 202, 2, {0xA1, 0xA2, 204, 200}, {0xC1, 0xC2, 0xC3, 0xC4, 4, 0}},
        {"ID 55 wraps to 0", 55, kSatellite, kNoParent, {0xA1, 0xA2, 0, 200}, {0xC1, 0xC2, 0xC3, 0xC4, 56, 0}},
        {"undefined ID", 255, kSatellite, kNoParent, {0xA1, 0xA2, 200, 200}, {0xC1, 0xC2, 0xC3, 0xC4, 0, 0}},
    };
    for (const Case& c : cases) {
        Addresses a;
        FillAutoEthernetAddress24x24(c.id, c.type, c.parent, &a.address, &a.mask, &a.mac);
        EXPECT_EQ(a.address, c.address) << c.what;
        EXPECT_EQ(a.mask, (Ipv4Bytes{0xB1, 0xB2, 0, 0})) << c.what;
        EXPECT_EQ(a.mac, c.mac) << c.what;
    }
}

// Just the last address byte changes here. The expected values fit 63 + 8 * ID standalone and 63 +
// 8 * parent + ID under a parent: ID 2 gives 79, and ID 2 under parent 5 gives 105. Parent 23 with
// ID 9 reaches 256 and wraps to 0.
TEST(EthernetAutoAddress, Mode24x8) {
    struct Case {
        const char* what;
        std::uint8_t id;
        DeviceTypeCode type;
        std::uint8_t parent;
        std::uint8_t lastAddressByte;
        MacBytes mac;
    };
    const Case cases[] = {
        {"under a parent", 2, kSatellite, 5, 105, {0xC1, 0xC2, 0xC3, 0xC4, 6, 3}},
        {"standalone", 2, kSatellite, kNoParent, 79, {0xC1, 0xC2, 0xC3, 0xC4, 3, 0}},
        {"FX stands alone", 2, kFx, 5, 79, {0xC1, 0xC2, 0xC3, 0xC4, 3, 0}},
        {"last slot", 23, kSatellite, kNoParent, 247, {0xC1, 0xC2, 0xC3, 0xC4, 24, 0}},
        {"byte sum wraps", 9, kSatellite, 23, 0, {0xC1, 0xC2, 0xC3, 0xC4, 24, 10}},
    };
    for (const Case& c : cases) {
        Addresses a;
        FillAutoEthernetAddress24x8(c.id, c.type, c.parent, &a.address, &a.mask, &a.mac);
        EXPECT_EQ(a.address, (Ipv4Bytes{0xA1, 0xA2, 0xA3, c.lastAddressByte})) << c.what;
        EXPECT_EQ(a.mask, (Ipv4Bytes{0xB1, 0xB2, 0xB3, 0})) << c.what;
        EXPECT_EQ(a.mac, c.mac) << c.what;
    }
}

TEST(EthernetAutoAddress, AbsentArraysAreLeftAlone) {
    using Fill = void (*)(std::uint8_t, DeviceTypeCode, std::uint8_t, Ipv4Bytes*, Ipv4Bytes*,
                          MacBytes*);
    // Both modes share one signature, so a function pointer runs the same null checks on each.
    for (Fill fill : {Fill{FillAutoEthernetAddress24x24}, Fill{FillAutoEthernetAddress24x8}}) {
        const Addresses untouched;
        Addresses a;
        fill(3, kSatellite, 2, nullptr, &a.mask, nullptr);
        EXPECT_EQ(a.address, untouched.address);
        EXPECT_EQ(a.mac, untouched.mac);
        // A null neighbour must not stop the remaining array from being filled, so the mask has to
        // differ from its markers.
        EXPECT_NE(a.mask, untouched.mask);

        Addresses b;
        fill(3, kSatellite, 2, &b.address, nullptr, &b.mac);
        EXPECT_EQ(b.mask, untouched.mask);
        EXPECT_NE(b.address, untouched.address);

        // There is no result to compare here; the call just has to return without touching a null
        // pointer.
        fill(3, kSatellite, 2, nullptr, nullptr, nullptr);  // nothing to write
    }
}

}  // namespace
}  // namespace silta
