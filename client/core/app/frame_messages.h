#pragma once
// What the main window does with each message the worker threads post to it: the event
// code the active document handles, the view hint its views then get and the object
// that goes with it, the log flush, or the macro a trigger runs.

#include <cstdint>

#include "platform/post_target.h"

namespace silta {

struct CSiltaFrameAction {
    enum class Kind : uint8_t {
        kNone,          // nothing to do
        kDocumentEvent, // OnNetworkEvent(code), then view hint `code`
        kLogChanged,    // flush the log; `popUp` asks to show it
        kTriggerMacro,  // run macro `macro` (0-39) with logging
    };
    Kind kind = Kind::kNone;
    uint32_t code = 0;
    bool withObject = false;  // a CSiltaChannelSettingsUpdateInfo {slot, channel}
    uint8_t slot = 0;
    int channel = 0;
    bool popUp = false;
    uint32_t macro = 0;

    friend bool operator==(const CSiltaFrameAction&, const CSiltaFrameAction&) = default;
};

// The action of one posted message. A trigger outside macros 0-39 does nothing.
CSiltaFrameAction RouteFrameMessage(PostMessageId id, intptr_t wparam, intptr_t lparam);

}  // namespace silta
