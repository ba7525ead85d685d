/*
 * Runs one bar of eight macro places on top of QToolBar. AddMacroAction files the actions by
 * place, MarkLastRunButton restyles them, and a right click is turned back from action to place
 * and sent out as macroMenuCommand with the macro's index across the bars.
 */
#include "client/window/floaters/macro_toolbars.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "client/core/app/macro_toolbar_commands.h"

namespace silta {

CSiltaMacroToolBar::CSiltaMacroToolBar(int bank, QWidget* parent)
    : QToolBar(QString::fromStdU16String(std::u16string(kMacroToolbars[size_t(bank + 1)].title)), parent),
      bank_(bank) {
    setObjectName(QStringLiteral("MacroToolBar%1").arg(kMacroToolbars[size_t(bank + 1)].resource));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void CSiltaMacroToolBar::AddMacroAction(int place, QAction* action) {
    actions_.at(size_t(place)) = action;
    addAction(action);
}

// Resets the font of the other places too, so one mark shows at a time; -1 matches no place and
// clears it.
void CSiltaMacroToolBar::MarkLastRunButton(int place) {
    marked_ = place;
    for (int i = 0; i < int(actions_.size()); ++i) {
        if (actions_[size_t(i)] == nullptr) continue;
        QFont font = actions_[size_t(i)]->font();
        font.setBold(i == place);
        font.setUnderline(i == place);
        actions_[size_t(i)]->setFont(font);
    }
}

void CSiltaMacroToolBar::contextMenuEvent(QContextMenuEvent* event) {
    QAction* at = actionAt(event->pos());
    // `at` is null off the buttons; place then stays -1, and testing it first keeps isEnabled from
    // a null pointer.
    int place = -1;
    for (int i = 0; i < int(actions_.size()); ++i)
        if (actions_[size_t(i)] == at && at != nullptr) place = i;
    // The Record button, separators and void macros have no menu.
    if (place < 0 || !at->isEnabled()) {
        event->accept();
        return;
    }
    uint16_t command = 0;
    if (menuRunner) {
        command = menuRunner(place, event->globalPos());
    } else {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("MacroCommands"));
        for (const auto& [id, text] : {std::pair{kCmdShowAsFloatingButton, "&Show As Floating Button"},
                                       std::pair{kCmdDeleteMacro, "&Delete"},
                                       std::pair{kCmdMacroProperties, "&Properties..."}})
            menu.addAction(QString::fromLatin1(text))->setData(uint(id));
        if (QAction* chosen = menu.exec(event->globalPos())) command = uint16_t(chosen->data().toUInt());
    }
    event->accept();
    // Place 2 on bank 0 sends macro (0 + 1) * 8 + 2 = 10; command 0 means nothing was chosen.
    if (command != 0) emit macroMenuCommand(command, MacroIndex(place));
}

}  // namespace silta
