/*
 * Sets up the panel's layout from a size index, falling back to the default size for an unknown
 * one so that the size table is not read out of range.
 */
#include "controls/gainpanel/logic/gain_panel_layout.h"

namespace silta::gainpanel {

GainPanelLayout::GainPanelLayout(int sizeIndex, int leverCount, int leverHeight, bool phantomRow, bool padRow)
    : size(GainPanelSizeTable[static_cast<std::size_t>(IsGainPanelSize(sizeIndex) ? sizeIndex
                                                                                  : kGainPanelDefaultSize)]),
      count(leverCount),
      height(leverHeight),
      phantoms(phantomRow),
      pads(padRow) {}

// Unlike the constructor, this refuses an unknown size with -1 instead of using the default.
int PreferredPanelHeight(int sizeIndex, int leverHeight, bool phantomRow, bool padRow) {
    if (!IsGainPanelSize(sizeIndex) || leverHeight < 1 || leverHeight > 6) {
        return -1;
    }
    return GainPanelLayout(sizeIndex, 0, leverHeight, phantomRow, padRow).PreferredHeight();
}

}  // namespace silta::gainpanel
