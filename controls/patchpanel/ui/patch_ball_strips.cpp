#include "controls/patchpanel/ui/patch_ball_strips.h"

#include "controls/patchpanel/logic/patch_panel_size_table.h"
#include "controls/patchpanel/ui/patch_colours.h"

#include <QPainter>

namespace silta::patchpanel {

namespace {

QImage DrawStrip(int ball, const QColor& ground, const PatchPalette& palette) {
    QImage strip(5 * ball, ball, QImage::Format_RGB32);
    strip.fill(ground);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(palette.balls[i]);
        painter.drawEllipse(QRectF(i * ball + 0.5, 0.5, ball - 1.0, ball - 1.0));
    }
    return strip;
}

}  // namespace

void PatchBallStrips::Load(int sizeIndex, bool night) {
    const PatchPalette palette = MakePatchPalette(night);
    ball_ = PatchPanelSizeTable[sizeIndex].Ball;
    a_ = DrawStrip(ball_, palette.background, palette);
    b_ = DrawStrip(ball_, palette.stripeShade, palette);
}

}  // namespace silta::patchpanel
