#pragma once
// The gain panel's bitmaps, drawn by code at the sizes of the size table: one switch strip per
// size and mode, one lever atlas per mode. Each is drawn once and shared.

#include <QImage>

namespace silta::gainpanel {

// Four balls of SwitchW x SwitchH side by side: phantom on, phantom off, PAD on, PAD off.
[[nodiscard]] QImage SwitchStrip(int sizeIndex, bool night);

// 75 x 124: per size a column at AtlasX, TrackW wide, holding six knobs of KnobH from the top
// (colour rows 0 to 5) and, at its bottom, a track that tiles at any Unit height.
[[nodiscard]] QImage LeverAtlas(bool night);

}  // namespace silta::gainpanel
