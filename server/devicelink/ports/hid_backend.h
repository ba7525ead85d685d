#pragma once
// The seam between the USB port and the system's HID devices: list them, open one, learn
// its report lengths, and move whole reports. Production uses hidraw; tests use a fake.
// Reports carry the report ID in byte 0 in both directions.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace silta {

// The USB HID identity of the ring's PC device.
inline constexpr uint16_t kSiltaHidVendor = 0x0925;
inline constexpr uint16_t kSiltaHidProduct = 0x0050;

struct HidDeviceInfo {
    std::string path;  // what Open takes
    uint16_t vendor = 0;
    uint16_t product = 0;
};

// Report lengths as the device declares them, the report ID byte included.
struct HidReportLengths {
    uint32_t input = 0;
    uint32_t output = 0;
    friend bool operator==(const HidReportLengths&, const HidReportLengths&) = default;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // None when the device's capabilities cannot be read.
    virtual std::optional<HidReportLengths> ReportLengths() = 0;
    // True when the whole report went out.
    [[nodiscard]] virtual bool WriteReport(std::span<const uint8_t> report) = 0;
    // One input report into `out`, waiting at most `timeout`: its length (which may
    // differ from the declared one), or none on time-out or failure.
    virtual std::optional<size_t> ReadReport(std::span<uint8_t> out, std::chrono::milliseconds timeout) = 0;
    // Drops input reports that arrived and were not read, so a late reply of one try is
    // never taken for the next.
    virtual void DiscardInput() = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every HID device present (any vendor); none when the list cannot be had.
    virtual std::optional<std::vector<HidDeviceInfo>> Enumerate() = 0;
    // The device opened for our use alone, or none.
    virtual std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info) = 0;
};

}  // namespace silta
