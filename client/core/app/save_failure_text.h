#pragma once
// What a failed save shows: what failed, then the file and the system's reason, so the
// operator can mend the folder or disk and save again.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace silta {

// "<what>\n\n<file>: <reason>." with the file as a log names it (a link with where it
// leads); only what failed when `error` is 0.
std::u16string SaveFailureText(std::u16string_view what, const std::filesystem::path& path, int error);

// The same for several files: what failed, then a line per file with its reason.
struct SaveFailure {
    std::filesystem::path file;
    int error = 0;
};
std::u16string SaveFailuresText(std::u16string_view what, std::span<const SaveFailure> failures);

}  // namespace silta
