#pragma once
// The status page's boxes: a lamp per health item, a power bar for the link powers. The
// box's colour follows the health rules except that an unknown or missing transceiver
// and a lost partner show no colour, where the log calls them faults.

#include <optional>

#include "client/core/pages/level_meter_rules.h"
#include "model/device/health.h"

namespace silta {

class CSiltaDevice;

// Box states.
inline constexpr int kStatusGreen = 0;
inline constexpr int kStatusYellow = 1;
inline constexpr int kStatusRed = 2;
inline constexpr int kStatusNone = 3;

// Rows the status page has.
inline constexpr int kStatusPageRows = 20;

enum class StatusBoxMode { Lamp, PowerBar };
// Power bars for the TX and RX powers, lamps for the rest.
StatusBoxMode GetStatusBoxMode(const HealthItem& item);

// What UpdateStatusBox does to a box: a state, and for the powers also a value; either
// may be left alone.
struct StatusBoxUpdate {
    std::optional<int> state;
    std::optional<float> value;
};
StatusBoxUpdate UpdateStatusBox(const HealthItem& item, const CSiltaDevice* device, bool sessionRunning);

struct StatusBoxState {
    static constexpr float kMinValue = -30.0f;
    static constexpr float kMaxValue = 5.0f;

    StatusBoxMode mode = StatusBoxMode::Lamp;
    int state = kStatusNone;
    float value = kMinValue;  // dBm
};
// Each returns whether the box must repaint.
bool SetStatusBoxState(StatusBoxState& box, int state);
// Nothing when equal to the stored value; otherwise stores it clamped to -30..+5 and
// repaints in power-bar mode.
bool SetStatusBoxValue(StatusBoxState& box, float value);
bool ApplyStatusBoxUpdate(StatusBoxState& box, const StatusBoxUpdate& update);

// A power bar's colour at `value` dBm: red to -18, yellow to -15, green to 0, red above.
PaintColour PowerColour(float value);

// A lamp: a square of the box height at its left edge, coloured unless the state is
// none, with a sunken border, on a button-face box.
PaintPlan PlanStatusLamp(int width, int height, int state);
// A power bar: (value + 30) x W / 35 of the inner width W, red to -18 dBm, yellow to -15,
// green to 0 and red above; no bar in state none; ticks every 5 dB.
PaintPlan PlanPowerBar(int width, int height, int state, float value);

}  // namespace silta
