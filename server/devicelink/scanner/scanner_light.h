#pragma once
// The light scan strategy that write-all uses: signature, ID and presence masks only
// (plus the port setup of card satellites and generic FX cards, whose type it decides).
// Agreement flags stay set, so the scan's consistency test checks type and firmware.

#include "server/devicelink/scanner/scanner.h"

namespace silta {

class CSiltaNetworkScannerA : public virtual CSiltaNetworkScanner {
public:
    // Statuses 5 (with the firmware revision word), 6, 7, or the runner's 9.
    [[nodiscard]] bool ScanPcDevice(ScanParameters& p) override;
    [[nodiscard]] bool ScanDevice(ScanParameters& p, uint8_t id) override;
};

}  // namespace silta
