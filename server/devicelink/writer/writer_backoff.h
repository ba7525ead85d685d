#pragma once
// The pause between write passes that failed. The session's writer thread repeats a pass
// until one sends everything; a device that stays in the ring but refuses a write would
// otherwise be retried back to back, holding the transfer lock so that the poll starves.
// Each failed pass doubles the pause (from `first` up to `limit`); a clean pass resets it.

#include <algorithm>
#include <chrono>

namespace silta {

// What a write pass achieved.
enum class WritePassResult : uint8_t {
    AllSent,     // nothing left dirty that could be sent
    SomeFailed,  // a device refused or did not answer; its items stay dirty
    Stopped,     // the writer was told to stop mid-pass
};

class WritePassBackoff {
public:
    using Duration = std::chrono::milliseconds;
    explicit WritePassBackoff(Duration first = Duration(100), Duration limit = Duration(5000))
        : first_(first), limit_(std::max(first, limit)) {}

    // The pause before the next pass after `result` (zero after a clean or stopped pass).
    Duration After(WritePassResult result) {
        if (result != WritePassResult::SomeFailed) {
            next_ = Duration(0);
            return next_;
        }
        next_ = next_ == Duration(0) ? first_ : std::min(next_ * 2, limit_);
        return next_;
    }
    Duration Current() const { return next_; }

private:
    Duration first_;
    Duration limit_;
    Duration next_{0};
};

}  // namespace silta
