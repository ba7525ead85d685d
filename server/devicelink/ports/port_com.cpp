/*
 * Exchanges request and reply frames over a serial tty, with time limits that grow with the byte
 * count. Open configures the line and keeps its parameters; Reconnect opens the line again from
 * that copy once LineSound finds it failed, and Close discards the copy. Transfer seals the
 * request, then each try purges the line, sends with WriteAll, collects with ReadReply and lets
 * CheckReply judge the result. PollFor does the waiting whenever a read or write makes no
 * progress.
 */
#include "server/devicelink/ports/port_com.h"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/settings_text.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string Narrow(std::u16string_view text) { return settings_text::ToUtf8(text).value_or("?"); }

// Waits for the shorter of the time left and `cap`: 300 ms left with a cap of 40 waits 40. Past
// the deadline the wait is 0, a single look. Gives a positive number when ready, 0 on time-out and
// -1 on error.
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

CSiltaPortCOM::CSiltaPortCOM(SettingsStore settings, ComPortTiming timing)
    : CSiltaPortPhysical(PortKind::Com), settings_(std::move(settings)), timing_(std::move(timing)) {
    if (!timing_.pause) timing_.pause = [](milliseconds d) { std::this_thread::sleep_for(d); };
}

CSiltaPortCOM::~CSiltaPortCOM() { (void)Close(); }

bool CSiltaPortCOM::Open(PortOpenParameters& params) {
    // Closes the line itself, not through Close(), which would also forget `opened_`.
    if (line_.IsOpen()) (void)line_.Close();
    const std::string name = Narrow(params.comName);
    const std::optional<std::string> path = ComDevicePath(params.comName, settings_);
    auto fail = [&](ServerStatus status, const std::string& why) {
        LogError("Failed to open COM port " + name + (path ? " (" + *path + ")" : "") + ": " + why);
        (void)line_.Close();  // what Reconnect opens again is kept
        if (params.reply) params.reply->SetStatus(status);
        return false;
    };
    if (!path) return fail(ServerStatus::ComOpenFailed, "not a COM port name");
    std::string why;
    if (!line_.Open(*path, CSiltaTtyLine::Access::ReadWrite, why)) return fail(ServerStatus::ComOpenFailed, why);
    if (!line_.Configure(params.baudRate)) return fail(ServerStatus::ComConfigureFailed, std::strerror(errno));
    opened_ = params;
    // Both pointers belong to the caller and may be gone by the time Reconnect uses the copy.
    opened_->reply = nullptr;
    opened_->connectionPoint = nullptr;
    openedPath_ = *path;
    return true;
}

bool CSiltaPortCOM::LineSound() const {
    if (!line_.IsOpen()) return false;
    // With no events asked for, poll still reports hang-up and errors, and the zero time-out makes
    // it return at once.
    pollfd p{line_.Fd(), 0, 0};
    if (::poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return false;
    struct stat held {};
    struct stat named {};
    if (::fstat(line_.Fd(), &held) != 0 || ::stat(openedPath_.c_str(), &named) != 0) return false;
    // The device number alone is not enough: an adapter plugged back may get the same number, but
    // on a new node with another inode.
    return held.st_rdev == named.st_rdev && held.st_ino == named.st_ino && held.st_dev == named.st_dev;
}

bool CSiltaPortCOM::Reconnect() {
    if (!opened_ || LineSound()) return true;
    // Open takes a changeable reference and assigns `opened_` from it, so it is given a copy.
    PortOpenParameters again = *opened_;
    const std::string name = Narrow(again.comName);
    if (!Open(again)) return false;  // Open logged why; the next tick tries again
    LogInfo("COM port " + name + " (" + openedPath_ + ") was opened again");
    return true;
}

bool CSiltaPortCOM::Close() {
    opened_.reset();
    return line_.Close();
}

// The deadline covers the whole frame: by default 60 bytes get 1000 + 60 * 20 = 2200 ms. A single
// wait for room is also capped at 1000 ms, and running into that cap fails the write.
bool CSiltaPortCOM::WriteAll(const uint8_t* data, size_t n) {
    const Clock::time_point deadline =
        Clock::now() + timing_.writeTotalConstant + timing_.writeTotalPerByte * int64_t(n);
    size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(line_.Fd(), data + done, n - done);
        if (w > 0) {
            done += size_t(w);
            continue;
        }
        if (w < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (Clock::now() >= deadline || PollFor(line_.Fd(), POLLOUT, deadline, timing_.writeTotalConstant) <= 0)
            return false;
    }
    return true;
}

// Returns the number of bytes that came, which may be 0 or less than `capacity`; judging them is
// left to CheckReply.
size_t CSiltaPortCOM::ReadReply(uint8_t* out, size_t capacity) {
    const Clock::time_point deadline =
        Clock::now() + timing_.readTotalConstant + timing_.readTotalPerByte * int64_t(capacity);
    size_t got = 0;
    while (got < capacity) {
        const ssize_t r = ::read(line_.Fd(), out + got, capacity - got);
        if (r > 0) {
            got += size_t(r);
            continue;
        }
        if (r < 0 && errno != EAGAIN && errno != EINTR) break;  // the line went away
        if (Clock::now() >= deadline) break;
        // Before the first byte only the total counts; after it a quiet gap ends the read.
        const milliseconds cap = got ? timing_.readInterval : timing_.readTotalConstant;
        const int ready = PollFor(line_.Fd(), POLLIN, deadline, cap);
        // With nothing received, a wait that runs out goes round again until the deadline: for 16
        // bytes the first wait ends at 1000 ms, the deadline at 1320.
        if (ready < 0 || (ready == 0 && (got || Clock::now() >= deadline))) break;
    }
    return got;
}

bool CSiltaPortCOM::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (request.Capacity() == 0 || reply.Capacity() == 0 || line_.Fd() < 0) return false;
    if (!SealRequest(request, form)) return false;
    // The devices need a pause before a long request.
    if (request.Capacity() > kLongRequest) timing_.pause(timing_.longRequestWait);
    std::vector<uint8_t> received(reply.Capacity());
    // Purging first keeps a late answer to the previous try from being read as the answer to this
    // one. A failed write uses up a try too.
    for (int attempt = 0; attempt < kTries; ++attempt) {
        (void)::tcflush(line_.Fd(), TCIOFLUSH);
        if (!WriteAll(request.Data(), request.Capacity())) continue;
        const size_t got = ReadReply(received.data(), received.size());
        const std::span<const uint8_t> frame{received.data(), got};
        if (CheckReply(frame, reply, form) != ReplyCheck::Accepted) continue;
        // `reply` gets the bytes only once they are accepted, and they fit because `received` has
        // its capacity.
        std::memcpy(reply.Data(), frame.data(), got);
        return true;
    }
    return false;
}

}  // namespace silta
