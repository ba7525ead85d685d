#pragma once
// Reading and writing one device's local settings: the device on the port (offline, the
// LocalSettingsRead and LocalSettingsWrite commands) or a ring device by its ID (online
// or not, the NetworkLocalSettingsRead and NetworkLocalSettingsWrite commands).

#include "model/settings/local_settings.h"
#include "server/devicelink/tasks/device_task.h"

namespace silta {

// Fills `settings` from the device on the port: its signature (type, revisions, serial
// number), ID and every settings block its type has. A device without an ID that is not
// one of types 10-14, 18-24, 29-31 gives only the signature part (status 0).
class CSiltaPTaskLocalSettingsRead : public CSiltaPTaskOffline {
public:
    explicit CSiltaPTaskLocalSettingsRead(CSiltaLocalSettings& settings) : settings_(settings) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    CSiltaLocalSettings& settings_;
};

// Writes `settings` to the device on the port; the device takes the settings' ID last.
// With `writeEmulation` the emulation-mode setup goes too: before the clock on USB and
// Ethernet, and as the very last frame on RS232 (console emulation ends the RS232 link).
// Status 11 when the settings are for another type.
class CSiltaPTaskLocalSettingsWrite : public CSiltaPTaskOffline {
public:
    CSiltaPTaskLocalSettingsWrite(const CSiltaLocalSettings& settings, bool writeEmulation)
        : settings_(settings), writeEmulation_(writeEmulation) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    const CSiltaLocalSettings& settings_;
    bool writeEmulation_;
};

// Reads the settings of the ring device whose ID `settings` names (no audio input map,
// no emulation setup). Status 8 for an ID above 23.
class CSiltaPTaskLocalSettingsNetworkRead : public CSiltaPTaskOnline {
public:
    explicit CSiltaPTaskLocalSettingsNetworkRead(CSiltaLocalSettings& settings) : settings_(settings) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    CSiltaLocalSettings& settings_;
};

// Writes Ethernet switch, RS485, video setup and clock of the ring device whose ID
// `settings` names. Status 8 for an ID above 23, 11 for another type.
class CSiltaPTaskLocalSettingsNetworkWrite : public CSiltaPTaskOnline {
public:
    explicit CSiltaPTaskLocalSettingsNetworkWrite(const CSiltaLocalSettings& settings) : settings_(settings) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    const CSiltaLocalSettings& settings_;
};

}  // namespace silta
