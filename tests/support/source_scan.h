#pragma once
// The sources this test program was built from, for tests that must cover every place in
// the code that does a thing (every file save): the source tree is the one the build
// folder's cache names (the program runs as <build>/tests/<program>).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace silta::test {

inline std::optional<std::filesystem::path> SourceRoot() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    std::ifstream cache(program.parent_path().parent_path() / "CMakeCache.txt");
    constexpr std::string_view kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);)
        if (line.starts_with(kKey)) return std::filesystem::path(line.substr(kKey.size()));
    return std::nullopt;
}

// The text of a source file with its comments blanked out (strings are kept).
inline std::string CodeOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::string code;
    code.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            continue;
        }
        if (i < text.size()) code += text[i];
    }
    return code;
}

// The .cpp and .h files below `folders` of `root` whose code holds one of `words`, as
// paths relative to `root`, sorted.
inline std::set<std::string> SourcesHolding(const std::filesystem::path& root,
                                            std::initializer_list<std::string_view> folders,
                                            std::initializer_list<std::string_view> words) {
    std::set<std::string> found;
    for (std::string_view folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            const std::string code = CodeOf(entry.path());
            if (std::any_of(words.begin(), words.end(),
                            [&](std::string_view w) { return code.find(w) != std::string::npos; }))
                found.insert(std::filesystem::relative(entry.path(), root).string());
        }
    }
    return found;
}

}  // namespace silta::test
