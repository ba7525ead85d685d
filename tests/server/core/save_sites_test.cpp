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
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/options/options_server.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "script/writers/script_file_frames.h"
#include "server/core/container.h"
#include "server/core/machine_key.h"
#include "server/core/service.h"
#include "server/core/users_file.h"
#include "tests/support/save_faults.h"
#include "tests/support/source_scan.h"
#include "tests/support/temp_folder.h"

namespace silta::test {
namespace {

namespace fs = std::filesystem;

// The calls that save a file, and what writes a file any other way.
const std::initializer_list<std::string_view> kSaveCalls = {"WriteFileAtomic(", "CreateFileAtomic(",
                                                                "WriteScriptTextFile("};
const std::initializer_list<std::string_view> kOtherWrites = {"ofstream", "fopen(", "O_CREAT", "O_WRONLY",
                                                                  "QSaveFile", "fwrite("};

struct SaveSite {
    const char* source;  // the file that saves, below the source root
    const char* what;
    // Where the file is, for a save into `dir`.
    std::function<fs::path(const fs::path& dir)> file;
    std::function<bool(const fs::path& dir)> save;
    bool replaces = true;  // false: makes the file only when there is none
};

void WriteTool(const fs::path& file) {
    std::ofstream(file) << "#!/bin/sh\nexit 0\n";
    fs::permissions(file, fs::perms::owner_all);
}

std::vector<SaveSite> ServerSaveSites() {
    return {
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
        {"model/options/options_server.cpp", "the server options",
         [](const fs::path& dir) { return dir / "Software" / "Siltavox" / "Server.ini"; },
         [](const fs::path& dir) {
             SettingsStore store(dir);
             CSiltaOptionsServer options;
             (void)options.Load(store);
             options.AbsentDevices = 1;
             return options.Save(store);
         }},
        {"platform/settings_store.cpp", "a machine setting",
         [](const fs::path& dir) { return dir / "Software" / "Siltavox" / "Accounts.ini"; },
         [](const fs::path& dir) {
             SettingsStore store(dir);
             return store.WriteString("Software\\Siltavox\\Accounts", "DefaultAdministratorPassword", u"pw");
         }},
        {"script/writers/script_file_frames.cpp", "a script file",
         [](const fs::path& dir) { return dir / "any.tqs"; },
         [](const fs::path& dir) { return WriteScriptTextFile(dir / "any.tqs", u"\uFEFF/* */"); }},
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
    };
}

TEST(ServerSaveSites, TheTableHasEveryPlaceThatSavesAndNothingWritesAnotherWay) {
    const auto root = SourceRoot();
    ASSERT_TRUE(root) << "the build folder names no source tree";
    const std::initializer_list<std::string_view> folders = {"platform", "model", "script", "server"};
    std::set<std::string> saving = SourcesHolding(*root, folders, kSaveCalls);
    saving.erase("platform/atomic_file.cpp");  // the one save itself
    saving.erase("platform/atomic_file.h");
    saving.erase("script/writers/script_file_frames.h");
    std::set<std::string> rows;
    for (const SaveSite& site : ServerSaveSites()) rows.insert(site.source);
    EXPECT_EQ(saving, rows);
    std::set<std::string> others = SourcesHolding(*root, folders, kOtherWrites);
    others.erase("platform/atomic_file.cpp");
    EXPECT_EQ(others, std::set<std::string>{});
}

// Through a link (relative, from the file's folder to another) the file it leads to is
// written and the link stays; a link to nothing stays and the file is made where it
// leads; a read-only folder or a full disk fails with the old file whole and nothing
// left beside it.
TEST(ServerSaveSites, EverySaveWritesThroughLinksAndKeepsTheOldFileOnAFault) {
    const std::string old = "old contents";
    for (const SaveSite& site : ServerSaveSites()) {
        for (const SaveFault fault : kAllSaveFaults) {
            SCOPED_TRACE(std::string(site.what) + " (" + site.source + ") with " + std::string(SaveFaultName(fault)));
            const TempFolder top;
            const fs::path dir = top.Path() / "data";
            const fs::path file = site.file(dir);
            const fs::path target = top.Path() / "elsewhere" / "real";
            fs::create_directories(file.parent_path());
            fs::create_directories(target.parent_path());
            const bool linked = fault == SaveFault::Link || fault == SaveFault::DanglingLink;
            const bool hasOld = site.replaces && fault != SaveFault::DanglingLink;
            if (linked) fs::create_symlink(fs::relative(target, file.parent_path()), file);
            if (hasOld) std::ofstream(linked ? target : file) << old;
            std::set<fs::path> before;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) before.insert(entry.path());

            const int result = RunWithSaveFault(fault, file.parent_path(), [&] { return site.save(dir); });
            EXPECT_NE(result, -1) << "the fault could not be set up";
            const auto text = [](const fs::path& p) {
                const auto bytes = ReadWholeFile(p);
                return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
            };
            if (linked) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(fs::is_symlink(file));
                EXPECT_TRUE(fs::is_regular_file(target));
                EXPECT_NE(text(target), old);
                EXPECT_NE(text(target), "<none>");
                continue;
            }
            EXPECT_EQ(result, 0);
            EXPECT_EQ(text(file), hasOld ? old : "<none>");
            std::set<fs::path> after;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) after.insert(entry.path());
            EXPECT_EQ(after, before);
        }
    }
}

}  // namespace
}  // namespace silta::test
