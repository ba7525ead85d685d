#pragma once
// What the trigger tests share: a post target that records the fired macros and a log
// that records the lines, both filled from the trigger threads.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "client/core/session/log_message.h"
#include "platform/post_target.h"

namespace silta::test {

class TriggerPostRecorder final : public IPostTarget {
public:
    void Post(PostMessageId id, intptr_t wparam, intptr_t) override {
        const std::lock_guard lock(mutex_);
        if (id == PostMessageId::TriggerMacro) macros_.push_back(uint32_t(wparam));
        changed_.notify_all();
    }
    // Waits until `count` macros were fired; the fired macros then.
    std::vector<uint32_t> WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return macros_.size() >= count; });
        return macros_;
    }
    // Waits until `macro` was fired as the `from`th or a later one; the fired macros then.
    std::vector<uint32_t> WaitForMacro(uint32_t macro, size_t from,
                                       std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] {
            return from <= macros_.size() && std::find(macros_.begin() + ptrdiff_t(from), macros_.end(), macro) != macros_.end();
        });
        return macros_;
    }
    std::vector<uint32_t> Fired() {
        const std::lock_guard lock(mutex_);
        return macros_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<uint32_t> macros_;
};

class TriggerLogRecorder final : public ILogReceiver {
public:
    void Receive(const CSiltaLogMessage& message) override {
        const std::lock_guard lock(mutex_);
        lines_.push_back(message);
    }
    std::vector<CSiltaLogMessage> Lines() {
        const std::lock_guard lock(mutex_);
        return lines_;
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        lines_.clear();
    }
    bool Holds(std::u16string_view part) {
        for (const CSiltaLogMessage& line : Lines())
            if (line.text.find(part) != std::u16string::npos) return true;
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<CSiltaLogMessage> lines_;
};

}  // namespace silta::test
