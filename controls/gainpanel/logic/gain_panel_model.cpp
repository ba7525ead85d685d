/*
 * Holds the panel's levers, switches, size and day or night mode, and carries out the container's
 * calls on them. The indexed setters check the index, store the value and mark follow-up work in
 * m_pending, which the widget collects with TakePending. The three vectors must stay in step with
 * m_leverCount and the two row flags, because IsLever, IsPhantom and IsPad test those and not the
 * vector sizes; bSetSliderSet changes them together. Values set here create no events: those come
 * from the mouse handlers, which work on the same state.
 */
#include "controls/gainpanel/logic/gain_panel_model.h"

namespace silta::gainpanel {

// The sizes must match the member defaults in the header: four levers with both switch rows
// present.
GainPanelModel::GainPanelModel() : m_levers(4), m_phantoms(4), m_pads(4) {}

// Built afresh on every call, so a change of size, count or rows needs no cached geometry to be
// updated.
GainPanelLayout GainPanelModel::Layout() const {
    return GainPanelLayout(m_sizeIndex, m_leverCount, m_leverHeight, m_phantomRow, m_padRow);
}

const PadSwitch* GainPanelModel::PadOf(int lever) const {
    // The vector size is tested as well as the row flag, so a lever number past the end also gives
    // null.
    if (!m_padRow || lever < 0 || static_cast<std::size_t>(lever) >= m_pads.size()) {
        return nullptr;
    }
    return &m_pads[static_cast<std::size_t>(lever)];
}

unsigned GainPanelModel::TakePending() {
    // Reading clears the flags: a second call straight after the first returns kPendingNone, so
    // the caller must act on what it gets.
    const unsigned pending = m_pending;
    m_pending = kPendingNone;
    return pending;
}

// Zero levers is a valid set; a negative count or a height below 1 is refused.
bool GainPanelModel::bSetSliderSet(int16_t shSliders, int16_t shHeight, bool bPhantoms, bool bPADs) {
    if (shSliders < 0 || shHeight < 1) {
        return false;
    }
    const auto count = static_cast<std::size_t>(shSliders);
    // Reserve first: what may fail to allocate fails before anything changes.
    m_levers.reserve(count);
    m_phantoms.reserve(bPhantoms ? count : 0);
    m_pads.reserve(bPADs ? count : 0);

    // From here on nothing allocates: the resizes below stay within the reserved capacity, so the
    // count, the flags and the vectors change together.
    m_leverHeight = shHeight;
    m_padRow = bPADs;
    m_leverCount = shSliders;
    m_phantomRow = bPhantoms;
    // Levers that remain keep their settings. Going from 4 to 6 keeps levers 0 to 3 and adds 4 and
    // 5 with the defaults of GainLever.
    m_levers.resize(count);
    // Dropping a row discards its switches. When the row returns they start from their defaults:
    // off, with phantoms enabled and PADs disabled.
    m_phantoms.resize(bPhantoms ? count : 0);
    m_pads.resize(bPADs ? count : 0);
    for (GainLever& lever : m_levers) {
        // Own position values do not survive a new lever set, not even for levers that stay; they
        // fall back to start + i * step.
        lever.positions.clear();
    }
    // A drag must not go on holding the index of a lever that has just been removed.
    if (m_dragging && m_draggedLever >= m_leverCount) {
        EndDrag();
    }
    Repaint();
    return true;
}

// The value is stored without a range check. One outside the lever's scale is accepted, and
// GainLever::InRange then reports that it cannot be shown with a knob.
bool GainPanelModel::bSetGain(int16_t shSlider, int16_t shValue) {
    if (!IsLever(shSlider)) {
        return false;
    }
    StoreAndRepaint(m_levers[static_cast<std::size_t>(shSlider)].value, shValue);
    return true;
}

// A bad index yields 0, which a caller cannot tell from a lever standing at 0.
int16_t GainPanelModel::shGetGain(int16_t shSlider) const {
    return IsLever(shSlider) ? m_levers[static_cast<std::size_t>(shSlider)].value : int16_t{0};
}

// Fails for every index while the panel has no phantom row, even if the lever itself exists.
bool GainPanelModel::bSetPhantom(int16_t shPhantom, bool bValue) {
    if (!IsPhantom(shPhantom)) {
        return false;
    }
    StoreAndRepaint(m_phantoms[static_cast<std::size_t>(shPhantom)].state, bValue);
    return true;
}

bool GainPanelModel::bGetPhantom(int16_t shPhantom) const {
    return IsPhantom(shPhantom) && m_phantoms[static_cast<std::size_t>(shPhantom)].state;
}

// With the defaults (size 4, four levers) this is 4 * 10 + 2 * 80 = 200 pixels.
int32_t GainPanelModel::iGetWidth() const { return Layout().PreferredWidth(); }

// With the defaults (height 6, both rows) this is 2 * 22 + 6 * 8 + 2 * (8 + 5) = 118 pixels.
int32_t GainPanelModel::iGetHeight() const { return Layout().PreferredHeight(); }

bool GainPanelModel::bSetSize(int16_t shIndex) {
    if (!IsGainPanelSize(shIndex)) {
        return false;
    }
    if (shIndex == m_sizeIndex) {
        return true;
    }
    m_sizeIndex = shIndex;
    // Only the strip depends on the size. The lever atlas has a column for every size, so it can
    // stay.
    m_pending |= kPendingStrip | kPendingRepaint;
    return true;
}

int32_t GainPanelModel::iHeight(int16_t shSizeIndex, int16_t shHeight, bool bPhantoms, bool bPADs) {
    return PreferredPanelHeight(shSizeIndex, shHeight, bPhantoms, bPADs);
}

bool GainPanelModel::bSetGainLeverEnabled(int16_t shSlider, bool bEnabled) {
    if (!IsLever(shSlider)) {
        return false;
    }
    StoreAndRepaint(m_levers[static_cast<std::size_t>(shSlider)].enabled, bEnabled);
    return true;
}

bool GainPanelModel::bSetPhantomEnabled(int16_t shPhantom, bool bEnabled) {
    if (!IsPhantom(shPhantom)) {
        return false;
    }
    StoreAndRepaint(m_phantoms[static_cast<std::size_t>(shPhantom)].enabled, bEnabled);
    return true;
}

bool GainPanelModel::bSetSlider(int16_t shSlider, int16_t shStartValue, int16_t shStep, int16_t shSteps,
                                int16_t shColorSteps, int16_t shValue) {
    if (!IsLever(shSlider) || shStep <= 0 || shSteps <= 0 || shColorSteps < 0 || shColorSteps > 5) {
        return false;
    }
    GainLever& lever = m_levers[static_cast<std::size_t>(shSlider)];
    // A call that repeats the current settings leaves the lever's own position values alone; a
    // change in any of the five, even just the value, drops them below.
    if (lever.start == shStartValue && lever.step == shStep && lever.steps == shSteps &&
        lever.colourSteps == shColorSteps && lever.value == shValue) {
        return true;
    }
    // The table must be empty or hold steps + 1 entries, so it cannot outlive a change of steps.
    lever.positions.clear();
    lever.start = shStartValue;
    lever.step = shStep;
    lever.steps = shSteps;
    lever.colourSteps = shColorSteps;
    lever.value = shValue;
    Repaint();
    return true;
}

bool GainPanelModel::bSetGainLeverReadOnly(int16_t shSlider, bool bReadOnly) {
    if (!IsLever(shSlider)) {
        return false;
    }
    // No repaint is needed, since a read-only lever is drawn like any other.
    m_levers[static_cast<std::size_t>(shSlider)].readOnly = bReadOnly;
    return true;
}

bool GainPanelModel::bSetSliderPositionValue(int16_t shSlider, int16_t shPosition, int16_t shValue) {
    if (!IsLever(shSlider)) {
        return false;
    }
    GainLever& lever = m_levers[static_cast<std::size_t>(shSlider)];
    // Position 0 is refused: the bottom value is set through the start value in bSetSlider.
    if (shPosition < 1 || shPosition > lever.steps) {
        return false;
    }
    // The first own value turns the even scale into a full table. With start 10, step 6 and 3
    // steps the table is 10, 16, 22, 28; setting position 2 to 25 then gives 10, 16, 25, 28. It is
    // filled in a local vector and moved in, so a failed allocation leaves the lever as it was.
    if (lever.positions.empty()) {
        std::vector<int16_t> table(static_cast<std::size_t>(lever.steps) + 1);
        for (std::size_t i = 0; i < table.size(); ++i) {
            table[i] = static_cast<int16_t>(lever.start + static_cast<int>(i) * lever.step);
        }
        lever.positions = std::move(table);
    }
    lever.positions[static_cast<std::size_t>(shPosition)] = shValue;
    Repaint();
    return true;
}

bool GainPanelModel::bSetPAD(int16_t shPAD, bool bValue) {
    if (!IsPad(shPAD)) {
        return false;
    }
    StoreAndRepaint(m_pads[static_cast<std::size_t>(shPAD)].state, bValue);
    return true;
}

bool GainPanelModel::bGetPAD(int16_t shPAD) const {
    return IsPad(shPAD) && m_pads[static_cast<std::size_t>(shPAD)].state;
}

bool GainPanelModel::bSetPADEnabled(int16_t shPAD, bool bEnabled) {
    if (!IsPad(shPAD)) {
        return false;
    }
    StoreAndRepaint(m_pads[static_cast<std::size_t>(shPAD)].enabled, bEnabled);
    return true;
}

bool GainPanelModel::bSetPADLimits(int16_t shPAD, bool bLimits, int16_t shLowerLimit, int16_t shUpperLimit) {
    if (!IsPad(shPAD)) {
        return false;
    }
    PadSwitch& pad = m_pads[static_cast<std::size_t>(shPAD)];
    pad.limits = bLimits;
    // Without limits the passed numbers are ignored and the defaults 10 and 52 come back, so
    // earlier limits are not remembered.
    pad.lowerLimit = bLimits ? shLowerLimit : kDefaultLowerLimit;
    pad.upperLimit = bLimits ? shUpperLimit : kDefaultUpperLimit;
    return true;
}

void GainPanelModel::vSetNightMode(bool bEnabled) {
    if (bEnabled == m_night) {
        return;
    }
    m_night = bEnabled;
    // Strip and atlas both exist in a day and a night version, so both are reloaded.
    m_pending |= kPendingStrip | kPendingAtlas | kPendingRepaint;
}

}  // namespace silta::gainpanel
