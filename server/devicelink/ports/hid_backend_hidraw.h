#pragma once
// HID devices through the kernel's hidraw nodes: the list from sysfs (read before any
// node is opened, so other HID devices are never touched), report lengths from the
// report descriptor, and reads and writes of whole reports.

#include <filesystem>

#include "server/devicelink/ports/hid_backend.h"

namespace silta {

class HidrawBackend : public HidBackend {
public:
    explicit HidrawBackend(std::filesystem::path sysfsClass = "/sys/class/hidraw",
                           std::filesystem::path devDir = "/dev");

    std::optional<std::vector<HidDeviceInfo>> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info) override;

private:
    std::filesystem::path sysfsClass_;
    std::filesystem::path devDir_;
};

// The bus, vendor and product of a hidraw node's HID_ID line
// ("HID_ID=0003:00000925:00000050"); none when the text has no such line.
std::optional<HidDeviceInfo> ParseHidUevent(std::string_view uevent);

}  // namespace silta
