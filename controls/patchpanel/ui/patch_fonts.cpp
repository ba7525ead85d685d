/*
 * Turns one row of the size table into ready fonts, then measures them so that the layout need not
 * do so again.
 */
#include "controls/patchpanel/ui/patch_fonts.h"

#include "controls/common/control_font.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace silta::patchpanel {

PatchFonts MakePatchFonts(const PatchPanelSize& size) {
    using silta::controls::ControlFont;
    PatchFonts fonts;
    fonts.digit = ControlFont(size.DigitFont);
    fonts.row = ControlFont(size.RowFont);
    fonts.field = ControlFont(size.FieldFont);
    fonts.tip = ControlFont(size.TipFont, true);
    fonts.stripe = ControlFont(size.StripeFontH);
    fonts.stripe.setWeight(QFont::Black);
    // Measured at natural width, before any stretch is set: a StripeFontW of 6 against an average
    // of 8 gives a stretch of 75 percent. The clamp keeps to the range setStretch accepts.
    const int average = QFontMetrics(fonts.stripe).averageCharWidth();
    if (average > 0) {
        fonts.stripe.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * size.StripeFontW / average)), 1, 4000));
    }

    const QFontMetrics digit(fonts.digit);
    fonts.digitW8 = digit.horizontalAdvance(QLatin1Char('8'));
    fonts.digitH8 = digit.height();
    fonts.rowH = QFontMetrics(fonts.row).height();
    fonts.fieldH = QFontMetrics(fonts.field).height();
    const QFontMetrics tip(fonts.tip);
    fonts.tipW8 = tip.horizontalAdvance(QLatin1Char('8'));
    fonts.tipH8 = tip.height();
    // Has to follow the weight and stretch above, so that the measure belongs to the finished
    // font.
    fonts.stripeH = QFontMetrics(fonts.stripe).height();
    return fonts;
}

}  // namespace silta::patchpanel
