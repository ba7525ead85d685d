/*
 * Maps a COM name to a device path, and opens and sets up such a device as a raw line with eight
 * data bits, no parity and one stop bit. Open claims the device and leaves its settings alone;
 * Configure then needs that open descriptor, and Close gives up the claim. Speeds outside the
 * termios table go through the separate termios2 path.
 */
#include "platform/tty_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/settings_text.h"
#include "platform/tty_baud.h"

namespace silta {
namespace {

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

// Needs at least one character after the prefix and ignores ASCII case: "com3" passes, "COM" does
// not.
bool IsComPrefix(std::u16string_view name) {
    if (name.size() < 4) return false;
    const std::u16string_view upper = u"COM";
    for (size_t i = 0; i < upper.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c != upper[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ComDevicePath(std::string_view key, std::u16string_view comName,
                                         std::initializer_list<const SettingsStore*> stores) {
    if (!IsComPrefix(comName)) return std::nullopt;
    // A name that can't be converted becomes "?", which fails the number check below.
    const std::string digits = settings_text::ToUtf8(comName.substr(3)).value_or("?");
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number from 1 to 256, so "COM0" and "COM3x" give none.
    if (ec != std::errc{} || end != digits.data() + digits.size() || n == 0 || n > 256) return std::nullopt;
    const std::string value = "COM" + digits + "Path";
    // The first store with a usable path wins; a missing, empty or unconvertible value passes on
    // to the next.
    for (const SettingsStore* settings : stores) {
        if (std::optional<std::u16string> stored = settings->ReadString(key, value)) {
            if (std::optional<std::string> path = settings_text::ToUtf8(*stored); path && !path->empty()) return path;
        }
    }
    // COM names count from 1 and ttyS devices from 0, so COM1 falls back to /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(n - 1);
}

bool CSiltaTtyLine::Open(const std::string& path, Access access, std::string& why) {
    Close();
    const int mode = access == Access::ReadOnly ? O_RDONLY : O_RDWR;
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the line from
    // becoming the controlling terminal.
    fd_ = ::open(path.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        why = "in use";
        Close();
        return false;
    }
    // The lock binds only programs that also take it; TIOCEXCL makes later opens by unprivileged
    // processes fail too.
    if (::isatty(fd_) && ::ioctl(fd_, TIOCEXCL) != 0 && errno != ENOTTY) {
        why = std::strerror(errno);
        Close();
        return false;
    }
    return true;
}

bool CSiltaTtyLine::Configure(uint32_t baud) {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_iflag |= IGNBRK;
    // With both at 0 a read returns at once with whatever has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const std::optional<speed_t> speed = TableSpeed(baud);
    if (speed && (::cfsetispeed(&t, *speed) != 0 || ::cfsetospeed(&t, *speed) != 0)) return false;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    // Must follow tcsetattr: it reads the settings back and changes just the speed, so the raw
    // mode set above is kept.
    if (!speed && !SetTtyBaudOther(fd_, baud)) return false;
    // A pseudo-terminal has no modem lines to clear.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIC, &lines);
    return true;
}

bool CSiltaTtyLine::Close() {
    if (fd_ < 0) return true;
    // Exclusive use ends with us even where another descriptor keeps the line open.
    (void)::ioctl(fd_, TIOCNXCL);
    const int r = ::close(fd_);
    // Cleared even when close fails, so the number is never closed twice.
    fd_ = -1;
    return r == 0;
}

}  // namespace silta
