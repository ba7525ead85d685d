#pragma once
// When a page applies a channel name: on every change of the name edit, whatever made
// it (keys, a paste, an undo, or a screen reader setting the text through the
// accessibility interface), except the page's own writes (rebuilds, refreshes, another
// client's rename shown), which it makes with its updating flag set; those must not go
// back to the server as a rename.

#include <QLineEdit>

#include <utility>

namespace silta {

// Calls `apply` on each change of `edit` made while `updating` is false. The connection
// ends with `page`, which owns the flag.
template <class Apply>
void ApplyNameOnEveryChange(QLineEdit& edit, QObject& page, const bool& updating, Apply apply) {
    QObject::connect(&edit, &QLineEdit::textChanged, &page, [&updating, apply = std::move(apply)] {
        if (!updating) apply();
    });
}

// Shows a name the model took from the server, caret at the end. The server returns a rename
// to its sender too: an edit that already shows the name is left alone, so the user typing
// in it keeps the caret and the undo history.
inline void ShowPushedName(QLineEdit& edit, const QString& name) {
    if (edit.text() == name) return;
    edit.setText(name);
    edit.end(false);
}

}  // namespace silta
