#pragma once
// State of the gain panel and its dispatch contract, free of any toolkit. Each dispatch method
// returns what the container sees and leaves behind what the widget must do (repaint, reload
// the art); a setter with a bad argument returns false and changes nothing.

#include "controls/gainpanel/logic/gain_panel_events.h"
#include "controls/gainpanel/logic/gain_panel_layout.h"
#include "controls/gainpanel/logic/gain_panel_parts.h"

#include <cstdint>
#include <vector>

namespace silta::gainpanel {

// What the widget still has to do after a call.
enum GainPanelPending : unsigned {
    kPendingNone = 0,
    kPendingRepaint = 1,
    kPendingStrip = 2,  // the switch strip of the size and mode
    kPendingAtlas = 4,  // the lever atlas of the mode
};

struct MousePoint {
    int x = 0;
    int y = 0;
};

class GainPanelModel {
public:
    GainPanelModel();

    // Dispatch contract.
    [[nodiscard]] bool bSetSliderSet(int16_t shSliders, int16_t shHeight, bool bPhantoms, bool bPADs);
    [[nodiscard]] bool bSetGain(int16_t shSlider, int16_t shValue);
    [[nodiscard]] int16_t shGetGain(int16_t shSlider) const;
    [[nodiscard]] bool bSetPhantom(int16_t shPhantom, bool bValue);
    [[nodiscard]] bool bGetPhantom(int16_t shPhantom) const;
    [[nodiscard]] int32_t iGetWidth() const;
    [[nodiscard]] int32_t iGetHeight() const;
    void vSetGainEnabled(bool bEnabled) { m_gainEnabled = bEnabled; }
    void vSetPhantomEnabled(bool bEnabled) { m_phantomEnabled = bEnabled; }
    [[nodiscard]] bool bSetSize(int16_t shIndex);
    [[nodiscard]] static int32_t iHeight(int16_t shSizeIndex, int16_t shHeight, bool bPhantoms, bool bPADs);
    [[nodiscard]] int32_t iGetSize() const { return m_sizeIndex; }
    [[nodiscard]] bool bSetGainLeverEnabled(int16_t shSlider, bool bEnabled);
    [[nodiscard]] bool bSetPhantomEnabled(int16_t shPhantom, bool bEnabled);
    [[nodiscard]] bool bSetSlider(int16_t shSlider, int16_t shStartValue, int16_t shStep, int16_t shSteps,
                                  int16_t shColorSteps, int16_t shValue);
    [[nodiscard]] bool bSetGainLeverReadOnly(int16_t shSlider, bool bReadOnly);
    [[nodiscard]] bool bSetSliderPositionValue(int16_t shSlider, int16_t shPosition, int16_t shValue);
    void vSetIO(bool bInputs) { m_inputs = bInputs; }
    [[nodiscard]] bool bSetPAD(int16_t shPAD, bool bValue);
    [[nodiscard]] bool bGetPAD(int16_t shPAD) const;
    [[nodiscard]] bool bSetPADEnabled(int16_t shPAD, bool bEnabled);
    void vSetPADEnabled(bool bEnabled) { m_padEnabled = bEnabled; }
    [[nodiscard]] bool bSetPADLimits(int16_t shPAD, bool bLimits, int16_t shLowerLimit, int16_t shUpperLimit);
    void vSetNightMode(bool bEnabled);

    // Mouse input (left button); each returns the events to fire, in order.
    [[nodiscard]] GainPanelEvents OnLButtonDown(MousePoint point);
    [[nodiscard]] GainPanelEvents OnMouseMove(MousePoint point);
    void OnLButtonUp();
    // Ends a drag without a release (lever removed, control hidden or deactivated).
    void EndDrag();

    // The pending work since the last call, cleared.
    [[nodiscard]] unsigned TakePending();

    // Read access for painting and tests.
    [[nodiscard]] GainPanelLayout Layout() const;
    [[nodiscard]] int LeverCount() const { return m_leverCount; }
    [[nodiscard]] int LeverHeight() const { return m_leverHeight; }
    [[nodiscard]] bool HasPhantomRow() const { return m_phantomRow; }
    [[nodiscard]] bool HasPadRow() const { return m_padRow; }
    [[nodiscard]] bool Inputs() const { return m_inputs; }
    [[nodiscard]] bool Night() const { return m_night; }
    [[nodiscard]] bool Dragging() const { return m_dragging; }
    [[nodiscard]] int DraggedLever() const { return m_draggedLever; }
    [[nodiscard]] int HoverLever() const { return m_hoverLever; }
    [[nodiscard]] int HoverValue() const { return m_hoverValue; }
    [[nodiscard]] MousePoint LastMouse() const { return m_mouse; }
    [[nodiscard]] const std::vector<GainLever>& Levers() const { return m_levers; }
    [[nodiscard]] const std::vector<PhantomSwitch>& Phantoms() const { return m_phantoms; }
    [[nodiscard]] const std::vector<PadSwitch>& Pads() const { return m_pads; }
    // The PAD switch of a lever, or null without a PAD row.
    [[nodiscard]] const PadSwitch* PadOf(int lever) const;

private:
    [[nodiscard]] bool IsLever(int16_t index) const { return index >= 0 && index < m_leverCount; }
    [[nodiscard]] bool IsPhantom(int16_t index) const { return m_phantomRow && IsLever(index); }
    [[nodiscard]] bool IsPad(int16_t index) const { return m_padRow && IsLever(index); }
    void Repaint() { m_pending |= kPendingRepaint; }
    // Repaints when `to` differs from `field`, then stores it.
    template <typename T>
    void StoreAndRepaint(T& field, T to) {
        if (field != to) {
            field = to;
            Repaint();
        }
    }

    int16_t m_leverCount = 4;
    bool m_phantomRow = true;
    bool m_padRow = true;
    int16_t m_draggedLever = -1;
    bool m_dragging = false;
    int16_t m_leverHeight = 6;
    bool m_gainEnabled = true;
    bool m_phantomEnabled = true;
    bool m_padEnabled = true;
    bool m_inputs = true;
    bool m_night = false;
    int16_t m_hoverLever = -1;
    int16_t m_hoverValue = -1;
    MousePoint m_mouse;
    std::vector<GainLever> m_levers;
    std::vector<PhantomSwitch> m_phantoms;
    std::vector<PadSwitch> m_pads;
    int32_t m_sizeIndex = kGainPanelDefaultSize;
    unsigned m_pending = kPendingNone;
};

}  // namespace silta::gainpanel
