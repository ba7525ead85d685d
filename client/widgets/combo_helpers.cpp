#include "client/widgets/combo_helpers.h"

#include <QComboBox>

namespace silta {
namespace {

bool HoldsGainItems(const QComboBox& combo, const GainItems& items) {
    if (size_t(combo.count()) != items.size()) return false;
    for (int i = 0; i < combo.count(); ++i) {
        const GainItem& item = items[size_t(i)];
        if (combo.itemText(i) != QStringView(item.text) || ComboItemGain(combo, i) != item.gain) return false;
    }
    return true;
}

}  // namespace

QComboBox* NewTypedGainCombo(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

void FillGainComboBox(QComboBox& combo, const GainItems& items) {
    // The same items again leave the box as it is: an open list keeps the item the user
    // highlighted in it, a gain being typed keeps its text.
    if (HoldsGainItems(combo, items)) return;
    combo.clear();
    AppendGainItems(combo, items);
}

void AppendGainItems(QComboBox& combo, const GainItems& items) {
    for (const GainItem& item : items) combo.addItem(QString::fromStdU16String(item.text), item.gain);
}

GainItems ComboGainItems(const QComboBox& combo) {
    GainItems items;
    items.reserve(size_t(combo.count()));
    for (int i = 0; i < combo.count(); ++i)
        items.push_back({combo.itemText(i).toStdU16String(), ComboItemGain(combo, i).value_or(0)});
    return items;
}

std::optional<int> ComboItemGain(const QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count()) return std::nullopt;
    bool ok = false;
    const int gain = combo.itemData(index).toInt(&ok);
    return ok ? std::optional<int>(gain) : std::nullopt;
}

bool SelectComboItemByData(QComboBox& combo, int value) {
    // An item without number data never matches, not even 0.
    int index = -1;
    for (int i = 0; i < combo.count() && index == -1; ++i)
        if (ComboItemGain(combo, i) == value) index = i;
    // Selecting the selected item again would put its text back over a gain being typed.
    if (index != combo.currentIndex()) combo.setCurrentIndex(index);
    return index != -1;
}

}  // namespace silta
