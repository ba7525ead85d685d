#pragma once
// The log window's rules that need no widgets: its entries and their time stamps, the
// bounded queue that worker threads fill, how a flush keeps the list to its capacity,
// and the colour of a row.

#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

// Both the pending queue and the list hold at most this many entries.
inline constexpr size_t kLogCapacity = 512;

struct CSiltaLogEntry {
    std::u16string message;
    std::u16string status;  // the message's caption: "Info", "Warning" or "Error"
    std::u16string time;

    friend bool operator==(const CSiltaLogEntry&, const CSiltaLogEntry&) = default;
};

// "%b %d, %H:%M:%S" with English month abbreviations whatever the locale ("Dec 14, 09:05:07").
std::u16string FormatLogTime(const std::tm& time);
// The current local time; safe from any thread.
std::tm LocalTimeNow();
using LogClock = std::function<std::tm()>;

// Entries waiting for the GUI thread. Its lock is a leaf: nothing is called while it is
// held, so a sender may hold the network lock when it pushes.
class CSiltaLogPendingQueue {
public:
    // Appends `entry`, dropping the oldest entries beyond the capacity. True when the
    // caller should post "log changed": nothing was pending, so one post covers every
    // entry until the next TakeAll.
    [[nodiscard]] bool Push(CSiltaLogEntry entry, bool popUp);

    struct Taken {
        std::vector<CSiltaLogEntry> entries;  // oldest first
        bool popUp = false;                   // some entry taken asked for the log to come to the front
    };
    Taken TakeAll();
    // Drops every queued entry and the pop-up request.
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex mutex_;
    std::deque<CSiltaLogEntry> entries_;
    bool postPending_ = false;
    bool popUp_ = false;
};

// How a flush of `incoming` entries into a list of `rows` rows keeps the last kLogCapacity:
// remove `removeRows` rows from the front, then append the incoming entries from `firstIncoming`.
struct CSiltaLogFlushPlan {
    size_t removeRows = 0;
    size_t firstIncoming = 0;

    friend bool operator==(const CSiltaLogFlushPlan&, const CSiltaLogFlushPlan&) = default;
};
CSiltaLogFlushPlan PlanLogFlush(size_t rows, size_t incoming);

enum class LogRowColour { kWindowText, kRed, kBlue };
// Red for "Error", blue for "Warning", the window text colour for anything else.
LogRowColour RowColourForStatus(std::u16string_view status);

}  // namespace silta
