#include "client/core/session/log_receiver.h"

#include <iterator>

namespace silta {

void CSiltaLogQueue::Receive(const CSiltaLogMessage& message) {
    {
        std::scoped_lock lock(mutex_);
        messages_.push_back(message);
    }
    // Posted after the queue lock is released: the target may be slow to return.
    if (target_) target_->Post(PostMessageId::LogChanged, 0, 0);
}

std::vector<CSiltaLogMessage> CSiltaLogQueue::TakeAll() {
    std::scoped_lock lock(mutex_);
    std::vector<CSiltaLogMessage> out(std::make_move_iterator(messages_.begin()),
                                      std::make_move_iterator(messages_.end()));
    messages_.clear();
    return out;
}

size_t CSiltaLogQueue::Size() const {
    std::scoped_lock lock(mutex_);
    return messages_.size();
}

}  // namespace silta
