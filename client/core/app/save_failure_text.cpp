#include "client/core/app/save_failure_text.h"

#include <cstring>

#include "platform/atomic_file.h"

namespace silta {

std::u16string SaveFailureText(std::u16string_view what, const std::filesystem::path& path, int error) {
    std::u16string text(what);
    if (error == 0) return text;
    // The reason is the system's, in its own language: UTF-8 as the path is.
    const std::string detail = ShownSavePath(path) + ": " + std::strerror(error) + ".";
    text += u"\n\n";
    text += std::filesystem::path(detail).u16string();
    return text;
}

}  // namespace silta
