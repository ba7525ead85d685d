/*
 * Carries device requests and replies over a serial line, opened raw, non-blocking and for
 * exclusive use. Open turns a COM name into a device path, locks the line and configures it;
 * Transfer then seals a request, writes it, collects the reply and checks it, repeating the
 * exchange up to kTries times. All steps share fd_, which is -1 while the port is closed, so Open
 * must succeed before Transfer can. Since the descriptor never blocks, waiting is done in PollFor
 * against deadlines computed from timing_.
 */
#include "server/devicelink/port_com.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/settings_text.h"
#include "server/devicelink/port_com_baud.h"
#include "server/devicelink/port_select.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Text that does not convert becomes "?", which serves for log lines and is refused as a port
// number by ComDevicePath.
std::string Narrow(std::u16string_view text) { return settings_text::ToUtf8(text).value_or("?"); }

// Rates without a termios constant give none, and Configure sets them by SetTtyBaudOther instead.
std::optional<speed_t> TableSpeed(uint32_t baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        default: return std::nullopt;
    }
}

// Waits for the shorter of the time left and `cap`: 40 ms left with a cap of 10 ms waits 10 ms. A
// deadline already past gives 0, so the line is still looked at once. Returns above 0 when ready,
// 0 on time-out and -1 on failure.
int PollFor(int fd, short events, Clock::time_point deadline, milliseconds cap) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    const int wait = int(std::max<int64_t>(0, std::min<int64_t>(left.count(), cap.count())));
    pollfd p{fd, events, 0};
    int r;
    do r = ::poll(&p, 1, wait);
    while (r < 0 && errno == EINTR);
    if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return -1;
    return r;
}

}  // namespace

// Accepts COM1 to COM256 in any case, with nothing after the digits. A stored path for the name
// wins; if it is absent, empty or not convertible, COM1 becomes /dev/ttyS0 and COM3 becomes
// /dev/ttyS2.
std::optional<std::string> ComDevicePath(std::u16string_view comName, const SettingsStore& settings) {
    if (comName.size() < 4 || !EqualsNoCase(comName.substr(0, 3), u"COM")) return std::nullopt;
    const std::string digits = Narrow(comName.substr(3));
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || end != digits.data() + digits.size() || n == 0 || n > 256) return std::nullopt;
    const std::string value = "COM" + digits + "Path";
    if (std::optional<std::u16string> stored = settings.ReadString(kComPathKey, value)) {
        if (std::optional<std::string> path = settings_text::ToUtf8(*stored); path && !path->empty()) return path;
    }
    return "/dev/ttyS" + std::to_string(n - 1);
}

CSiltaPortCOM::CSiltaPortCOM(SettingsStore settings, ComPortTiming timing)
    : CSiltaPortPhysical(PortKind::Com), settings_(std::move(settings)), timing_(std::move(timing)) {
    if (!timing_.pause) timing_.pause = [](milliseconds d) { std::this_thread::sleep_for(d); };
}

CSiltaPortCOM::~CSiltaPortCOM() { (void)Close(); }

bool CSiltaPortCOM::Open(PortOpenParameters& params) {
    if (fd_ >= 0) (void)Close();
    const std::string name = Narrow(params.comName);
    const std::optional<std::string> path = ComDevicePath(params.comName, settings_);
    // Closes whatever was opened so far, so a failed Open leaves fd_ at -1. The errno text is
    // built by the caller before Close can change errno.
    auto fail = [&](ServerStatus status, const std::string& why) {
        LogError("Failed to open COM port " + name + (path ? " (" + *path + ")" : "") + ": " + why);
        if (fd_ >= 0) (void)Close();
        if (params.reply) params.reply->SetStatus(status);
        return false;
    };
    if (!path) return fail(ServerStatus::ComOpenFailed, "not a COM port name");

    fd_ = ::open(path->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fail(ServerStatus::ComOpenFailed, std::strerror(errno));
    // The port is ours alone while open.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return fail(ServerStatus::ComOpenFailed, "in use");
    // The flock above binds only programs that also use flock; TIOCEXCL makes the terminal itself
    // refuse further ordinary opens. Files that are no terminal skip this step.
    if (::isatty(fd_) && ::ioctl(fd_, TIOCEXCL) != 0 && errno != ENOTTY)
        return fail(ServerStatus::ComOpenFailed, std::strerror(errno));
    if (!Configure(params.baudRate)) return fail(ServerStatus::ComConfigureFailed, std::strerror(errno));
    return true;
}

bool CSiltaPortCOM::Configure(uint32_t baud) {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_iflag |= IGNBRK;
    // With both at 0 a read returns at once with what is there, possibly nothing, and ReadReply
    // does the timing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const std::optional<speed_t> speed = TableSpeed(baud);
    if (speed && (::cfsetispeed(&t, *speed) != 0 || ::cfsetospeed(&t, *speed) != 0)) return false;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    // Comes after tcsetattr, which would otherwise put back the speed held in `t`.
    if (!speed && !SetTtyBaudOther(fd_, baud)) return false;
    // DTR and RTS off; a line without modem control (a pseudo-terminal) has none to set.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    return true;
}

bool CSiltaPortCOM::Close() {
    if (fd_ < 0) return true;
    // Exclusive use ends with us even where another descriptor keeps the line open.
    (void)::ioctl(fd_, TIOCNXCL);
    const int r = ::close(fd_);
    // Reset even when close reports an error, so the descriptor number is never closed twice.
    fd_ = -1;
    return r == 0;
}

// The whole request shares one deadline: with a constant of 100 ms and 2 ms per byte, 50 bytes get
// 200 ms. Partial writes move `done` on, and a full output queue waits in PollFor.
bool CSiltaPortCOM::WriteAll(const uint8_t* data, size_t n) {
    const Clock::time_point deadline =
        Clock::now() + timing_.writeTotalConstant + timing_.writeTotalPerByte * int64_t(n);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, data + done, n - done);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (Clock::now() >= deadline || PollFor(fd_, POLLOUT, deadline, timing_.writeTotalConstant) <= 0)
            return false;
    }
    return true;
}

// Returns the bytes received, possibly 0 or fewer than `capacity`; judging them is left to
// CheckReply. If 12 of 20 bytes arrive and the line then stays quiet for readInterval, the result
// is 12.
size_t CSiltaPortCOM::ReadReply(uint8_t* out, size_t capacity) {
    const Clock::time_point deadline =
        Clock::now() + timing_.readTotalConstant + timing_.readTotalPerByte * int64_t(capacity);
    size_t got = 0;
    while (got < capacity) {
        const ssize_t r = ::read(fd_, out + got, capacity - got);
        if (r > 0) {
            got += size_t(r);
            continue;
        }
        if (r < 0 && errno != EAGAIN && errno != EINTR) break;  // the line went away
        if (Clock::now() >= deadline) break;
        // Before the first byte only the total counts; after it a quiet gap ends the read.
        const milliseconds cap = got ? timing_.readInterval : timing_.readTotalConstant;
        const int ready = PollFor(fd_, POLLIN, deadline, cap);
        if (ready < 0 || (ready == 0 && (got || Clock::now() >= deadline))) break;
    }
    return got;
}

bool CSiltaPortCOM::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (request.Capacity() == 0 || reply.Capacity() == 0 || fd_ < 0) return false;
    // Sealed once, before the loop, so each try sends the same bytes.
    if (!SealRequest(request, form)) return false;
    // The devices need a pause before a long request.
    if (request.Capacity() > kLongRequest) timing_.pause(timing_.longRequestWait);
    std::vector<uint8_t> received(reply.Capacity());
    for (int attempt = 0; attempt < kTries; ++attempt) {
        (void)::tcflush(fd_, TCIOFLUSH);
        if (!WriteAll(request.Data(), request.Capacity())) continue;
        const size_t got = ReadReply(received.data(), received.size());
        const std::span<const uint8_t> frame{received.data(), got};
        if (CheckReply(frame, reply, form) != ReplyCheck::Accepted) continue;
        // `got` cannot exceed reply.Capacity(), because `received` was given that size.
        std::memcpy(reply.Data(), frame.data(), got);
        return true;
    }
    return false;
}

}  // namespace silta
