#pragma once
// Temporary machine and user settings roots for the client options tests, and a way to
// run code as a user who cannot read a 0600 file of another (root reads any file, so a
// root test drops to "nobody" in a child process).

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/users/default_administrator.h"
#include "platform/settings_store.h"

namespace silta::test {

namespace fs = std::filesystem;

class OptionsRoots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "silta-client-options-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        fs::create_directories(top_ / "machine");
        fs::create_directories(top_ / "user");
        // Traversable by another user, as /etc is.
        fs::permissions(top_, fs::perms(0755));
    }
    void TearDown() override {
        // Folders made read-only by a test must be writable again to be removed.
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(top_, ec))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(top_, ec);
    }

    fs::path MachineRoot() const { return top_ / "machine"; }
    fs::path UserRoot() const { return top_ / "user"; }

    // The installation's default Administrator password, as the server stores it.
    void StoreDefaultPassword(std::u16string_view value) {
        SettingsStore secrets(MachineRoot());
        secrets.SetFileMode(0600);
        ASSERT_TRUE(secrets.WriteString(kDefaultAdministratorPasswordKey,
                                        kDefaultAdministratorPasswordValue, value));
    }
    fs::path DefaultPasswordFile() const {
        return *SettingsStore(MachineRoot()).KeyFile(kDefaultAdministratorPasswordKey);
    }

    // Every regular file under both roots, whole.
    std::vector<std::string> AllFileContents() const {
        std::vector<std::string> contents;
        for (const auto& entry : fs::recursive_directory_iterator(top_)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return contents;
    }

    fs::path top_;
};

// Makes the default-password file unreadable for code run through AsOtherUser: mode 0600
// for a root test (the child becomes "nobody"), mode 0 otherwise.
inline void MakeUnreadableForOthers(const fs::path& file) {
    fs::permissions(file, geteuid() == 0 ? fs::perms(0600) : fs::perms::none);
}

// Makes the machine root unwritable for code run through BecomeOtherUser, as /etc is for a
// desktop user, and the user root writable for it.
inline void LockMachineScopeForOthers(const fs::path& machineRoot, const fs::path& userRoot) {
    if (geteuid() == 0) {
        for (const auto& entry : fs::recursive_directory_iterator(userRoot))
            ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown(userRoot.c_str(), 65534, 65534), 0);
        return;
    }
    for (const auto& entry : fs::recursive_directory_iterator(machineRoot))
        if (entry.is_directory()) fs::permissions(entry.path(), fs::perms(0555));
    fs::permissions(machineRoot, fs::perms(0555));
}

// In a child process: become "nobody" when root. Exits the child on failure.
inline void BecomeOtherUser() {
    if (geteuid() != 0) return;
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(90);
}

// False where root may not change its user (a container without that capability).
inline bool CanBecomeOtherUser() {
    if (geteuid() != 0) return true;
    const pid_t child = ::fork();
    if (child == 0) {
        BecomeOtherUser();
        std::_Exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

#define SILTA_SKIP_UNLESS_OTHER_USER()                                              \
    if (!::silta::test::CanBecomeOtherUser()) GTEST_SKIP() << "cannot run as another user"

}  // namespace silta::test
