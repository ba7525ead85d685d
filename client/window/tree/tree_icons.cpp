/*
 * Paints the tree's images in code instead of loading them. The first TreeIcon call runs Draw for
 * every index and keeps the results in a table; later calls return references into it. Draw picks
 * the shape and colour by index range, and the small helpers paint on a 16 x 16 transparent
 * pixmap.
 */
#include "client/window/tree/tree_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

#include "client/core/pages/device_tree.h"

namespace silta {
namespace {

constexpr int kTreeIconSize = 16;

// Indexed by the distance from the first present or first absent image: 0 is white, 1 yellow, 2
// green.
const QColor kLinkColors[3] = {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 200, 0)};

void DrawRoot(QPainter& p, bool selected) {
    // Three nodes on a ring.
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setBrush(selected ? QColor(255, 255, 0) : QColor(0, 128, 255));
    p.setPen(QPen(Qt::black, 1));
    // The nodes come after the ring so that they cover its line.
    for (const QPointF& c : {QPointF(8, 3), QPointF(3.5, 11), QPointF(12.5, 11)}) p.drawEllipse(c, 2.5, 2.5);
}

void DrawDevice(QPainter& p, const QColor& face) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(face);
    // The half-pixel coordinates put a 1 pixel pen exactly on a pixel row, which keeps the edges
    // sharp under antialiasing.
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawLine(QPointF(4, 10), QPointF(12, 10));
}

// The inset is the distance from the icon's edges: 2 gives diagonals between 2 and 14.
void DrawCross(QPainter& p, const QColor& color, qreal inset, qreal width = 2) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(inset, inset), QPointF(kTreeIconSize - inset, kTreeIconSize - inset));
    p.drawLine(QPointF(kTreeIconSize - inset, inset), QPointF(inset, kTreeIconSize - inset));
}

void DrawStatusDot(QPainter& p, const QColor& color) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color);
    p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
}

QIcon Draw(int index) {
    QPixmap pixmap(kTreeIconSize, kTreeIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == kTreeImageRoot || index == kTreeImageRootSelected) {
        DrawRoot(p, index == kTreeImageRootSelected);
    } else if (index >= kTreeImagePresent && index < kTreeImagePresent + 3) {
        DrawDevice(p, kLinkColors[index - kTreeImagePresent]);
    } else if (index == kTreeImageAlarm) {
        DrawDevice(p, QColor(255, 0, 0));
    } else if (index >= kTreeImageAbsent && index < kTreeImageAbsent + 3) {
        // An absent device keeps the face colour of its present counterpart, and the cross on top
        // tells them apart.
        DrawDevice(p, kLinkColors[index - kTreeImageAbsent]);
        DrawCross(p, QColor(200, 0, 0), 2);
    } else if (index == kTreeImageSubEntry) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
    } else if (index == kTreeImageStatusGood) {
        DrawStatusDot(p, QColor(0, 200, 0));
    } else if (index == kTreeImageStatusWarning) {
        DrawStatusDot(p, QColor(255, 255, 0));
    } else if (index == kTreeImageStatusFault) {
        DrawCross(p, QColor(255, 0, 0), 3);
    } else if (index == kTreeImageStatusAbsent) {
        // A white cross with a dark rim, visible on light and dark rows.
        DrawCross(p, QColor(64, 64, 64), 3, 4);
        DrawCross(p, QColor(255, 255, 255), 3, 2);
    } else {
        // Returning here gives a null icon. Falling through would wrap the transparent pixmap in
        // an icon that does not count as null.
        return QIcon();
    }
    // The painter must let go of the pixmap before the icon takes a copy of it.
    p.end();
    return QIcon(pixmap);
}

}  // namespace

const QIcon& TreeIcon(int index) {
    static const std::array<QIcon, kTreeImageCount> icons = [] {
        std::array<QIcon, kTreeImageCount> all;
        for (int i = 0; i < kTreeImageCount; ++i) all[size_t(i)] = Draw(i);
        return all;
    }();
    static const QIcon none;
    // The function returns a reference, so the empty icon has to be a static too.
    return index >= 0 && index < kTreeImageCount ? icons[size_t(index)] : none;
}

}  // namespace silta
