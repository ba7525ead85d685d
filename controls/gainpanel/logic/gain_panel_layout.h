#pragma once
// Where the parts of the gain panel lie, from the size table and the lever count, height and
// rows.

#include "controls/gainpanel/logic/gain_panel_size_table.h"

namespace silta::gainpanel {

struct GainPanelLayout {
    GainPanelSize size;
    int count = 0;        // N levers
    int height = 0;       // h, in units
    bool phantoms = false;
    bool pads = false;

    GainPanelLayout(int sizeIndex, int leverCount, int leverHeight, bool phantomRow, bool padRow);

    [[nodiscard]] int AreaTop() const { return size.TopY; }
    [[nodiscard]] int AreaHeight() const { return height * size.Unit; }
    [[nodiscard]] int AreaBottom() const { return size.TopY + AreaHeight(); }
    [[nodiscard]] int AreaLeft() const { return size.LeftX; }
    [[nodiscard]] int AreaRight() const { return size.LeftX + count * size.LeverPitch; }
    [[nodiscard]] int PitchLeft(int lever) const { return size.LeftX + lever * size.LeverPitch; }
    [[nodiscard]] int TrackLeft(int lever) const { return PitchLeft(lever) + size.TrackX; }
    [[nodiscard]] int SwitchLeft(int lever) const { return PitchLeft(lever) + size.SwitchX; }
    // Top of the PAD row (P) and of the phantom row (Q); meaningful while the row exists.
    [[nodiscard]] int PadRowTop() const { return AreaBottom() + size.RowGap; }
    [[nodiscard]] int PhantomRowTop() const {
        return AreaBottom() + size.RowGap + (pads ? size.SwitchH + size.RowGap : 0);
    }
    [[nodiscard]] int NumbersTop() const { return AreaBottom() + size.NumberGap + RowsHeight(); }
    [[nodiscard]] int RowsHeight() const {
        return ((phantoms ? 1 : 0) + (pads ? 1 : 0)) * (size.SwitchH + size.RowGap);
    }
    [[nodiscard]] int PreferredWidth() const { return count * size.LeverPitch + 2 * size.LeftX; }
    [[nodiscard]] int PreferredHeight() const { return 2 * size.TopY + AreaHeight() + RowsHeight(); }
};

// The preferred height of a panel from the table alone; -1 for a size outside 0 to 12 or a
// lever height outside 1 to 6.
[[nodiscard]] int PreferredPanelHeight(int sizeIndex, int leverHeight, bool phantomRow, bool padRow);

}  // namespace silta::gainpanel
