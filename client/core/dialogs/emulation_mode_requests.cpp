/*
 * Turns each special mode request into a command record, fills in its inputs and returns what Run
 * reports. The reads hand Run the caller's object for the reply; the write passes an empty one.
 */
#include "client/core/dialogs/emulation_mode_requests.h"

#include "client/core/connection/commands_device.h"
#include "client/core/runner/runner_mode.h"

namespace silta {

bool ReadSpecialModeSetup(EmulationModeSetupReadReply& reply) {
    CSiltaSCommandEmulationModeSetupRead::CIn record;
    return record.Run(&reply, kRunnerEmulationRead);
}

bool ReadSpecialModeAutoSetup(const CSiltaConnectionPoint* point, CSiltaEmulationModeSetup& setup) {
    CSiltaSCommandEmulationModeAutoSetupRead::CIn record;
    record.connectionPoint = point;
    return record.Run(&setup, kRunnerAutoSetupRead);
}

bool WriteSpecialModeSetup(const CSiltaConnectionPoint* point, const CSiltaEmulationModeSetup& setup) {
    CSiltaSCommandEmulationModeSetupWrite::CIn record;
    record.connectionPoint = point;
    // The record holds only the address, so setup must outlive Run.
    record.setup = &setup;
    return record.Run({}, kRunnerReuseFlags);
}

}  // namespace silta
