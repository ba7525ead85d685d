#pragma once
// The emulation-mode setup of a device: read and write it on the device on the port
// (with the recovery of a device left in console emulation on RS232), write it through
// the running session, and propose the 12 device and bank pairs from a scan.

#include <array>
#include <cstdint>

#include "model/scan/emulation_pairs.h"
#include "model/scan/scan_state.h"
#include "model/settings/emulation_mode_setup.h"
#include "server/devicelink/scanner/scanner.h"
#include "server/devicelink/tasks/device_task.h"

namespace silta {

// Reads the device's setup; outputs its ID, type and the current port's kind (255 with
// no port). Status 14 with the type byte when the type keeps no emulation setup.
class CSiltaPTaskEmulationModeSetupRead : public CSiltaPTaskOffline {
public:
    explicit CSiltaPTaskEmulationModeSetupRead(CSiltaEmulationModeSetup& setup) : setup_(setup) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

    uint8_t id = 255;
    DeviceTypeCode type = kNoDeviceType;
    uint8_t interfaceKind = 255;

private:
    CSiltaEmulationModeSetup& setup_;
};

// Writes the setup to the device on the port. Status 14 when its type does not support
// the setup's console brand.
class CSiltaPTaskEmulationModeSetupWrite : public CSiltaPTaskOffline {
public:
    explicit CSiltaPTaskEmulationModeSetupWrite(const CSiltaEmulationModeSetup& setup) : setup_(setup) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    const CSiltaEmulationModeSetup& setup_;
};

// Writes the setup to ring device `id` through the session's port. With the server
// offline nothing is sent: status 31 and false when `reportOffline`, else true (the
// command has stored the setup in the configuration already). Status 8 for an ID above
// 23.
class CSiltaPTaskEmulationModeSetupOnlineWrite : public CSiltaPTask {
public:
    CSiltaPTaskEmulationModeSetupOnlineWrite(uint8_t id, const CSiltaEmulationModeSetup& setup, bool reportOffline)
        : id_(id), setup_(setup), reportOffline_(reportOffline) {}
    [[nodiscard]] bool Run(TaskPortParameters& params) override;
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    uint8_t id_;
    const CSiltaEmulationModeSetup& setup_;
    bool reportOffline_;
};

// Scans the ring (settings skipped) and proposes the device and bank pairs.
class CSiltaPTaskEmulationModeAutoSetupRead : public CSiltaPTaskOffline, public CSiltaNetworkScanner {
public:
    explicit CSiltaPTaskEmulationModeAutoSetupRead(EmulationPairs& pairs) : pairs_(pairs) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    EmulationPairs& pairs_;
};

}  // namespace silta
