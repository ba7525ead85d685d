/*
 * Lists HID devices from sysfs and exchanges whole reports with them through hidraw nodes.
 * Enumerate turns each node's uevent text into an entry by way of ParseHidUevent; Open takes such
 * an entry, locks its node, checks that the IDs still match and gives the file descriptor to a
 * HidrawDevice, which owns it from then on. The report descriptor is parsed once, at open, and its
 * summary settles both the lengths reported and where ReadReport puts its bytes. Callers see the
 * report ID in byte 0 of a read, zero for unnumbered reports.
 */
#include "server/devicelink/ports/hid_backend_hidraw.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"
#include "server/devicelink/ports/hid_backend_descriptor.h"

namespace silta {
namespace {

class HidrawDevice : public HidDevice {
public:
    HidrawDevice(int fd, std::optional<HidDescriptorSummary> summary) : fd_(fd), summary_(summary) {}
    // Closing the descriptor also gives up the lock that Open took on the node.
    ~HidrawDevice() override { ::close(fd_); }

    std::optional<HidReportLengths> ReportLengths() override {
        if (!summary_) return std::nullopt;
        return summary_->lengths;
    }

    bool WriteReport(std::span<const uint8_t> report) override {
        if (report.empty()) return false;
        ssize_t w;
        do w = ::write(fd_, report.data(), report.size());
        while (w < 0 && errno == EINTR);
        // One write is one report, so a short count is a failure: sending the rest would start a
        // new report.
        return w == ssize_t(report.size());
    }

    std::optional<size_t> ReadReport(std::span<uint8_t> out, std::chrono::milliseconds timeout) override {
        if (out.size() < 2) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        int r;
        do r = ::poll(&p, 1, int(timeout.count()));
        while (r < 0 && errno == EINTR);
        // A time-out and a hang-up with nothing left to read both end here.
        if (r <= 0 || !(p.revents & POLLIN)) return std::nullopt;
        // Unnumbered reports arrive without their ID byte.
        const bool numbered = summary_ && summary_->numbered;
        // Unnumbered input is read one byte further on, to leave room for a zero ID: with a 9-byte
        // `out`, up to 8 bytes land in out[1..8] and the result is 9. Without a summary the
        // reports are taken as unnumbered.
        uint8_t* into = numbered ? out.data() : out.data() + 1;
        const size_t room = numbered ? out.size() : out.size() - 1;
        const ssize_t n = ::read(fd_, into, room);
        if (n <= 0) return std::nullopt;
        if (numbered) return size_t(n);
        out[0] = 0;
        return size_t(n) + 1;
    }

    void DiscardInput() override {
        uint8_t scratch[512];
        // Each read takes one report; the bound ends the loop even when a device sends without
        // pause.
        for (int i = 0; i < 1024; ++i)
            if (::read(fd_, scratch, sizeof scratch) <= 0) break;  // the node is non-blocking
    }

private:
    int fd_;
    std::optional<HidDescriptorSummary> summary_;
};

// The whole text must be hex digits: an empty text, a value over 32 bits or a "0x" prefix (parsing
// stops at the x) gives none.
std::optional<uint32_t> Hex(std::string_view text) {
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<HidDeviceInfo> ParseHidUevent(std::string_view uevent) {
    std::istringstream lines{std::string(uevent)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("HID_ID=")) continue;
        const std::string_view id = std::string_view(line).substr(7);
        // For "0003:00000925:00000050" the colons are at 4 and 13, which gives vendor 0x0925 and
        // product 0x0050; the bus in front is skipped.
        const size_t a = id.find(':');
        const size_t b = a == std::string_view::npos ? a : id.find(':', a + 1);
        if (b == std::string_view::npos) return std::nullopt;
        const auto vendor = Hex(id.substr(a + 1, b - a - 1));
        const auto product = Hex(id.substr(b + 1));
        // Tested before narrowing, or 0x10925 would pass as 0x0925.
        if (!vendor || !product || *vendor > 0xFFFF || *product > 0xFFFF) return std::nullopt;
        return HidDeviceInfo{{}, uint16_t(*vendor), uint16_t(*product)};
    }
    return std::nullopt;
}

HidrawBackend::HidrawBackend(std::filesystem::path sysfsClass, std::filesystem::path devDir)
    : sysfsClass_(std::move(sysfsClass)), devDir_(std::move(devDir)) {}

std::optional<std::vector<HidDeviceInfo>> HidrawBackend::Enumerate() {
    std::error_code ec;
    std::filesystem::directory_iterator it(sysfsClass_, ec);
    if (ec) {
        LogError("Cannot list the HID devices: " + sysfsClass_.string() + ": " + ec.message() +
                 " (is hidraw support in the kernel?)");
        return std::nullopt;
    }
    std::vector<HidDeviceInfo> found;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::ifstream in(it->path() / "device" / "uevent");
        // A node can vanish between the listing and this read; it is left out and the others still
        // count.
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        std::optional<HidDeviceInfo> info = ParseHidUevent(text.str());
        if (!info) continue;
        info->path = (devDir_ / it->path().filename()).string();
        found.push_back(std::move(*info));
    }
    // Directory order is unspecified. The paths compare as text, so hidraw10 comes before hidraw2.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return found;
}

std::unique_ptr<HidDevice> HidrawBackend::Open(const HidDeviceInfo& info) {
    // DiscardInput needs O_NONBLOCK: its loop ends when a read finds nothing waiting.
    const int fd = ::open(info.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LogWarning("Cannot open USB device " + info.path + ": " + std::strerror(errno) +
                   (errno == EACCES ? " (is the udev rule for 0925:0050 installed?)" : ""));
        return nullptr;
    }
    auto fail = [&](const std::string& why) -> std::unique_ptr<HidDevice> {
        LogWarning("Cannot use USB device " + info.path + ": " + why);
        ::close(fd);
        return nullptr;
    };
    // The lock is advisory: it keeps out only programs that also take it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("in use");
    hidraw_devinfo raw{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &raw) != 0) return fail(std::strerror(errno));
    // A node name may pass to another device after Enumerate. The kernel's fields are signed
    // 16-bit, hence the casts: an ID from 0x8000 up would otherwise compare as negative.
    if (uint16_t(raw.vendor) != info.vendor || uint16_t(raw.product) != info.product)
        return fail("the device changed");
    std::optional<HidDescriptorSummary> summary;
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        hidraw_report_descriptor desc{};
        // The kernel takes from this field how many bytes to copy, so it is set before the call.
        desc.size = uint32_t(size);
        if (::ioctl(fd, HIDIOCGRDESC, &desc) == 0)
            summary = ParseHidReportDescriptor({desc.value, size_t(desc.size)});
    }
    return std::make_unique<HidrawDevice>(fd, summary);
}

}  // namespace silta
