#pragma once
// How a network sent for writing is compared with what a scan found on the ring, device by
// device. The server refuses a write by these rules, and the client names the devices that
// refused it by the same rules.

#include <cstdint>

#include "model/device/device.h"
#include "model/scan/scan_state.h"

namespace silta {

// What one check compares: the types alone (a Send All) or the whole setup (a Send); a
// forced write goes on past devices found but not sent.
struct RingCheck {
    bool typesOnly = true;
    bool forced = false;
};

enum class RingDifference : uint8_t {
    kNone,
    kAbsent,   // sent, not found
    kType,     // found with another type
    kSetup,    // same type, other ports, streams or card (full comparison only)
    kNotSent,  // found, not sent
};

// `sent` is the sent device at the record's ID, or none.
RingDifference CompareWithRing(const CSiltaDevice* sent, const CSiltaDeviceScanRecord& found, bool typesOnly);
// Whether the difference refuses the write `check` makes.
bool RefusesWrite(RingDifference difference, const RingCheck& check);

// Type, port pairs (pairs holding 0xFE are undefined and two undefined pairs agree), MADI
// and MADI CAT pairs (equal when both are disabled), console card for the card types.
bool DeviceMatchesRecord(const CSiltaDevice& device, const CSiltaDeviceScanRecord& record, bool typesOnly);
bool DevicesMatch(const CSiltaDevice& a, const CSiltaDevice& b);

}  // namespace silta
