#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a
// temporary file beside the target, are flushed to disk and renamed over the target, so a
// reader sees either the old contents or the new ones. Every file either program saves
// goes through WriteFileAtomic or CreateFileAtomic.
//
// Links: a save of a symbolic link writes the file the link leads to (through a chain of
// links), so the link and whatever else points there stay; a link to nothing is kept too,
// and the file is made where it leads. Loaders say such a link (DanglingLinkText).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

// Replaces `target` (or the file a link there leads to) by `bytes`. The file gets `mode`
// when given; otherwise an existing file keeps its mode and a new one gets 0666 less the
// umask. On failure the old file is untouched, no temporary file remains and errno says
// why.
[[nodiscard]] bool WriteFileAtomic(const std::filesystem::path& target,
                                   std::span<const uint8_t> bytes,
                                   std::optional<mode_t> mode = std::nullopt);
[[nodiscard]] inline bool WriteFileAtomic(const std::filesystem::path& target,
                                          std::string_view text,
                                          std::optional<mode_t> mode = std::nullopt) {
    return WriteFileAtomic(
        target, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), mode);
}

// Makes `target` (or the file a link there leads to) with `bytes` and `mode`, all at
// once, only when it does not exist: false with errno EEXIST when it does, even when
// another process made it a moment ago.
[[nodiscard]] bool CreateFileAtomic(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                                    mode_t mode);

// Keeps `bytes` (a file's contents about to be replaced) beside `target` under the first
// free name of "<target>.old", "<target>.old.2", ... (never replacing a file), with `mode`.
// The name it was kept under; none, with errno set, when no copy could be made.
std::optional<std::filesystem::path> KeepCopyBeside(const std::filesystem::path& target,
                                                    std::span<const uint8_t> bytes, mode_t mode);

// The file a save of `path` writes: `path`, or where its links lead (relative links taken
// from the folder of the link). None, with errno ELOOP, for a chain of links that does
// not end.
std::optional<std::filesystem::path> SaveTargetOf(const std::filesystem::path& path);
// A saved file's path as a log names it: whole (a server runs in a folder the reader may
// not know) and, for a link, with where it leads: "<path> (a link to <target>)".
std::string ShownSavePath(const std::filesystem::path& path);
// "<path> is a link to <where>, which does not exist" for a link that leads nowhere;
// none for anything else.
std::optional<std::string> DanglingLinkText(const std::filesystem::path& path);

// The whole contents of a regular file; none when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

}  // namespace silta
