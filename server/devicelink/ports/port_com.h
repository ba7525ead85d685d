#pragma once
// The RS232 interface port over a tty: raw 8N1, no flow control, DTR and RTS off, the
// baud rate the caller gives. The names "COM1".."COM8" stay the port's names; each maps
// to a device path through the machine settings.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"
#include "platform/tty_line.h"
#include "server/devicelink/ports/port_physical.h"

namespace silta {

// Where a COM name's device path is kept: value "<NAME>Path" (e.g. "COM1Path", the name
// in capitals) under this key of the machine settings.
inline constexpr std::string_view kComPathKey = "Software\\Siltavox\\Server";

// The device path of "COMn" (any n from 1, any letter case): the stored path, else
// /dev/ttyS<n-1>. None for a name that is not COMn.
inline std::optional<std::string> ComDevicePath(std::u16string_view comName, const SettingsStore& settings) {
    return ComDevicePath(kComPathKey, comName, {&settings});
}

// The line's time-outs, as the devices expect them; tests may shorten the totals.
struct ComPortTiming {
    using ms = std::chrono::milliseconds;
    ms readInterval{40};        // a gap this long after a byte ends the read
    ms readTotalConstant{1000};
    ms readTotalPerByte{20};
    ms writeTotalConstant{1000};
    ms writeTotalPerByte{20};
    ms longRequestWait{100};    // once before a request longer than 48 bytes
    // How the port waits (the long-request wait); a sleep unless a test watches it.
    std::function<void(ms)> pause;
};

class CSiltaPortCOM : public CSiltaPortPhysical {
public:
    explicit CSiltaPortCOM(SettingsStore settings = SettingsStore(SettingsScope::Machine),
                           ComPortTiming timing = {});
    ~CSiltaPortCOM() override;

    // Status 17 when the device cannot be opened (or is in use), 18 when it is not a tty
    // or refuses the line settings. A line without modem control (a pseudo-terminal) is
    // not a failure.
    [[nodiscard]] bool Open(PortOpenParameters& params) override;
    [[nodiscard]] bool Close() override;
    const CSiltaConnectionPoint* GetConnectionPoint() const override { return nullptr; }
    // Opens the port again, with the name and rate of its last open, when the line has
    // failed: closed, hung up (a USB adapter unplugged), or its path now names another
    // device (the adapter plugged back). A sound line is left as it is (true).
    [[nodiscard]] bool Reconnect() override;
    std::u16string_view GetName() const override { return PortKindName(Kind()); }
    // Up to three tries of purge, write and one read of the reply's capacity.
    [[nodiscard]] bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) override;

    bool IsOpen() const { return line_.IsOpen(); }

    static constexpr uint32_t kLongRequest = 48;

private:
    [[nodiscard]] bool WriteAll(const uint8_t* data, size_t n);
    size_t ReadReply(uint8_t* out, size_t capacity);
    // The open line still reaches the device its path names.
    bool LineSound() const;

    SettingsStore settings_;
    ComPortTiming timing_;
    CSiltaTtyLine line_;
    // The last open that succeeded: what Reconnect opens again.
    std::optional<PortOpenParameters> opened_;
    std::string openedPath_;
};

}  // namespace silta
