#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to disk and renamed over the target, so a
// reader sees either the old contents or the new ones.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace silta {

// Replaces `target` by `bytes`. The file gets `mode` when given; otherwise an existing
// target keeps its mode and a new one gets 0666 less the umask. On failure the old file
// is untouched, no temporary file remains and errno says why.
[[nodiscard]] bool WriteFileAtomic(const std::filesystem::path& target,
                                   std::span<const uint8_t> bytes,
                                   std::optional<mode_t> mode = std::nullopt);
[[nodiscard]] inline bool WriteFileAtomic(const std::filesystem::path& target,
                                          std::string_view text,
                                          std::optional<mode_t> mode = std::nullopt) {
    return WriteFileAtomic(
        target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

// The whole contents of a regular file; none when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

}  // namespace silta
