#pragma once
// The RS232 trigger: a reader thread on a serial line held for reading alone. A burst is
// the bytes that arrive until the line has been silent for the silence time; each burst
// is matched against the trigger table and every macro it names is fired.
//
// The thread waits in poll on the line and an eventfd, so it costs nothing while the
// line is quiet, and Stop wakes it at once. A line that reports errors (a USB adapter
// pulled out) is logged once and then looked at again only after a back-off.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "client/core/triggers/trigger_table.h"
#include "platform/tty_line.h"

namespace silta {

struct CSiltaSerialTriggerTiming {
    std::chrono::milliseconds silence{200};        // ends a burst
    std::chrono::milliseconds errorBackOff{1000};  // before a failing line is read again
    std::chrono::milliseconds slowStop{1000};      // a stop taking longer is logged
};

class CSiltaSerialTriggerReader {
public:
    // Both run on the reader thread; they must only post or queue.
    using Fire = std::function<void(uint32_t macro)>;
    using Report = std::function<void(std::u16string_view text)>;

    CSiltaSerialTriggerReader(const CSiltaTriggerTableCell& table, Fire fire, Report report,
                              CSiltaSerialTriggerTiming timing = {});
    ~CSiltaSerialTriggerReader() { Stop(); }
    CSiltaSerialTriggerReader(const CSiltaSerialTriggerReader&) = delete;
    CSiltaSerialTriggerReader& operator=(const CSiltaSerialTriggerReader&) = delete;

    // Opens `path` for reading alone, sets `baud` 8N1 without flow control and starts the
    // reader. On failure the line is closed again and `why` says what failed.
    [[nodiscard]] bool Start(const std::string& path, uint32_t baud, std::string& why);
    // Wakes the reader, joins it and closes the line; returns at once when stopped.
    void Stop();
    bool Running() const { return running_.load(std::memory_order_acquire); }

private:
    enum class LineWait { kData, kSilence, kStop, kLineError };
    void Run();
    LineWait WaitForLine(int timeoutMs) const;
    // Reads what the line holds after it polled readable; false on an error, or when it
    // held nothing (the line's end).
    bool ReadAvailable(uint8_t (&kept)[8], size_t& count) const;
    // Waits out the back-off; false when asked to stop meanwhile.
    bool BackOff() const;
    void FireBurst(const uint8_t (&kept)[8], size_t count) const;

    const CSiltaTriggerTableCell& table_;
    Fire fire_;
    Report report_;
    CSiltaSerialTriggerTiming timing_;
    CSiltaTtyLine line_;
    int wake_ = -1;  // eventfd
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace silta
