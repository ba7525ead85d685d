#pragma once
// Every colour of the gain panel, by day and by night.

#include <QColor>

namespace silta::gainpanel::colours {

inline QColor Background(bool night) { return night ? QColor(0, 0, 0) : QColor(255, 255, 255); }
inline QColor Caption(bool night) { return night ? QColor(255, 255, 255) : QColor(0, 0, 0); }
inline QColor ValueText() { return {128, 128, 128}; }
inline QColor DisabledNumber() { return {128, 128, 128}; }
// The hover box ground is ORed onto the image by day and ANDed by night.
inline QColor HoverGround(bool night) { return night ? QColor(56, 56, 56) : QColor(200, 200, 200); }
inline QColor HoverText(bool night) { return Caption(night); }
inline QColor HoverRule() { return {0, 0, 0}; }

// Knob colour rows 0 to 5: purple, dark red, orange, yellow, olive, grey.
inline QColor Knob(int row) {
    static const QColor rows[6] = {{128, 0, 160}, {150, 0, 0}, {255, 140, 0},
                                   {240, 210, 0}, {128, 128, 0}, {150, 150, 150}};
    return rows[row < 0 ? 0 : row > 5 ? 5 : row];
}
// The grip line across the middle of a knob.
inline QColor KnobGrip(bool night) { return night ? QColor(0, 0, 0) : QColor(255, 255, 255); }

// The track: a groove with a dark centre line.
inline QColor Groove(bool night) { return night ? QColor(72, 72, 72) : QColor(200, 200, 200); }
inline QColor GrooveCentre(bool night) { return night ? QColor(140, 140, 140) : QColor(90, 90, 90); }

// Switch balls.
inline QColor PhantomOn() { return {220, 20, 20}; }
inline QColor PhantomOff(bool night) { return night ? QColor(110, 80, 80) : QColor(245, 205, 205); }
inline QColor PadOn() { return {0, 0, 140}; }
inline QColor PadOff(bool night) { return night ? QColor(70, 85, 120) : QColor(185, 205, 240); }

}  // namespace silta::gainpanel::colours
