#pragma once
// What a typed name (device, channel, configuration, macro, autocalibration range) may
// hold: every unit a save writes back, so a fresh open shows what the document showed.

#include <cstddef>
#include <string>

namespace silta {

// Removes from `text` the units a save would drop; returns `cursor` (a place in `text`)
// moved back by the units removed before it.
size_t DropUnsavedNameUnits(std::u16string& text, size_t cursor);

}  // namespace silta
