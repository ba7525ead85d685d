// Channel-range texts as a configuration script carries them (SetAutocalibrateRange): any
// UTF-16 text, parsed for every channel count a device can have.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/dialogs/channel_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint32_t count = uint32_t(data[0]) | uint32_t(data[1] & 1) << 8;  // 0..511
    std::u16string text;
    for (size_t i = 2; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));
    std::vector<uint8_t> selected;
    const silta::ChannelRangeResult result = silta::ParseChannelRanges(text, &selected, count);
    if (selected.size() < count) __builtin_trap();
    bool any = false;
    for (uint32_t i = 0; i < count; ++i) any = any || selected[i] != 0;
    if (result.status == silta::ChannelRangeStatus::Ranges && !any) __builtin_trap();
    if (result.status == silta::ChannelRangeStatus::Empty && any) __builtin_trap();
    return 0;
}
