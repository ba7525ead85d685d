#pragma once
// Send All: every device rewritten from a network a client sent.
//  - Offline (the NetworkWriteAll task): the light scan, unless forced a types-only
//    comparison (status 34), the hazard check (35), then WriteAllDevices.
//  - Online (the NetworkWriteAll command, Administrators only): the same device set as
//    the configuration (34), the hazard check, then, while the session holds the port,
//    the configuration becomes the client's network, every device on the ring is written
//    and its channel settings marked dirty for the session's writer thread. A device off
//    the ring keeps the local settings it holds and takes the channel settings and names
//    as a Send merges them, which wait for it.

#include "server/devicelink/scanner/scanner_light.h"
#include "server/devicelink/writer/comparator.h"

namespace silta {

// Every device of the comparison's network (offline order), then each device's system
// setup completed by AllocateSystemSetupChannels. Status 0 on success; stops at the first
// failed instruction.
[[nodiscard]] bool WriteAllDevices(const ScanComparison& c, const DeviceLinkContext& link);

class CSiltaNetworkWriterAllWS : public CSiltaNetworkComparator, public CSiltaNetworkScannerA {
public:
    // The task's whole offline Send All: light scan, unless `force` CompareWithScan
    // types-only, the hazard check, WriteAllDevices. A forced one is refused only for a
    // sent device absent or of another type (CanForceWrite).
    [[nodiscard]] bool ScanCompareAndWriteAll(ScanParameters& p, const CSiltaNetwork& sent, bool force);
    // Online Send All. False, with nothing changed, on status 34, 35 or 31 (the session
    // does not hold the port). Once the configuration is replaced it answers status 0:
    // the devices not on the ring, or whose writes failed, are named in the log, and
    // their channel settings wait for them.
    [[nodiscard]] static bool WriteAll(const OnlineWriteParameters& p);
};

}  // namespace silta
