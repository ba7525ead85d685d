/*
 * Paints the toolbar images with QPainter at run time. ToolBarIcon makes a transparent pixmap,
 * opens an antialiased painter on it, lets Draw choose the shapes for the command id and wraps the
 * result in an icon. The shape helpers work in the pixmap's own coordinates and leave their pen
 * and brush set on the painter they are given.
 */
#include "client/window/frame/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/document_commands_ids.h"

namespace silta {
namespace {

// The shapes below use fixed coordinates made for this size: a change here alone crops the
// pictures or leaves empty space, it does not scale them.
constexpr int kSize = 16;

void DrawPage(QPainter& p) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
}

// `dir` mirrors one outline. To the right the tip is at x 14, the head's base at 8 and the tail at
// 1; to the left they are at 1, 7 and 14, so both arrows fill the same width.
void DrawArrow(QPainter& p, bool right, QColor colour) {
    QPainterPath path;
    const int dir = right ? 1 : -1;
    const int tip = right ? 14 : 1;
    path.moveTo(tip, 8);
    path.lineTo(tip - dir * 6, 2);
    path.lineTo(tip - dir * 6, 5);
    path.lineTo(tip - dir * 13, 5);
    path.lineTo(tip - dir * 13, 11);
    path.lineTo(tip - dir * 6, 11);
    path.lineTo(tip - dir * 6, 14);
    path.closeSubpath();
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawPath(path);
}

void Draw(uint32_t id, QPainter& p) {
    switch (id) {
    case kCmdFileNew: DrawPage(p); break;
    case kCmdFileOpen:
        p.setPen(QColor(120, 90, 20));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(1, 5, 13, 9);
        p.drawPolygon(QPolygon({{1, 5}, {3, 3}, {7, 3}, {8, 5}}));
        break;
    case kCmdFileSave:
        p.setPen(QColor(30, 40, 90));
        p.setBrush(QColor(70, 90, 170));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.drawRect(4, 9, 7, 5);
        break;
    case kCmdSend: DrawArrow(p, true, QColor(40, 150, 40)); break;
    case kCmdReceive: DrawArrow(p, false, QColor(40, 90, 190)); break;
    case kCmdOnlineMode:
        p.setPen(QColor(0, 90, 0));
        p.setBrush(QColor(0, 200, 0));
        p.drawEllipse(2, 2, 11, 11);
        break;
    case kCmdSetMultiple:
        p.setPen(QColor(60, 60, 60));
        for (int x : {3, 7, 11}) {
            p.drawLine(x, 2, x, 13);
            p.setBrush(QColor(200, 60, 60));
            // The knobs step down from left to right: x of 3, 7 and 11 gives tops at 5, 7 and 9.
            p.drawRect(x - 2, 4 + x / 2, 4, 3);
        }
        break;
    case kCmdConfiguration:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(QColor(190, 190, 200));
        for (int y : {1, 6, 11}) p.drawRect(2, y, 11, 3);
        break;
    case kCmdOptions:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 11, 11);
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawPolyline(QPolygon({{4, 8}, {7, 11}, {12, 4}}));
        break;
    case kCmdGraphicsSize:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 13);
        p.drawRect(4, 4, 7, 7);
        break;
    case kCmdToggleLog:
        DrawPage(p);
        // Set after DrawPage, which leaves its own darker pen on the painter.
        p.setPen(QColor(90, 90, 90));
        for (int y : {6, 8, 10, 12}) p.drawLine(5, y, 11, y);
        break;
    default: break;
    }
}

}  // namespace

QIcon ToolBarIcon(uint32_t commandId) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into the icon.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        Draw(commandId, p);
    }
    return QIcon(pixmap);
}

}  // namespace silta
