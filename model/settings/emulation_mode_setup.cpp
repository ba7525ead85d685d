/*
 * Restores an emulation setup to its defaults and compares two of them field by field, leaving out
 * memoryFlag, so setups that differ only there count as the same.
 */
#include "model/settings/emulation_mode_setup.h"

namespace silta {

void InitEmulationModeSetup(CSiltaEmulationModeSetup& setup) { setup = CSiltaEmulationModeSetup{}; }

bool EmulationModeSetupDiffers(const CSiltaEmulationModeSetup& a, const CSiltaEmulationModeSetup& b) {
    return a.map != b.map || a.channelGroup != b.channelGroup || a.brand != b.brand ||
           a.connection != b.connection || a.gainOffset != b.gainOffset ||
           a.managePhantom != b.managePhantom || a.managePad != b.managePad;
}

}  // namespace silta
