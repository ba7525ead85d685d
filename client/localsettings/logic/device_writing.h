#pragma once
// "Device writing": after "OK && Write" each planned device is written, row by row, to the
// device cabled to the server's port (request 9, no connection point, trailing byte 1 so the
// server writes the emulation-mode setup too).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "client/core/runner/runner_ui.h"
#include "model/network/network.h"
#include "model/settings/local_settings.h"

namespace silta {

struct CLsWritingRow {
    std::u16string type;  // the type name, "None" for an empty slot
    std::u16string name;
    bool present = false;
};
// The 24 rows, read under the configuration's lock.
std::array<CLsWritingRow, CSiltaNetwork::kSlotCount> DeviceWritingRows(const CSiltaNetwork& configuration);

struct CLsDeviceWritingServices {
    std::function<RunnerAnswer(const std::u16string& text, uint32_t style)> ask;
    // Empty: the real request 9 with no connection point and trailing byte 1.
    std::function<bool(const CSiltaLocalSettings&)> send;
};
// "Overwrite existing settings?"; on Yes the slot's settings are copied under the lock, split
// after its release and sent; a slot emptied meanwhile is reported instead. False when not
// sent or the request failed.
bool WriteDeviceRow(const CSiltaNetwork& configuration, uint8_t slot, const CLsDeviceWritingServices& services);

}  // namespace silta
