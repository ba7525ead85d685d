#pragma once
// The new-macro and macro properties dialog's rules without its window: which button's
// name follows a change of button, and when OK asks before overwriting.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace silta {

struct NewMacroSlot {
    std::u16string name;
    bool force = false;
    bool used = false;
};
using NewMacroSlots = std::array<NewMacroSlot, 40>;

// Typing takes a name up to this length; a longer one from a file is kept whole.
inline constexpr int kMacroNameMaxLength = 24;

// In new-macro mode, until the name is edited, a change of button shows that button's
// name and force flag; in properties mode nothing follows.
bool NewMacroFollowsButton(bool propertiesMode, bool nameEdited);

// The question OK asks for `selected`: none when it is free, or when properties mode
// keeps the initial button.
std::optional<std::u16string> NewMacroOverwriteQuestion(const NewMacroSlots& slots, uint32_t selected,
                                                        uint32_t initial, bool propertiesMode);

}  // namespace silta
