/*
 * Runs one thread that polls the pseudo-terminal's master and a wake pipe, gathers the bytes read
 * into request frames and answers each before reading on, so a delayed or held reply also keeps
 * back later requests. Start opens the descriptors before it launches the thread; Stop clears
 * running_, wakes the thread and joins it before closing them. running_, pacing_ and bytes_ are
 * atomic because the caller and the thread share them.
 */
#include "tests/sim/lib/pty_front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "tests/sim/lib/sim_frame_assembler.h"

namespace silta::sim {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

SimPtyFrontEnd::SimPtyFrontEnd(SimRing& ring) : ring_(ring) {}

SimPtyFrontEnd::~SimPtyFrontEnd() { Stop(); }

bool SimPtyFrontEnd::Start(std::string& error) {
    if (running_.load()) return true;
    // The errno text is taken before the closes, which could overwrite it; CloseFd skips
    // descriptors still at -1, so this serves a failure at each step.
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        CloseFd(master_);
        CloseFd(slave_);
        CloseFd(wake_[0]);
        CloseFd(wake_[1]);
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail("unlockpt");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) return fail("ptsname");
    slave_path_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return fail("open slave");
    // Raw until the port sets its own line: nothing echoed or translated.
    termios t{};
    if (::tcgetattr(slave_, &t) == 0) {
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B57600);
        (void)::tcsetattr(slave_, TCSANOW, &t);
    }
    // With a non-blocking master a full line shows up as EAGAIN in Reply instead of blocking the
    // thread inside write.
    if (::fcntl(master_, F_SETFL, O_NONBLOCK) != 0) return fail("fcntl");
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return fail("pipe");
    // Set before the thread starts, because Serve leaves its loop as soon as it reads false.
    running_.store(true);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void SimPtyFrontEnd::Stop() {
    if (!running_.exchange(false)) return;
    // The thread may be waiting in AwaitRelease, where a byte in the wake pipe would not reach it.
    ring_.ReleaseHeld();
    // Serve polls without a timeout, so clearing running_ alone would leave it asleep and the join
    // waiting.
    const char b = 0;
    (void)!::write(wake_[1], &b, 1);
    if (thread_.joinable()) thread_.join();
    CloseFd(wake_[0]);
    CloseFd(wake_[1]);
    CloseFd(slave_);
    CloseFd(master_);
}

void SimPtyFrontEnd::Serve() {
    SimFrameAssembler assembler;
    uint8_t buffer[512];
    while (running_.load()) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) {
            // A hang-up with no reader: wait for the port side without spinning.
            if (fds[0].revents) ::poll(fds + 1, 1, 10);
            continue;
        }
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) continue;
        bytes_ += size_t(n);
        for (const std::vector<uint8_t>& frame :
             assembler.Feed({buffer, size_t(n)}, SimFrameAssembler::Clock::now()))
            Reply(frame);
    }
}

void SimPtyFrontEnd::Reply(const std::vector<uint8_t>& frame) {
    // The port sets its speed before it writes, so the line's speed now is the frame's.
    const uint32_t baud = PtyBaud(master_);
    const SimAnswer answer = ring_.Answer(frame, SimLink::Serial(baud));
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    if (pacing_.load() && baud > 0) {
        // Request and reply are both counted: 8 bytes in and 12 out make 200 bits, about 3.5 ms at
        // 57600 baud.
        const size_t bits = 10 * (frame.size() + answer.reply.size());
        std::this_thread::sleep_for(std::chrono::microseconds(bits * 1000000 / baud));
    }
    if (answer.hold && running_.load()) ring_.AwaitRelease(*answer.hold);
    if (answer.reply.empty() || !running_.load()) return;
    size_t done = 0;
    while (done < answer.reply.size()) {
        const ssize_t w = ::write(master_, answer.reply.data() + done, answer.reply.size() - done);
        if (w > 0) {
            done += size_t(w);
        } else if (w < 0 && errno == EAGAIN) {
            // Waits up to a second for room, then gives up on the rest of the reply.
            pollfd p{master_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
        } else if (!(w < 0 && errno == EINTR)) {
            return;
        }
    }
}

}  // namespace silta::sim
