/*
 * Writes found devices into a reply, count byte first, and stops with false at the first write
 * that fails.
 */
#include "server/devicelink/ports/port_select_devices.h"

#include <algorithm>

#include "model/settings/settings_wire.h"

namespace silta {

bool WriteDiscoveredDevices(CSiltaDataBuffer& out, std::span<const DiscoveredDevice> devices) {
    // Cut before the cast to a byte: 300 devices give a count of 255, where the cast alone would
    // give 44.
    const size_t count = std::min(devices.size(), kMaxDiscoveredInReply);
    if (!out.WriteByte(uint8_t(count))) return false;
    for (const DiscoveredDevice& d : devices.first(count)) {
        if (!out.WriteByte(kDiscoveredEntryLength) || !out.WriteByte(d.deviceId) || !out.WriteByte(d.type) ||
            !out.WriteByte(uint8_t(d.state)) || !WriteConnectionPoint(out, d.connectionPoint))
            return false;
    }
    return true;
}

}  // namespace silta
