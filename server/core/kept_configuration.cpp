/*
 * Takes a private copy of a network and can copy it back later. Marks noted per slot are laid over
 * the devices after that copy, so they hold whatever the copy did to them.
 */
#include "server/core/kept_configuration.h"

#include "server/devicelink/writer/network_copy.h"

namespace silta {

KeptConfiguration::KeptConfiguration(CSiltaNetwork& network) : network_(network) {
    CSiltaNetworkLock lock(network_);
    CSiltaNetworkLock keptLock(kept_);
    (void)CopyTo(network_, kept_);
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
        if (const CSiltaDevice* d = network_.GetDevice(slot))
            marks_[slot] = {d->typeCode, d->globalSetupWaiting, d->globalSetup, d->dirtyWord};
}

void KeptConfiguration::Restore() {
    // The order the constructor takes them in: one order for the two locks.
    CSiltaNetworkLock lock(network_);
    CSiltaNetworkLock keptLock(kept_);
    (void)CopyTo(kept_, network_);
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* d = network_.GetDevice(slot);
        const Marks& m = marks_[slot];
        // Marks go back only onto a device of the type they were taken from; a slot noted as empty
        // keeps kNoDeviceType.
        if (!d || d->typeCode != m.type) continue;
        d->globalSetupWaiting = m.waiting;
        d->globalSetup = m.setup;
        d->dirtyWord = m.dirty;
    }
}

}  // namespace silta
