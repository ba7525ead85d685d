#pragma once
// The patch panel's fonts at one size, with the measures the layout takes from them.

#include "controls/patchpanel/logic/patch_panel_size_table.h"

#include <QFont>

namespace silta::patchpanel {

struct PatchFonts {
    QFont digit;
    QFont row;
    QFont field;
    QFont tip;       // bold
    QFont stripe;    // heaviest weight, narrowed or widened to the table's character width
    int digitW8 = 0;  // width and height of "8" in the digit font
    int digitH8 = 0;
    int rowH = 0;     // height of "8g" in the row font
    int fieldH = 0;
    int tipW8 = 0;
    int tipH8 = 0;
    int stripeH = 0;  // height of "M" in the stripe font
};

[[nodiscard]] PatchFonts MakePatchFonts(const PatchPanelSize& size);

}  // namespace silta::patchpanel
