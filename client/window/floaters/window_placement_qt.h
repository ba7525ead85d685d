#pragma once
// The floating windows' placement on Qt: the screens' work areas, desktop rectangles and
// the show commands files store. Placement needs the X11 platform; under Wayland the
// compositor places windows itself.

#include <QWidget>

#include <span>
#include <vector>

#include "client/core/pages/floater_placement.h"

namespace silta {

inline WindowRect ToWindowRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline QRect ToQRect(const WindowRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// A window's rectangle with its frame.
inline WindowRect FrameRect(const QWidget& window) { return ToWindowRect(window.frameGeometry()); }
// The frame a top-level window has around its client area. One the window system has not
// framed yet (not shown) is given its owner's, as it will get one of that kind.
FrameMargins WindowFrameMargins(const QWidget& window, const QWidget* owner = nullptr);
// Moves and sizes a top-level window so that its frame fills `frame`.
void SetFrameRect(QWidget& window, const WindowRect& frame, const FrameMargins& margins);
// The available geometry of every screen.
std::vector<WindowRect> ScreenWorkAreas();
// Shows, minimises, maximises or hides a top-level window by a show command.
void ApplyShowCommand(QWidget& window, int32_t command);
// The show command a shown window is in: minimised, maximised or normal.
int32_t CurrentShowCommand(const QWidget& window);
// A new floating window opened by the operator: first centred on its owner (the main
// window; a default area without one), then moved to the cell of the nearest work area
// that `others` (window rectangles, frames included) cover least; it stays centred when
// no cell fits. The cells are whole windows, frame included.
void AutoPlaceWindow(QWidget& window, const QWidget* owner, std::span<const WindowRect> others,
                     std::span<const WindowRect> workAreas);

}  // namespace silta
