/*
 * Turns health results into what a status box shows, in three steps. UpdateStatusBox reduces an
 * item to an optional state and value, ApplyStatusBoxUpdate folds these into the caller's
 * StatusBoxState and reports whether to repaint, and the two Plan functions turn a state and value
 * into fills and lines. The functions keep no state of their own.
 */
#include "client/core/pages/status_box_rules.h"

#include <algorithm>

#include "client/core/pages/health_items.h"
#include "model/device/device.h"

namespace silta {

namespace {

constexpr int kStatusBoxInset = 2;

// Any state other than green or yellow gives red, kStatusNone included, so callers must filter
// that one out first.
PaintColour LampColour(int state) {
    switch (state) {
    case kStatusGreen: return PaintColour::Green;
    case kStatusYellow: return PaintColour::Yellow;
    default: return PaintColour::Red;
    }
}

bool LinkIndexValid(const HealthItem& item) { return item.index == 0 || item.index == 1; }

}  // namespace

// The tests run upwards and each limit belongs to the lower band: -18 is red, -17.9 and -15 are
// yellow, 0 is green, 0.1 is red.
PaintColour PowerColour(float value) {
    if (value <= -18.0f) return PaintColour::Red;
    if (value <= -15.0f) return PaintColour::Yellow;
    if (value <= 0.0f) return PaintColour::Green;
    return PaintColour::Red;
}

StatusBoxMode GetStatusBoxMode(const HealthItem& item) {
    return item.kind == health_kind::kTxPower || item.kind == health_kind::kRxPower ? StatusBoxMode::PowerBar
                                                                                    : StatusBoxMode::Lamp;
}

StatusBoxUpdate UpdateStatusBox(const HealthItem& item, const CSiltaDevice* device, bool sessionRunning) {
    // Only the state is reset here; the box keeps its last value, which PlanPowerBar does not draw
    // in state none.
    if (device == nullptr || !sessionRunning || device->onlineFlag == 0) return {kStatusNone, std::nullopt};
    const int evaluated = EvaluateHealthItem(device, item, sessionRunning);
    switch (item.kind) {
    case health_kind::kTransceiver:
        // An empty update leaves the box as it was, unlike kStatusNone, which clears its colour.
        if (!LinkIndexValid(item)) return {};
        return {evaluated == kHealthOk ? kStatusGreen : kStatusNone, std::nullopt};
    case health_kind::kTxPower:
    case health_kind::kRxPower:
        // The bar colours itself by the value; the state only says whether there is one.
        if (evaluated == kHealthNotAvailable) return {kStatusNone, std::nullopt};
        return {kStatusGreen, GetHealthItemValue(item, device, sessionRunning)};
    case health_kind::kPartner: return {evaluated == kHealthOk ? kStatusGreen : kStatusNone, std::nullopt};
    case health_kind::kMainBoard1V2:
    case health_kind::kMainBoard1V95:
    case health_kind::kMainBoard3V3:
    case health_kind::kMainBoard12V:
    case health_kind::kPowerSupply:
    case health_kind::kTemperature:
        // The health result becomes the box state unconverted, so the two sets of numbers must
        // stay in step.
        return {evaluated == kHealthNotAvailable ? kStatusNone : evaluated, std::nullopt};
    default: return {};
    }
}

bool SetStatusBoxState(StatusBoxState& box, int state) {
    if (box.state == state) return false;
    box.state = state;
    return true;
}

bool SetStatusBoxValue(StatusBoxState& box, float value) {
    if (box.value == value) return false;
    box.value = std::clamp(value, StatusBoxState::kMinValue, StatusBoxState::kMaxValue);
    return box.mode == StatusBoxMode::PowerBar;
}

bool ApplyStatusBoxUpdate(StatusBoxState& box, const StatusBoxUpdate& update) {
    bool repaint = false;
    // The setter stands left of || so that it runs even when a repaint is already due.
    if (update.state) repaint = SetStatusBoxState(box, *update.state) || repaint;
    if (update.value) repaint = SetStatusBoxValue(box, *update.value) || repaint;
    return repaint;
}

PaintPlan PlanStatusLamp(int width, int height, int state) {
    PaintPlan plan;
    plan.fills.push_back({0, 0, width, height, PaintColour::ButtonFace});
    const int side = std::min(width, height);
    // Built in a separate plan so that front() is the lamp's own fill and not the button-face
    // background.
    PaintPlan square;
    AddSunkenBox(square, 0, 0, side, side);
    if (state != kStatusNone) square.fills.front().colour = LampColour(state);
    plan.fills.push_back(square.fills.front());
    plan.lines = std::move(square.lines);
    return plan;
}

PaintPlan PlanPowerBar(int width, int height, int state, float value) {
    PaintPlan plan;
    AddSunkenBox(plan, 0, 0, width, height);
    const int w = width - 2 * kStatusBoxInset;
    // Too small for an inner area: only the sunken box is drawn.
    if (w <= 0 || height <= 2 * kStatusBoxInset) return plan;
    const float v = std::clamp(value, StatusBoxState::kMinValue, StatusBoxState::kMaxValue);
    if (state != kStatusNone) {
        // Adding 0.5 rounds to the nearest pixel: with w = 70, -15 dBm gives 15 * 70 / 35 = 30
        // pixels, and -30 gives no bar.
        const int bar = int((v - StatusBoxState::kMinValue) * float(w) / 35.0f + 0.5f);
        if (bar > 0) plan.fills.push_back({kStatusBoxInset, kStatusBoxInset, kStatusBoxInset + bar, height - kStatusBoxInset, PowerColour(v)});
    }
    // The tick spacing is w / 7 rounded, as 35 dB holds seven steps of 5: w = 74 gives 155 / 14 =
    // 11.
    AddTicks(plan, height, (2 * w + 7) / 14);
    return plan;
}

}  // namespace silta
