#pragma once
// One received request body (code byte first) decoded into the body struct of its code.
// The server's factory may use this or the structs directly; the fuzz target and the
// codec tests use it to reach every request through one door.

#include <cstdint>
#include <variant>

#include "model/network/network.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "model/wire/buffer.h"

namespace silta {

using RequestBody = std::variant<AuthorizationRequest, PortRequest, NetworkReadRequest, NetworkWriteRequest,
                                 LocalSettingsWriteRequest, DeviceRequest, EmulationModeSetupWriteRequest,
                                 OptionsWriteRequest, UserAccountWriteRequest, UserAccountSetRequest,
                                 UserAccountRemoveRequest, SetServerOnlineRequest, NetworkReadWSRequest,
                                 GainWriteMessage, AudioOutputMapWriteMessage, PhantomWriteMessage,
                                 NameWriteMessage, EmulationModeSetupOnlineWriteMessage,
                                 VideoOutputMapWriteMessage>;

struct ParsedRequest {
    uint8_t code = 0;
    RequestBody body;
};

// The empty body struct of a request code (a network-bearing one pointing at
// `network`); false for a code that is not a request.
[[nodiscard]] bool MakeRequestBody(uint8_t code, CSiltaNetwork& network, RequestBody& body);

// Reads the code byte and the body of that code. A network the request carries is read
// into `network` (replaced only when its block reads whole). False for an empty body, a
// code that is not a request, or a malformed body; the request must then not be applied.
[[nodiscard]] bool ParseRequest(CSiltaDataBuffer& body, CSiltaNetwork& network, ParsedRequest& out);

// Appends the fields of a request body (without its code byte).
[[nodiscard]] bool WriteRequestBody(CSiltaDataBuffer& b, const RequestBody& body);

}  // namespace silta
