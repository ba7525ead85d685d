#pragma once
// A folder of this test's own, made fresh under the system's temporary folder and removed
// with everything in it when the test ends, so two runs on one machine never share a file.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace silta::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "silta-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace silta::test
