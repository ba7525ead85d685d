#pragma once
// Line speeds outside the termios table (the kernel's "other" rate); kept apart because
// the kernel's termios2 header cannot share a file with <termios.h>.

#include <cstdint>
#include <optional>

namespace silta {

// Sets both directions of an open tty to `baud`.
[[nodiscard]] bool SetTtyBaudOther(int fd, uint32_t baud);
// The output speed the tty is set to, in baud.
std::optional<uint32_t> ReadTtyBaud(int fd);

}  // namespace silta
