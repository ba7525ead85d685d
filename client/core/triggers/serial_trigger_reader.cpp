/*
 * Reads bursts from a serial line on a thread of its own. Start opens the line and an eventfd
 * before launching Run, which collects bytes until the line falls silent and hands them to
 * FireBurst for matching. Stop clears running_, signals the eventfd and joins the thread. Line
 * failures lead to a pause and another try, not to the thread's end.
 */
#include "client/core/triggers/serial_trigger_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>

#include "client/core/triggers/trigger_match.h"

namespace silta {
namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

CSiltaSerialTriggerReader::CSiltaSerialTriggerReader(const CSiltaTriggerTableCell& table, Fire fire, Report report,
                                                     CSiltaSerialTriggerTiming timing)
    : table_(table), fire_(std::move(fire)), report_(std::move(report)), timing_(timing) {}

bool CSiltaSerialTriggerReader::Start(const std::string& path, uint32_t baud, std::string& why) {
    Stop();
    if (!line_.Open(path, CSiltaTtyLine::Access::ReadOnly, why)) return false;
    if (!line_.Configure(baud)) {
        // The text is built before the line is closed, since closing can overwrite errno.
        why = std::string("cannot set ") + std::to_string(baud) + " baud 8N1: " + std::strerror(errno);
        line_.Close();
        return false;
    }
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) {
        why = std::string("eventfd: ") + std::strerror(errno);
        line_.Close();
        return false;
    }
    // Set before the thread exists, because Run leaves at once when it finds the flag false.
    running_.store(true, std::memory_order_release);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        why = std::string("cannot start the reader: ") + e.what();
        // No thread is joinable here, so Stop only resets the flag and closes the eventfd and the
        // line.
        Stop();
        return false;
    }
    return true;
}

void CSiltaSerialTriggerReader::Stop() {
    running_.store(false, std::memory_order_release);
    if (thread_.joinable()) {
        const auto started = SteadyClock::now();
        const uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        thread_.join();
        if (SteadyClock::now() - started > timing_.slowStop && report_)
            report_(u"The RS232 trigger reader was slow to stop.");
    }
    // The descriptors are closed only after the join, as the reader polls and reads them until it
    // returns.
    if (wake_ >= 0) {
        ::close(wake_);
        wake_ = -1;
    }
    line_.Close();
}

CSiltaSerialTriggerReader::LineWait CSiltaSerialTriggerReader::WaitForLine(int timeoutMs) const {
    pollfd fds[2] = {{line_.Fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
    int r;
    do r = ::poll(fds, 2, timeoutMs);
    while (r < 0 && errno == EINTR);
    // Stop wins over waiting data. The eventfd is never read back, so once signalled it ends every
    // later wait too.
    if (r < 0 || fds[1].revents != 0 || !running_.load(std::memory_order_acquire)) return LineWait::kStop;
    if (r == 0) return LineWait::kSilence;
    // Data is checked before the error flags, so bytes still held by a line that hung up are read
    // first.
    if (fds[0].revents & POLLIN) return LineWait::kData;
    return LineWait::kLineError;  // POLLHUP, POLLERR, POLLNVAL
}

bool CSiltaSerialTriggerReader::ReadAvailable(uint8_t (&kept)[8], size_t& count) const {
    // A raw line with VMIN and VTIME 0 reads 0 once it is drained; a line that polled
    // readable and gives nothing at all has gone (hang-up, end of file).
    bool gotAny = false;
    for (;;) {
        uint8_t chunk[64];
        const ssize_t r = ::read(line_.Fd(), chunk, sizeof chunk);
        if (r > 0) {
            gotAny = true;
            // count runs past the 8 kept bytes on purpose: a 10-byte burst ends with count 10 and
            // is rejected by its length instead of matching on its first 8 bytes.
            for (ssize_t i = 0; i < r; ++i, ++count)
                if (count < sizeof kept) kept[count] = chunk[i];
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        const bool drained = r == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        // Three bytes and then a read of 0 give true; a read of 0 straight away gives false.
        return drained && gotAny;
    }
}

// Polls the eventfd alone, since a failed line would report ready at once and cut the pause short.
bool CSiltaSerialTriggerReader::BackOff() const {
    pollfd wake{wake_, POLLIN, 0};
    int r;
    do r = ::poll(&wake, 1, int(timing_.errorBackOff.count()));
    while (r < 0 && errno == EINTR);
    return r == 0 && running_.load(std::memory_order_acquire);
}

void CSiltaSerialTriggerReader::FireBurst(const uint8_t (&kept)[8], size_t count) const {
    const size_t used = std::min(count, sizeof kept);
    const std::shared_ptr<const CSiltaTriggerTable> table = table_.Load();
    // The span is capped at the kept bytes while the full count goes along for the length check.
    for (const uint32_t macro : MatchTriggerBurst(*table, std::span<const uint8_t>(kept, used), count)) fire_(macro);
}

void CSiltaSerialTriggerReader::Run() {
    bool errorReported = false;
    while (running_.load(std::memory_order_acquire)) {
        const LineWait first = WaitForLine(-1);
        if (first == LineWait::kStop) return;
        bool lineFailed = first == LineWait::kLineError;
        if (!lineFailed) {
            uint8_t kept[8] = {};
            size_t count = 0;
            // The burst goes on while bytes keep coming within the silence time.
            bool more = ReadAvailable(kept, count);
            // With 200 ms of silence, bytes at 0, 150 and 300 ms form one burst, which ends at
            // about 500 ms.
            while (more) {
                const LineWait next = WaitForLine(int(timing_.silence.count()));
                // A stop in the middle of a burst drops the bytes collected so far.
                if (next == LineWait::kStop) return;
                if (next == LineWait::kSilence) break;
                more = next == LineWait::kData && ReadAvailable(kept, count);
            }
            // Silence leaves the loop with more still true, so only a failed wait or read counts
            // as a line failure.
            lineFailed = !more;
            // A read error ends the burst with the bytes read so far.
            if (count != 0) {
                FireBurst(kept, count);
                // Only a burst that ended in silence re-arms the report, so a line that keeps
                // failing is logged once.
                if (!lineFailed) errorReported = false;
            }
        }
        if (!lineFailed) continue;
        if (!errorReported && report_) report_(u"The RS232 trigger line reports an error; it is tried again after a pause.");
        errorReported = true;
        if (!BackOff()) return;
    }
}

}  // namespace silta
