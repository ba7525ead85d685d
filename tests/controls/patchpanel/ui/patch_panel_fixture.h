#pragma once
// The patch panel the widget tests paint and drive, and where its balls lie: positions
// computed from the layout, in control pixels.
#include "controls/patchpanel/ui/patch_panel_ctrl.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace silta::test::patchpanel {

// 16 rows; field 0 and field 1 of 8 columns each; field 1 striped 4 + 4 (columns 4 to 7
// shaded). Sized as the container sizes it, and shown so the mouse reaches it.
inline std::unique_ptr<CSiltaPatchPanelCtrl> Panel(bool vertical = false) {
    auto panel = std::make_unique<CSiltaPatchPanelCtrl>();
    EXPECT_TRUE(panel->bSetDimensions(16, 2));
    EXPECT_TRUE(panel->bSetFieldColumns(0, 8));
    EXPECT_TRUE(panel->bSetFieldColumns(1, 8));
    EXPECT_TRUE(panel->bSetFieldStripe(1, 4, QStringLiteral("A")));
    EXPECT_TRUE(panel->bSetFieldStripe(1, 4, QStringLiteral("B")));
    EXPECT_TRUE(panel->bSetFieldLabel(0, QStringLiteral("Stage")));
    panel->vSetVertical(vertical);
    panel->resize(panel->lGetWidth(), panel->lGetHeight());
    panel->show();
    return panel;
}

// Top-left of a cell's ball on screen.
inline QPoint BallAt(const CSiltaPatchPanelCtrl& panel, int row, int field, int column) {
    const auto& model = panel.Model();
    const auto geometry = model.Geometry();
    const int x = static_cast<int>(geometry.ColumnLeft(field, model.GetGlobalColumn(field, column)));
    const int y = static_cast<int>(geometry.RowTop(row));
    return model.Vertical() ? QPoint(y, x) : QPoint(x, y);
}

inline QPoint Centre(const CSiltaPatchPanelCtrl& panel, int row, int field, int column) {
    const int half = panel.Model().Size().Ball / 2;
    return BallAt(panel, row, field, column) + QPoint(half, half);
}

// Moves the mouse there; by way of another point, as Qt drops a move to where it already is.
inline void HoverAt(CSiltaPatchPanelCtrl& panel, QPoint at) {
    QTest::mouseMove(&panel, QPoint(1, 1));
    QTest::mouseMove(&panel, at);
}

inline bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

inline QColor Pixel(const QImage& image, QPoint at) { return image.pixelColor(at); }

inline QImage Picture(CSiltaPatchPanelCtrl& panel) { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The hover box lies right of the mouse: with the mouse 9 pixels left of a ball, the pixel
// just before the box's text (mouse + 15) falls on that ball, one row below the hover row.
struct HoverProbe {
    QPoint mouse;
    QPoint probe;
};

inline HoverProbe ProbeUnderBox(const CSiltaPatchPanelCtrl& panel) {
    const QPoint ball = BallAt(panel, 5, 0, 3);
    const int half = panel.Model().Size().Ball / 2;
    const QPoint mouse(ball.x() - 9, BallAt(panel, 4, 0, 2).y() + 1);
    return {mouse, QPoint(mouse.x() + 15, ball.y() + half)};
}

}  // namespace silta::test::patchpanel
