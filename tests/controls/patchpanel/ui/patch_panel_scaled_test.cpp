// The patch panel on a screen at scale 2: it paints at the device pixel ratio, so a ball's
// edge is as sharp in device pixels as at scale 1, not a scale-1 picture blown up (whose
// edge would be two or more device pixels of blend).
#include "controls/patchpanel/logic/patch_panel_size_table.h"
#include "controls/patchpanel/ui/patch_ball_strips.h"
#include "controls/patchpanel/ui/patch_colours.h"
#include "controls/patchpanel/ui/patch_panel_ctrl.h"
#include "tests/controls/patchpanel/ui/patch_panel_fixture.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <utility>

namespace {

using namespace silta::test::patchpanel;
using silta::patchpanel::MakePatchPalette;

constexpr int kScale = 2;

// The scale is read once, when the application starts: this file's ctest entry sets it for
// its own process; the cases skip in a run without it.
class PatchPanelScaled : public testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("QT_SCALE_FACTOR") != QByteArray::number(kScale)) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    }
};

QPoint Device(QPoint logical) { return logical * kScale; }

// Device pixels between the ground and the ball along a line from outside the ball to
// its centre: neither the one nor the other colour.
int BlendedPixels(const QImage& image, QPoint from, QPoint step, int count, const QColor& ground, const QColor& ball) {
    int blended = 0;
    for (int i = 0; i < count; ++i) {
        const QColor c = image.pixelColor(from + i * step);
        if (!Near(c, ground) && !Near(c, ball)) ++blended;
    }
    return blended;
}

TEST_F(PatchPanelScaled, ScreenIsAtScaleTwo) {
    auto panel = Panel();
    EXPECT_EQ(panel->devicePixelRatioF(), qreal(kScale));
    const QImage image = Picture(*panel);
    EXPECT_EQ(image.size(), panel->size() * kScale);
}

TEST_F(PatchPanelScaled, BallStripsHoldDevicePixels) {
    for (const int index : {0, 4, silta::patchpanel::kPatchSizeCount - 1}) {
        SCOPED_TRACE(testing::Message() << "size " << index);
        silta::patchpanel::PatchBallStrips strips;
        strips.Load(index, false, kScale);
        const int ball = silta::patchpanel::PatchPanelSizeTable[index].Ball * kScale;
        EXPECT_EQ(strips.Ball(), ball);
        ASSERT_EQ(strips.A().size(), QSize(5 * ball, ball));
        const auto palette = MakePatchPalette(false);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(strips.A().pixelColor(i * ball + ball / 2, ball / 2), palette.balls[i]) << "ball " << i;
            EXPECT_EQ(strips.A().pixelColor(i * ball, 0), palette.background) << "ball " << i;
        }
    }
}

// Each edge of a plain and a target ball, upright and vertical: at most one device pixel
// of blend, the ball's colour right after it, and the ground right before it.
TEST_F(PatchPanelScaled, BallEdgesAreSharp) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(testing::Message() << "vertical " << vertical);
        auto panel = Panel(vertical);
        ASSERT_TRUE(panel->bSetTarget(6, 0, 2));
        const QImage image = Picture(*panel);
        const auto palette = MakePatchPalette(false);
        const int ball = panel->Model().Size().Ball * kScale;
        const int half = ball / 2;
        struct Cell {
            int row, column;
            QColor colour;
        };
        for (const Cell& cell : {Cell{6, 2, palette.balls[0]}, Cell{6, 5, palette.balls[2]}}) {
            SCOPED_TRACE(testing::Message() << "column " << cell.column);
            const QPoint corner = Device(BallAt(*panel, cell.row, 0, cell.column));
            const QPoint centre = corner + QPoint(half, half);
            ASSERT_EQ(image.pixelColor(centre), cell.colour);
            const QPoint left(corner.x(), centre.y()), right(corner.x() + ball - 1, centre.y());
            const QPoint top(centre.x(), corner.y()), bottom(centre.x(), corner.y() + ball - 1);
            const std::pair<QPoint, QPoint> edges[] = {
                {left, {1, 0}}, {right, {-1, 0}}, {top, {0, 1}}, {bottom, {0, -1}}};
            for (const auto& [outside, inwards] : edges) {
                SCOPED_TRACE(testing::Message() << "from " << outside.x() << "," << outside.y());
                EXPECT_TRUE(Near(image.pixelColor(outside), palette.background));
                EXPECT_LE(BlendedPixels(image, outside, inwards, half, palette.background, cell.colour), 1);
                EXPECT_TRUE(Near(image.pixelColor(outside + 3 * inwards), cell.colour));
            }
        }
    }
}

// The hover box's ground is combined in device pixels: the pixel under the box's start
// is combined, at the mouse's place on the scaled picture.
TEST_F(PatchPanelScaled, HoverBoxCombinesAtTheMouse) {
    auto panel = Panel();
    const HoverProbe at = ProbeUnderBox(*panel);
    const auto palette = MakePatchPalette(false);
    const QRgb under = palette.balls[2].rgb();
    HoverAt(*panel, at.mouse);
    ASSERT_EQ(panel->Model().Hover().row, 4);
    const QImage image = Picture(*panel);
    const QPoint probe = Device(at.probe);
    EXPECT_EQ(image.pixel(probe), under | (palette.hoverGround.rgb() & 0xFFFFFFu));
    // The box starts at mouse + 16 - half a digit: a ball left of it stays as it is.
    EXPECT_EQ(image.pixel(Device(Centre(*panel, 5, 0, 1))), under);
}

// A part painted alone matches the same part of the whole picture, in device pixels.
TEST_F(PatchPanelScaled, ExposedRectangleMatchesTheWholePicture) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(testing::Message() << "vertical " << vertical);
        auto panel = Panel(vertical);
        ASSERT_TRUE(panel->bSetTarget(9, 1, 3));
        ASSERT_TRUE(panel->bSetRowLabel(9, QStringLiteral("Monitor")));
        HoverAt(*panel, Centre(*panel, 9, 0, 4));
        const QImage whole = Picture(*panel);
        const QRect part(QPoint(61, 57), QPoint(233, 171));
        QImage piece(part.size() * kScale, QImage::Format_RGB32);
        piece.setDevicePixelRatio(kScale);
        piece.fill(Qt::magenta);
        panel->render(&piece, QPoint(), QRegion(part));
        const QImage expected = whole.copy(QRect(Device(part.topLeft()), part.size() * kScale));
        EXPECT_EQ(piece, expected);
    }
}

}  // namespace
