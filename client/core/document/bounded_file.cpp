#include "client/core/document/bounded_file.h"

#include <fstream>

namespace silta {

BoundedFileRead ReadBoundedFile(const std::filesystem::path& path, uintmax_t limit, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return BoundedFileRead::kCannotOpen;
    std::ifstream file(path, std::ios::binary);
    if (!file) return BoundedFileRead::kCannotOpen;
    std::vector<char> chunk(size_t{1} << 16);
    while (file) {
        file.read(chunk.data(), std::streamsize(chunk.size()));
        const auto got = static_cast<size_t>(file.gcount());
        if (bytes.size() + got > limit) return BoundedFileRead::kTooLarge;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
    }
    return file.bad() ? BoundedFileRead::kCannotRead : BoundedFileRead::kRead;
}

}  // namespace silta
