#pragma once
// The device tree's commands as data: the "DeviceCommands" context menu, the label-edit
// rules, acknowledging an alarm, and the navigation commands.
//
// Qt-free. The functions that change the network take the network lock themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/app/app_command_ids.h"
#include "client/core/pages/device_tree.h"
#include "model/users/privileges.h"

namespace silta {

inline constexpr uint16_t kCmdTreeAcknowledge = 32791;
inline constexpr uint16_t kCmdTreeEditName = 153;
inline constexpr uint16_t kCmdTreeLocalSettings = 154;
inline constexpr uint16_t kCmdTreeHealth = 32934;
// Navigation over the visible items by the pages' row keys; next and previous wrap around.
inline constexpr uint16_t kCmdTreeFirst = kCmdPageFirstRow;
inline constexpr uint16_t kCmdTreeLast = kCmdPageLastRow;
inline constexpr uint16_t kCmdTreePrevious = kCmdPagePreviousRow;
inline constexpr uint16_t kCmdTreeNext = kCmdPageNextRow;  // Ctrl+D

struct CSiltaContextMenuEntry {
    uint16_t id;
    std::u16string_view text;  // '&' marks the mnemonic
    bool enabled;

    friend bool operator==(const CSiltaContextMenuEntry&, const CSiltaContextMenuEntry&) = default;
};

// What the context menu of the root or of a device item depends on.
struct CSiltaTreeMenuState {
    bool device = false;          // a device item; the root otherwise
    bool online = false;          // the session runs and the network's online flag is set
    bool sessionRunning = false;
    int blinkState = kNoBlink;    // the device's
    bool devicePresent = false;
    bool localSettingsRight = false;  // see HasLocalSettingsRight
    bool localSettingsPlugged = false;  // the editor is plugged in
    bool healthPlugged = false;         // the health dialog is plugged in
};

// An Administrator, or a User with the device ID's bit in the local-settings mask.
bool HasLocalSettingsRight(const CSiltaPrivileges& privileges, uint8_t deviceId);

// The menu's entries in order, without the removed ones.
std::vector<CSiltaContextMenuEntry> ComposeDeviceCommands(const CSiltaTreeMenuState& state);

// A label edit may start only while the session does not run, on the root or a device.
bool MayStartLabelEdit(bool sessionRunning, uint32_t itemData);
// What the edit box starts with: the configuration name for the root (slot 255), else the
// device's name (empty for an empty slot). Takes the network lock.
std::u16string LabelEditText(const CSiltaNetwork& network, uint8_t slot);
// The end of a label edit (none: cancelled). A cancelled or empty text, or the same name,
// changes nothing; otherwise the configuration's or the device's name becomes the text.
// Takes the network lock. True when a name changed.
[[nodiscard]] bool ApplyLabelEdit(CSiltaNetwork& network, uint8_t slot, const std::optional<std::u16string>& text);

// Clears the device's connection-alarm flag and health alarm level. Takes the network lock.
void AcknowledgeDevice(CSiltaNetwork& network, uint8_t slot);

// The row a navigation command selects among `count` visible rows from `current`
// (-1: none selected); -1 when there are no rows or the command is not one of the four.
int NavigateRow(uint16_t command, int current, int count);

}  // namespace silta
