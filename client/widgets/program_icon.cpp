/*
 * Paints the icon at run time, once for each of four sizes, so small icons get their own line
 * widths instead of a scaled picture. It needs a running GUI application, as pixmaps do.
 */
#include "client/widgets/program_icon.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace silta {
namespace {

QPixmap Draw(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double centre = size / 2.0;
    const double radius = size * 0.36;
    // The ring is 1 pixel wide at size 16 and 4 at size 64, never thinner than 1.
    p.setPen(QPen(QColor(40, 70, 140), std::max(1.0, size / 16.0)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(centre, centre), radius, radius);
    // Eight devices on the ring, the first one the PC.
    const double dot = size / 7.0;
    for (int i = 0; i < 8; ++i) {
        // With y growing downwards, -90 degrees is the top and steps of 45 go clockwise, so i = 2
        // sits at the right.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
        const QPointF at(centre + radius * std::cos(angle), centre + radius * std::sin(angle));
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(i == 0 ? QColor(0, 200, 0) : QColor(90, 140, 230));
        p.drawRect(QRectF(at.x() - dot / 2, at.y() - dot / 2, dot, dot));
    }
    return pixmap;
}

}  // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(Draw(size));
    return icon;
}

}  // namespace silta
