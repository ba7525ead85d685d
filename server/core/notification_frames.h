#pragma once
// The frames the server sends its online connections unasked.
//
//   BuildLostConnectionFrame   notification 54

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

}  // namespace silta
