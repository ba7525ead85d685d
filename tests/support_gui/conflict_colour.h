#pragma once
// Whether a widget, as drawn, shows the offline editors' conflict colour (red text).

#include <QColor>
#include <QImage>
#include <QWidget>

namespace silta::test {

inline bool ShowsConflictColour(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
        }
    return false;
}

}  // namespace silta::test
