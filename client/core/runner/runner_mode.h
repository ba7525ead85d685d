#pragma once
// How the runner's mode sets a request's connection point and flags byte, and the flags
// value that the process keeps from one request to the next.

#include <cstdint>

#include "client/core/connection/commands_base.h"

namespace silta {

// The runner's modes: what kind of request is being run.
enum RunnerMode : int {
    kRunnerOrdinary = 0,          // the active document's device, flags 1
    kRunnerChosenDeviceWrite = 1, // bit 0 from the record's own connection point
    kRunnerEmulationRead = 2,     // as 0; the device chooser wants emulation-mode devices
    kRunnerReuseFlags = 3,        // the previous request's flags; failures only reported
    kRunnerAutoSetupRead = 4,     // flags 0
    kRunnerSettingsRead = 5,      // as 0; the device chooser starts with remember unchecked
};

inline constexpr bool IsRunnerMode(int mode) { return mode >= kRunnerOrdinary && mode <= kRunnerSettingsRead; }

// Applies `mode` to `record` and to `flagsValue`, then copies the value into the record.
// `documentActive` tells whether a document is active; `documentPoint` is its network's
// connection point (none when it has none). Modes 0, 2 and 5 set the flags value to 1
// whether or not a document is active.
void ApplyRunnerMode(CSiltaSCommand::CInConnectionPoint& record, int mode, uint8_t& flagsValue, bool documentActive,
                     const CSiltaConnectionPoint* documentPoint);

}  // namespace silta
