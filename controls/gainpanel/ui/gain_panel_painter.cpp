/*
 * Draws the panel from back to front: background, gain caption, levers, the optional switch rows,
 * lever numbers and finally the hover box. The model is only read; positions come from its
 * GainPanelLayout, and the pictures are cut out of the strip and atlas images by source
 * rectangles. The helpers share one QPainter and measure text with whatever font it holds, so the
 * font must be set before they run. Each helper that needs another pen sets it itself, because the
 * previous one may have changed it.
 */
#include "controls/gainpanel/ui/gain_panel_painter.h"

#include "controls/common/control_font.h"
#include "controls/gainpanel/logic/gain_panel_knob.h"
#include "controls/gainpanel/ui/gain_panel_colours.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace silta::gainpanel {

namespace {

QString Latin(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// A row caption, right-aligned so that it ends CaptionGap left of the levers.
void DrawCaption(QPainter& painter, const GainPanelLayout& layout, const QString& text, int top, int bottom,
                 Qt::Alignment vertical) {
    // `right` is the first column after the text. A QRect built from two points includes both,
    // hence the - 1 on the right and bottom: with right 56 and width 30 the box covers columns 26
    // to 55.
    const int right = layout.size.LeftX - layout.size.CaptionGap;
    const int width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QRect(QPoint(right - width, top), QPoint(right - 1, bottom - 1)), Qt::AlignRight | vertical,
                     text);
}

// The value over a lever, reading downwards, centred over the track and ending ValueGap above
// the lever area.
void DrawValueText(QPainter& painter, const GainPanelLayout& layout, int trackLeft, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    painter.save();
    // After the quarter turn clockwise, text runs down the screen and its line height extends to
    // the left of the origin, so the origin is the top right corner of the drawn text. With
    // trackLeft 100, TrackW 20 and height 12 it lies at x 116, and the text covers 104 to 116,
    // leaving 4 on either side.
    painter.translate(trackLeft + (layout.size.TrackW + height) / 2, layout.size.TopY - layout.size.ValueGap - width);
    painter.rotate(90);
    painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop, text);
    // Without the restore, the next lever would be drawn in the shifted and turned coordinates.
    painter.restore();
}

void DrawLever(QPainter& painter, const GainPanelLayout& layout, const GainLever& lever, int index,
               const QImage& atlas, int frameBottom) {
    const GainPanelSize& size = layout.size;
    const int x0 = layout.TrackLeft(index);
    // The track is built from one tile, the lowest Unit rows of this size's atlas column, repeated
    // downwards. layout.height therefore counts units, not pixels, and the loop also stops at the
    // bottom of the frame.
    const QRect tile(size.AtlasX, kLeverAtlasHeight - size.Unit, size.TrackW, size.Unit);
    for (int u = 0, y = size.TopY; u < layout.height && y < frameBottom; ++u, y += size.Unit) {
        painter.drawImage(QPoint(x0, y), atlas, tile);
    }
    // A disabled lever keeps its empty track but shows neither knob nor value.
    if (!lever.enabled) {
        return;
    }
    // An enabled lever whose value is out of range loses only the knob; its value text is still
    // drawn below.
    if (lever.InRange()) {
        const KnobPlace knob = PlaceKnob(layout, lever);
        painter.drawImage(QPoint(x0, knob.top), atlas,
                          QRect(size.AtlasX, knob.colourRow * size.KnobH, size.TrackW, size.KnobH));
    }
    painter.setPen(colours::ValueText());
    DrawValueText(painter, layout, x0, Latin(LeverValueText(lever)));
}

// `ballOf` turns a switch into a column of the strip: column 2 with SwitchW 14 is cut from x 28.
// The switches are indexed unchecked, so the vector must hold at least `count` entries.
template <typename Switch, typename BallOf>
void DrawSwitchRow(QPainter& painter, const GainPanelLayout& layout, const QString& caption, int rowTop,
                   const std::vector<Switch>& switches, int count, const QImage& strip, BallOf ballOf, bool night) {
    const GainPanelSize& size = layout.size;
    painter.setPen(colours::Caption(night));
    DrawCaption(painter, layout, caption, rowTop - 1, rowTop - 1 + painter.fontMetrics().height(), Qt::AlignTop);
    for (int i = 0; i < count; ++i) {
        const Switch& sw = switches[static_cast<std::size_t>(i)];
        painter.drawImage(QPoint(layout.SwitchLeft(i), rowTop), strip,
                          QRect(ballOf(sw) * size.SwitchW, 0, size.SwitchW, size.SwitchH));
    }
}

void DrawLeverNumbers(QPainter& painter, const GainPanelLayout& layout, const std::vector<GainLever>& levers,
                      int count, bool night) {
    const GainPanelSize& size = layout.size;
    const QFontMetrics metrics = painter.fontMetrics();
    const int w8 = metrics.horizontalAdvance(QLatin1Char('8'));
    const int h8 = metrics.height();
    const int top = layout.NumbersTop();
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        const int centre = size.LeftX + size.SwitchX + i * size.LeverPitch + size.SwitchW / 2;
        // The box is exactly one digit wide for odd and even widths alike: a w8 of 7 gives centre
        // - 4 to centre + 2, a w8 of 8 gives centre - 4 to centre + 3.
        const QRect box(QPoint(centre - w8 / 2 - w8 % 2, top), QPoint(centre + w8 / 2 - 1, top + h8 - 1));
        painter.setPen(levers[static_cast<std::size_t>(i)].enabled ? colours::Caption(night)
                                                                   : colours::DisabledNumber());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(n % 10));
        // Only multiples of ten get a second digit, on the line beneath: levers 9, 10 and 11 read
        // 9, 0 over 1, and 1.
        if (n % 10 == 0) {
            painter.drawText(box.translated(0, h8), Qt::AlignHCenter | Qt::AlignTop, QString::number(n / 10));
        }
    }
}

void DrawHoverBox(QPainter& painter, const GainPanelModel& model, const GainPanelSize& size) {
    const bool night = model.Night();
    // The caller must have checked the hover index, as it is used here without a test.
    const GainLever& lever = model.Levers()[static_cast<std::size_t>(model.HoverLever())];
    const HoverLines text = HoverText(lever, model.HoverValue(), model.Inputs());
    const QString lines[3] = {Latin(text.hover), Latin(text.current), Latin(text.level)};

    painter.setFont(silta::controls::ControlFont(size.TipFont, true));
    const QFontMetrics metrics = painter.fontMetrics();
    const int w8 = metrics.horizontalAdvance(QLatin1Char('8'));
    const int h8 = metrics.height();
    int v = 0;
    for (const QString& line : lines) {
        v = std::max(v, metrics.horizontalAdvance(line));
    }
    // The unit column is sized by the third unit alone, so the other two must not be wider.
    const int w = v + metrics.horizontalAdvance(QLatin1String(kHoverUnits[2]));
    const int mx = model.LastMouse().x;
    const int my = model.LastMouse().y;

    // The box is mixed bitwise with the picture below it, which stays partly visible. AND at night
    // can only clear bits and so darkens; OR by day can only set them and so lightens: 0x21 under
    // 0xC0 becomes 0xE1.
    painter.setCompositionMode(night ? QPainter::RasterOp_SourceAndDestination
                                     : QPainter::RasterOp_SourceOrDestination);
    painter.fillRect(QRect(mx - w8 / 2 + 16, my - h8 - 1, w + 2 * (w8 / 2), 3 * h8 + 1), colours::HoverGround(night));
    // Text and rule would otherwise be combined bitwise as well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    painter.setPen(colours::HoverText(night));
    // The first line sits one pixel higher to leave a row for the rule. With my 100 and h8 12 the
    // box covers rows 87 to 123: text from 87, the rule at 99, then text from 100 and 112.
    const int tops[3] = {my - h8 - 1, my, my + h8};
    for (int i = 0; i < 3; ++i) {
        painter.drawText(QRect(mx + 16, tops[i], v, h8), Qt::AlignRight | Qt::AlignTop, lines[i]);
        painter.drawText(QRect(mx + v + 16, tops[i], w - v, h8), Qt::AlignLeft | Qt::AlignTop,
                         QLatin1String(kHoverUnits[i]));
    }
    painter.setPen(colours::HoverRule());
    painter.drawLine(mx + 16, my - 1, mx + w + 16, my - 1);
}

}  // namespace

void PaintGainPanel(QImage& frame, const GainPanelModel& model, const QImage& strip, const QImage& atlas) {
    const bool night = model.Night();
    QPainter painter(&frame);
    // In the control's own pixels; the image may hold more on a scaled screen.
    const QSize bounds = frame.deviceIndependentSize().toSize();
    painter.fillRect(QRect(QPoint(0, 0), bounds), colours::Background(night));
    const int count = model.LeverCount();
    if (count == 0) {
        return;
    }
    const GainPanelLayout layout = model.Layout();
    const GainPanelSize& size = layout.size;
    // Levers past the right edge are not seen.
    const int shown = std::clamp((bounds.width() - size.LeftX) / size.LeverPitch + 1, 0, count);

    painter.setFont(silta::controls::ControlFont(size.TextFont));
    painter.setPen(colours::Caption(night));
    DrawCaption(painter, layout, QStringLiteral("Gain "), size.TopY - 1, layout.AreaBottom() - 1, Qt::AlignVCenter);

    const auto& levers = model.Levers();
    // `shown` includes a lever cut by the right edge: width 200, LeftX 50 and LeverPitch 40 give
    // 150 / 40 + 1 = 4.
    for (int i = 0; i < shown; ++i) {
        DrawLever(painter, layout, levers[static_cast<std::size_t>(i)], i, atlas, bounds.height());
    }
    // A switch that is on but disabled is drawn as off, here with column 1 and in the pad row with
    // column 3.
    if (model.HasPhantomRow()) {
        DrawSwitchRow(painter, layout, QStringLiteral("Phantom "), layout.PhantomRowTop(), model.Phantoms(), shown,
                      strip, [](const PhantomSwitch& sw) { return sw.state && sw.enabled ? 0 : 1; }, night);
    }
    if (model.HasPadRow()) {
        DrawSwitchRow(painter, layout, QStringLiteral("Pad "), layout.PadRowTop(), model.Pads(), shown, strip,
                      [](const PadSwitch& sw) { return sw.state && sw.enabled ? 2 : 3; }, night);
    }
    DrawLeverNumbers(painter, layout, levers, shown, night);

    const int hover = model.HoverLever();
    // The box comes last because it blends with what is already painted, and because it changes
    // the font.
    if (hover >= 0 && hover < count && levers[static_cast<std::size_t>(hover)].enabled) {
        DrawHoverBox(painter, model, size);
    }
}

}  // namespace silta::gainpanel
