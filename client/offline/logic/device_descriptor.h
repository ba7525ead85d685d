#pragma once
// One row of the network plan: the complete settings record of the device planned at a
// ring ID, whether one is planned, its name and the audio inputs the ID reserves.

#include <array>
#include <string>

#include "model/settings/local_settings.h"

namespace silta {

struct CSiltaDeviceDescriptor : CSiltaLocalSettings {
    uint8_t present = 0;
    std::u16string name;
    // Belongs to the ID, not to the device: kept when the row goes to "None", counted in
    // the total and written into the audio input map for every ID.
    int inputCount = 0;
};

using CSiltaPlanRows = std::array<CSiltaDeviceDescriptor, 24>;

}  // namespace silta
