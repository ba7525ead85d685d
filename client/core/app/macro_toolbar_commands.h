#pragma once
// The five macro toolbars' commands: which command runs which of the 40 macros, the
// Record button, the bars' titles and the View commands that show or hide them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace silta {

inline constexpr uint16_t kCmdMacroToolbar = 32842;       // "&Macro Toolbar 1-8"
inline constexpr uint16_t kCmdMacroToolbarBank0 = 32884;  // "M&acro Toolbar 9-16" .. bank 3 32887
inline constexpr uint16_t kCmdShowAsFloatingButton = 32843;
inline constexpr uint16_t kCmdRecordMacro = 32844;
inline constexpr uint16_t kCmdDeleteMacro = 32851;
inline constexpr uint16_t kCmdMacroProperties = 32852;

// "Execute macro n": buttons 1-8, 9-24 and 25-40 in three runs of ids.
constexpr uint16_t MacroCommandOfButton(uint32_t button) {
    if (button < 8) return uint16_t(32834 + button);
    if (button < 24) return uint16_t(32868 + button - 8);
    return uint16_t(32914 + button - 24);
}
constexpr std::optional<uint32_t> MacroButtonOfCommand(uint32_t id) {
    if (id >= 32834 && id <= 32841) return id - 32834;
    if (id >= 32868 && id <= 32883) return id - 32868 + 8;
    if (id >= 32914 && id <= 32929) return id - 32914 + 24;
    return std::nullopt;
}

struct CSiltaMacroToolbarInfo {
    std::u16string_view title;
    std::u16string_view menuText;  // its View entry
    uint16_t toggle;               // the View command
    uint16_t resource;             // the toolbar resource: the bar's id in the layout
};
inline constexpr std::array<CSiltaMacroToolbarInfo, 5> kMacroToolbars{{
    {u"Macros", u"&Macro Toolbar 1-8", kCmdMacroToolbar, 199},
    {u"Macros 9 - 16", u"M&acro Toolbar 9-16", kCmdMacroToolbarBank0, 208},
    {u"Macros 17 - 24", u"Ma&cro Toolbar 17-24", kCmdMacroToolbarBank0 + 1, 210},
    {u"Macros 25 - 32", u"Mac&ro Toolbar 25-32", kCmdMacroToolbarBank0 + 2, 211},
    {u"Macros 33 - 40", u"Macr&o Toolbar 33-40", kCmdMacroToolbarBank0 + 3, 212},
}};

// The question Delete asks: with the macro's caption in quotes, or without one.
inline std::u16string DeleteMacroQuestion(std::u16string_view caption) {
    if (caption.empty()) return u"Delete macro?";
    return std::u16string(u"Delete \"").append(caption).append(u"\" macro?");
}

}  // namespace silta
