#pragma once
// What the operator's mouse input did, for the control to fire as events in this order.

#include <cstdint>
#include <vector>

namespace silta::gainpanel {

enum class GainPanelEventKind { Gain, Phantom, Pad };

struct GainPanelEvent {
    GainPanelEventKind kind;
    int16_t index;
    int16_t value;  // the lever's value, or the switch's new state (0 or 1)

    friend bool operator==(const GainPanelEvent&, const GainPanelEvent&) = default;
};

using GainPanelEvents = std::vector<GainPanelEvent>;

}  // namespace silta::gainpanel
