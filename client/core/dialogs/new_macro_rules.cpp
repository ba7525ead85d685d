/*
 * Answers two questions for a macro dialog from plain values: whether the name still tracks the
 * button, and what to ask before a used slot is replaced.
 */
#include "client/core/dialogs/new_macro_rules.h"

namespace silta {

bool NewMacroFollowsButton(bool propertiesMode, bool nameEdited) { return !propertiesMode && !nameEdited; }

std::optional<std::u16string> NewMacroOverwriteQuestion(const NewMacroSlots& slots, uint32_t selected,
                                                        uint32_t initial, bool propertiesMode) {
    // The bounds test comes first because it guards the indexing; an index of 40 or more asks
    // nothing.
    if (selected >= slots.size() || !slots[selected].used) return std::nullopt;
    if (propertiesMode && selected == initial) return std::nullopt;
    const std::u16string& name = slots[selected].name;
    if (name.empty()) return u"Overwrite existing macro?";
    return u"Overwrite existing \"" + name + u"\" macro?";
}

}  // namespace silta
