#pragma once
// A device's console-emulation and Ethernet lines of a configuration script, the same
// text for every model.

#include <cstdint>
#include <string>

#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

// Nothing when the setup is at its defaults and maps nothing; otherwise the comment,
// the SetDeviceEmulationMode line (when not at its defaults) and one map line per entry.
void WriteEmulationModeScript(std::u16string& out, const CSiltaEmulationModeSetup& setup, uint8_t id,
                              DeviceTypeCode type);
// The comment and the SetDeviceEthernetIP line.
void WriteEthernetIPScript(const CSiltaEthernetSetup& setup, std::u16string& out, uint8_t id);

// True when channel group, brand, connection, gain offset and the manage flags are at
// their defaults (the map entries are not looked at).
bool IsEmulationModeAtDefaults(const CSiltaEmulationModeSetup& setup);

}  // namespace silta
