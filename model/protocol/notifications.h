#pragma once
// What the server sends its online connections unasked, after the code byte. The echoes
// of the session commands carry the bodies of session_messages.h.
//
//   3   StatusNotification            (the reply of request 3, copied to every online
//                                      connection: code 3, status)
//   4   NetworkUpdateNotification
//   41  the whole network after an update that replaced the devices (a NetworkBlock, as
//       NetworkReply in replies.h reads it)
//   54  LostConnectionNotification
//   2, 7, 34, 35, 40  the reply of that request copied to every online connection (code,
//       status, then the reply's data): what the server cannot keep, a device kept offline
//   49  a workstation Receive the server cannot keep: code, 43 and its two bytes only

#include <array>
#include <cstdint>
#include <string>

#include "model/network/network.h"
#include "model/wire/buffer.h"

namespace silta {

// 3: the status of the request that stopped the session.
struct StatusNotification {
    uint8_t status = 0;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const StatusNotification&, const StatusNotification&) = default;
};

// 4: the NetworkUpdateBlock of `network`. Reading applies the update to the caller's
// network (a changed structure replaces it whole, only when all of it reads) and sets
// `structureChanged` when the block or any device asks the receiver to rebuild.
struct NetworkUpdateNotification {
    CSiltaNetwork* network = nullptr;
    uint8_t structureChanged = 0;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
};

// 54: the user of a connection that failed to take a notification, and its peer's
// IPv4 address as 4 bytes in network order (address[0] is the first number of the
// dotted form).
struct LostConnectionNotification {
    std::u16string userName;
    std::array<uint8_t, 4> address{};

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const LostConnectionNotification&, const LostConnectionNotification&) = default;
};

}  // namespace silta
