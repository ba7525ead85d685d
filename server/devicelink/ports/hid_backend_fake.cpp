/*
 * Simulates HID devices in memory so that the USB port can be exercised without hardware. Each
 * added device has a State shared between the backend and the handle that Open returns, guarded by
 * its own mutex. Written reports are recorded and joined into frames; a complete frame goes to the
 * configured answer function, whose reply is cut into input reports for ReadReport.
 */
#include "server/devicelink/ports/hid_backend_fake.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace silta {

// Held by shared_ptr, so a handle may outlive the backend, and the written reports stay readable
// after the handle is gone.
struct FakeHidBackend::State {
    mutable std::mutex mutex;
    FakeHidDeviceSetup setup;
    std::vector<std::vector<uint8_t>> written;
    std::vector<uint8_t> partial;  // frame bytes written so far
    std::deque<std::vector<uint8_t>> input;
    size_t opens = 0;
    bool open = false;
};

namespace {

class FakeHidDevice : public HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidBackend::State> state) : state_(std::move(state)) {}
    ~FakeHidDevice() override {
        std::lock_guard lock(state_->mutex);
        // Allows the device to be opened again, as Open refuses one that is still in use.
        state_->open = false;
    }

    std::optional<HidReportLengths> ReportLengths() override {
        std::lock_guard lock(state_->mutex);
        return state_->setup.lengths;
    }

    bool WriteReport(std::span<const uint8_t> report) override {
        std::unique_lock lock(state_->mutex);
        state_->written.emplace_back(report.begin(), report.end());
        if (report.size() < 2) return true;
        std::vector<uint8_t>& partial = state_->partial;
        partial.insert(partial.end(), report.begin() + 1, report.end());
        // The first frame byte counts the bytes after it. With 3-byte reports, a frame starting
        // with 4 needs 5 bytes and is complete at the third report, whose last byte is dropped.
        if (partial.empty() || partial.size() < size_t(partial[0]) + 1) return true;
        // The frame is complete; what follows it in the last report is padding.
        const std::vector<uint8_t> frame(partial.begin(), partial.begin() + partial[0] + 1);
        partial.clear();
        const auto answer = state_->setup.answer;
        const uint32_t length = state_->setup.lengths ? state_->setup.lengths->input : 0;
        // The answer function runs without the mutex, so it may call QueueInput or WrittenReports
        // on this same device without a deadlock.
        lock.unlock();
        std::vector<uint8_t> reply = answer ? answer(frame) : std::vector<uint8_t>{};
        if (reply.empty() || length < 2) return true;
        lock.lock();
        // Byte 0 of each report stays 0 as the report ID. With a length of 9, a 20-byte reply
        // becomes three reports carrying 8, 8 and 4 bytes, the last one padded with zeros. The
        // check for a length of at least 2 keeps the step above zero.
        for (size_t at = 0; at < reply.size(); at += length - 1) {
            std::vector<uint8_t> input(length, 0);
            const size_t n = std::min<size_t>(length - 1, reply.size() - at);
            std::copy_n(reply.begin() + ptrdiff_t(at), n, input.begin() + 1);
            state_->input.push_back(std::move(input));
        }
        return true;
    }

    // Ignores the time-out: an empty queue gives none at once. A report longer than `out` is cut,
    // and its rest is lost.
    std::optional<size_t> ReadReport(std::span<uint8_t> out, std::chrono::milliseconds) override {
        std::lock_guard lock(state_->mutex);
        if (state_->input.empty()) return std::nullopt;
        const std::vector<uint8_t> report = std::move(state_->input.front());
        state_->input.pop_front();
        const size_t n = std::min(out.size(), report.size());
        std::copy_n(report.begin(), n, out.begin());
        return n;
    }

    void DiscardInput() override {
        std::lock_guard lock(state_->mutex);
        state_->input.clear();
    }

private:
    std::shared_ptr<FakeHidBackend::State> state_;
};

}  // namespace

FakeHidBackend::FakeHidBackend() = default;
FakeHidBackend::~FakeHidBackend() = default;

// The returned index is what the inspection methods take and what Enumerate puts in the path,
// "fake:0" for the first device.
size_t FakeHidBackend::AddDevice(FakeHidDeviceSetup setup) {
    auto state = std::make_shared<State>();
    state->setup = std::move(setup);
    devices_.push_back(std::move(state));
    return devices_.size() - 1;
}

void FakeHidBackend::SetListFails(bool fails) { listFails_ = fails; }

std::vector<std::vector<uint8_t>> FakeHidBackend::WrittenReports(size_t index) const {
    // `at` throws for an unknown index, which makes the unchecked access after it valid.
    std::lock_guard lock(devices_.at(index)->mutex);
    return devices_[index]->written;
}

size_t FakeHidBackend::OpenCount(size_t index) const {
    std::lock_guard lock(devices_.at(index)->mutex);
    return devices_[index]->opens;
}

bool FakeHidBackend::IsOpen(size_t index) const {
    std::lock_guard lock(devices_.at(index)->mutex);
    return devices_[index]->open;
}

void FakeHidBackend::QueueInput(size_t index, std::vector<uint8_t> report) {
    std::lock_guard lock(devices_.at(index)->mutex);
    devices_[index]->input.push_back(std::move(report));
}

std::optional<std::vector<HidDeviceInfo>> FakeHidBackend::Enumerate() {
    if (listFails_) return std::nullopt;
    std::vector<HidDeviceInfo> list;
    for (size_t i = 0; i < devices_.size(); ++i) {
        std::lock_guard lock(devices_[i]->mutex);
        list.push_back({"fake:" + std::to_string(i), devices_[i]->setup.vendor, devices_[i]->setup.product});
    }
    return list;
}

// Finds the device by the number in the path alone; vendor and product are not compared. Trailing
// characters or an index out of range give none.
std::unique_ptr<HidDevice> FakeHidBackend::Open(const HidDeviceInfo& info) {
    size_t index = 0;
    if (!info.path.starts_with("fake:")) return nullptr;
    const char* digits = info.path.data() + 5;
    const char* end = info.path.data() + info.path.size();
    const auto [stop, ec] = std::from_chars(digits, end, index);
    if (ec != std::errc{} || stop != end || index >= devices_.size()) return nullptr;
    std::lock_guard lock(devices_[index]->mutex);
    State& state = *devices_[index];
    if (state.setup.openFails || state.open) return nullptr;
    state.open = true;
    ++state.opens;
    // A frame left half written by an earlier handle must not join the first frame of this one.
    // Queued input is kept, so reports queued before the opening can still be read.
    state.partial.clear();
    return std::make_unique<FakeHidDevice>(devices_[index]);
}

}  // namespace silta
