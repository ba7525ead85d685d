#pragma once
// QColor from and to the client's colour words (client/core/pages/colour_words.h).

#include <QColor>

#include <cstdint>

namespace silta {

inline QColor QColorFromFileRgb(uint32_t fileRgb) { return QColor::fromRgb(QRgb(fileRgb & 0xFFFFFFu)); }
inline uint32_t FileRgbFromQColor(const QColor& colour) { return uint32_t(colour.rgb()) & 0xFFFFFFu; }

}  // namespace silta
