/*
 * Reads a file in pieces of 64 KiB until it ends, fails or would pass the limit, and words the
 * message for a file that cannot be opened. The stream gives no reason of its own, so errno is
 * cleared before each stream operation and LastError turns it into the reported reason.
 */
#include "client/core/document/bounded_file.h"

#include <cerrno>
#include <fstream>

#include "platform/settings_text.h"

namespace silta {
namespace {

// The stream does not say why it failed; the system call under it left errno.
std::error_code LastError() {
    return errno != 0 ? std::error_code(errno, std::generic_category()) : std::make_error_code(std::errc::io_error);
}

}  // namespace

BoundedFileRead ReadBoundedFile(const std::filesystem::path& path, uintmax_t limit, std::vector<uint8_t>& bytes,
                                std::error_code* reason) {
    std::error_code ignored;
    std::error_code& error = reason ? *reason : ignored;
    error.clear();
    bytes.clear();
    // Opening a directory for reading can succeed on POSIX systems and fail only at the first
    // read, so it is refused before that.
    if (std::filesystem::is_directory(path, error)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return BoundedFileRead::kCannotOpen;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = LastError();
        return BoundedFileRead::kCannotOpen;
    }
    std::vector<char> chunk(size_t{1} << 16);
    while (file) {
        errno = 0;
        file.read(chunk.data(), std::streamsize(chunk.size()));
        const auto got = static_cast<size_t>(file.gcount());
        // Tested before appending, so `bytes` never grows past the limit; a file of exactly
        // `limit` bytes is accepted.
        if (bytes.size() + got > limit) return BoundedFileRead::kTooLarge;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(got));
    }
    // The short read at the end sets the eof and fail bits but not bad, so only a real read error
    // gets past this test.
    if (!file.bad()) {
        error.clear();
        return BoundedFileRead::kRead;
    }
    error = LastError();
    return BoundedFileRead::kCannotRead;
}

std::u16string CannotOpenFileMessage(const std::filesystem::path& path, std::error_code reason) {
    std::u16string text = u"Cannot open file \"" + path.u16string() + u"\".";
    // The system's text, in the language of the user's locale.
    if (reason)
        if (const auto why = settings_text::FromUtf8(reason.message())) text += u"\n" + *why + u".";
    return text;
}

}  // namespace silta
