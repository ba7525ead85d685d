/*
 * Follows a health reading to the screen: UpdateStatusBox turns a device's item into an optional
 * state and value, the setters store these in a StatusBoxState and report whether to repaint, and
 * the Plan functions turn size, state and value into a PaintPlan. The paint tests read single
 * pixels of that plan through ColourAt, so they need no window. Many inputs sit just on either
 * side of a limit, so a shifted limit fails a case.
 */
#include <gtest/gtest.h>

#include "client/core/pages/health_items.h"
#include "client/core/pages/status_box_rules.h"
#include "model/factory/device_factory.h"

namespace silta {
namespace {

const auto ColourAt = ColourAtPixel;

// The starting point for the table is an online device with transceiver 1 on each link, so a case
// that changes one field shows the effect of that field alone.
std::unique_ptr<CSiltaDevice> LiveFx() {
    auto device = CreateDevice(32);
    device->onlineFlag = 1;
    for (auto& link : device->links) link.transceiver = 1;
    return device;
}

// Where the box differs from the log's rating: no colour for an unknown or missing
// transceiver and a lost partner.
TEST(StatusBoxRules, StatesAndValues) {
    const struct {
        const char* name;
        HealthItem item;
        void (*set)(CSiltaHealth&);
        // An empty state means the update has nothing to say about the box, which is not the same
        // as state 3.
        std::optional<int> state;
        std::optional<float> value;
    } cases[] = {
        {"transceiver 1", {0, 0}, [](CSiltaHealth& h) { h.links[0].transceiver = 1; }, 0, {}},
        {"transceiver unknown", {0, 0}, [](CSiltaHealth& h) { h.links[0].transceiver = 0; }, 3, {}},
        {"transceiver 7", {0, 1}, [](CSiltaHealth& h) { h.links[1].transceiver = 7; }, 3, {}},
        {"transceiver index 2", {0, 2}, [](CSiltaHealth&) {}, {}, {}},
        {"tx -18", {1, 0}, [](CSiltaHealth& h) { h.links[0].txPower = -18.0f; }, 0, -18.0f},
        {"rx on transceiver 7", {2, 0}, [](CSiltaHealth& h) { h.links[0].transceiver = 7; }, 3, {}},
        {"partner lost", {3, 0}, [](CSiltaHealth& h) { h.links[0].partner = 255; }, 3, {}},
        {"partner 2", {3, 1}, [](CSiltaHealth& h) { h.links[1].partner = 2; }, 0, {}},
        {"1.2 V 95", {4, 2}, [](CSiltaHealth& h) { h.readings[0] = 95; }, 0, {}},
        {"1.2 V 96", {4, 2}, [](CSiltaHealth& h) { h.readings[0] = 96; }, 2, {}},
        {"power 1 216", {8, 0}, [](CSiltaHealth& h) { h.readings[5] = 216; }, 2, {}},
        {"power index 2", {8, 2}, [](CSiltaHealth&) {}, 3, {}},
        {"temperature -21", {9, -1}, [](CSiltaHealth& h) { h.readings[6] = uint8_t(-21); }, 1, {}},
        {"temperature -31", {9, -1}, [](CSiltaHealth& h) { h.readings[6] = uint8_t(-31); }, 2, {}},
        {"temperature 60", {9, -1}, [](CSiltaHealth& h) { h.readings[6] = 60; }, 1, {}},
        {"temperature 61", {9, -1}, [](CSiltaHealth& h) { h.readings[6] = 61; }, 2, {}},
        {"unknown kind", {10, 0}, [](CSiltaHealth&) {}, {}, {}},
    };
    // Temperatures are bytes read as signed: uint8_t(-21) is 235, which as an unsigned number
    // would lie past 61 and give state 2 in place of the expected 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = LiveFx();
        c.set(device->Health());
        const StatusBoxUpdate u = UpdateStatusBox(c.item, device.get(), true);
        EXPECT_EQ(u.state, c.state);
        EXPECT_EQ(u.value, c.value);
    }
    auto device = LiveFx();
    EXPECT_EQ(UpdateStatusBox({1, 0}, device.get(), false).state, std::optional<int>(kStatusNone));
    // Being offline outranks the kind: {10, 0} gave an empty state on the live device in the
    // table, but gives kStatusNone here.
    device->onlineFlag = 0;
    EXPECT_EQ(UpdateStatusBox({10, 0}, device.get(), true).state, std::optional<int>(kStatusNone));
    EXPECT_EQ(UpdateStatusBox({9, 2}, nullptr, true).state, std::optional<int>(kStatusNone));
}

TEST(StatusBoxRules, BoxStoresClampedValuesAndRepaintsOnChange) {
    StatusBoxState lamp;
    EXPECT_FALSE(SetStatusBoxState(lamp, kStatusNone));
    EXPECT_TRUE(SetStatusBoxState(lamp, kStatusRed));
    EXPECT_FALSE(SetStatusBoxValue(lamp, -10.0f));  // stored, no repaint for a lamp
    EXPECT_EQ(lamp.value, -10.0f);
    StatusBoxState bar{StatusBoxMode::PowerBar};
    EXPECT_TRUE(SetStatusBoxValue(bar, 9.0f));
    // The bar's range is -30 to 5, so 9 is stored as 5, and setting 5 afterwards changes nothing.
    EXPECT_EQ(bar.value, 5.0f);
    EXPECT_FALSE(SetStatusBoxValue(bar, 5.0f));
    EXPECT_TRUE(ApplyStatusBoxUpdate(bar, {kStatusGreen, -50.0f}));
    EXPECT_EQ(bar.value, -30.0f);
    EXPECT_FALSE(ApplyStatusBoxUpdate(bar, {}));
    EXPECT_EQ(GetStatusBoxMode({2, 1}), StatusBoxMode::PowerBar);
    EXPECT_EQ(GetStatusBoxMode({3, 1}), StatusBoxMode::Lamp);
}

// A 74-pixel bar: inner width 70, 2 pixels per dB, ticks every (140 + 7) / 14 = 10.
TEST(StatusBoxRules, PowerBarColoursLengthsAndTicks) {
    constexpr int w = 74, h = 12, y = 4;
    const struct {
        float value;
        PaintColour colour;
    } bands[] = {
        {-18.0f, PaintColour::Red},   {-17.9f, PaintColour::Yellow}, {-15.0f, PaintColour::Yellow},
        {-14.9f, PaintColour::Green}, {0.0f, PaintColour::Green},    {0.1f, PaintColour::Red},
    };
    for (const auto& b : bands) {
        SCOPED_TRACE(b.value);
        // The state passed is green throughout, yet the expected colour follows the value, so 0.1
        // is red.
        const PaintPlan plan = PlanPowerBar(w, h, kStatusGreen, b.value);
        // Two border pixels plus the rounded length: -15 gives 15 * 2 + 0.5 = 30.5, cut to 30, so
        // columns 2 to 31 are filled and 32 is the first free one.
        const int end = 2 + int((b.value + 30.0f) * 70.0f / 35.0f + 0.5f);
        EXPECT_EQ(ColourAt(plan, 2, y), b.colour);
        EXPECT_EQ(ColourAt(plan, end - 1, y), b.colour);
        EXPECT_EQ(ColourAt(plan, end, y), PaintColour::ButtonFace);
    }
    EXPECT_EQ(ColourAt(PlanPowerBar(w, h, kStatusGreen, -30.0f), 2, y), PaintColour::ButtonFace);
    EXPECT_EQ(ColourAt(PlanPowerBar(w, h, kStatusGreen, -45.0f), 2, y), PaintColour::ButtonFace);
    // 8 is drawn as 5, the full 70 pixels, so the bar ends at column 71 and leaves the border
    // alone.
    const PaintPlan full = PlanPowerBar(w, h, kStatusGreen, 8.0f);
    EXPECT_EQ(ColourAt(full, 2 + 69, y), PaintColour::Red);
    EXPECT_EQ(ColourAt(full, 2 + 70, y), PaintColour::ButtonFace);
    EXPECT_EQ(ColourAt(PlanPowerBar(w, h, kStatusNone, 0.0f), 2, y), PaintColour::ButtonFace);
    const PaintPlan none = PlanPowerBar(w, h, kStatusNone, 0.0f);
    // Steps of 5 dB over 35 dB leave six ticks inside the bar, each a light column and a dark one:
    // k = 1 gives columns 10 and 11, k = 6 gives 60 and 61.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(ColourAt(none, 2 + 10 * k - 2, h - 2), PaintColour::ButtonHighlight);
        EXPECT_EQ(ColourAt(none, 2 + 10 * k - 1, h - 2), PaintColour::ButtonShadow);
    }
}

TEST(StatusBoxRules, LampSquareColourByState) {
    constexpr int w = 40, h = 14;
    const struct {
        int state;
        PaintColour colour;
    } cases[] = {{kStatusGreen, PaintColour::Green},
                 {kStatusYellow, PaintColour::Yellow},
                 {kStatusRed, PaintColour::Red},
                 {kStatusNone, PaintColour::ButtonFace}};
    for (const auto& c : cases) {
        // The lamp is a square of side h at the left: column 0 is its dark edge, 7 its middle, 13
        // its light edge, and 16 lies outside. The edges are expected for kStatusNone too.
        const PaintPlan plan = PlanStatusLamp(w, h, c.state);
        EXPECT_EQ(ColourAt(plan, h / 2, h / 2), c.colour);
        EXPECT_EQ(ColourAt(plan, h + 2, h / 2), PaintColour::ButtonFace);
        EXPECT_EQ(ColourAt(plan, 0, h / 2), PaintColour::ButtonShadow);
        EXPECT_EQ(ColourAt(plan, h - 1, h / 2), PaintColour::ButtonHighlight);
    }
}

}  // namespace
}  // namespace silta
