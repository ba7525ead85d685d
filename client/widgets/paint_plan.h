#pragma once
// Draws a paint plan of the Qt-free rules (level_meter_rules.h) with a widget's palette:
// button face, shadow and highlight from the palette, the fixed colours as they are.

#include <QColor>

#include "client/core/pages/level_meter_rules.h"

class QPainter;
class QPalette;

namespace silta {

QColor PaintPlanColour(PaintColour colour, const QPalette& palette);
// Fills in order, then lines in order; empty rectangles are skipped.
void DrawPaintPlan(QPainter& painter, const PaintPlan& plan, const QPalette& palette);

}  // namespace silta
