#pragma once
// A post target that keeps what is posted in order until someone takes it: the main
// target of a process without a window, and the recording target of tests.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/post_target.h"

namespace silta {

struct PostedMessage {
    PostMessageId id;
    intptr_t wparam;
    intptr_t lparam;
    bool operator==(const PostedMessage&) const = default;
};

class PostQueue final : public IPostTarget {
public:
    void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) override;

    // The oldest message, if any, without waiting.
    std::optional<PostedMessage> TryTake();
    // The oldest message, waiting up to `timeout` for one to arrive.
    std::optional<PostedMessage> Take(std::chrono::milliseconds timeout);
    // Every message posted so far, oldest first; the queue is left empty.
    std::vector<PostedMessage> Drain();
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<PostedMessage> messages_;
};

}  // namespace silta
