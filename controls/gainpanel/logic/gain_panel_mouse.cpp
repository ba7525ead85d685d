// The operator's mouse on the gain panel: lever presses and drags, switch clicks, hover.
#include "controls/gainpanel/logic/gain_panel_hit_test.h"
#include "controls/gainpanel/logic/gain_panel_model.h"

namespace silta::gainpanel {

namespace {

// A click on switch `index` of a row whose clicks are accepted: toggles an enabled switch.
template <typename Switch>
bool ToggleSwitch(std::vector<Switch>& row, bool rowEnabled, int index, GainPanelEventKind kind,
                  GainPanelEvents& events) {
    // A negative index means the click missed the row. It is tested before the element is read, so
    // the order of these conditions matters.
    if (!rowEnabled || index < 0 || !row[static_cast<std::size_t>(index)].enabled) {
        return false;
    }
    Switch& sw = row[static_cast<std::size_t>(index)];
    sw.state = !sw.state;
    // The event carries the state after the toggle, as 1 or 0.
    events.push_back({kind, static_cast<int16_t>(index), sw.state});
    return true;
}

}  // namespace

// A press is tried on the levers first, then on the phantom row, then on the PAD row, and changes
// at most one of them.
GainPanelEvents GainPanelModel::OnLButtonDown(MousePoint point) {
    GainPanelEvents events;
    const GainPanelLayout layout = Layout();
    const int lever = HitTestLever(layout, point.x, point.y);
    if (m_gainEnabled && lever >= 0) {
        GainLever& hit = m_levers[static_cast<std::size_t>(lever)];
        // A disabled or read-only lever does not take the press; it goes on to the switch rows.
        if (hit.enabled && !hit.readOnly) {
            // The drag starts even if the press does not change the value, so the lever can be
            // pulled from where it stands.
            m_dragging = true;
            m_draggedLever = static_cast<int16_t>(lever);
            const int16_t value = LeverValueFromY(layout, hit, PadOf(lever), point.y);
            // Pressing at the current value fires nothing; an event always means a new value.
            if (value != hit.value) {
                hit.value = value;
                events.push_back({GainPanelEventKind::Gain, m_draggedLever, value});
                Repaint();
            }
            return events;
        }
    }
    // The PAD row is tried only if no phantom switch toggled.
    if (!ToggleSwitch(m_phantoms, m_phantomEnabled, HitTestPhantomRow(layout, point.x, point.y),
                      GainPanelEventKind::Phantom, events)) {
        (void)ToggleSwitch(m_pads, m_padEnabled, HitTestPADRow(layout, point.x, point.y), GainPanelEventKind::Pad,
                           events);
    }
    if (!events.empty()) {
        Repaint();
    }
    return events;
}

GainPanelEvents GainPanelModel::OnMouseMove(MousePoint point) {
    GainPanelEvents events;
    const GainPanelLayout layout = Layout();
    // Remembered before the hover state is overwritten, so that leaving the levers repaints once
    // to clear the old hover and further moves outside cost nothing.
    const bool hadHover = m_hoverLever >= 0 && m_hoverLever < m_leverCount;
    // This check keeps the dragged index valid for the access to m_levers below.
    if (m_dragging && (m_draggedLever < 0 || m_draggedLever >= m_leverCount)) {
        EndDrag();
    }
    // During a drag the lever stays the same wherever the pointer goes; only the height of the
    // pointer still counts.
    const int lever = m_dragging ? m_draggedLever : HitTestLever(layout, point.x, point.y);
    if (lever < 0) {
        m_hoverLever = -1;
        m_hoverValue = -1;
        if (hadHover) {
            Repaint();
        }
        return events;
    }
    GainLever& hovered = m_levers[static_cast<std::size_t>(lever)];
    m_hoverLever = static_cast<int16_t>(lever);
    m_hoverValue = LeverValueFromY(layout, hovered, PadOf(lever), point.y);
    // Hovering works out a value for any lever, disabled ones included, but only a drag writes it
    // to the lever and reports it.
    if (m_dragging && m_hoverValue != hovered.value) {
        hovered.value = m_hoverValue;
        events.push_back({GainPanelEventKind::Gain, m_hoverLever, m_hoverValue});
    }
    m_mouse = point;
    // Repaints on every move over a lever, even at an unchanged value, because the stored mouse
    // point has moved.
    Repaint();
    return events;
}

void GainPanelModel::OnLButtonUp() { EndDrag(); }

// Harmless when no drag is running. The value reached so far stays, and so does the hover state.
void GainPanelModel::EndDrag() {
    m_dragging = false;
    m_draggedLever = -1;
}

}  // namespace silta::gainpanel
