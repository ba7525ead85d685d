#pragma once
// The identifiers of the document's menu, toolbar and accelerator commands, and the view
// hints its commands pass to the views.

#include <cstdint>

#include "client/core/app/view_hints.h"

namespace silta {

enum DocumentCommandId : uint32_t {
    kCmdConfiguration = 32771,     // "&Set > &Configuration..."
    kCmdMatrixVisibility = 32772,  // "&Set > M&atrix Visibility..."
    kCmdSetMultiple = 32774,       // "&Set > &Multiple Channels..."
    kCmdOnlineMode = 32775,        // "&Set > O&nline Mode"
    kCmdGraphicsSize = 32776,      // the main toolbar's graphics size selector
    kCmdSend = 32779,              // "&Action > &Send"
    kCmdReceive = 32780,           // "&Action > &Receive"
    kCmdNextPage = 32806,          // Ctrl+PageDown, Ctrl+Tab
    kCmdPreviousPage = 32807,      // Ctrl+PageUp, Ctrl+Shift+Tab
    kCmdAutocalibrate = 32815,     // "&Set > A&utocalibrate..."
    kCmdServerOnline = 32830,      // "A&dministration > Server &Online"
    kCmdFloatingMeters = 32862,    // "&View > &Floating Level Meters\tF8"
    kCmdReset = 32867,             // "&File > &Reset..."
    kCmdSendAll = 32888,           // "&Action > Send &All"
    kCmdMatrixToggleFirst = 32889, // "Show or hide ID 1" .. "Show or hide ID 24"
    kCmdMatrixToggleLast = 32912,
};

inline constexpr bool IsMatrixToggleCommand(uint32_t id) {
    return id >= kCmdMatrixToggleFirst && id <= kCmdMatrixToggleLast;
}

// OnNetworkEvent's codes.
enum DocumentNetworkEvent : uint32_t {
    kEventOptionsChanged = 2,
    kEventOnlineModeEnded = 17,  // WM_ONLINE_MODE_ENDED
    kEventConnectionLost = 23,   // WM_CONNECTION_LOST
};

}  // namespace silta
