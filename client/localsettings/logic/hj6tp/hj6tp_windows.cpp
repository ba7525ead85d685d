/*
 * Computes the counts and starts a channel window may take and formats them for display. Starts
 * are zero-based in the data and one-based only in the text.
 */
#include "client/localsettings/logic/hj6tp/hj6tp_windows.h"

#include "model/text/script_format.h"

namespace silta::hj6 {

std::vector<uint8_t> WindowCounts() {
    std::vector<uint8_t> counts;
    for (uint8_t c = 0; c <= kDefaultWindowCount; c += 2) counts.push_back(c);
    return counts;
}

std::vector<uint8_t> WindowStarts(uint8_t count) {
    std::vector<uint8_t> starts;
    // The first test ends a zero-width window's list at 62; the second keeps longer windows
    // inside, so 16 channels stop at 48.
    for (unsigned s = 0; s < kWindowLastChannel && s + count <= kWindowLastChannel; s += 2)
        starts.push_back(uint8_t(s));
    return starts;
}

std::vector<uint8_t> AllWindowStarts() { return WindowStarts(0); }

std::u16string WindowStartText(uint8_t start) {
    std::u16string text;
    AppendFormat(text, u"%u", {Arg(unsigned(start) + 1)});
    return text;
}

std::u16string WindowCountText(uint8_t count) {
    std::u16string text;
    AppendFormat(text, u"%u", {Arg(count)});
    return text;
}

}  // namespace silta::hj6
