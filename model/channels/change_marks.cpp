/*
 * Keeps one atomic counter; relaxed order loses no increment but orders no other data.
 */
#include "model/channels/change_marks.h"

#include <atomic>

namespace silta {

namespace {
std::atomic<uint64_t> g_changeMarks{0};
}  // namespace

uint64_t ChangeMarkCount() { return g_changeMarks.load(std::memory_order_relaxed); }

void CountChangeMark() { g_changeMarks.fetch_add(1, std::memory_order_relaxed); }

}  // namespace silta
