/*
 * Holds the meter settings in three independent atomics with relaxed ordering: each value is read
 * whole, but a change to one says nothing about when another becomes visible.
 */
#include "model/channels/level_settings.h"

#include <atomic>

namespace silta {
namespace {
std::atomic<bool> g_peakTracking{kDefaultPeakTracking};
std::atomic<int8_t> g_peakThreshold{kDefaultPeakThreshold};
std::atomic<uint8_t> g_overThreshold{kDefaultOverThreshold};
}  // namespace

void SetPeakTracking(bool on) { g_peakTracking.store(on, std::memory_order_relaxed); }
bool GetPeakTracking() { return g_peakTracking.load(std::memory_order_relaxed); }

void SetPeakThreshold(int8_t db) { g_peakThreshold.store(db, std::memory_order_relaxed); }
int8_t GetPeakThreshold() { return g_peakThreshold.load(std::memory_order_relaxed); }

void SetOverThreshold(uint8_t count) { g_overThreshold.store(count, std::memory_order_relaxed); }
uint8_t GetOverThreshold() { return g_overThreshold.load(std::memory_order_relaxed); }

// Three separate loads, so a snapshot taken during ResetLevelSettings() can mix old and default
// values.
CSiltaMeterSettings GetMeterSettings() { return {GetPeakTracking(), GetPeakThreshold(), GetOverThreshold()}; }

void ResetLevelSettings() {
    SetPeakTracking(kDefaultPeakTracking);
    SetPeakThreshold(kDefaultPeakThreshold);
    SetOverThreshold(kDefaultOverThreshold);
}

}  // namespace silta
