/*
 * Gives a test a folder of its own, named from the process ID and the running test so that
 * parallel processes do not collide; it must be constructed while a test runs, as
 * current_test_info() is null otherwise.
 */
#pragma once
// A fresh folder per test for the legacy document's files, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace silta::test {

class LegacyTempDir {
public:
    LegacyTempDir()
        : path_(std::filesystem::path(::testing::TempDir()) /
                ("legacy_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~LegacyTempDir() {
        // With an error code, remove_all reports a failed removal without throwing from the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    LegacyTempDir(const LegacyTempDir&) = delete;
    LegacyTempDir& operator=(const LegacyTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace silta::test
