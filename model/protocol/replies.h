#pragma once
// The data of the replies that carry some, after the code and status bytes. The server
// writes them behind status 0; the client reads them after a status 0 (after a failure
// status a reply holds only what the failing step appended, see status_detail.h).
//
//   code     struct
//   2        SetModeOnlineReply
//   6 49     NetworkReply
//   8 18     LocalSettingsReply
//   20       EmulationModeSetupReply
//   24       EmulationModeSetupReadReply
//   25       OptionsReadReply
//   27       UserListReply
//   53       HealthReply
// Every other reply is the code and the status alone.
//
// Reading a NetworkBlock replaces the caller's network as soon as the block has read,
// even if a later field then fails: read into a scratch network and take it over only
// when the whole reply has read.

#include <cstdint>
#include <optional>

#include "model/device/health.h"
#include "model/network/network.h"
#include "model/options/options_server.h"
#include "model/settings/connection_point.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/local_settings.h"
#include "model/traits/device_type_code.h"
#include "model/users/privileges.h"
#include "model/users/user_list.h"
#include "model/wire/buffer.h"

namespace silta {

// 2: the server's configuration, then the connection's privileges.
struct SetModeOnlineReply {
    CSiltaNetwork* network = nullptr;
    CSiltaPrivileges privileges;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 6 and 49: the server's configuration.
struct NetworkReply {
    CSiltaNetwork* network = nullptr;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 8 and 18: the record with tag 3, then the interface port's connection point when the
// port has one (read as the optional connection point of a request).
struct LocalSettingsReply {
    CSiltaLocalSettings settings;
    std::optional<CSiltaConnectionPoint> portConnectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 20.
struct EmulationModeSetupReply {
    CSiltaEmulationModeSetup setup;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const EmulationModeSetupReply& a, const EmulationModeSetupReply& b) {
        return !EmulationModeSetupDiffers(a.setup, b.setup);
    }
};

// 24: the setup, the three bytes of the task (the device's ID, its type code, the
// interface port kind) and the port's connection point when it has one.
struct EmulationModeSetupReadReply {
    static constexpr uint8_t kNoPort = 255;

    CSiltaEmulationModeSetup setup;
    uint8_t deviceId = 255;
    DeviceTypeCode typeCode = kNoDeviceType;
    uint8_t portKind = kNoPort;
    std::optional<CSiltaConnectionPoint> portConnectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const EmulationModeSetupReadReply& a, const EmulationModeSetupReadReply& b) {
        return !EmulationModeSetupDiffers(a.setup, b.setup) && a.deviceId == b.deviceId &&
               a.typeCode == b.typeCode && a.portKind == b.portKind &&
               a.portConnectionPoint == b.portConnectionPoint;
    }
};

// 25: 1 while the online session runs, then the options.
struct OptionsReadReply {
    uint8_t online = 0;
    CSiltaOptionsServer options;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 27: word count, then each account in list order.
struct UserListReply {
    CSiltaUserList list;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 53.
struct HealthReply {
    CSiltaHealth health;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const HealthReply&, const HealthReply&) = default;
};

}  // namespace silta
