/*
 * Turns a list of coloured rectangles and lines into painter calls, asking the palette for each
 * colour at paint time so a palette change shows at the next paint.
 */
#include "client/widgets/paint_plan.h"

#include <QPainter>
#include <QPalette>

namespace silta {

QColor PaintPlanColour(PaintColour colour, const QPalette& palette) {
    switch (colour) {
    case PaintColour::ButtonFace: return palette.color(QPalette::Button);
    case PaintColour::ButtonShadow: return palette.color(QPalette::Dark);
    case PaintColour::ButtonHighlight: return palette.color(QPalette::Light);
    // The other colours do not depend on the palette.
    default: return QColor::fromRgb(FixedColourRgb(colour));
    }
}

void DrawPaintPlan(QPainter& painter, const PaintPlan& plan, const QPalette& palette) {
    for (const PaintRect& r : plan.fills)
        if (r.right > r.left && r.bottom > r.top)
            painter.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), PaintPlanColour(r.colour, palette));
    for (const PaintLine& l : plan.lines) {
        painter.setPen(PaintPlanColour(l.colour, palette));
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
}

}  // namespace silta
