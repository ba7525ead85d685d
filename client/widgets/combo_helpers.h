#pragma once
// Gain combo boxes: items that show "%d dB" and carry the gain as Qt::UserRole data, and
// selecting an item by its data.

#include <optional>

#include "client/core/pages/gain_lists.h"

class QComboBox;
class QWidget;

namespace silta {

// A gain box a gain can be typed into: editable, typing adds no item and completes
// nothing (the page matches the typed text against the items itself). Owned by `parent`.
QComboBox* NewTypedGainCombo(QWidget* parent);

// Empties the box, then adds the items; a box that holds these items already is left alone.
void FillGainComboBox(QComboBox& combo, const GainItems& items);
// Adds the items after those the box has.
void AppendGainItems(QComboBox& combo, const GainItems& items);
// The box's items with their data as gains (0 for an item without int data).
GainItems ComboGainItems(const QComboBox& combo);
// The gain of an item; none for an index outside the box.
std::optional<int> ComboItemGain(const QComboBox& combo, int index);

// Selects the first item whose data is `value`; without one, no item is selected and the
// result is false. The item selected already is not selected again.
bool SelectComboItemByData(QComboBox& combo, int value);

}  // namespace silta
