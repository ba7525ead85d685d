/*
 * Copies the blocks read from a legacy file into a document's setup and colour table, replacing
 * the first eight entries and leaving later ones alone.
 */
#include "client/core/document/legacy_configuration.h"

namespace silta {

void CSiltaLegacyAutocalibrate::ApplyTo(CSiltaAutocalibrateSetup& setup) const {
    for (size_t i = 0; i < ranges.size(); ++i) setup.ranges[i] = ranges[i];
    setup.headroom = headroom;
    setup.updatePeriod = updatePeriod;
    setup.gainDecrease = gainDecrease;
    setup.ignorePeaksThreshold = ignorePeaksThreshold;
}

void CSiltaLegacyConfiguration::ApplyColorsTo(CSiltaDeviceColorTable& colors) const {
    // A file without colours changes nothing.
    if (!deviceColors) return;
    for (size_t i = 0; i < deviceColors->size(); ++i) colors[i] = (*deviceColors)[i];
}

}  // namespace silta
