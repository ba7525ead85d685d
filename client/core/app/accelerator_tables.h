#pragma once
// The key tables: which key gives which command. Table 130 is every page's; table 160 the
// log window's, which the floating meters and macro buttons share.

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/document_commands_ids.h"

namespace silta {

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

inline constexpr std::array<CSiltaAccelerator, 19> kAcceleratorTable130 = {{
    {"Ctrl+D", kCmdPageNextRow},
    {"Ctrl+U", kCmdPagePreviousRow},
    {"Ctrl+Home", kCmdPageFirstRow},
    {"Ctrl+End", kCmdPageLastRow},
    {"Ctrl+P", kCmdPagePhantom},
    {"Ctrl+Up", kCmdPageGainUp},
    {"Ctrl+Down", kCmdPageGainDown},
    {"Ctrl+PgDown", kCmdNextPage},
    {"Ctrl+Tab", kCmdNextPage},
    {"Ctrl+PgUp", kCmdPreviousPage},
    {"Ctrl+Shift+Tab", kCmdPreviousPage},
    {"F6", kCmdNextPane},
    {"Shift+F6", kCmdPreviousPane},
    {"Ctrl+S", kCmdFileSave},
    {"Ctrl+L", kCmdToggleLog},
    {"F7", kCmdMacroButtons},
    {"F8", kCmdFloaters},
    {"Ctrl+N", kCmdFileNew},
    {"Ctrl+O", kCmdFileOpen},
}};

}  // namespace silta
