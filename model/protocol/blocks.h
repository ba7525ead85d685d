#pragma once
// The blocks requests and replies are built from. Most are the wire forms of records
// that live with their owners:
//   PrivilegesBlock      CSiltaPrivileges::Write/Read          (model/users)
//   UserAccountBlock     CSiltaUserAccount::Write/Read         (model/users)
//   OptionsBlock         CSiltaOptionsServer::Write/Read       (model/options)
//   NetworkBlock         CSiltaNetwork::WriteNetworkBlock/ReadNetworkBlock (model/network)
//   NetworkUpdateBlock   CSiltaNetwork::WriteUpdateBlock/ReadUpdate        (model/network)
//   ConnectionPoint      WriteConnectionPoint/ReadConnectionPoint          (model/settings)
// Here: the authorization block, the optional connection point and the presence-prefixed
// blocks of the session-start requests.

#include <cstdint>
#include <optional>

#include "model/settings/connection_point.h"
#include "model/settings/system_setup.h"
#include "model/users/user.h"
#include "model/wire/buffer.h"

namespace silta {

// The first fields of every request that is not a session command: byte 9, user name,
// password. A request whose byte after the code is not 9 is malformed.
struct AuthorizationBlock {
    static constexpr uint8_t kTag = 9;

    CSiltaUser user;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);

    friend bool operator==(const AuthorizationBlock&, const AuthorizationBlock&) = default;
};

// The connection point a request may end with. Written only when present. Read: when no
// byte is left, or the next byte is not tag 2 (that byte consumed), there is none; tag 2
// must be followed by its 4 bytes, else the request is cut short and malformed.
[[nodiscard]] bool WriteOptionalConnectionPoint(CSiltaDataBuffer& b,
                                                const std::optional<CSiltaConnectionPoint>& point);
[[nodiscard]] bool ReadOptionalConnectionPoint(CSiltaDataBuffer& b,
                                               std::optional<CSiltaConnectionPoint>& point);

// Presence-prefixed blocks: byte 0 (absent) or 1 (present), then the block when present.
// Any other presence byte is malformed.
[[nodiscard]] bool WritePresentSystemSetup(CSiltaDataBuffer& b, const std::optional<CSiltaSystemSetup>& v);
[[nodiscard]] bool ReadPresentSystemSetup(CSiltaDataBuffer& b, std::optional<CSiltaSystemSetup>& v);
[[nodiscard]] bool WritePresentInputMap(CSiltaDataBuffer& b, const std::optional<CSiltaAudioInputMap>& v);
[[nodiscard]] bool ReadPresentInputMap(CSiltaDataBuffer& b, std::optional<CSiltaAudioInputMap>& v);
[[nodiscard]] bool WritePresentDword(CSiltaDataBuffer& b, const std::optional<uint32_t>& v);
[[nodiscard]] bool ReadPresentDword(CSiltaDataBuffer& b, std::optional<uint32_t>& v);
// The connection point here keeps its tag 2.
[[nodiscard]] bool WritePresentConnectionPoint(CSiltaDataBuffer& b, const std::optional<CSiltaConnectionPoint>& v);
[[nodiscard]] bool ReadPresentConnectionPoint(CSiltaDataBuffer& b, std::optional<CSiltaConnectionPoint>& v);

}  // namespace silta
