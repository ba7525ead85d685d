#pragma once
// Whole files of outside input read with a size limit, so that a wrong file cannot
// exhaust memory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace silta {

enum class BoundedFileRead { kRead, kCannotOpen, kCannotRead, kTooLarge };

// Reads the whole file into `bytes`; a file longer than `limit` is not read further.
// `reason`, when given, says why a file could not be opened or read.
BoundedFileRead ReadBoundedFile(const std::filesystem::path& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                                std::error_code* reason = nullptr);

// What the operator reads when a file cannot be opened: the file and the reason.
std::u16string CannotOpenFileMessage(const std::filesystem::path& path, std::error_code reason);

}  // namespace silta
