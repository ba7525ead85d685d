#pragma once
// The warning tips and the red of the offline editors' marks.

#include <QColor>
#include <QString>

#include <string>

namespace silta {

inline const QColor kIncompatibleColour{255, 0, 0};

// A tip titled "Incompatible settings"; an empty text gives no tip.
QString IncompatibleTip(const std::u16string& text);

}  // namespace silta
