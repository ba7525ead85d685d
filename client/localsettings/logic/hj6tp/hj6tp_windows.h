#pragma once
// The two Tova channel windows of the HJ6-TP: a channel count (0-16, even) and a start
// channel (odd 1-63, stored as n - 1). A window never reaches past channel 64 of the
// port group.

#include <cstdint>
#include <string>
#include <vector>

namespace silta::hj6 {

inline constexpr uint8_t kWindowLastChannel = 64;
inline constexpr uint8_t kDefaultWindowCount = 16;
inline constexpr uint8_t kDefaultWindowStart = 0;  // channel "1"

// Tova operation byte.
inline constexpr uint8_t kRedundantMadi = 0;
inline constexpr uint8_t kDaisyChainMadi = 1;

// Channel counts offered: 0, 2, ... 16.
std::vector<uint8_t> WindowCounts();
// Start data offered for a window of `count` channels: 0, 2, ... up to 64 - count.
std::vector<uint8_t> WindowStarts(uint8_t count);
// Every start the list can show, before the cut: 0, 2, ... 62.
std::vector<uint8_t> AllWindowStarts();
// The start chosen when the remembered one no longer fits.
inline uint8_t FallbackWindowStart(uint8_t count) {
    return count > kWindowLastChannel ? 0 : uint8_t(kWindowLastChannel - count);
}
// "1", "3", ... for the start data 0, 2, ...
std::u16string WindowStartText(uint8_t start);
std::u16string WindowCountText(uint8_t count);

}  // namespace silta::hj6
