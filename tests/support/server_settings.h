#pragma once
// What a server under test needs around it: a temporary folder that goes with the test
// (temp_folder.h), the machine settings it reads (the default Administrator password), and the bound on
// waits that only a hang reaches.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "model/options/options_server.h"
#include "model/users/default_administrator.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace silta::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A bound for waits that should end at once; only reached when the code under test hangs.
// Generous: with four tests a core and several suites at once, a client's start-up alone
// took over 20 s.
inline constexpr auto kHangGuard = 60s;

inline const std::u16string kAdminPassword = u"admin-pw";

// Machine settings for a server under test: the default Administrator password and,
// when given, a send time-out towards clients.
inline void WriteServerSettings(const fs::path& root, std::optional<uint32_t> clientUpdateTimeout = {}) {
    SettingsStore store(root);
    ASSERT_TRUE(store.WriteString(kDefaultAdministratorPasswordKey, kDefaultAdministratorPasswordValue,
                                  kAdminPassword));
    if (clientUpdateTimeout) {
        ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ClientUpdateTimeout", *clientUpdateTimeout));
    }
}

}  // namespace silta::test
