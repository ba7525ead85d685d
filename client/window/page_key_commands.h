#pragma once
// What every page does with the keys of table 130 that are not its own: the page and
// pane moves go to the document's views as hints, Save, Log, Macro Buttons, Floating
// Level Meters, New and Open run as the main window's commands.

#include <cstdint>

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

}  // namespace silta
