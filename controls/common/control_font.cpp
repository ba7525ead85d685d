#include "controls/common/control_font.h"

#include <QFontMetricsF>

#include <cmath>

namespace silta::controls {

namespace {

// Cell height per pixel of em size, measured once at a large size.
double CellPerEm() {
    static const double ratio = [] {
        QFont probe(QStringLiteral("Liberation Sans"));
        probe.setPixelSize(1000);
        const QFontMetricsF metrics(probe);
        const double cell = metrics.ascent() + metrics.descent();
        return cell > 0 ? cell / 1000.0 : 1.0;
    }();
    return ratio;
}

}  // namespace

QFont ControlFont(int cellHeight, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellHeight / CellPerEm()))));
    return font;
}

}  // namespace silta::controls
