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

}  // namespace silta
