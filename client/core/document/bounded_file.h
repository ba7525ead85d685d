#pragma once
// Whole files of outside input read with a size limit, so that a wrong file cannot
// exhaust memory.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace silta {

enum class BoundedFileRead { kRead, kCannotOpen, kCannotRead, kTooLarge };

// Reads the whole file into `bytes`; a file longer than `limit` is not read further.
BoundedFileRead ReadBoundedFile(const std::filesystem::path& path, uintmax_t limit, std::vector<uint8_t>& bytes);

}  // namespace silta
