/*
 * Moves log entries from sending threads towards the list: Push queues an entry and tells whether
 * a post is due, TakeAll empties the queue, and PlanLogFlush works out which rows and incoming
 * entries still fit. The post flag changes under the same lock as the queue, so an entry is either
 * in the current take or asks for a new post. Time stamps and row colours come from plain
 * functions that share no state.
 */
#include "client/core/session/log_window_entries.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

#include "client/core/session/log_message.h"

namespace silta {

std::u16string FormatLogTime(const std::tm& time) {
    // Not strftime: the application sets the C locale from the environment, and the log
    // stays English like every other text of the system.
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 0 to 11 would index past the table, so it shows as Jan.
    const int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
    char text[48];
    const int n = std::snprintf(text, sizeof text, "%s %02d, %02d:%02d:%02d", kMonths[size_t(month)],
                                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    std::u16string out;
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative value on
    // failure; the two bounds copy only what was written.
    for (int i = 0; i < n && i < int(sizeof text) - 1; ++i) out.push_back(char16_t(text[i]));
    return out;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm out{};
    localtime_r(&now, &out);
    return out;
}

bool CSiltaLogPendingQueue::Push(CSiltaLogEntry entry, bool popUp) {
    std::scoped_lock lock(mutex_);
    while (entries_.size() >= kLogCapacity) entries_.pop_front();
    entries_.push_back(std::move(entry));
    popUp_ = popUp_ || popUp;
    return !std::exchange(postPending_, true);
}

CSiltaLogPendingQueue::Taken CSiltaLogPendingQueue::TakeAll() {
    Taken out;
    std::scoped_lock lock(mutex_);
    out.entries.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(entries_.end()));
    entries_.clear();
    out.popUp = std::exchange(popUp_, false);
    postPending_ = false;
    return out;
}

void CSiltaLogPendingQueue::Clear() {
    std::scoped_lock lock(mutex_);
    entries_.clear();
    popUp_ = false;
    // A post may still be on its way; the next entry posts again, which costs one empty flush.
    postPending_ = false;
}

size_t CSiltaLogPendingQueue::Size() const {
    std::scoped_lock lock(mutex_);
    return entries_.size();
}

// Old rows go first: 500 rows and 20 incoming remove 8 rows. With 10 rows and 600 incoming, all 10
// go and the first 88 incoming are skipped.
CSiltaLogFlushPlan PlanLogFlush(size_t rows, size_t incoming) {
    const size_t total = rows + incoming;
    const size_t excess = total > kLogCapacity ? total - kLogCapacity : 0;
    CSiltaLogFlushPlan plan;
    plan.removeRows = excess < rows ? excess : rows;
    plan.firstIncoming = excess - plan.removeRows;
    return plan;
}

LogRowColour RowColourForStatus(std::u16string_view status) {
    if (status == kLogError) return LogRowColour::kRed;
    if (status == kLogWarning) return LogRowColour::kBlue;
    return LogRowColour::kWindowText;
}

}  // namespace silta
