/*
 * Turns a runner mode into a request's connection point and flags byte. One switch works on the
 * flags value, which carries over between requests, and the result is written to the record at the
 * end.
 */
#include "client/core/runner/runner_mode.h"

#include "model/protocol/requests.h"

namespace silta {

namespace {
constexpr uint32_t kLocalSettingsRead = 8;
}

void ApplyRunnerMode(CSiltaSCommand::CInConnectionPoint& record, int mode, uint8_t& flagsValue, bool documentActive,
                     const CSiltaConnectionPoint* documentPoint) {
    switch (mode) {
        case kRunnerOrdinary:
        case kRunnerEmulationRead:
        case kRunnerSettingsRead:
            // A record with code 8 keeps its own connection point even while a document is active.
            if (documentActive && record.code != kLocalSettingsRead) record.connectionPoint = documentPoint;
            flagsValue = 1;
            break;
        case kRunnerChosenDeviceWrite:
            if (record.connectionPoint) {
                // Only the kFlagListDevices bit changes; the other bits stay as the previous
                // request left them.
                flagsValue = uint8_t(flagsValue & ~kFlagListDevices);
            } else {
                flagsValue = uint8_t(flagsValue | kFlagListDevices);
            }
            break;
        case kRunnerAutoSetupRead:
            flagsValue = 0;
            break;
        default:  // kRunnerReuseFlags keeps the value
            break;
    }
    record.flags = flagsValue;
}

}  // namespace silta
