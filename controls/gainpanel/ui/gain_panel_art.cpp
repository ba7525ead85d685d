/*
 * Paints the switch balls, knobs and tracks with QPainter, taking dimensions from the size table
 * and colours from the colour functions. The first call of SwitchStrip draws the strips for all
 * sizes and both modes, and the first call of LeverAtlas draws both atlases. Later calls only pick
 * an image from a static array, and the QImage returned shares its pixels until someone changes
 * it.
 */
#include "controls/gainpanel/ui/gain_panel_art.h"

#include "controls/gainpanel/logic/gain_panel_size_table.h"
#include "controls/gainpanel/ui/gain_panel_colours.h"

#include <QPainter>

#include <array>

namespace silta::gainpanel {

namespace {

QImage DrawSwitchStrip(const GainPanelSize& size, bool night) {
    QImage strip(4 * size.SwitchW, size.SwitchH, QImage::Format_RGB32);
    strip.fill(colours::Background(night));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor balls[4] = {colours::PhantomOn(), colours::PhantomOff(night), colours::PadOn(),
                             colours::PadOff(night)};
    for (int i = 0; i < 4; ++i) {
        // The half-pixel inset keeps a one-pixel rim inside the ball's own cell. At SwitchW 8 the
        // second ball's outline runs from 8.5 to 15.5, so its rim covers 8 to 16.
        const QRectF box(i * size.SwitchW + 0.5, 0.5, size.SwitchW - 1.0, size.SwitchH - 1.0);
        // Small balls have no room for a rim.
        painter.setPen(size.SwitchW >= 8 ? QPen(balls[i].darker(140), 1.0) : Qt::NoPen);
        painter.setBrush(balls[i]);
        painter.drawEllipse(box);
    }
    return strip;
}

void DrawAtlasColumn(QPainter& painter, const GainPanelSize& size, bool night) {
    const int x = size.AtlasX;
    for (int row = 0; row < kKnobColourRows; ++row) {
        const int top = row * size.KnobH;
        painter.fillRect(x, top, size.TrackW, size.KnobH, colours::Knob(row));
        painter.fillRect(x, top + size.KnobH / 2, size.TrackW, 1, colours::KnobGrip(night));
    }
    // The track is the same on every line, so any bottom slice tiles at any Unit height.
    const int trackTop = kKnobColourRows * size.KnobH;
    // The track takes what the six knobs leave. At size 12 the knobs use 6 * 18 = 108 lines and 16
    // remain, just one Unit; larger knobs would need a higher atlas.
    const int trackHeight = kLeverAtlasHeight - trackTop;
    // Narrow tracks get a groove of one pixel. At TrackW 5 the groove covers columns 1 to 3 and
    // the centre line lies on column 2.
    const int grooveWidth = size.TrackW >= 5 ? 3 : 1;
    const int grooveLeft = x + (size.TrackW - grooveWidth) / 2;
    painter.fillRect(x, trackTop, size.TrackW, trackHeight, colours::Background(night));
    painter.fillRect(grooveLeft, trackTop, grooveWidth, trackHeight, colours::Groove(night));
    painter.fillRect(x + size.TrackW / 2, trackTop, 1, trackHeight, colours::GrooveCentre(night));
}

QImage DrawLeverAtlas(bool night) {
    QImage atlas(kLeverAtlasWidth, kLeverAtlasHeight, QImage::Format_RGB32);
    atlas.fill(colours::Background(night));
    QPainter painter(&atlas);
    // Sizes with the same AtlasX, such as 2 and 3, also share TrackW and KnobH, so the second pass
    // draws the same pixels again.
    for (const GainPanelSize& size : GainPanelSizeTable) {
        DrawAtlasColumn(painter, size, night);
    }
    return atlas;
}

}  // namespace

QImage SwitchStrip(int sizeIndex, bool night) {
    // Initialised once, even with several threads. If drawing throws, the array counts as not
    // initialised and the next call tries again.
    static const auto strips = [] {
        std::array<std::array<QImage, 2>, kGainPanelSizeCount> all;
        for (int i = 0; i < kGainPanelSizeCount; ++i) {
            for (int mode = 0; mode < 2; ++mode) {
                all[static_cast<std::size_t>(i)][static_cast<std::size_t>(mode)] =
                    DrawSwitchStrip(GainPanelSizeTable[static_cast<std::size_t>(i)], mode == 1);
            }
        }
        return all;
    }();
    // An unknown size gives a null image.
    if (!IsGainPanelSize(sizeIndex)) {
        return {};
    }
    return strips[static_cast<std::size_t>(sizeIndex)][night ? 1 : 0];
}

QImage LeverAtlas(bool night) {
    // Day comes first, matching the index below.
    static const std::array<QImage, 2> atlases = {DrawLeverAtlas(false), DrawLeverAtlas(true)};
    return atlases[night ? 1 : 0];
}

}  // namespace silta::gainpanel
