#pragma once
// Turning a scan into the server's configuration: devices found are created or retyped
// and filled from their records, devices missing are kept offline, deleted or reported
// (the AbsentDevices choice), and the channel settings of every online device are read.
//
// Locking: callers hold no network lock. ApplyScan runs under the configuration's lock;
// the device reads build each request under the lock, release it for the transfer (taking
// the holder's transfer lock when the parameters name a holder) and apply the reply under
// the lock again. A device that was replaced or removed meanwhile takes no reply.

#include "server/devicelink/scanner/scanner.h"

namespace silta {

class CSiltaNetworkReader : public CSiltaNetworkScanner {
public:
    // Scan with `strategy`; hand the PC device's global setup to the value codecs; then
    // ApplyScan and ReadOnlineDevices.
    [[nodiscard]] bool ScanAndRead(ScanParameters& p, CSiltaNetworkScanner& strategy);
    [[nodiscard]] bool ScanAndRead(ScanParameters& p) { return ScanAndRead(p, *this); }

    // Status 33 with the count and the absent IDs (AbsentDevices 2 and configured devices
    // not found; the configuration unchanged), or 3 when a device cannot be built.
    [[nodiscard]] bool ApplyScan(ScanParameters& p);
    // ReadDeviceSettings for every online device in slot order; the first failure ends.
    // A change still pending for a device (made while it was away, the ring's port was
    // down or the server stopped) is kept, as at a join: the writer sends it.
    [[nodiscard]] bool ReadOnlineDevices(ScanParameters& p);
    // Reads analog settings, output maps, MADI CAT maps, video status, RS485, video
    // setup, video output map and health, each for its types; a value with a change
    // still pending keeps the change (the session's writer sends it). True when the
    // slot is empty.
    [[nodiscard]] bool ReadDeviceSettings(ScanParameters& p, uint8_t id);
};

// A device found by the scan as its record shows it: online with no alert, revisions,
// link state, port, MADI and MADI CAT tables, clocks, console card, emulation-mode setup,
// global setup (unless the parameters skip it), Ethernet byte and SRC mask. The caller
// holds the network lock.
void ApplyScanRecord(CSiltaDevice& device, const CSiltaDeviceScanRecord& record, const ScanParameters& p);

// A device taken from a scan record whose system setup or input map is not the ring's
// (the configuration's): the ring's waits for it, which the session's writer sends; one
// that holds the ring's no longer waits. Nothing when the scan skipped either step. The
// caller holds the network lock.
void KeepRingSetupWaitingIfOther(const CSiltaNetwork& network, CSiltaDevice& device, const ScanParameters& p);

// Creates or retypes the slot for the record's type and takes the record into it; what
// was pending for a channel that is no longer of the same kind is dropped, and the log
// says what (pending_changes.h). The caller holds the network lock; false when the
// device cannot be built.
bool TakeScanRecord(CSiltaNetwork& network, uint8_t id, const CSiltaDeviceScanRecord& record, const ScanParameters& p);

// The ring's setup waiting for each device of the configuration (a write it missed)
// goes into `p`, which a scan then gives the device instead of comparing it. Takes the
// network lock.
void TakeWaitingGlobalSetups(ScanParameters& p);
// The devices the scan gave the ring's setup that waited for them no longer wait, unless
// a write marked another setup for them since. Takes the network lock.
void ClearWrittenGlobalSetups(const ScanParameters& p);

// Deletes the device in `slot` (the count goes down); nothing for an empty slot.
void DeleteNetworkDevice(CSiltaNetwork& network, uint8_t slot);

}  // namespace silta
