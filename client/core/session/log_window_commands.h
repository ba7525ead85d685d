#pragma once
// The log window's commands as data: the "LogCommands" popup and the keys it translates
// (accelerator table 160 in accelerator_tables.h).

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/app/accelerator_tables.h"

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

}  // namespace silta
