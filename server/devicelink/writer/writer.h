#pragma once
// Send: a network a client sent, written to the ring.
//  - Offline (the NetworkWrite task with the port of its own): scan, compare with the
//    scan, check the RS232 emulation hazard, then WriteDevices.
//  - Online (the NetworkWrite command while the session runs): compare with the
//    configuration under the account's rights; an Administrator's input map and
//    emulation setups go at once to the devices on the ring (the log names those that
//    are not); channel settings are merged into the configuration and marked dirty for
//    the session's writer thread.
//  - Offline through the command (MergeIntoConfig): the configuration alone changes.
// Every path leaves status 0 in the reply on success, or the failure's status.

#include "server/devicelink/writer/comparator.h"

namespace silta {

class CSiltaNetworkWriter : public CSiltaNetworkComparator {
public:
    // The input map to every device found (ring nodes) and, for devices that match
    // their record, the emulation setup; then analog, output maps and video map of
    // those devices. Stops at the first failed instruction.
    [[nodiscard]] static bool WriteDevices(const CSiltaNetwork& network, const CSiltaNetworkScanState& state,
                                           const DeviceLinkContext& link);
    // The task's whole offline Send: Scan (the skip-map flag set, nothing written), then
    // unless `force` CompareWithScan (status 2), the hazard check (35), WriteDevices. A
    // forced one writes no device that differs, so one that does refuses it (CanForceWrite).
    [[nodiscard]] bool ScanCompareAndWrite(ScanParameters& p, const CSiltaNetwork& sent, bool force);

    // Online Send. Returns false, with nothing changed, on status 2 (comparison, not
    // forced), 35 (hazard) or 31 (the session does not hold the port). A device that does
    // not take its input map or emulation setup is named in the log; the Send succeeds.
    [[nodiscard]] static bool WriteNetwork(const OnlineWriteParameters& p);
    // Offline Send through the command: an Administrator's network replaces the
    // configuration; another account's is compared (unless forced) and merged, devices
    // new to the configuration copied in where the account has every right. The command
    // answers status 32 on success.
    [[nodiscard]] static bool MergeIntoConfig(const OnlineWriteParameters& p);
};

}  // namespace silta
