#pragma once
// The saved log: one line per row, "status time message" and CR LF, as UTF-16
// little-endian code units without a byte-order mark, the oldest row first.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "client/core/session/log_window_entries.h"

namespace silta {

std::vector<uint8_t> LogFileBytes(std::span<const CSiltaLogEntry> rows);
// Replaces `path` atomically: false, with any old file untouched, when the file could not
// be written, flushed or renamed into place.
[[nodiscard]] bool SaveLogFile(const std::filesystem::path& path, std::span<const CSiltaLogEntry> rows);

}  // namespace silta
