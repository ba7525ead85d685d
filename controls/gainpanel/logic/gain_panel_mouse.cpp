// The operator's mouse on the gain panel: lever presses and drags, switch clicks, hover.
#include "controls/gainpanel/logic/gain_panel_hit_test.h"
#include "controls/gainpanel/logic/gain_panel_model.h"

namespace silta::gainpanel {

GainPanelEvents GainPanelModel::OnLButtonDown(MousePoint point) {
    GainPanelEvents events;
    const GainPanelLayout layout = Layout();
    const int lever = HitTestLever(layout, point.x, point.y);
    if (m_gainEnabled && lever >= 0) {
        GainLever& hit = m_levers[static_cast<std::size_t>(lever)];
        if (hit.enabled && !hit.readOnly) {
            m_dragging = true;
            m_draggedLever = static_cast<int16_t>(lever);
            const int16_t value = LeverValueFromY(layout, hit, PadOf(lever), point.y);
            if (value != hit.value) {
                hit.value = value;
                events.push_back({GainPanelEventKind::Gain, m_draggedLever, value});
                Repaint();
            }
            return events;
        }
    }
    const int phantom = HitTestPhantomRow(layout, point.x, point.y);
    if (m_phantomEnabled && phantom >= 0 && m_phantoms[static_cast<std::size_t>(phantom)].enabled) {
        PhantomSwitch& sw = m_phantoms[static_cast<std::size_t>(phantom)];
        sw.state = !sw.state;
        events.push_back({GainPanelEventKind::Phantom, static_cast<int16_t>(phantom), sw.state});
        Repaint();
        return events;
    }
    const int pad = HitTestPADRow(layout, point.x, point.y);
    if (m_padEnabled && pad >= 0 && m_pads[static_cast<std::size_t>(pad)].enabled) {
        PadSwitch& sw = m_pads[static_cast<std::size_t>(pad)];
        sw.state = !sw.state;
        events.push_back({GainPanelEventKind::Pad, static_cast<int16_t>(pad), sw.state});
        Repaint();
    }
    return events;
}

GainPanelEvents GainPanelModel::OnMouseMove(MousePoint point) {
    GainPanelEvents events;
    const GainPanelLayout layout = Layout();
    const bool hadHover = m_hoverLever >= 0 && m_hoverLever < m_leverCount;
    if (m_dragging && (m_draggedLever < 0 || m_draggedLever >= m_leverCount)) {
        EndDrag();
    }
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
    if (m_dragging && m_hoverValue != hovered.value) {
        hovered.value = m_hoverValue;
        events.push_back({GainPanelEventKind::Gain, m_hoverLever, m_hoverValue});
    }
    m_mouse = point;
    Repaint();
    return events;
}

void GainPanelModel::OnLButtonUp() { EndDrag(); }

void GainPanelModel::EndDrag() {
    m_dragging = false;
    m_draggedLever = -1;
}

}  // namespace silta::gainpanel
