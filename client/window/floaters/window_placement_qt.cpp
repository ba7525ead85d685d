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
        window.setAttribute(Qt::WA_ShowWithoutActivating, true);
        window.show();
        window.setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default: window.show(); break;
    }
}

int32_t CurrentShowCommand(const QWidget& window) {
    if (window.isMinimized()) return show_command::kShowMinimized;
    if (window.isMaximized()) return show_command::kShowMaximized;
    return show_command::kShowNormal;
}

void AutoPlaceWindow(QWidget& window, const QWidget* owner, std::span<const WindowRect> others,
                     std::span<const WindowRect> workAreas) {
    const QRect around = owner != nullptr ? owner->frameGeometry() : QRect(0, 0, 800, 600);
    QRect start(QPoint(0, 0), window.size());
    start.moveCenter(around.center());
    if (const auto work = NearestWorkArea(workAreas, ToWindowRect(start)))
        if (const auto at = AutoPlacePosition(ToWindowRect(start), *work, others)) start.moveTopLeft({at->x, at->y});
    window.move(start.topLeft());
}

}  // namespace silta
