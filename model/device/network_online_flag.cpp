#include "model/device/network_online_flag.h"

#include <atomic>

namespace silta {

namespace {
// Written by the client's receive thread, read wherever a device applies a level window.
std::atomic<uint8_t> g_networkOnline{0};
}  // namespace

uint8_t GetNetworkOnlineFlag() { return g_networkOnline.load(std::memory_order_relaxed); }

void SetNetworkOnlineFlag(uint8_t online) { g_networkOnline.store(online, std::memory_order_relaxed); }

}  // namespace silta
