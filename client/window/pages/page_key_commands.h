#pragma once
// What every page does with the keys of table 130 that are not its own: the page and
// pane moves go to the document's views as hints, Save, Log, Macro Buttons, Floating
// Level Meters, New and Open run as the main window's commands. And the keys of table
// 160, which the log window, the floating meters and the floating macro buttons share.

#include <cstdint>
#include <optional>

class QKeyEvent;
class QWidget;

namespace silta {

class ISiltaPageView;
class ISiltaViewHost;

// False for a command that is none of these.
bool RunCommonPageCommand(uint16_t command, ISiltaViewHost& host, ISiltaPageView* view, QWidget& page);

// The show-window handler of the status, matrix and video pages: a page takes the
// keyboard focus when it is shown and gives it to its parent when it is hidden.
void FocusShownPage(QWidget& page);
void PassFocusFromHiddenPage(QWidget& page);

// The command of table 160 a key gives; none for other keys.
std::optional<uint16_t> Table160Command(const QKeyEvent& key);
// A floating window's key of table 160 runs as its owner's (the main window's) command;
// false for other keys. The windows float apart, so the main window's shortcuts miss them.
bool RunTable160Key(QWidget& window, const QKeyEvent& key);

}  // namespace silta
