/*
 * Keeps the process kind in one atomic; relaxed order suffices because it guards no other data.
 */
#include "platform/process_kind.h"

#include <atomic>

namespace silta {
namespace {
std::atomic<ProcessKind> g_kind{ProcessKind::Client};
}

void SetProcessKind(ProcessKind kind) { g_kind.store(kind, std::memory_order_relaxed); }
ProcessKind GetProcessKind() { return g_kind.load(std::memory_order_relaxed); }

}  // namespace silta
