#pragma once
// One of the five macro toolbars: eight macro buttons showing the macros' names (the
// first bar also the Record button). A right click on an enabled macro button asks for
// its menu; the bar marks the macro that ran last.

#include <QToolBar>

#include <array>
#include <functional>

namespace silta {

class CSiltaMacroToolBar final : public QToolBar {
    Q_OBJECT
public:
    // `bank` -1 is the first bar (macros 1-8 and Record), 0-3 the extended bars.
    CSiltaMacroToolBar(int bank, QWidget* parent);

    int Bank() const { return bank_; }
    // Macro index (0-39) of place 0-7.
    uint32_t MacroIndex(int place) const { return uint32_t((bank_ + 1) * 8 + place); }
    // Adds the bar's actions (made by the frame, which routes their commands).
    void AddMacroAction(int place, QAction* action);
    QAction* MacroAction(int place) const { return actions_.at(size_t(place)); }
    // Highlights one place (-1 none).
    void MarkLastRunButton(int place);
    int MarkedPlace() const { return marked_; }
    // The menu over the button of `place`, for tests; none: QMenu::exec.
    std::function<uint16_t(int place, const QPoint& globalPos)> menuRunner;

signals:
    // A command of the "MacroCommands" menu for a macro (0-39).
    void macroMenuCommand(uint16_t command, uint32_t macroIndex);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const int bank_;
    std::array<QAction*, 8> actions_{};
    int marked_ = -1;
};

}  // namespace silta
