/*
 * Bridges Qt windows and the placement rules, which work on plain rectangles and show commands.
 * AutoPlaceWindow measures a window with its frame, asks the rules for a spot and moves it there;
 * the others convert between Qt's geometry and state and those values.
 */
#include "client/window/floaters/window_placement_qt.h"

#include <QGuiApplication>
#include <QScreen>

namespace silta {

std::vector<WindowRect> ScreenWorkAreas() {
    std::vector<WindowRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) areas.push_back(ToWindowRect(screen->availableGeometry()));
    return areas;
}

void ApplyShowCommand(QWidget& window, int32_t command) {
    using namespace show_command;
    switch (command) {
    case kHide: window.hide(); break;
    case kShowMinimized:
    case kMinimize:
    case kShowMinNoActive: window.showMinimized(); break;
    case kShowMaximized: window.showMaximized(); break;
    case kShowNoActivate:
    case kShowNa:
        // Set for this one show; left on, later shows would not activate the window either.
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default: window.show(); break;
    }
}

int32_t CurrentShowCommand(const QWidget& window) {
    // Tested first because Qt can keep the maximised state set under a minimised window.
    if (window.isMinimized()) return show_command::kShowMinimized;
    if (window.isMaximized()) return show_command::kShowMaximized;
    return show_command::kShowNormal;
}

FrameMargins WindowFrameMargins(const QWidget& window, const QWidget* owner) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const FrameMargins own{client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom()};
    // Before a window is shown its frame may not be known and these come out zero; the owner's
    // margins then stand in. The inner call passes no owner, so it goes one step at most.
    if (!own.IsNull() || owner == nullptr || owner == &window) return own;
    return WindowFrameMargins(*owner);
}

void SetFrameRect(QWidget& window, const WindowRect& frame, const FrameMargins& margins) {
    const WindowRect client = ClientInside(frame, margins);
    window.resize(client.Width(), client.Height());
    // A top-level window's position is its frame's.
    window.move(frame.left, frame.top);
}

void AutoPlaceWindow(QWidget& window, const QWidget* owner, std::span<const WindowRect> others,
                     std::span<const WindowRect> workAreas) {
    const QRect around = owner != nullptr ? owner->frameGeometry() : QRect(0, 0, 800, 600);
    const FrameMargins margins = WindowFrameMargins(window, owner);
    QRect start = ToQRect(FrameAround(WindowRect{0, 0, window.width(), window.height()}, margins));
    start.moveCenter(around.center());
    // When no work area or position is found, the window stays centred on the owner, or on an 800
    // by 600 rectangle at the origin without one.
    if (const auto work = NearestWorkArea(workAreas, ToWindowRect(start)))
        if (const auto at = AutoPlacePosition(ToWindowRect(start), *work, others)) start.moveTopLeft({at->x, at->y});
    window.move(start.topLeft());
}

}  // namespace silta
