#pragma once
// A serial line (tty) held by this process alone: raw 8N1 at a given rate, no flow
// control, DTR and RTS off. The names "COM1".."COM8" stay the lines' names in files and
// dialogs; each maps to a device path through a settings value "<NAME>Path".

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace silta {

// The device path of "COMn" (any n from 1 to 256, any letter case): the value "COMnPath"
// under `key` in the first of `stores` that holds one, else /dev/ttyS<n-1>. None for a
// name that is not COMn.
std::optional<std::string> ComDevicePath(std::string_view key, std::u16string_view comName,
                                         std::initializer_list<const SettingsStore*> stores);

class CSiltaTtyLine {
public:
    enum class Access { ReadWrite, ReadOnly };

    CSiltaTtyLine() = default;
    ~CSiltaTtyLine() { Close(); }
    CSiltaTtyLine(const CSiltaTtyLine&) = delete;
    CSiltaTtyLine& operator=(const CSiltaTtyLine&) = delete;

    // Opens without becoming the controlling terminal, non-blocking, and takes the line
    // for this descriptor alone (flock and, on a tty, TIOCEXCL). False when it cannot be
    // opened or is in use; `why` says which. A failure leaves the line closed.
    [[nodiscard]] bool Open(const std::string& path, Access access, std::string& why);
    // Raw 8N1 at `baud` (rates outside the termios table through the kernel's other
    // rate), no flow control, reads that never wait (VMIN 0, VTIME 0), DTR and RTS off.
    // A line without modem control (a pseudo-terminal) is not a failure. False when it
    // is no tty or refuses the settings; the line stays open.
    [[nodiscard]] bool Configure(uint32_t baud);
    // Releases the exclusive use and closes; false when close reports an error.
    bool Close();

    int Fd() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace silta
