#pragma once
// A whole file as bytes, for tests that check what a program wrote; empty when unreadable.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace silta::test {

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace silta::test
