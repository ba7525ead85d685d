#pragma once
// The QCoreApplication the keychain store needs, made once for a test program, and a
// temporary home so that any file a keyring library might write lands where the test
// can look.

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace silta::test {

namespace fs = std::filesystem;

// Points HOME and the XDG folders at a fresh folder; returns it.
inline fs::path UseTemporaryHome() {
    std::string pattern = fs::temp_directory_path() / "silta-keyring-home-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    const fs::path home = pattern;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    return home;
}

inline QCoreApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "silta-keyring-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Every regular file under `root`, whole.
inline std::vector<std::string> FileContents(const fs::path& root) {
    std::vector<std::string> contents;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

}  // namespace silta::test
