/*
 * Builds the whole log as bytes in memory, then hands it to WriteFileAtomic in a single call.
 */
#include "client/core/session/log_window_file.h"

#include <string_view>

#include "platform/atomic_file.h"

namespace silta {
namespace {

void AppendUnits(std::vector<uint8_t>& out, std::u16string_view text) {
    for (const char16_t unit : text) {
        // Splitting by value, low byte first, gives little-endian output whatever the host's byte
        // order: u'A' (0x0041) becomes 41 00. Surrogate pairs pass through as two units.
        out.push_back(uint8_t(unit & 0xFF));
        out.push_back(uint8_t(unit >> 8));
    }
}

}  // namespace

std::vector<uint8_t> LogFileBytes(std::span<const CSiltaLogEntry> rows) {
    std::vector<uint8_t> out;
    for (const CSiltaLogEntry& row : rows) {
        AppendUnits(out, row.status);
        AppendUnits(out, u" ");
        AppendUnits(out, row.time);
        AppendUnits(out, u" ");
        AppendUnits(out, row.message);
        AppendUnits(out, u"\r\n");
    }
    return out;
}

bool SaveLogFile(const std::filesystem::path& path, std::span<const CSiltaLogEntry> rows) {
    return WriteFileAtomic(path, LogFileBytes(rows));
}

}  // namespace silta
