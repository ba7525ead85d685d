/*
 * A bar that keeps one clamped power level and draws it through a paint plan sized to the widget.
 */
#include "client/window/pages/video_level.h"

#include <QPainter>

#include <algorithm>

#include "client/widgets/paint_plan.h"

namespace silta {

CSiltaVideoLevel::CSiltaVideoLevel(QWidget* parent) : QWidget(parent) {}

void CSiltaVideoLevel::SetLevel(float dbm) {
    // Clamping precedes the comparison: +9 and then +7 both become +5, so the second causes no
    // repaint.
    const float level = std::clamp(dbm, kVideoLevelMin, kVideoLevelMax);
    if (level == level_) return;
    level_ = level;
    update();
}

void CSiltaVideoLevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPaintPlan(painter, PlanVideoLevel(width(), height(), level_), palette());
}

}  // namespace silta
