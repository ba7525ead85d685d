#pragma once
// Every colour the patch panel paints, by day and by night, in one place.

#include <QColor>

namespace silta::patchpanel {

struct PatchPalette {
    QColor background;
    QColor pen;            // hover box rule
    QColor text;           // column numbers, row labels, field labels
    QColor stripeShade;
    QColor shadedStripeText;
    QColor plainStripeText;
    QColor hoverGround;    // combined by OR by day, by AND by night
    QColor hoverText;
    QColor noInputs;
    QColor balls[5];       // target, hover, plain, will connect, will disconnect
};

inline PatchPalette MakePatchPalette(bool night) {
    const QColor target(139, 0, 0);       // dark red
    const QColor hover(32, 64, 220);      // blue
    const QColor connect(232, 120, 150);  // rose
    const QColor disconnect(80, 80, 80);  // dark grey
    if (night) {
        return {Qt::black, Qt::white, Qt::white, QColor(32, 32, 32), Qt::black, QColor(32, 32, 32),
                QColor(56, 56, 56), Qt::white, QColor(128, 128, 128),
                {target, hover, QColor(128, 128, 128), connect, disconnect}};
    }
    return {Qt::white, Qt::black, Qt::black, QColor(234, 228, 224), Qt::white, QColor(204, 198, 194),
            QColor(200, 200, 200), Qt::black, QColor(128, 128, 128),
            {target, hover, QColor(208, 208, 208), connect, disconnect}};
}

}  // namespace silta::patchpanel
