/*
 * Builds the message for a failed save from a caller's heading and a line for each file with its
 * system error. Both public functions share FileAndReason for that line and treat error 0 as
 * nothing to report.
 */
#include "client/core/app/save_failure_text.h"

#include <cstring>

#include "platform/atomic_file.h"

namespace silta {

namespace {

// "<file>: <reason>." The reason is the system's, in its own language: UTF-8 as the path is.
std::u16string FileAndReason(const std::filesystem::path& path, int error) {
    // The path type serves here only to convert the joined narrow text to UTF-16.
    return std::filesystem::path(ShownSavePath(path) + ": " + std::strerror(error) + ".").u16string();
}

}  // namespace

std::u16string SaveFailureText(std::u16string_view what, const std::filesystem::path& path, int error) {
    std::u16string text(what);
    if (error == 0) return text;
    text += u"\n\n";
    text += FileAndReason(path, error);
    return text;
}

std::u16string SaveFailuresText(std::u16string_view what, std::span<const SaveFailure> failures) {
    std::u16string text(what);
    bool first = true;
    for (const SaveFailure& failure : failures) {
        if (failure.error == 0) continue;
        // A blank line sets off the first reported file, and later ones follow on the next line.
        // The flag, not the index, decides, since entries with error 0 are skipped.
        text += first ? u"\n\n" : u"\n";
        text += FileAndReason(failure.file, failure.error);
        first = false;
    }
    return text;
}

}  // namespace silta
