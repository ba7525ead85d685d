/*
 * Strips from a typed name the units a save would drop, keeping the cursor at the same place in
 * the remaining text.
 */
#include "client/core/document/typed_name_units.h"

#include <algorithm>

#include "model/text/script_format.h"

namespace silta {

size_t DropUnsavedNameUnits(std::u16string& text, size_t cursor) {
    const size_t before = std::min(cursor, text.size());
    // Counted before the erase shifts the units.
    const auto dropped = std::count_if(text.begin(), text.begin() + std::ptrdiff_t(before), IsUnitScriptNamesDrop);
    std::erase_if(text, IsUnitScriptNamesDrop);
    return before - size_t(dropped);
}

}  // namespace silta
