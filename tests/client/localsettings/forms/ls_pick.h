#pragma once
// Picks in an editor's lists as a person would, for the offscreen and end-to-end tests.

#include <QComboBox>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

namespace silta::test {

// The item with `data` in list `id` below `root`: an enabled list, then its activation.
inline void PickListData(QWidget& root, int id, uint8_t data) {
    auto* combo = root.findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(combo, nullptr) << id;
    ASSERT_TRUE(combo->isEnabled()) << id;
    const int index = combo->findData(int(data));
    ASSERT_GE(index, 0) << id << " lacks " << int(data);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace silta::test
