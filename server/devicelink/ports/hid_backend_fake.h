#pragma once
// A HID backend with no hardware behind it, for tests: each device joins the output
// reports written to it into a request frame, hands the frame to a function (a stand-in
// ring) and queues the reply split into input reports of its own length. Reads never
// wait: a missing report reads as a time-out at once.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "server/devicelink/ports/hid_backend.h"

namespace silta {

struct FakeHidDeviceSetup {
    uint16_t vendor = kSiltaHidVendor;
    uint16_t product = kSiltaHidProduct;
    std::optional<HidReportLengths> lengths = HidReportLengths{9, 9};  // none: capabilities fail
    bool openFails = false;
    // The reply to a request frame; empty for none.
    std::function<std::vector<uint8_t>(std::span<const uint8_t> request)> answer;
};

class FakeHidBackend : public HidBackend {
public:
    FakeHidBackend();
    ~FakeHidBackend() override;

    size_t AddDevice(FakeHidDeviceSetup setup);
    void SetListFails(bool fails);

    // What the port did to device `index`.
    std::vector<std::vector<uint8_t>> WrittenReports(size_t index) const;
    size_t OpenCount(size_t index) const;
    bool IsOpen(size_t index) const;
    // An input report left over from an earlier exchange, waiting to be read.
    void QueueInput(size_t index, std::vector<uint8_t> report);

    std::optional<std::vector<HidDeviceInfo>> Enumerate() override;
    std::unique_ptr<HidDevice> Open(const HidDeviceInfo& info) override;

    struct State;

private:
    std::vector<std::shared_ptr<State>> devices_;
    bool listFails_ = false;
};

}  // namespace silta
