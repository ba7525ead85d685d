/*
 * Translates between Qt windows and numeric show commands, and lists the screens' available areas
 * as plain rectangles.
 */
#include "client/window/window_placement_qt.h"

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
        // Set just around show(), so the window appears without taking activation now but can take
        // it when shown later.
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default: window.show(); break;
    }
}

int32_t CurrentShowCommand(const QWidget& window) {
    // Tested first because a Qt window can be minimized and maximized at once; a hidden window
    // gets no code of its own.
    if (window.isMinimized()) return show_command::kShowMinimized;
    if (window.isMaximized()) return show_command::kShowMaximized;
    return show_command::kShowNormal;
}

}  // namespace silta
