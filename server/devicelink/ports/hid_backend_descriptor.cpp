/*
 * Works out how long a device's input and output reports are by walking its HID report descriptor
 * item by item. Global items update a running state, and each Input or Output item adds size times
 * count bits to the total of the current report ID. The longest total per direction becomes the
 * length.
 */
#include "server/devicelink/ports/hid_backend_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace silta {
namespace {

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

enum : uint8_t { kTypeMain = 0, kTypeGlobal = 1 };
enum : uint8_t { kMainInput = 8, kMainOutput = 9 };
enum : uint8_t { kGlobalReportSize = 7, kGlobalReportId = 8, kGlobalReportCount = 9, kGlobalPush = 10, kGlobalPop = 11 };
constexpr uint8_t kLongItem = 0xFE;

// Rounds bits up to bytes and adds one for the report ID: 512 bits give 65, and 12 bits give 3. No
// bits at all give 0.
uint32_t LongestBytes(const std::map<uint8_t, uint64_t>& bits) {
    uint64_t longest = 0;
    for (const auto& [id, n] : bits) longest = std::max(longest, (n + 7) / 8);
    return longest ? uint32_t(std::min<uint64_t>(longest + 1, UINT32_MAX)) : 0;
}

}  // namespace

std::optional<HidDescriptorSummary> ParseHidReportDescriptor(std::span<const uint8_t> d) {
    GlobalState state;
    std::vector<GlobalState> stack;
    std::map<uint8_t, uint64_t> inputBits, outputBits;
    HidDescriptorSummary summary;
    size_t at = 0;
    while (at < d.size()) {
        const uint8_t prefix = d[at];
        if (prefix == kLongItem) {
            // A long item has three header bytes, the second being its data length, so a length of
            // 5 skips 8 bytes.
            if (d.size() - at < 3 || d.size() - at - 3 < d[at + 1]) return std::nullopt;
            at += 3 + size_t(d[at + 1]);
            continue;
        }
        // Size code 3 means four bytes. For the bytes 0x95 0x08 the size is 1, the type 1 and the
        // tag 9, which sets reportCount to 8.
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (d.size() - at - 1 < size) return std::nullopt;
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) value |= uint32_t(d[at + 1 + i]) << (8 * i);
        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;
        at += 1 + size;
        if (type == kTypeGlobal) {
            switch (tag) {
                case kGlobalReportSize: state.reportSize = value; break;
                case kGlobalReportCount: state.reportCount = value; break;
                case kGlobalReportId:
                    state.reportId = uint8_t(value);
                    summary.numbered = true;
                    break;
                case kGlobalPush: stack.push_back(state); break;
                case kGlobalPop:
                    if (!stack.empty()) {
                        state = stack.back();
                        stack.pop_back();
                    }
                    break;
                default: break;
            }
        } else if (type == kTypeMain && (tag == kMainInput || tag == kMainOutput)) {
            auto& bits = tag == kMainInput ? inputBits : outputBits;
            bits[state.reportId] += uint64_t(state.reportSize) * state.reportCount;
        }
    }
    summary.lengths = {LongestBytes(inputBits), LongestBytes(outputBits)};
    return summary;
}

}  // namespace silta
