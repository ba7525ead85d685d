#pragma once
// The USB interface port: the ring's PC device as a HID device (vendor 0x0925, product
// 0x0050). Frames are split into reports of the device's report length (byte 0 the
// report ID 0, then the next L - 1 frame bytes), written one by one (paced for older
// device types), and the reply reports joined and checked. Several such devices may be
// attached: the port binds to the one whose connection point it is asked for, and
// otherwise lists those it found (status 15) for the operator to choose.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "server/devicelink/ports/hid_backend.h"
#include "server/devicelink/ports/port_physical.h"
#include "server/devicelink/ports/port_select_devices.h"

namespace silta {

struct UsbPortTiming {
    using ms = std::chrono::milliseconds;
    ms pacingDelay{10};      // between reports, for device types below 18
    ms reportTimeout{1000};  // per reply report
    // How the port waits between paced reports; a sleep unless a test watches it.
    std::function<void(ms)> pause;
};

class CSiltaPortUSB : public CSiltaPortPhysical {
public:
    explicit CSiltaPortUSB(std::unique_ptr<HidBackend> backend, UsbPortTiming timing = {});
    ~CSiltaPortUSB() override;

    // Status 0 bound, 12 nothing found (or not the wanted device), 15 with the device
    // list when no device was wanted or flag bit 0 asks for it, 19 no HID device list.
    [[nodiscard]] bool Open(PortOpenParameters& params) override;
    [[nodiscard]] bool Close() override;
    // The device bound last (none before any bind).
    const CSiltaConnectionPoint* GetConnectionPoint() const override;
    [[nodiscard]] bool Reconnect() override;
    std::u16string_view GetName() const override { return PortKindName(Kind()); }
    [[nodiscard]] bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) override;

    bool IsBound() const { return device_ != nullptr; }
    bool IsPaced() const { return paced_; }
    DeviceTypeCode BoundType() const { return boundType_; }
    std::span<const DiscoveredDevice> FoundDevices() const { return found_; }

    static constexpr uint32_t kReportArea = 256;
    static constexpr DeviceTypeCode kFirstUnpacedType = 18;

private:
    enum class Search { Bound, NotBound, NoList };
    Search EnumerateUsbDevices(CSiltaBufferReport* reply, const CSiltaConnectionPoint* wanted);
    // One exchange with `device` (split, up to three tries of write and read, check, join).
    [[nodiscard]] bool Exchange(HidDevice& device, const HidReportLengths& lengths, bool paced,
                                CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form);
    [[nodiscard]] bool ReadReports(HidDevice& device, uint32_t length, size_t count);

    std::unique_ptr<HidBackend> backend_;
    UsbPortTiming timing_;

    std::unique_ptr<HidDevice> device_;
    HidReportLengths lengths_;
    DeviceTypeCode boundType_ = 0;
    CSiltaConnectionPoint bound_;
    bool everBound_ = false;
    bool paced_ = false;
    uint8_t flags_ = 0;
    std::vector<DiscoveredDevice> found_;

    std::array<uint8_t, kReportArea> requestArea_{};
    std::array<uint8_t, kReportArea> replyArea_{};
};

// A report length the port can split frames into: room for at least one frame byte
// after the report ID, and no longer than the report area.
bool UsableReportLength(uint32_t length);

}  // namespace silta
