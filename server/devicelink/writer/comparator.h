#pragma once
// The checks before a network that a client sent is written: against a fresh scan of the
// ring (offline) or against the server's configuration under the account's rights
// (online), and the RS232 emulation hazard. A refused check leaves its status and data in
// the reply: 2 or 34 with a scan state, 35 alone.

#include <cstdint>

#include "model/scan/ring_comparison.h"
#include "model/users/privileges.h"
#include "server/devicelink/scanner/scanner.h"

namespace silta {

// Comparison of a sent network with a scan.
struct ScanComparison {
    const CSiltaNetwork* network = nullptr;  // the network to check (not shared)
    const CSiltaNetworkScanState* state = nullptr;
    CSiltaBufferReport* reply = nullptr;
    uint8_t typesOnly = 0;
};

// The online write paths' parameters, built by the server command.
struct OnlineWriteParameters {
    const CSiltaNetwork* client = nullptr;  // the network the client sent (the command's own)
    CSiltaNetwork* configuration = nullptr; // the server's; compared and changed under its lock
    CSiltaBufferReport* reply = nullptr;
    CSiltaPrivileges privileges;            // the connection's account
    uint8_t online = 0;  // the server is online: strict comparisons, merges mark dirty bits
    uint8_t force = 0;   // write in spite of a failed comparison
    DeviceLinkContext link;                 // the session's port, for the immediate writes
    InterfacePortHolder* holder = nullptr;  // whose transfer lock each exchange takes
};

class CSiltaNetworkComparator : public virtual CSiltaNetworkScanner {
public:
    // Every configured device present in the scan and alike, and nothing extra; otherwise
    // status 2 (34 types-only) with the scan state.
    [[nodiscard]] static bool CompareWithScan(const ScanComparison& c);
    [[nodiscard]] static bool CompareDeviceWithRecord(uint8_t id, const ScanComparison& c);
    // A forced write goes on past devices found but not sent. A sent device that would not
    // hold what was sent refuses it before anything is written, status 34 with the scan
    // state: one absent or of another type, and for a full comparison (a Send, which
    // writes no ports or cards) one with other ports or card.
    [[nodiscard]] static bool CanForceWrite(const ScanComparison& c);
    // The client's network against the configuration, for the IDs the account can see;
    // strict while online. Status 2 with the configuration as a scan state. Takes the
    // configuration's lock.
    [[nodiscard]] static bool CompareClientNetwork(const OnlineWriteParameters& p);
    // The client's and the configuration's device at `id` (the caller holds the lock).
    [[nodiscard]] static bool CompareDevices(uint8_t id, const OnlineWriteParameters& p);
    // Send All: the same devices (and, strict, the same types) as the configuration;
    // status 34 with the configuration as a scan state. Takes the configuration's lock.
    [[nodiscard]] static bool CompareDeviceSets(const OnlineWriteParameters& p);
};


// Writing `sent` would put the PC device into console emulation of brand 1 and cut the
// RS232 link: the port is RS232, the PC device's type supports emulation, `sent` holds a
// device at the PC device's ID (of that type when `sameType`) whose emulation setup has
// brand 1 and a channel group.
bool IsPcEmulationHazard(PortKind port, DeviceTypeCode pcType, uint8_t pcId, const CSiltaNetwork& sent,
                         bool sameType);
// The same, reporting status 35; true when the write may go on.
[[nodiscard]] bool CheckPcEmulationHazard(CSiltaBufferReport* reply, PortKind port, DeviceTypeCode pcType,
                                          uint8_t pcId, const CSiltaNetwork& sent, bool sameType);

}  // namespace silta
