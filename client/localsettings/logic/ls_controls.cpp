/*
 * Keeps a drop-down list's items and selection, finding items by their data byte, where the first
 * match wins.
 */
#include "client/localsettings/logic/ls_controls.h"

namespace silta {

void CLsList::Clear() {
    items.clear();
    selected = -1;
    displaced.reset();
}

void CLsList::Add(std::u16string text, uint8_t data) { items.push_back(CLsItem{std::move(text), data, false}); }

int CLsList::IndexOfData(uint8_t data) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data) return int(i);
    return -1;
}

bool CLsList::SelectByData(uint8_t data) {
    selected = IndexOfData(data);
    // Cleared even when nothing matched, so RefillThroughSplit sets `displaced` only after
    // selecting 255.
    displaced.reset();
    return selected >= 0;
}

uint8_t CLsList::SelectedData(uint8_t none) const { return HasSelection() ? items[size_t(selected)].data : none; }

uint8_t CLsList::Gathered(uint8_t stored) const {
    if (HasSelection()) return SelectedData();
    // With items 0 and 3 and no selection, stored 9 comes back as 9, but stored 3 gives 255.
    return IndexOfData(stored) < 0 ? stored : uint8_t(255);
}

bool CLsList::MarkItem(uint8_t data, bool on) {
    const int i = IndexOfData(data);
    if (i < 0) return false;
    items[size_t(i)].marked = on;
    return true;
}

}  // namespace silta
