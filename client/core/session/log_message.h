#pragma once
// The log path from every client component to the operator's log window: a component
// holds an ILogSender and writes CSiltaLogMessage records to its receiver.
//
// Receivers are called with the network lock held (the change tracker runs inside it), so
// Receive only queues the message and returns; it never calls back into the model.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace silta {

inline constexpr std::u16string_view kLogInfo = u"Info";
inline constexpr std::u16string_view kLogWarning = u"Warning";
inline constexpr std::u16string_view kLogError = u"Error";

struct CSiltaLogMessage {
    std::u16string text;
    std::u16string caption;  // kLogInfo, kLogWarning or kLogError
    int32_t popUp = 0;       // 1 asks the log window to come to the front

    friend bool operator==(const CSiltaLogMessage&, const CSiltaLogMessage&) = default;
};

class ILogReceiver {
public:
    virtual ~ILogReceiver() = default;
    // Must not block for long and must be safe from any thread.
    virtual void Receive(const CSiltaLogMessage& message) = 0;
};

// Holds the receiver the messages go to; none until the log window registers.
class ILogSender {
public:
    void SetLogReceiver(ILogReceiver* receiver) { receiver_.store(receiver, std::memory_order_release); }
    ILogReceiver* GetLogReceiver() const { return receiver_.load(std::memory_order_acquire); }

protected:
    ~ILogSender() = default;
    // Sends to the receiver; dropped when none is set.
    void SendLog(std::u16string text, std::u16string_view caption, int32_t popUp) const;
    void SendLog(const CSiltaLogMessage& message) const;
    // A text of several lines as one entry a line (a row of the log shows one line);
    // empty lines are left out.
    void SendLogLines(std::u16string_view text, std::u16string_view caption, int32_t popUp) const;

private:
    std::atomic<ILogReceiver*> receiver_{nullptr};
};

}  // namespace silta
