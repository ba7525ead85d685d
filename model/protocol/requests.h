#pragma once
// The bodies of the ordinary requests (those with an authorization block), after the
// code byte. The server reads them, the client writes them. Each Read stops at the first
// failure; the request is then malformed and the server ends the connection unanswered.
//
//   code               struct
//   3 25 27 35         AuthorizationRequest
//   2 8 20 24          PortRequest
//   6                  NetworkReadRequest
//   7 40 48 51         NetworkWriteRequest
//   9 19               LocalSettingsWriteRequest
//   18 53              DeviceRequest
//   21                 EmulationModeSetupWriteRequest
//   26                 OptionsWriteRequest
//   28                 UserAccountWriteRequest
//   29                 UserAccountSetRequest
//   30                 UserAccountRemoveRequest
//   34                 SetServerOnlineRequest
//   49 50              NetworkReadWSRequest
//
// The session commands are in session_messages.h.
//
// A NetworkBlock is read into and written from a network the caller owns (`network`,
// never none when used). Reading replaces that network only when the whole block reads,
// so a server reads into a network of the command's own and never applies a refused one.

#include <cstdint>
#include <optional>

#include "model/network/network.h"
#include "model/options/options_server.h"
#include "model/protocol/blocks.h"
#include "model/settings/connection_point.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/local_settings.h"
#include "model/settings/system_setup.h"
#include "model/users/user.h"
#include "model/users/user_account.h"
#include "model/wire/buffer.h"

namespace silta {

// Bits of the flags byte.
inline constexpr uint8_t kFlagListDevices = 1;  // list the devices found (status 15)
inline constexpr uint8_t kFlagForce = 2;        // proceed in spite of a reported difference

// The absent-devices answer byte: this value leaves the server's option in force.
inline constexpr uint8_t kAbsentDevicesUseOption = 255;

// 3 SetModeOffline, 25 OptionsRead, 27 UserListRead, 35 SetServerOffline.
struct AuthorizationRequest {
    AuthorizationBlock auth;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const AuthorizationRequest&, const AuthorizationRequest&) = default;
};
using SetModeOfflineRequest = AuthorizationRequest;
using OptionsReadRequest = AuthorizationRequest;
using UserListReadRequest = AuthorizationRequest;
using SetServerOfflineRequest = AuthorizationRequest;

// 2 SetModeOnline, 8 LocalSettingsRead, 20 EmulationModeAutosetupRead,
// 24 EmulationModeSetupRead: flags and an optional connection point.
struct PortRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const PortRequest&, const PortRequest&) = default;
};
using SetModeOnlineRequest = PortRequest;
using LocalSettingsReadRequest = PortRequest;
using EmulationModeAutosetupReadRequest = PortRequest;
using EmulationModeSetupReadRequest = PortRequest;

// 6 NetworkRead: the audio input map is required.
struct NetworkReadRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    CSiltaAudioInputMap inputMap;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const NetworkReadRequest&, const NetworkReadRequest&) = default;
};

// 7 NetworkWrite, 40 NetworkWriteAll, 48 NetworkWriteWS, 51 NetworkWriteAllWS.
struct NetworkWriteRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    CSiltaNetwork* network = nullptr;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 9 LocalSettingsWrite, 19 NetworkLocalSettingsWrite: the record with tag 3 and one
// extra byte (the write task's mode for 9; read and ignored for 19).
struct LocalSettingsWriteRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    CSiltaLocalSettings settings;
    uint8_t mode = 0;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 18 NetworkLocalSettingsRead, 53 HealthRead: one device ID.
struct DeviceRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    uint8_t deviceId = 0;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const DeviceRequest&, const DeviceRequest&) = default;
};
using NetworkLocalSettingsReadRequest = DeviceRequest;
using HealthReadRequest = DeviceRequest;

// 21 EmulationModeSetupWrite.
struct EmulationModeSetupWriteRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    CSiltaEmulationModeSetup setup;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    // The setup as it travels: byte 30 stays in memory.
    friend bool operator==(const EmulationModeSetupWriteRequest& a, const EmulationModeSetupWriteRequest& b) {
        return a.auth == b.auth && a.flags == b.flags && !EmulationModeSetupDiffers(a.setup, b.setup) &&
               a.connectionPoint == b.connectionPoint;
    }
};

// 26 OptionsWrite. Read takes the values as sent; the command validates them.
struct OptionsWriteRequest {
    AuthorizationBlock auth;
    CSiltaOptionsServer options;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    // ClientUpdateTimeout does not travel.
    friend bool operator==(const OptionsWriteRequest& a, const OptionsWriteRequest& b);
};

// 28 UserAccountWrite: the new account.
struct UserAccountWriteRequest {
    AuthorizationBlock auth;
    CSiltaUserAccount account;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const UserAccountWriteRequest&, const UserAccountWriteRequest&) = default;
};

// 29 UserAccountSet: the account to replace (byte 9, name, password), then its
// replacement.
struct UserAccountSetRequest {
    AuthorizationBlock auth;
    CSiltaUser oldUser;
    CSiltaUserAccount account;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const UserAccountSetRequest&, const UserAccountSetRequest&) = default;
};

// 30 UserAccountRemove: byte 9, name, password of the account to remove.
struct UserAccountRemoveRequest {
    AuthorizationBlock auth;
    CSiltaUser user;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const UserAccountRemoveRequest&, const UserAccountRemoveRequest&) = default;
};

// The client's answers to a refused session start (statuses 4 and 33), each optional.
struct SessionStartAnswers {
    std::optional<CSiltaSystemSetup> systemSetup;
    std::optional<CSiltaAudioInputMap> inputMap;
    std::optional<uint32_t> multiEmulation;
    std::optional<CSiltaConnectionPoint> connectionPoint;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const SessionStartAnswers&, const SessionStartAnswers&) = default;
};

// 34 SetServerOnline.
struct SetServerOnlineRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    uint8_t absentDevices = kAbsentDevicesUseOption;  // 0..2 the answer itself
    uint8_t remember = 0;  // not 0: the answer also becomes the server's option
    SessionStartAnswers answers;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const SetServerOnlineRequest&, const SetServerOnlineRequest&) = default;
};

// 49 NetworkReadWS, 50 SetServerOnlineWS: as 34 with the client's network before the
// answers.
struct NetworkReadWSRequest {
    AuthorizationBlock auth;
    uint8_t flags = 0;
    uint8_t absentDevices = kAbsentDevicesUseOption;
    uint8_t remember = 0;
    CSiltaNetwork* network = nullptr;
    SessionStartAnswers answers;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};
using SetServerOnlineWSRequest = NetworkReadWSRequest;

}  // namespace silta
