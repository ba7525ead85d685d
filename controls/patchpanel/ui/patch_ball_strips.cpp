#include "controls/patchpanel/ui/patch_ball_strips.h"

#include "controls/patchpanel/logic/patch_panel_size_table.h"
#include "controls/patchpanel/ui/patch_colours.h"

#include <QPainter>

namespace silta::patchpanel {

namespace {

// `ball` device pixels a ball, `ratio` device pixels a control pixel.
QImage DrawStrip(int ball, qreal ratio, const QColor& ground, const PatchPalette& palette) {
    QImage strip(5 * ball, ball, QImage::Format_RGB32);
    strip.fill(ground);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Half a control pixel of ground around each ball.
    const qreal inset = 0.5 * ratio;
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(palette.balls[i]);
        painter.drawEllipse(QRectF(i * ball + inset, inset, ball - 2 * inset, ball - 2 * inset));
    }
    return strip;
}

}  // namespace

void PatchBallStrips::Load(int sizeIndex, bool night, qreal ratio) {
    const PatchPalette palette = MakePatchPalette(night);
    ratio_ = ratio;
    ball_ = qRound(PatchPanelSizeTable[sizeIndex].Ball * ratio);
    a_ = DrawStrip(ball_, ratio, palette.background, palette);
    b_ = DrawStrip(ball_, ratio, palette.stripeShade, palette);
}

}  // namespace silta::patchpanel
