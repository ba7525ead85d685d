/*
 * Turns a list of entries into a popup menu and returns the id of the picked one. The id travels
 * in the action's data, and the caller runs the command.
 */
#include "client/window/tree/entry_menu.h"

#include <QMenu>

#include <string>

namespace silta {

std::optional<uint16_t> TrackEntryMenu(QWidget* parent, const std::vector<CSiltaContextMenuEntry>& entries,
                                       const QPoint& globalPos) {
    QMenu menu(parent);
    for (const CSiltaContextMenuEntry& entry : entries) {
        QAction* action = menu.addAction(QString::fromStdU16String(std::u16string(entry.text)));
        action->setEnabled(entry.enabled);
        action->setData(entry.id);
    }
    // Blocks in a nested event loop until the menu closes.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == nullptr) return std::nullopt;
    return uint16_t(chosen->data().toUInt());
}

}  // namespace silta
