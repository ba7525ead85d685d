#pragma once
// The frames the server sends its online connections unasked, and the rule of who gets
// an echo.
//
//   BuildLostConnectionFrame   notification 54
//   EchoExcludesSender         36 goes to every online connection but its sender

#include <array>
#include <cstdint>
#include <string_view>

#include "model/wire/buffer.h"

namespace silta {

// Appends the user name and the peer's IPv4 address (network order) to a frame started
// with code 54 and finishes it.
[[nodiscard]] bool BuildLostConnectionFrame(std::u16string_view userName,
                                            const std::array<uint8_t, 4>& address,
                                            CSiltaBufferCommand& frame);

// True for the echoes that skip the connection that sent the command.
constexpr bool EchoExcludesSender(uint8_t code) { return code == 36; }

}  // namespace silta
