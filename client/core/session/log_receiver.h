#pragma once
// A log receiver that only queues: messages wait under the queue's own lock until the
// log window (or a test) takes them. After each message it posts "log changed" to its
// target, when one is given, so the window knows to look.

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "client/core/session/log_message.h"
#include "platform/post_target.h"

namespace silta {

class CSiltaLogQueue final : public ILogReceiver {
public:
    explicit CSiltaLogQueue(IPostTarget* target = nullptr) : target_(target) {}

    void Receive(const CSiltaLogMessage& message) override;

    // Every message queued so far, oldest first; the queue is left empty.
    std::vector<CSiltaLogMessage> TakeAll();
    size_t Size() const;

private:
    IPostTarget* target_;
    mutable std::mutex mutex_;
    std::deque<CSiltaLogMessage> messages_;
};

}  // namespace silta
