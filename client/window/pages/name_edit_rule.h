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

// The one way a page puts the model's name into a name edit, whether it rebuilds its rows
// or refreshes one after a network update or a rename. While the user's rename is in flight
// the model holds the user's name, so the edit already shows it and is left alone: the user
// typing in it keeps the caret, the selection and the undo history through every rebuild
// and refresh. Another name is shown with the caret at its end.
inline void ShowModelName(QLineEdit& edit, const QString& name) {
    if (edit.text() == name) return;
    edit.setText(name);
    edit.end(false);
}

}  // namespace silta
