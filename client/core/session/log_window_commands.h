#pragma once
// The log window's commands as data: the "LogCommands" popup and the keys it translates
// (accelerator table 160, which the floating meters and macro buttons share).

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/app/app_command_ids.h"

namespace silta {

// The popup's own commands.
inline constexpr uint16_t kCmdLogHide = 32792;
inline constexpr uint16_t kCmdLogClear = 32793;
inline constexpr uint16_t kCmdLogSave = 32794;

struct CSiltaMenuCommand {
    uint16_t id;
    std::u16string_view text;  // '&' marks the mnemonic, a tab the shortcut shown
};
inline constexpr std::array<CSiltaMenuCommand, 3> kLogCommandsPopup = {{
    {kCmdLogHide, u"&Hide\tCtrl+L"},
    {kCmdLogClear, u"&Clear"},
    {kCmdLogSave, u"&Save"},
}};

struct CSiltaAccelerator {
    std::string_view keys;  // portable key-sequence text
    uint16_t command;
};
inline constexpr std::array<CSiltaAccelerator, 6> kAcceleratorTable160 = {{
    {"Ctrl+L", kCmdToggleLog},
    {"Ctrl+N", kCmdFileNew},
    {"Ctrl+O", kCmdFileOpen},
    {"Ctrl+S", kCmdFileSave},
    {"F7", kCmdMacroButtons},
    {"F8", kCmdFloaters},
}};

}  // namespace silta
