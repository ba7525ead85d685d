/*
 * Draws a level meter with its scale, overload lamp and name, and beside or below it an optional
 * area with a gain lever and two badges. Painting, hit tests and the public rectangles all take
 * their positions from Layout(), so what is drawn and what reacts to the mouse agree. The setters
 * store a value and repaint only on a change, without a signal; user gestures change values_ first
 * and then emit. A press is remembered in flags until the release, or until EndPress drops it.
 * MinimumSizeFor repeats Layout's sums and must change together with it.
 */
#include "client/window/floaters/float_level.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace silta {

namespace {

// Knob width and height per size index (an upright lever; a lying one swaps them).
constexpr std::array<QSize, 13> kKnobSizes{{{3, 5}, {4, 6}, {4, 6}, {5, 8}, {6, 10}, {7, 10}, {7, 10}, {8, 12},
                                            {9, 14}, {10, 15}, {10, 15}, {11, 16}, {12, 18}}};

// The dark shades are the unlit parts of bar and lamp, the bright ones the lit parts.
const QColor kDarkGreen(0, 96, 0);
const QColor kDarkYellow(96, 96, 0);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkRed(96, 0, 0);
const QColor kSelectedBackground(64, 64, 64);

// While held down, a badge shows the state a release would give it: one that is off is painted in
// its on colour. The hover shades apply only when it is not pressed.
QColor BadgeColour(bool on, bool hot, bool pressed, const QColor& offColour, const QColor& onColour) {
    const bool shown = pressed ? !on : on;
    if (hot && !pressed) return shown ? QColor(160, 160, 0) : QColor(96, 96, 0);
    return shown ? onColour : offColour;
}

}  // namespace

// A rectangle Layout does not set stays null: it contains no point and counts as empty, so an
// absent part is neither hit nor drawn.
struct CSiltaFloatLevel::Geometry {
    int w0 = 7;
    int h0 = 13;
    QRect bar;
    QRect readout;
    QRect over;
    QRect name;
    QRect gainText;
    QRect track;
    QRect phantom;
    QRect pad;
    QRect dbText;
    int pixelsPerDb = 2;
};

CSiltaFloatLevel::CSiltaFloatLevel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FloatLevel"));
    // Without tracking, moves would arrive only with a button down and nothing could react to
    // hovering.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must fill the whole widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void CSiltaFloatLevel::SetScale(const FloatLeverScale& scale) {
    // A refresh that changes nothing repaints nothing: a change re-reads every floater.
    if (scale == scale_) return;
    scale_ = scale;
    // ToggleLever refuses to act once the scale has neither lever nor badge, so an open area has
    // to be closed here.
    if (!HasLeverOrBadge()) (void)HideLever();
    update();
}

void CSiltaFloatLevel::SetValues(const FloatLevelValues& values) {
    if (values == values_) return;
    values_ = values;
    update();
}

// False means the gain is outside the scale and nothing changed; setting the current gain again is
// a success. No gainEdited is sent, so a value coming from the owner does not echo back to it. The
// gain is visible only on a lever, hence the condition on the repaint.
bool CSiltaFloatLevel::SetFloatLevelGain(int gain) {
    if (!scale_.Contains(gain)) return false;
    if (gain != values_.gain) {
        values_.gain = gain;
        if (scale_.lever) update();
    }
    return true;
}

void CSiltaFloatLevel::SetFloatLevelName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
}

// The limits are those of kKnobSizes, which has 13 entries.
bool CSiltaFloatLevel::SetSizeIndex(int index) {
    if (index < 0 || index > 12) return false;
    if (index != sizeIndex_) {
        sizeIndex_ = index;
        update();
    }
    return true;
}

// A locked orientation ignores the request without telling the caller.
void CSiltaFloatLevel::SetFloatLevelOrientation(bool horizontal) {
    if (orientationLocked_ || horizontal == horizontal_) return;
    horizontal_ = horizontal;
    update();
}

void CSiltaFloatLevel::SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

// Computes every position afresh from font, widget size, scale, orientation and leverShown_.
// Upright, the scale, bar and lever column stand side by side with the name below; lying, the
// labels, bar, name and lever row are stacked.
CSiltaFloatLevel::Geometry CSiltaFloatLevel::Layout() const {
    const QFontMetrics fm(font());
    Geometry g;
    g.w0 = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    g.h0 = std::max(1, fm.height());
    const int badgeCount = (scale_.phantomBadge ? 1 : 0) + (scale_.padBadge ? 1 : 0);
    if (!horizontal_) {
        const int scaleWidth = fm.horizontalAdvance(QStringLiteral("-60")) + g.w0 + 3;
        const int barX = 1 + scaleWidth;
        const int barW = 5 * g.w0;
        g.readout = QRect(1, 1, barX + barW + g.w0, g.h0);
        g.dbText = QRect(1, 1, scaleWidth - g.w0, g.h0);  // beside the readout, above the scale
        g.over = QRect(barX, 1 + g.h0 + 1, barW, std::max(4, g.h0 / 2));
        // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves two rows free
        // between lamp and bar.
        const int barTop = g.over.bottom() + 3;
        const int nameHeight = g.h0 + 2;
        const int length = FloatBarPixels(height() - barTop - nameHeight - 1);
        g.bar = QRect(barX, barTop, barW, length);
        // The bar has one pixel more than its steps so that both end marks fit: kFloatLevelRange *
        // 2 + 1 pixels give 2 per unit.
        g.pixelsPerDb = (length - 1) / kFloatLevelRange;
        g.name = QRect(1, g.bar.bottom() + 2, std::max(1, width() - 2), g.h0);
        if (leverShown_) {
            const int x = g.bar.right() + 1 + g.w0;
            const int w = 4 * g.w0;
            g.gainText = QRect(x, 1, w, g.h0);
            int bottom = g.bar.bottom();
            // Stacks badges upwards from the bar's foot. With h0 13 and bottom 200, a badge covers
            // rows 186 to 200 and the next one ends at 184, one row apart.
            const auto badge = [&](QRect& r) {
                r = QRect(x, bottom - g.h0 - 1, w, g.h0 + 2);
                bottom = r.top() - 2;
            };
            if (scale_.phantomBadge) badge(g.phantom);
            if (scale_.padBadge) badge(g.pad);  // above 48V
            // The track gets what the badges leave over, so it has to be set after them.
            if (scale_.lever) g.track = QRect(x, g.bar.top(), w, std::max(8, bottom - g.bar.top()));
        }
    } else {
        const int readoutWidth = fm.horizontalAdvance(QStringLiteral("-60.0")) + 6;
        const int dbWidth = fm.horizontalAdvance(QStringLiteral("dB")) + 4;
        const int overWidth = std::max(4, g.w0);
        const int barLeft = 1 + readoutWidth;
        // Above the lying bar there is a row for the labels and then w0 pixels for the longest
        // tick.
        const int barTop = 1 + g.h0 + g.w0 + 1;
        const int thickness = 3 * g.w0;
        // The bar is offered the width that remains after the readout, lamp and unit text.
        const int length = FloatBarPixels(width() - barLeft - overWidth - dbWidth - 3);
        g.bar = QRect(barLeft, barTop, length, thickness);
        g.pixelsPerDb = (length - 1) / kFloatLevelRange;
        g.over = QRect(g.bar.right() + 2, barTop, overWidth, thickness);
        g.readout = QRect(1, barTop, readoutWidth - 2, thickness);
        g.dbText = QRect(g.over.right() + 2, 1, dbWidth, g.h0);
        g.name = QRect(1, g.bar.bottom() + 2, std::max(1, width() - 2), g.h0);
        if (leverShown_) {
            const int y = g.name.bottom() + 2;
            const int h = g.h0 + 4;
            int x = 2;
            const int badgeWidth = fm.horizontalAdvance(QStringLiteral("48V")) + 8;
            if (scale_.phantomBadge) {
                g.phantom = QRect(x, y, badgeWidth, h);
                x = g.phantom.right() + 3;
            }
            if (scale_.padBadge) {
                g.pad = QRect(x, y, badgeWidth, h);
                x = g.pad.right() + 3;
            }
            const int gainWidth = fm.horizontalAdvance(QStringLiteral("+66")) + 6;
            // Fixed to the right edge before the track is set, because the track fills the gap
            // between the last badge and this text.
            g.gainText = QRect(width() - gainWidth - 1, y, gainWidth, h);
            if (scale_.lever) g.track = QRect(x, y, std::max(8, g.gainText.left() - x - 2), h);
        }
        (void)badgeCount;
    }
    return g;
}

// Takes the orientation as a parameter, so a caller can measure the other one without switching.
// The bar is counted at two pixels per unit, and the lever area only while it is shown.
QSize CSiltaFloatLevel::MinimumSizeFor(bool horizontal) const {
    const QFontMetrics fm(font());
    const int w0 = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    const int h0 = std::max(1, fm.height());
    const int bar = kFloatLevelRange * 2 + 1;
    if (!horizontal) {
        const int scaleWidth = fm.horizontalAdvance(QStringLiteral("-60")) + w0 + 3;
        int w = 1 + scaleWidth + 5 * w0 + w0 + 1;
        if (leverShown_) w += 4 * w0 + 1;
        const int h = 1 + h0 + 1 + std::max(4, h0 / 2) + 3 + bar + h0 + 3;
        return {std::max(w, fm.horizontalAdvance(QStringLiteral("-60.0")) + 4), h};
    }
    const int w = 1 + fm.horizontalAdvance(QStringLiteral("-60.0")) + 6 + bar + std::max(4, w0) +
                  fm.horizontalAdvance(QStringLiteral("dB")) + 4 + 3;
    int h = 1 + h0 + w0 + 1 + 3 * w0 + 2 + h0 + 2;
    // The lever row costs a line of text plus 6 pixels, 19 with a font 13 high.
    if (leverShown_) h += h0 + 6;
    return {w, h};
}

// Grows only along the bar. If the minimum height is 170 and 121 of it is bar, the other 49 stay
// fixed, and with 400 available FloatBarPixels is offered 351.
QSize CSiltaFloatLevel::PreferredSize(const QSize& available) const {
    QSize size = MinimumSizeFor(horizontal_);
    const int extra = kFloatLevelRange * 2 + 1;
    if (!horizontal_) size.setHeight(size.height() - extra + FloatBarPixels(available.height() - (size.height() - extra)));
    else size.setWidth(size.width() - extra + FloatBarPixels(available.width() - (size.width() - extra)));
    return size;
}

// The widget does not resize itself: the signal and the result carry the change in its minimum
// size, positive on opening and negative on closing. With nothing to show, the result is an
// invalid QSize of -1 by -1, not a zero one.
QSize CSiltaFloatLevel::ToggleLever() {
    if (!HasLeverOrBadge()) return {};
    const QSize before = MinimumSizeFor(horizontal_);
    leverShown_ = !leverShown_;
    const QSize after = MinimumSizeFor(horizontal_);
    update();
    const QSize delta = horizontal_ ? QSize(0, after.height() - before.height())
                                    : QSize(after.width() - before.width(), 0);
    emit leverToggled(delta);
    return delta;
}

// These are null while the lever area is closed or the scale lacks the part.
QRect CSiltaFloatLevel::TrackRect() const { return Layout().track; }
QRect CSiltaFloatLevel::PhantomBadgeRect() const { return Layout().phantom; }
QRect CSiltaFloatLevel::PadBadgeRect() const { return Layout().pad; }

// Measures from the track's low end, its bottom when upright and its left when lying. The span is
// one less than the size: in a track from row 50 to 149, row 149 is 0 of 99 and row 50 is 99 of
// 99. During a drag the point may lie outside, giving a distance below 0 or above the span.
int CSiltaFloatLevel::ValueAt(const QPoint& point) const {
    const QRect track = Layout().track;
    if (!horizontal_) return ValueFromPoint(scale_, track.bottom() - point.y(), track.height() - 1, values_.pad);
    return ValueFromPoint(scale_, point.x() - track.left(), track.width() - 1, values_.pad);
}

// ---- Painting

void CSiltaFloatLevel::paintEvent(QPaintEvent*) {
    const Geometry g = Layout();
    QPainter p(this);
    p.fillRect(rect(), selected_ ? kSelectedBackground : Qt::black);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // A bar too short for one pixel per unit would put every mark on the same spot.
    const int ppd = std::max(1, g.pixelsPerDb);
    // Both values index positions on the bar, so they are limited to it before drawing.
    const int warning = std::clamp(values_.warning, 0, kFloatLevelRange);
    const int level = std::clamp(values_.level, 0, kFloatLevelRange);
    p.setPen(Qt::white);
    // A position along the bar: dB above -60 to pixels from its low end.
    if (!horizontal_) {
        const int low = g.bar.bottom();
        // Widget rows count downwards, so higher levels are subtracted from the bar's foot; the
        // lying bar below adds them instead.
        const auto y = [&](int units) { return low - units * ppd; };
        p.fillRect(QRect(QPoint(g.bar.left(), y(warning)), QPoint(g.bar.right(), low)), kDarkGreen);
        p.fillRect(QRect(QPoint(g.bar.left(), g.bar.top()), QPoint(g.bar.right(), y(warning))), kDarkYellow);
        // The lit part is painted over the dark one. With a warning at 40 and a level of 50, green
        // reaches 40 and yellow covers 40 to 50. Level 0 is left out because the rectangle
        // includes both its edges and would still light a line.
        if (values_.meterEnabled && level > 0) {
            p.fillRect(QRect(QPoint(g.bar.left(), y(std::min(level, warning))), QPoint(g.bar.right(), low)), kGreen);
            if (level > warning)
                p.fillRect(QRect(QPoint(g.bar.left(), y(level)), QPoint(g.bar.right(), y(warning))), kYellow);
        }
        for (int d = 0; d <= kFloatLevelRange; ++d) {
            // Tens get the full tick, other fives three quarters and the rest half: 8, 6 and 4
            // pixels when w0 is 8.
            const int len = d % 10 == 0 ? g.w0 : d % 5 == 0 ? g.w0 * 3 / 4 : g.w0 / 2;
            p.drawLine(g.bar.left() - 2 - len, y(d), g.bar.left() - 2, y(d));
            if (d % 10 == 0)
                p.drawText(QRect(1, y(d) - g.h0 / 2, g.bar.left() - 4 - g.w0, g.h0), Qt::AlignRight | Qt::AlignVCenter,
                           QString::number(d - kFloatLevelRange));
        }
        p.drawText(g.dbText, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("dB"));
    } else {
        const int low = g.bar.left();
        const auto x = [&](int units) { return low + units * ppd; };
        p.fillRect(QRect(QPoint(low, g.bar.top()), QPoint(x(warning), g.bar.bottom())), kDarkGreen);
        p.fillRect(QRect(QPoint(x(warning), g.bar.top()), QPoint(g.bar.right(), g.bar.bottom())), kDarkYellow);
        if (values_.meterEnabled && level > 0) {
            p.fillRect(QRect(QPoint(low, g.bar.top()), QPoint(x(std::min(level, warning)), g.bar.bottom())), kGreen);
            if (level > warning)
                p.fillRect(QRect(QPoint(x(warning), g.bar.top()), QPoint(x(level), g.bar.bottom())), kYellow);
        }
        for (int d = 0; d <= kFloatLevelRange; ++d) {
            const int len = d % 10 == 0 ? g.w0 : d % 5 == 0 ? g.w0 * 3 / 4 : g.w0 / 2;
            p.drawLine(x(d), g.bar.top() - 2 - len, x(d), g.bar.top() - 2);
            if (d % 10 == 0)
                p.drawText(QRect(x(d) - 2 * g.w0, 1, 4 * g.w0, g.h0), Qt::AlignCenter,
                           QString::number(d - kFloatLevelRange));
        }
        p.drawText(g.dbText, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dB"));
    }
    // A disabled meter keeps the lamp dark even if the overload flag is set.
    p.fillRect(g.over, values_.over && values_.meterEnabled ? kRed : kDarkRed);
    if (values_.meterEnabled) {
        // Upright, the readout is centred over the bar and starts just right of the "dB" text, so
        // the two do not overlap.
        const QRect readout = horizontal_ ? g.readout : QRect(g.bar.left() - g.w0, g.readout.top(), g.bar.width() + 2 * g.w0, g.h0);
        p.drawText(readout, Qt::AlignCenter, QString::fromStdU16String(FloatLevelReadout(level, values_.over)));
    }
    const QFontMetrics fm(font());
    // A name wider than its field starts at the left, so its beginning stays readable; centred, it
    // would lose both ends.
    p.drawText(g.name, (fm.horizontalAdvance(name_) <= g.name.width() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
               name_);

    if (!leverShown_) return;
    if (scale_.lever && !g.track.isEmpty()) {
        // The track: a slot in a dark band.
        p.fillRect(g.track, QColor(32, 32, 32));
        const QRect slot = horizontal_ ? QRect(g.track.left(), g.track.center().y() - 1, g.track.width(), 3)
                                       : QRect(g.track.center().x() - 1, g.track.top(), 3, g.track.height());
        p.fillRect(slot, values_.gainEnabled ? QColor(150, 150, 150) : QColor(80, 80, 80));
        const QSize knob = kKnobSizes[size_t(std::clamp(sizeIndex_, 0, 12))];
        const double f = LeverFraction(scale_, values_.gain);
        const int row = KnobImageRow(scale_, values_.gain);
        // The hue runs from red at row 0 to green at row 5, with row 2 giving 48; a disabled gain
        // is grey.
        const QColor knobColour = values_.gainEnabled ? QColor::fromHsv(120 * row / 5, 200, 230) : QColor(110, 110, 110);
        QRect knobRect;
        if (!horizontal_) {
            // The knob's own length is taken off the travel. With a track of 100 and a length of
            // 12, a fraction from 0 to 1 moves the centre over 88 pixels.
            const int along = knob.width() + 2;
            const int c = g.track.bottom() - int(f * (g.track.height() - along)) - along / 2;
            knobRect = QRect(g.track.left() + 1, c - along / 2, g.track.width() - 2, along);
        } else {
            const int along = knob.width() + 2;
            const int c = g.track.left() + int(f * (g.track.width() - along)) + along / 2;
            knobRect = QRect(c - along / 2, g.track.top() + 1, along, g.track.height() - 2);
        }
        p.fillRect(knobRect, knobColour);
        p.setPen(Qt::black);
        p.drawLine(knobRect.left(), knobRect.center().y(), knobRect.right(), knobRect.center().y());
        p.setPen(Qt::white);
        // Negative numbers bring their own sign, so only positive ones need one added; zero has
        // none.
        const auto gainText = [](int v) { return v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v); };
        p.drawText(g.gainText, Qt::AlignCenter, gainText(values_.gain));
        // Shows the gain a click at the pointer would set, drawn next to the knob and not at the
        // pointer.
        if (hovering_) {
            p.setPen(kYellow);
            const QRect hover = horizontal_ ? QRect(knobRect.right() + 2, knobRect.top(), 4 * g.w0, knobRect.height())
                                            : QRect(g.track.left(), knobRect.top() - g.h0 - 1, g.track.width(), g.h0);
            p.drawText(hover, Qt::AlignCenter, gainText(hoverValue_));
        }
    }
    const auto badge = [&](const QRect& r, const QString& text, bool on, bool hot, bool pressed, const QColor& off,
                           const QColor& onColour) {
        if (r.isEmpty()) return;
        // The pattern brush leaves gaps, and this black shows through them.
        p.fillRect(r, Qt::black);
        p.fillRect(r, QBrush(BadgeColour(on, hot, pressed, off, onColour), Qt::Dense4Pattern));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text);
    };
    badge(g.phantom, QStringLiteral("48V"), values_.phantom, phantomHot_, phantomPressed_, kDarkRed, kRed);
    badge(g.pad, QStringLiteral("PAD"), values_.pad, padHot_, padPressed_, QColor(0, 0, 96), QColor(0, 0, 255));
}

// ---- Mouse

void CSiltaFloatLevel::SetGainFromUser(int gain) {
    if (gain == values_.gain) return;
    values_.gain = gain;
    update();
    emit gainEdited(gain);
}

// The lever acts at once, while badges wait for the release. A press on a disabled control falls
// through to the last branch and counts as a click on the meter itself.
void CSiltaFloatLevel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const Geometry g = Layout();
    pressedElsewhere_ = false;
    if (leverShown_ && g.track.contains(pos) && values_.gainEnabled && scale_.lever) {
        dragging_ = true;
        SetGainFromUser(ValueAt(pos));
    } else if (leverShown_ && g.phantom.contains(pos) && values_.phantomEnabled) {
        phantomPressed_ = true;
        update();
    } else if (leverShown_ && g.pad.contains(pos) && values_.padEnabled) {
        padPressed_ = true;
        update();
    } else {
        pressedElsewhere_ = true;
    }
}

// Drops a press without carrying it out: no badge switches and no selection changes. Gain already
// set by a drag stays, since each step was sent as it happened.
void CSiltaFloatLevel::EndPress() {
    if (!dragging_ && !pressedElsewhere_ && !phantomPressed_ && !padPressed_ && !phantomHot_ && !padHot_) return;
    dragging_ = pressedElsewhere_ = phantomPressed_ = padPressed_ = phantomHot_ = padHot_ = false;
    update();
}

void CSiltaFloatLevel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Qt tells no loss of the mouse: a move without the button means the release went elsewhere.
    const bool pressed = dragging_ || pressedElsewhere_ || phantomPressed_ || padPressed_;
    if (pressed && !event->buttons().testFlag(Qt::LeftButton)) EndPress();
    // EndPress has cleared dragging_ if the button is already up, so such a move is handled as
    // plain hovering.
    if (dragging_) {
        SetGainFromUser(ValueAt(pos));
        return;
    }
    const Geometry g = Layout();
    const bool phantomHot = leverShown_ && values_.phantomEnabled && g.phantom.contains(pos);
    const bool padHot = leverShown_ && values_.padEnabled && g.pad.contains(pos);
    // While a badge is held, the lever offers no hover value.
    const bool hovering = leverShown_ && scale_.lever && values_.gainEnabled && g.track.contains(pos) &&
                          !phantomPressed_ && !padPressed_;
    // Off the track the old value is kept, so that it alone does not trigger a repaint below.
    const int hoverValue = hovering ? ValueAt(pos) : hoverValue_;
    if (phantomHot != phantomHot_ || padHot != padHot_ || hovering != hovering_ || hoverValue != hoverValue_) {
        phantomHot_ = phantomHot;
        padHot_ = padHot;
        hovering_ = hovering;
        hoverValue_ = hoverValue;
        update();
    }
}

void CSiltaFloatLevel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const Geometry g = Layout();
    if (phantomPressed_) {
        phantomPressed_ = false;
        // Leaving the badge before letting go cancels the switch; the repaint afterwards is needed
        // either way to remove the pressed look.
        if (g.phantom.contains(pos)) {
            values_.phantom = !values_.phantom;
            emit phantomEdited(values_.phantom);
        }
        update();
    } else if (padPressed_) {
        padPressed_ = false;
        if (g.pad.contains(pos)) {
            values_.pad = !values_.pad;
            emit padEdited(values_.pad);
        }
        update();
    } else if (pressedElsewhere_) {
        pressedElsewhere_ = false;
        // The selection is switched before the signal goes out, and the flag tells the listener
        // whether Ctrl was held.
        SetSelected(!selected_);
        emit selectionClicked((event->modifiers() & Qt::ControlModifier) != 0);
    }
    // Nothing is sent at the end of a drag, because its last move already reported the gain.
    dragging_ = false;
}

// Qt delivers this in place of the second press, after the first click has already run as a normal
// press and release.
void CSiltaFloatLevel::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const Geometry g = Layout();
    const bool beforeLever = !leverShown_ || (horizontal_ ? pos.y() < g.track.top() && pos.y() < g.gainText.top()
                                                          : pos.x() < g.gainText.left());
    // The first click may have selected the meter, so that is undone. Clearing pressedElsewhere_
    // keeps the release that follows from selecting it again.
    if (selected_) SetSelected(false);
    pressedElsewhere_ = false;
    if (beforeLever) {
        (void)ToggleLever();
    } else if (g.track.contains(pos) && values_.gainEnabled && scale_.lever) {
        // A quick second press on the track must start a drag here, as mousePressEvent is not
        // called for it.
        dragging_ = true;
        SetGainFromUser(ValueAt(pos));
    }
}

void CSiltaFloatLevel::wheelEvent(QWheelEvent* event) {
    // hovering_ is set by mouse moves over an enabled track, so the wheel works only there.
    if (!leverShown_ || !hovering_ || !values_.gainEnabled || !scale_.lever || event->angleDelta().y() == 0) return;
    // Only the direction of the turn is passed on, not how far the wheel moved.
    SetGainFromUser(WheelValue(scale_, values_.gain, event->angleDelta().y() > 0, values_.pad));
}

void CSiltaFloatLevel::leaveEvent(QEvent* event) {
    // Clears the hover marks only; a press still under way is left to the release or to EndPress.
    if (hovering_ || phantomHot_ || padHot_) {
        hovering_ = phantomHot_ = padHot_ = false;
        update();
    }
    QWidget::leaveEvent(event);
}

void CSiltaFloatLevel::hideEvent(QHideEvent* event) {
    // A hidden widget may never see the release, so the press must not survive until it is shown
    // again.
    EndPress();
    QWidget::hideEvent(event);
}

bool CSiltaFloatLevel::event(QEvent* event) {
    // The floater passes its deactivation down to the widget; another window took the mouse.
    if (event->type() == QEvent::WindowDeactivate) EndPress();
    return QWidget::event(event);
}

// The position is in screen coordinates, so the receiver can open a menu there without knowing
// this widget.
void CSiltaFloatLevel::contextMenuEvent(QContextMenuEvent* event) { emit menuRequested(event->globalPos()); }

}  // namespace silta
