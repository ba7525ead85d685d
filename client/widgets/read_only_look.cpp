/*
 * Switches a line edit between editable and read-only and recolours its base to match, in both
 * directions.
 */
#include "client/widgets/read_only_look.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace silta {

void SetReadOnlyLook(QLineEdit& edit, bool readOnly) {
    edit.setReadOnly(readOnly);
    // Starting from the application's palette, not the edit's own, is what brings the normal base
    // back when readOnly is false.
    QPalette palette = QApplication::palette(&edit);
    if (readOnly) palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit.setPalette(palette);
}

}  // namespace silta
