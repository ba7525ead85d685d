/*
 * Holds posted messages in a mutex-guarded deque, added at the back and taken from the front. Post
 * wakes one waiting Take; TryTake and Drain do not wait for a message.
 */
#include "platform/post_queue.h"

namespace silta {

void PostQueue::Post(PostMessageId id, intptr_t wparam, intptr_t lparam) {
    {
        std::lock_guard lock(mutex_);
        messages_.push_back({id, wparam, lparam});
    }
    cv_.notify_one();
}

std::optional<PostedMessage> PostQueue::TryTake() {
    std::lock_guard lock(mutex_);
    if (messages_.empty()) return std::nullopt;
    PostedMessage m = messages_.front();
    messages_.pop_front();
    return m;
}

std::optional<PostedMessage> PostQueue::Take(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping and after each wakeup, so a message that another
    // taker got first leads to more waiting, not to a read from an empty queue.
    if (!cv_.wait_for(lock, timeout, [this] { return !messages_.empty(); })) return std::nullopt;
    PostedMessage m = messages_.front();
    messages_.pop_front();
    return m;
}

std::vector<PostedMessage> PostQueue::Drain() {
    std::lock_guard lock(mutex_);
    std::vector<PostedMessage> all(messages_.begin(), messages_.end());
    messages_.clear();
    return all;
}

size_t PostQueue::Size() const {
    std::lock_guard lock(mutex_);
    return messages_.size();
}

}  // namespace silta
