/*
 * Draws push buttons with their own caption colour and, for some, their own face. The shared base
 * keeps the text colour and hover state and can paint through the current style with a changed
 * caption. The face-coloured button uses that styled look when asked to or when disabled, and
 * otherwise paints outline, face, highlight and caption itself. Setters only store values and
 * request a repaint.
 */
#include "client/widgets/color_buttons.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "client/core/pages/derived_colour.h"

namespace silta {

namespace {

// Only red, green and blue fit in the word; the alpha value is dropped.
uint32_t ToColourWord(const QColor& c) { return MakeColour(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

QColor FromColourWord(uint32_t word) {
    return QColor(ColourChannel(word, 0), ColourChannel(word, 8), ColourChannel(word, 16));
}

// Mixes each channel separately, with t = 0 giving from and t = 1 giving to. Adding 0.5 rounds
// instead of cutting off: from 10 to 15 at 0.15 is 10.75, which gives 11.
QColor Blend(const QColor& from, const QColor& to, double t) {
    const auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

constexpr int kGradientBand = 4;  // pixels of shading at the top and bottom edges

}  // namespace

// ---- CSiltaOwnerDrawButton

CSiltaOwnerDrawButton::CSiltaOwnerDrawButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
}

void CSiltaOwnerDrawButton::SetTextColor(const QColor& colour) {
    textColour_ = colour;
    update();
}

// An invalid colour means none was set, so the palette is asked at each call and a changed palette
// takes effect.
QColor CSiltaOwnerDrawButton::TextColor() const {
    return textColour_.isValid() ? textColour_ : palette().color(QPalette::ButtonText);
}

void CSiltaOwnerDrawButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press of its own: a fast second click counts.
    mousePressEvent(event);
}

void CSiltaOwnerDrawButton::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QPushButton::enterEvent(event);
}

void CSiltaOwnerDrawButton::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CSiltaOwnerDrawButton::PaintStyledButton(const std::optional<QColor>& captionColour,
                                              const std::optional<QFont>& captionFont) {
    QStylePainter painter(this);
    if (captionFont) painter.setFont(*captionFont);
    QStyleOptionButton option;
    initStyleOption(&option);
    // A disabled button keeps the style's own greyed caption, so it still looks disabled whatever
    // colour was set.
    if (captionColour && isEnabled()) option.palette.setColor(QPalette::ButtonText, *captionColour);
    painter.drawControl(QStyle::CE_PushButton, option);
}

// ---- CColorButton

CColorButton::CColorButton(const QString& text, QWidget* parent) : CSiltaOwnerDrawButton(text, parent) {
    // The palette colour is copied here, so a later palette change does not reach the face until
    // SetDefaultColors is called.
    faceColour_ = palette().color(QPalette::Button);
    UpdateDerivedColor();
}

void CColorButton::SetFaceColor(const QColor& colour) {
    faceColour_ = colour;
    UpdateDerivedColor();
    update();
}

// Must follow every change of faceColour_, because the custom look is painted from the derived
// colour and not from the face colour.
void CColorButton::UpdateDerivedColor() { derivedColour_ = FromColourWord(DerivedFaceColour(ToColourWord(faceColour_))); }

void CColorButton::SetThemeLook(bool themeLook) {
    themeLook_ = themeLook;
    update();
}

// A size of 12 sets 12 points; no value, zero or a negative one returns to the widget's font and
// leaves the stored size unused.
void CColorButton::SetCaptionPointSize(std::optional<int> points) {
    if (points && *points > 0) pointSize_ = *points;
    dialogFontHeight_ = !points || *points <= 0;
    update();
}

// Resets the face, the caption colour and the look, but leaves the caption size as it was.
void CColorButton::SetDefaultColors() {
    faceColour_ = palette().color(QPalette::Button);
    UpdateDerivedColor();
    SetTextColor(QColor());
    SetThemeLook(true);
}

QFont CColorButton::CaptionFont() const {
    QFont font = this->font();
    if (!dialogFontHeight_) font.setPointSize(pointSize_);
    return font;
}

void CColorButton::paintEvent(QPaintEvent*) {
    // A disabled button always shows the style's look.
    if (themeLook_ || !isEnabled()) {
        PaintStyledButton(std::nullopt, CaptionFont());
    } else {
        PaintCustomLook();
    }
}

void CColorButton::PaintCustomLook() {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With antialiasing, the half-pixel inset centres a one-pixel line on the pixels, so it stays
    // sharp instead of spreading over two.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);

    // Outline: light at the top left fading to a faint shadow at the bottom right.
    QLinearGradient outline(outer.topLeft(), outer.bottomRight());
    outline.setColorAt(0, QColor(255, 255, 255, 0xC0));
    outline.setColorAt(1, QColor(0, 0, 0, 0x18));
    painter.setPen(QPen(QBrush(outline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer, 3, 3);

    // Face: shaded bands at the top and bottom edges around the derived colour; pressed
    // swaps the light and dark ends, so the button reads as pushed in.
    const uint32_t derived = ToColourWord(derivedColour_);
    const QColor light = FromColourWord(LightFaceVariant(derived));
    const QColor dark = FromColourWord(DarkFaceVariant(derived));
    const bool pressed = isDown();
    const QColor top = pressed ? dark : light;
    const QColor bottom = pressed ? light : dark;
    // The lower limit of 18 keeps the gradient stops in order. At height 25 a band is 0.16, so the
    // stops are 0, 0.16, 0.32, 0.68, 0.84 and 1. At 10 without the limit, a band would be 0.4 and
    // the stops 0.8 and 0.2 would cross.
    const double height = std::max(inner.height(), 4.0 * kGradientBand + 2);
    const double band = kGradientBand / height;
    QLinearGradient face(inner.topLeft(), inner.bottomLeft());
    face.setColorAt(0, top);
    face.setColorAt(band, Blend(top, bottom, pressed ? 0.3 : 0.15));
    face.setColorAt(2 * band, derivedColour_);
    face.setColorAt(1 - 2 * band, derivedColour_);
    face.setColorAt(1 - band, Blend(bottom, top, 0.4));
    face.setColorAt(1, bottom);
    QPainterPath innerPath;
    innerPath.addRoundedRect(inner, 5, 5);
    painter.fillPath(innerPath, QBrush(face));

    const QColor accent = palette().color(QPalette::Highlight);
    // The default button of a dialog gets the same highlight as one under the mouse.
    if (underMouse() || IsHot() || isDefault()) {
        QColor a = accent;
        a.setAlpha(0xA0);
        painter.setPen(QPen(a, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
        a.setAlpha(0xF0);
        painter.setPen(QPen(a, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 2, 2);
    }
    painter.setPen(QPen(palette().color(QPalette::Shadow), 1));
    // The brush is still NoBrush from the outline step, so this draws only the edge and leaves the
    // face visible.
    painter.drawPath(innerPath);

    painter.setFont(CaptionFont());
    painter.setPen(TextColor());
    // As the styled look: "&&" shows one "&".
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// ---- CSiltaColorButton

CSiltaColorButton::CSiltaColorButton(const QString& text, QWidget* parent) : CColorButton(text, parent) {}

// A right click opens the menu on release and sends the chosen command; the base class then
// handles the release as usual.
void CSiltaColorButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QMenu menu(this);
        for (const MacroButtonMenuEntry& entry : kMacroButtonMenu)
            menu.addAction(QString::fromUtf16(entry.text.data(), qsizetype(entry.text.size())))->setData(entry.command);
        const QPoint at = event->globalPosition().toPoint();
        QAction* chosen = menuRunner_ ? menuRunner_(menu, at) : menu.exec(at);
        // A dismissed menu gives no action. The action belongs to the menu, so its number is read
        // before the menu leaves scope.
        if (chosen) emit menuCommand(chosen->data().toInt());
    }
    CColorButton::mouseReleaseEvent(event);
}

// ---- CTextColorButton

CTextColorButton::CTextColorButton(const QString& text, QWidget* parent) : CSiltaOwnerDrawButton(text, parent) {}

// The style draws everything, so only the caption colour differs from a normal button.
void CTextColorButton::paintEvent(QPaintEvent*) { PaintStyledButton(TextColor()); }

}  // namespace silta
