#include "server/core/users_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "model/users/default_administrator.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/default_admin_password.h"
#include "server/core/machine_key.h"
#include "tests/support/bytes.h"
#include "tests/support/save_faults.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using test::Hex;
using test::ToHex;

const std::u16string kDefaultPassword = u"setting-value";
const CSiltaUser kDefault{u"Administrator", kDefaultPassword};

CSiltaPrivileges Privileges(uint8_t category, uint32_t local, uint32_t gain, uint32_t phantom,
                            uint32_t matrix, uint32_t pad) {
    CSiltaPrivileges p;
    p.category = category;
    p.localSettingsMask = local;
    p.gainMask = gain;
    p.phantomMask = phantom;
    p.matrixMask = matrix;
    p.padMask = pad;
    return p;
}

mode_t ModeOf(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

// Two accounts by hand: "Boss"/"pw1" Administrator and "Op"/"x" User, versions 1 and 2.
const char* kHeaderV1 = "51 55 4C  00 00  01 00  01 00  00  02 00";
const char* kHeaderV2 = "51 55 4C  00 00  01 00  02 00  00  02 00";
const char* kBossStrings =
    "01 16 00"
    "05 00 42 00 6F 00 73 00 73 00 00 00"  // "Boss"
    "04 00 70 00 77 00 31 00 00 00";       // "pw1"
const char* kOpStrings =
    "01 0E 00"
    "03 00 4F 00 70 00 00 00"  // "Op"
    "02 00 78 00 00 00";       // "x"
const char* kBossFourMasks = "02 15 00  00  00000000 00000000 00000000 00000000";
const char* kOpFourMasks = "02 15 00  01  01000000 06000000 08000000 10000000";

std::vector<uint8_t> Join(std::initializer_list<const char*> parts) {
    std::string text;
    for (const char* p : parts) text += p;
    return Hex(text);
}

std::vector<uint8_t> VersionOneFile() {
    return Join({kHeaderV1, kBossStrings, kBossFourMasks, kOpStrings, kOpFourMasks});
}

std::vector<uint8_t> VersionTwoFile() {
    return Join({kHeaderV2, kBossStrings, kBossFourMasks, " 00000000", kOpStrings, kOpFourMasks,
                 " 20000000"});
}

class UsersFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SodiumReady());
        std::string pattern = fs::temp_directory_path() / "silta-users-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        StartLog([this](LogLevel, std::string_view message) { log_ += std::string(message) + "\n"; });
    }
    void TearDown() override {
        StartLog(LogWriter{});
        fs::remove_all(dir_);
    }

    CSiltaServerUserList NewList() const { return CSiltaServerUserList(dir_, kDefaultPassword); }
    fs::path UsersPath() const { return dir_ / "SiltaUsers.bin"; }
    fs::path KeyPath() const { return dir_ / "SiltaUsers.key"; }
    // Plain writes: the sweeps below write hundreds of files.
    void WriteUsers(const std::vector<uint8_t>& bytes) {
        std::ofstream out(UsersPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    std::vector<uint8_t> UsersBytes() const { return ReadWholeFile(UsersPath()).value_or(std::vector<uint8_t>{}); }

    // A saved list with a mix of accounts.
    CSiltaServerUserList SavedList() {
        auto list = NewList();
        EXPECT_TRUE(list.StoreAccount(Privileges(0, 0, 0, 0, 0, 0), {u"Boss", u"pw1"}));
        EXPECT_TRUE(list.StoreAccount(Privileges(1, 1, 6, 8, 16, 32), {u"Op", u"x"}));
        EXPECT_TRUE(list.StoreAccount(Privileges(1, 0, 1u << 23, 0, 0, 0), {u"Op", u"y"}));
        EXPECT_TRUE(list.StoreAccount(Privileges(1, 0, 0, 0, 0, 0), {u"B\u00fchne \u97f3", u""}));
        EXPECT_TRUE(list.Save());
        return list;
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(UsersFile, RoundTripKeepsEveryAccountAndHidesPasswords) {
    const auto saved = SavedList();
    const auto bytes = UsersBytes();
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(ToHex(std::span(bytes).first(12)), ToHex(Hex("51 55 4C 00 00 01 00 03 00 00 04 00")));
    // "pw1" in UTF-16 must not be in the file.
    const auto plain = Hex("70 00 77 00 31 00");
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), plain.begin(), plain.end()), bytes.end());
    EXPECT_EQ(ModeOf(UsersPath()), 0600u);
    EXPECT_EQ(ModeOf(KeyPath()), 0600u);
    EXPECT_EQ(fs::file_size(KeyPath()), 32u);

    auto loaded = NewList();
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetAccounts(), saved.GetAccounts());

    // The key made by the first save is the one every later save uses.
    const auto key = ReadWholeFile(KeyPath());
    EXPECT_TRUE(loaded.Save());
    EXPECT_EQ(ReadWholeFile(KeyPath()), key);
    auto again = NewList();
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.GetAccounts(), saved.GetAccounts());
}

TEST_F(UsersFile, TheDefaultAdministratorIsNeverWritten) {
    auto list = NewList();
    ASSERT_TRUE(list.AddDefaultAdministrator());
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ToHex(UsersBytes()), ToHex(Hex("51 55 4C 00 00 01 00 03 00 00 00 00")));
    EXPECT_EQ(list.Count(), 1u);  // back in memory after the save
    EXPECT_TRUE(list.GetAccounts().contains(kDefault));

    auto loaded = NewList();
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetAccounts(), list.GetAccounts());
}

TEST_F(UsersFile, OlderVersionsAreRead) {
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        uint32_t opPad;
    } cases[] = {
        {"version 1: PAD mask taken from the gain mask", VersionOneFile(), 6},
        {"version 2: five masks", VersionTwoFile(), 0x20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUsers(c.file);
        auto list = NewList();
        EXPECT_TRUE(list.Load());
        CSiltaUserList::Accounts expected{
            {{u"Boss", u"pw1"}, Privileges(0, 0, 0, 0, 0, 0)},
            {{u"Op", u"x"}, Privileges(1, 1, 6, 8, 0x10, c.opPad)},
        };
        EXPECT_EQ(list.GetAccounts(), expected);
    }
}

TEST_F(UsersFile, AMissingFileGivesTheDefaultAdministrator) {
    auto list = NewList();
    ASSERT_TRUE(list.StoreAccount(Privileges(1, 0, 0, 0, 0, 0), {u"stale", u"s"}));
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.GetAccounts().contains(kDefault));
}

TEST_F(UsersFile, AnUnsoundFileGivesAnEmptyList) {
    const auto v2 = VersionTwoFile();
    const auto with = [&v2](size_t at, uint8_t value) {
        auto bytes = v2;
        bytes.at(at) = value;
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"bad magic", with(0, 'R')},
        {"first word not 0", with(3, 1)},
        {"second word not 1", with(5, 2)},
        {"version 0", with(7, 0)},
        {"version 4", with(7, 4)},
        {"first tag not 0", with(9, 1)},
        {"name without its zero within its count",
         Join({kHeaderV2, "01 0E 00  02 00 4F 00 70 00  02 00 78 00 00 00", kOpFourMasks,
               " 20000000", kBossStrings, kBossFourMasks, " 00000000"})},
        {"name count 0", Join({kHeaderV2, "01 08 00  00 00  02 00 78 00 00 00", kOpFourMasks,
                               " 20000000", kBossStrings, kBossFourMasks, " 00000000"})},
        {"password without its zero within its count",
         Join({kHeaderV2, kBossStrings, kBossFourMasks, " 00000000",
               "01 0E 00  03 00 4F 00 70 00 00 00  01 00 78 00", kOpFourMasks, " 20000000"})},
        {"more accounts than data", with(10, 3)},
        {"protected form without a key", with(7, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUsers(c.file);
        auto list = NewList();
        EXPECT_FALSE(list.Load());
        EXPECT_EQ(list.Count(), 0u);
        EXPECT_TRUE(list.IsKeepingDamagedFile());
        // Kept for repair: nothing is saved over it.
        EXPECT_FALSE(list.Save());
        EXPECT_EQ(UsersBytes(), c.file);
    }
}

// A users file that is there but cannot be read: the server runs with the default
// Administrator account (as with no file), says why, and never saves over it, whatever
// accounts are added meanwhile. Root reads a file of mode 000, so that case needs
// another user (the program's own test runs it as one).
TEST_F(UsersFile, AFileThatCannotBeReadIsKeptAndTheDefaultAdministratorRuns) {
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"mode 000",
         [&] {
             SavedList();
             fs::permissions(UsersPath(), fs::perms::none);
         }},
        {"a folder in its place", [&] { fs::create_directories(UsersPath() / "inside"); }},
        {"a link to itself", [&] { fs::create_symlink(UsersPath().filename(), UsersPath()); }},
    };
    const auto snapshot = [&] {
        const auto status = fs::symlink_status(UsersPath());
        std::string s = std::to_string(int(status.type())) + " " + std::to_string(int(status.permissions()));
        if (status.type() == fs::file_type::regular) s += " " + std::to_string(fs::file_size(UsersPath()));
        return s;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(UsersPath());
        fs::remove(KeyPath());
        c.make();
        if (::geteuid() == 0 && std::string_view(c.what) == "mode 000") {
            std::cout << "[ NOTE     ] " << c.what << " left out: root reads the file anyway\n";
            continue;
        }
        const std::string before = snapshot();
        log_.clear();
        auto list = NewList();
        EXPECT_FALSE(list.Load());
        EXPECT_EQ(list.GetAccounts(), (CSiltaUserList::Accounts{{kDefault, Privileges(0, 0, 0, 0, 0, 0)}}));
        EXPECT_TRUE(list.IsKeepingUnreadableFile());
        EXPECT_NE(log_.find(UsersPath().string() + " cannot be read ("), std::string::npos) << log_;

        ASSERT_TRUE(list.StoreAccount(Privileges(0, 0, 0, 0, 0, 0), {u"new", u"n"}));
        EXPECT_FALSE(list.Save());
        EXPECT_EQ(snapshot(), before);
        EXPECT_NE(log_.find("not saved"), std::string::npos) << log_;
    }
}

// An account under the default Administrator's name and password, in a file written
// while the setting held another password, is not taken: a save would erase it.
TEST_F(UsersFile, AnAccountUnderTheDefaultKeyInTheFileIsIgnoredAndSaid) {
    const auto key = LoadOrCreateMachineKey(KeyPath());
    ASSERT_TRUE(key.has_value());
    const CSiltaUserList::Accounts written{{{u"Boss", u"pw1"}, Privileges(0, 0, 0, 0, 0, 0)},
                                           {kDefault, Privileges(1, 1, 1, 1, 1, 1)}};
    const auto bytes = users_file::Encode(written, &*key);
    ASSERT_TRUE(bytes.has_value());
    WriteUsers(*bytes);
    auto list = NewList();
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(list.GetAccounts(), (CSiltaUserList::Accounts{{{u"Boss", u"pw1"}, Privileges(0, 0, 0, 0, 0, 0)}}));
    EXPECT_NE(log_.find("default Administrator's name and password was ignored"), std::string::npos) << log_;
}

TEST_F(UsersFile, EveryTruncationGivesAnEmptyList) {
    SavedList();
    const auto key = LoadMachineKey(KeyPath());
    ASSERT_TRUE(key.has_value());
    for (const auto& file : {VersionOneFile(), VersionTwoFile(), UsersBytes()}) {
        ASSERT_TRUE(users_file::Decode(file, &*key).has_value());
        for (size_t n = 0; n < file.size(); ++n)
            EXPECT_FALSE(users_file::Decode(std::span(file).first(n), &*key).has_value()) << n;
        // And through the file: cut inside the last account.
        WriteUsers({file.begin(), file.end() - 3});
        auto list = NewList();
        EXPECT_FALSE(list.Load());
        EXPECT_EQ(list.Count(), 0u);
    }
}

TEST_F(UsersFile, AnAlteredPasswordGivesAnEmptyList) {
    SavedList();
    // A byte of the first sealed password altered (the first account is "Boss"); the
    // others still open, so the file is damaged, not the key.
    auto altered = UsersBytes();
    const size_t sealedAt = 12 + 1 + 2 + 2 + 2 * 5 + 4;
    altered.at(sealedAt + 30) ^= 0x01;
    WriteUsers(altered);
    auto list = NewList();
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.Count(), 0u);
}

// The key file missing, from another installation, or unreadable: the accounts may all
// be intact behind it. The log names the key file and why, says to put it back and never
// to reset; the server runs with the default Administrator, the file is kept, and with
// the key back every account is there again.
TEST_F(UsersFile, AKeyThatCannotBeHadKeepsTheFileAndRunsTheDefaultAdministrator) {
    const auto accounts = SavedList().GetAccounts();
    const auto saved = UsersBytes();
    const auto goodKey = ReadWholeFile(KeyPath()).value();
    const struct {
        const char* what;
        std::function<void()> make;
        const char* why;
        // What a refused save names: the key, never the file, which is intact.
        AccountsSaveFault fault = AccountsSaveFault::KeyUnreadable;
    } cases[] = {
        {"missing", [&] { fs::remove(KeyPath()); }, "is missing"},
        {"another installation's", [&] { ASSERT_TRUE(WriteFileAtomic(KeyPath(), std::vector<uint8_t>(32, 0x5A), 0600)); },
         "is not the key they were sealed with", AccountsSaveFault::KeyDiffers},
        {"holding no key", [&] { ASSERT_TRUE(WriteFileAtomic(KeyPath(), std::vector<uint8_t>(31, 1), 0600)); },
         "does not hold a key"},
        {"a folder", [&] {
             fs::remove(KeyPath());
             fs::create_directory(KeyPath());
         }, "is not a regular file"},
        {"a link to nothing", [&] {
             fs::remove(KeyPath());
             fs::create_symlink("gone.key", KeyPath());
         }, "is a link to a file that does not exist"},
        {"mode 000", [&] { fs::permissions(KeyPath(), fs::perms::none); }, "cannot be read (Permission denied)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (::geteuid() == 0 && std::string_view(c.what) == "mode 000") {
            std::cout << "[ NOTE     ] key of " << c.what << " left out: root reads the file anyway\n";
            continue;
        }
        c.make();
        log_.clear();
        auto list = NewList();
        EXPECT_FALSE(list.Load());
        EXPECT_EQ(list.GetAccounts(), (CSiltaUserList::Accounts{{kDefault, Privileges(0, 0, 0, 0, 0, 0)}}));
        EXPECT_TRUE(list.IsKeepingUnreadableFile());
        EXPECT_FALSE(list.IsKeepingDamagedFile());
        EXPECT_NE(log_.find(KeyPath().string() + ", which " + c.why), std::string::npos) << log_;
        EXPECT_NE(log_.find("put back the key file"), std::string::npos) << log_;
        EXPECT_EQ(log_.find("reset"), std::string::npos) << log_;

        ASSERT_TRUE(list.StoreAccount(Privileges(1, 0, 0, 0, 0, 0), {u"new", u"n"}));
        EXPECT_FALSE(list.Save());
        EXPECT_EQ(list.LastSaveFault(), c.fault);
        EXPECT_EQ(UsersBytes(), saved);

        fs::remove_all(KeyPath());
        ASSERT_TRUE(WriteFileAtomic(KeyPath(), goodKey, 0600));
        auto restored = NewList();
        EXPECT_TRUE(restored.Load());
        EXPECT_EQ(restored.GetAccounts(), accounts);
    }
}

// A users file that is a link: saves go to where it leads and the link stays; a link to
// nothing is a file that cannot be read, kept and said.
TEST_F(UsersFile, ALinkIsSavedThroughAndALinkToNothingIsKept) {
    SavedList();
    fs::create_directory(dir_ / "real");
    const fs::path target = dir_ / "real" / "accounts.bin";
    fs::rename(UsersPath(), target);
    fs::create_symlink(fs::path("real") / "accounts.bin", UsersPath());
    auto list = NewList();
    EXPECT_TRUE(list.Load());
    ASSERT_TRUE(list.StoreAccount(Privileges(0, 0, 0, 0, 0, 0), {u"Chief", u"pw2"}));
    EXPECT_TRUE(list.Save());
    EXPECT_TRUE(fs::is_symlink(UsersPath()));
    ASSERT_TRUE(fs::is_regular_file(target));
    auto loaded = NewList();
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.GetAccounts(), list.GetAccounts());

    fs::remove(target);
    log_.clear();
    auto dangling = NewList();
    EXPECT_FALSE(dangling.Load());
    EXPECT_TRUE(dangling.IsKeepingUnreadableFile());
    EXPECT_TRUE(dangling.GetAccounts().contains(kDefault));
    EXPECT_NE(log_.find("is a link to real/accounts.bin, which does not exist"), std::string::npos) << log_;
    ASSERT_TRUE(dangling.StoreAccount(Privileges(0, 0, 0, 0, 0, 0), {u"new", u"n"}));
    EXPECT_FALSE(dangling.Save());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(UsersPath()));
}

TEST_F(UsersFile, AccountsWithoutANameAndDuplicatesAreDropped) {
    WriteUsers(Join({"51 55 4C 00 00 01 00 02 00 00 03 00",
                     "01 0A 00  01 00 00 00  02 00 78 00 00 00", kOpFourMasks, " 20000000",
                     kOpStrings, kOpFourMasks, " 20000000",  //
                     kOpStrings, kBossFourMasks, " 00000000"}));
    auto list = NewList();
    EXPECT_TRUE(list.Load());
    // No Administrator came from the file, so the default account is there.
    CSiltaUserList::Accounts expected{
        {kDefault, Privileges(0, 0, 0, 0, 0, 0)},
        {{u"Op", u"x"}, Privileges(1, 1, 6, 8, 0x10, 0x20)},
    };
    EXPECT_EQ(list.GetAccounts(), expected);
}

// Every way a save can fail leaves the old file and says why; the server stays
// administrable. A file-size limit makes the write fail half-way, and is said as such
// (not as a full disk). Root writes in a read-only folder, so that case
// needs another user (the program's own test runs it as one).
TEST_F(UsersFile, AFailedSaveKeepsTheOldFileSaysWhyAndTheServerAdministrable) {
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
        AccountsSaveFault fault;
    } cases[] = {
        {"the key holds no key", [&] { ASSERT_TRUE(WriteFileAtomic(KeyPath(), std::vector<uint8_t>(5, 1), 0600)); },
         [] {}, AccountsSaveFault::KeyUnreadable},
        {"the key is a folder",
         [&] {
             fs::remove(KeyPath());
             fs::create_directory(KeyPath());
         },
         [&] { fs::remove(KeyPath()); }, AccountsSaveFault::KeyUnreadable},
        {"a read-only folder", [&] { fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec); },
         [&] { fs::permissions(dir_, fs::perms::owner_all); }, AccountsSaveFault::NotWritable},
        {"a read-only folder and no key yet",
         [&] {
             fs::remove(KeyPath());
             fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [&] { fs::permissions(dir_, fs::perms::owner_all); }, AccountsSaveFault::NotWritable},
        {"a file-size limit", [] {}, [] {}, AccountsSaveFault::FileSizeLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string_view what = c.what;
        if (::geteuid() == 0 && what.starts_with("a read-only folder")) {
            std::cout << "[ NOTE     ] " << c.what << " left out: root writes there anyway\n";
            continue;
        }
        fs::remove_all(KeyPath());
        SavedList();
        const auto before = UsersBytes();
        auto list = NewList();
        ASSERT_TRUE(list.Load());
        c.make();
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(list.StoreAccount(Privileges(1, 0, 0, 0, 0, 0), {u"user" + std::u16string(1, char16_t(u'A' + i)), u"p"}));
        ASSERT_TRUE(list.RemoveAccount({u"Boss", u"pw1"}));
        log_.clear();
        bool savedOk = true;
        if (c.fault == AccountsSaveFault::FileSizeLimit) {
            struct sigaction ignore {}, old {};
            ignore.sa_handler = SIG_IGN;
            ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
            rlimit limit{}, saved{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
            limit = saved;
            limit.rlim_cur = 1024;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
            savedOk = list.Save();
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
            ASSERT_EQ(::sigaction(SIGXFSZ, &old, nullptr), 0);
        } else {
            savedOk = list.Save();
        }
        c.undo();
        EXPECT_FALSE(savedOk);
        EXPECT_EQ(list.LastSaveFault(), c.fault);
        EXPECT_NE(log_.find("The user accounts were not saved to " + UsersPath().string() + ": "), std::string::npos)
            << log_;
        EXPECT_EQ(UsersBytes(), before);
        EXPECT_TRUE(list.GetAccounts().contains(kDefault));
    }
}

TEST_F(UsersFile, ResetKeepsTheOldFileBesideAnEmptyOneAndLeavesTheList) {
    auto list = SavedList();
    const auto accounts = list.GetAccounts();
    const auto before = UsersBytes();
    fs::path kept;
    ASSERT_TRUE(list.Reset(&kept));
    EXPECT_EQ(ToHex(UsersBytes()), ToHex(Hex("51 55 4C 00 00 01 00 01 00 00 00 00")));
    EXPECT_EQ(ModeOf(UsersPath()), 0600u);
    EXPECT_EQ(list.GetAccounts(), accounts);
    EXPECT_EQ(kept, dir_ / "SiltaUsers.bin.old");
    EXPECT_EQ(ReadWholeFile(kept), before);

    auto loaded = NewList();
    EXPECT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.Count(), 1u);
    EXPECT_TRUE(loaded.GetAccounts().contains(kDefault));

    // A second reset keeps the first one's file as well.
    const auto empty = UsersBytes();
    ASSERT_TRUE(list.Reset(&kept));
    EXPECT_EQ(kept, dir_ / "SiltaUsers.bin.old.2");
    EXPECT_EQ(ReadWholeFile(kept), empty);
    EXPECT_EQ(ReadWholeFile(dir_ / "SiltaUsers.bin.old"), before);
    fs::remove(kept);
    kept = dir_ / "SiltaUsers.bin.old";

    // Through a link: the link stays and the file it leads to is kept beside it.
    fs::create_directory(dir_ / "real");
    fs::rename(kept, dir_ / "real" / "accounts.bin");
    fs::remove(UsersPath());
    fs::create_symlink(fs::path("real") / "accounts.bin", UsersPath());
    ASSERT_TRUE(list.Reset(&kept));
    EXPECT_TRUE(fs::is_symlink(UsersPath()));
    EXPECT_EQ(kept, fs::weakly_canonical(dir_ / "real" / "accounts.bin.old"));
    EXPECT_EQ(ReadWholeFile(kept), before);

    // No file: nothing to keep.
    fs::remove(UsersPath());
    ASSERT_TRUE(list.Reset(&kept));
    EXPECT_TRUE(kept.empty());

    const CSiltaServerUserList nowhere(dir_ / "missing" / "folder", kDefaultPassword);
    EXPECT_FALSE(nowhere.Reset());
}

TEST_F(UsersFile, AKeyFileReadableByOthersIsTightened) {
    ASSERT_TRUE(WriteFileAtomic(KeyPath(), std::vector<uint8_t>(32, 7), 0644));
    const auto key = LoadOrCreateMachineKey(KeyPath());
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->Bytes()[0], 7);
    EXPECT_EQ(ModeOf(KeyPath()), 0600u);
}

using DefaultPassword = UsersFile;

TEST_F(DefaultPassword, MadeOnceStoredPrivatelyAndNeverLogged) {
    SettingsStore store(dir_);
    const auto made = ObtainDefaultAdministratorPassword(store);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->size(), 20u);
    const auto file = store.KeyFile(kDefaultAdministratorPasswordKey);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(ModeOf(*file), 0600u);
    EXPECT_NE(log_.find(file->string()), std::string::npos);  // where, not what
    EXPECT_EQ(log_.find(std::string(made->begin(), made->end())), std::string::npos);

    EXPECT_EQ(ObtainDefaultAdministratorPassword(store), made);
    EXPECT_NE(GenerateAdministratorPassword(), *made);

    // A password set by the administrator is used as it is.
    ASSERT_TRUE(store.WriteString(kDefaultAdministratorPasswordKey,
                                  kDefaultAdministratorPasswordValue, u"chosen"));
    EXPECT_EQ(ObtainDefaultAdministratorPassword(store), u"chosen");
}

TEST_F(DefaultPassword, NoneWhenItCannotBeStored) {
    ASSERT_TRUE(WriteFileAtomic(dir_ / "Software", std::string_view("not a folder")));
    SettingsStore store(dir_);
    EXPECT_FALSE(ObtainDefaultAdministratorPassword(store).has_value());
    EXPECT_NE(log_.find("no default Administrator"), std::string::npos);
}

// A save that fails while the list is what the file holds (a stop on a full disk or in a
// read-only folder) loses nothing and says nothing; one that would lose a change says it,
// naming the file a link leads to, where the fault is.
TEST_F(UsersFile, AFailedSaveIsSaidOnlyWhenItLosesAChangeAndNamesWhereALinkLeads) {
    using test::SaveFault;
    SavedList();
    fs::create_directory(dir_ / "real");
    const fs::path target = dir_ / "real" / "accounts.bin";
    fs::rename(UsersPath(), target);
    fs::create_symlink(fs::path("real") / "accounts.bin", UsersPath());
    for (const SaveFault fault : {SaveFault::ReadOnlyFolder, SaveFault::FullDisk}) {
        for (const bool change : {false, true}) {
            SCOPED_TRACE(std::string(test::SaveFaultName(fault)) + (change ? " after a change" : " unchanged"));
            const auto before = ReadWholeFile(target);
            // The child's log is its own: it answers whether the log says what it should.
            const int result = test::RunWithSaveFault(fault, dir_ / "real", [&] {
                log_.clear();
                auto list = NewList();
                if (!list.Load()) return false;
                if (change && !list.StoreAccount(Privileges(0, 0, 0, 0, 0, 0), {u"extra", u"x"})) return false;
                if (list.Save()) return false;
                const std::string said = "The user accounts were not saved to " + UsersPath().string() +
                                         " (a link to " + target.string() + ")";
                return change ? log_.find(said) != std::string::npos : log_.empty();
            });
            EXPECT_EQ(result, 1);
            EXPECT_EQ(ReadWholeFile(target), before);
            EXPECT_TRUE(fs::is_symlink(UsersPath()));
        }
    }
}

}  // namespace
}  // namespace silta
