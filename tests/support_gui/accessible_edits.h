#pragma once
// Edits as a screen reader makes them, through the widget's accessibility interface: no key
// is typed and no mouse button pressed.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

#include <gtest/gtest.h>

namespace silta::test {

// Sets an edit's text through its accessible value.
inline void AccessibleSetText(QWidget& edit, const QString& text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(face, nullptr);
    face->setText(QAccessible::Value, text);
}

// Ticks or unticks a box (or checks a radio button) through its toggle action.
inline void AccessibleToggle(QAbstractButton& button) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(face, nullptr);
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace silta::test
