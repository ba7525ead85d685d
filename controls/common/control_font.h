#pragma once
// Fonts of the panel controls. Their size tables give cell heights (ascent plus descent),
// not the em size Qt takes, so both modules convert here, the same way.

#include <QFont>

namespace silta::controls {

// Liberation Sans whose ascent plus descent is `cellHeight` pixels.
QFont ControlFont(int cellHeight, bool bold = false);

}  // namespace silta::controls
