// Every place the server saves a file goes through the one save: the table below has a
// row for each source file that calls it (the sources are read to check that none is
// missing and that nothing writes a file another way), and each row is run against a
// link, a link to nothing, a read-only folder and a full disk.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "server/core/container.h"
#include "server/core/machine_key.h"
#include "server/core/service.h"
#include "server/core/users_file.h"
#include "tests/support/save_faults.h"
#include "tests/support/shared_save_sites.h"
#include "tests/support/source_scan.h"
#include "tests/support/temp_folder.h"

namespace silta::test {
namespace {

namespace fs = std::filesystem;

void WriteTool(const fs::path& file) {
    std::ofstream(file) << "#!/bin/sh\nexit 0\n";
    fs::permissions(file, fs::perms::owner_all);
}

std::vector<SaveSite> ServerSaveSites() {
    std::vector<SaveSite> sites = SharedSaveSites();
    sites.insert(sites.end(), {
        {"server/core/container.cpp", "the configuration script",
         [](const fs::path& dir) { return dir / "Silta.tqs"; },
         [](const fs::path& dir) {
             CSiltaServerConfiguration config(dir);
             config.Network().name = u"Saved";
             return config.SaveScript(ScriptSaveCause::kChanged);
         }},
        {"server/core/users_file.cpp", "the users file",
         [](const fs::path& dir) { return dir / "SiltaUsers.bin"; },
         [](const fs::path& dir) {
             CSiltaServerUserList users(dir, u"pw");
             CSiltaPrivileges administrator;
             administrator.category = CSiltaPrivileges::kAdministrator;
             return users.StoreAccount(administrator, {u"boss", u"pw"}) && users.Save();
         }},
        {"server/core/machine_key.cpp", "the key file",
         [](const fs::path& dir) { return dir / "SiltaUsers.key"; },
         [](const fs::path& dir) { return ReadOrCreateMachineKey(dir / "SiltaUsers.key").key.has_value(); }, false},
        {"platform/settings_store.cpp", "a machine setting",
         [](const fs::path& dir) { return dir / "Software" / "Siltavox" / "Accounts.ini"; },
         [](const fs::path& dir) {
             SettingsStore store(dir);
             return store.WriteString("Software\\Siltavox\\Accounts", "DefaultAdministratorPassword", u"pw");
         }},
        {"server/core/service.cpp", "the service unit",
         [](const fs::path& dir) { return dir / "siltavox-server.service"; },
         [](const fs::path& dir) {
             // Runs in a child of its own: the environment is the child's.
             const fs::path tools = dir.parent_path() / "tools";
             fs::create_directories(tools);
             for (const char* tool : {"systemctl", "systemd-sysusers", "systemd-tmpfiles"}) WriteTool(tools / tool);
             ::setenv("PATH", (tools.string() + ":/usr/bin:/bin").c_str(), 1);
             ::setenv("SILTAVOX_SYSTEMD_DIR", dir.c_str(), 1);
             ::setenv("SILTAVOX_SYSUSERS_DIR", (dir.parent_path() / "sysusers").c_str(), 1);
             ::setenv("SILTAVOX_TMPFILES_DIR", (dir.parent_path() / "tmpfiles").c_str(), 1);
             std::FILE* quiet = std::fopen("/dev/null", "w");
             const bool installed = CSiltaService(quiet).Install() == 0;
             std::fclose(quiet);
             return installed;
         }},
    });
    return sites;
}

TEST(ServerSaveSites, TheTableHasEveryPlaceThatSavesAndNothingWritesAnotherWay) {
    const auto root = SourceRoot();
    ASSERT_TRUE(root) << "the build folder names no source tree";
    const std::initializer_list<std::string_view> folders = {"platform", "model", "script", "server"};
    ExpectTheTableHasEveryPlaceThatSaves(*root, folders, ServerSaveSites());
}

// Through a link the file it leads to is written and the link stays; a link to nothing
// stays and the file is made where it leads; a read-only folder or a full disk fails with
// the old file whole and nothing left beside it.
TEST(ServerSaveSites, EverySaveWritesThroughLinksAndKeepsTheOldFileOnAFault) {
    ExpectEverySaveWritesThroughLinksAndKeepsTheOldFile(ServerSaveSites());
}

}  // namespace
}  // namespace silta::test
