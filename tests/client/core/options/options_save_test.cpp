/*
 * Checks how client options are saved into two settings scopes, machine and user, with the
 * password going to a secret store instead of a file. A test fills an options object, saves it
 * through stores opened on temporary folders, then either loads a fresh object or reads the stores
 * and raw files directly. Tests that need a machine scope closed to the caller save in a child
 * process running as another user, so what comes back is the files on disk and an exit status.
 * Folder setup, the user switch and the file scan come from the shared fixture base.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "client/core/options/options.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/settings_text.h"
#include "tests/client/core/options/options_test_roots.h"
#include "tests/client/core/options/secret_store_fake.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
constexpr auto kSaveKey = CSiltaOptions::kSettingsKey;
// The two non-ASCII letters make the encodings differ: U+00DF is the bytes C3 9F in UTF-8 but DF
// 00 in little-endian UTF-16. A search for one spelling would therefore miss the other.
constexpr std::u16string_view kSecret = u"Pa\u00dfw\u00f6rd-7q";

// The options as a user would set them: every machine value away from its default.
CSiltaOptions Edited() {
    CSiltaOptions o;
    o.name = u"operator";
    o.password = std::u16string(kSecret);
    o.RememberPassword = 1;
    o.Server = u"studio-pc";
    o.SocketPort = 4000;
    o.OnlineMode = 1;
    o.CheckOnlineModeAtStartup = 0;
    o.GUIEnableFlags = 255;
    o.TopmostFlags = 3;
    o.WarningLevel = 30;
    o.OverrangeReadouts = 9;
    o.AutoPopUpLog = 0;
    o.AutoClearLog = 1;
    o.LogOverrange = 1;
    o.LevelSampling = 8;
    o.IncludeYamahaSetup = 1;
    o.NightMode = 1;
    o.VerticalMatrix = 1;
    o.WorkstationMode = 0;  // from the machine scope only
    return o;
}

// Every spelling in which a settings file could hold the secret.
std::vector<std::string> Spellings(std::u16string_view secret) {
    const std::string utf8 = *settings_text::ToUtf8(secret);
    std::string utf16;
    for (char16_t unit : secret) {
        // Low byte first, so U+00DF becomes DF 00, the little-endian layout.
        utf16.push_back(char(unit & 0xFF));
        utf16.push_back(char(unit >> 8));
    }
    // Converting each char to uint8_t keeps bytes above 7F as 128 to 255, even where char is
    // signed.
    const auto bytes = [](const std::string& s) {
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    return {utf8, utf16, settings_text::EscapeText(secret), settings_text::FormatHex(bytes(utf8)),
            settings_text::FormatHex(bytes(utf16))};
}

// Adds seeded machine values, save and load helpers and a fake keyring to the temporary roots.
// GoogleTest builds a new fixture object for each test, so neither files nor keyring entries carry
// over from one test to the next.
class OptionsSave : public test::OptionsRoots {
protected:
    // The base must run first, because it creates the folders that MachineRoot and UserRoot name.
    // The two seeded values are ones a save has to leave alone; they let tests tell an untouched
    // machine file from a rewritten one.
    void SetUp() override {
        OptionsRoots::SetUp();
        SettingsStore machine(MachineRoot());
        ASSERT_TRUE(machine.WriteDword(kSaveKey, "WorkstationMode", 0));
        ASSERT_TRUE(machine.WriteDword(kSaveKey, "Log", 1));
    }
    // Opens new stores for each call, so a later Load through these helpers is handed nothing from
    // an earlier Save but the folders and the secret store. A null secrets pointer stands for a
    // machine without a keyring.
    bool Save(CSiltaOptions& options, ISecretStore* secrets) {
        SettingsStore machine(MachineRoot());
        SettingsStore user(UserRoot());
        return options.Save({machine, user, secrets});
    }
    bool Load(CSiltaOptions& options, ISecretStore* secrets) {
        SettingsStore machine(MachineRoot());
        SettingsStore user(UserRoot());
        return options.Load({machine, user, secrets});
    }
    // Saves as a desktop user who cannot write the machine scope. The child process
    // succeeds when Save did and the secret went to its keyring.
    void SaveAsDesktopUser(const CSiltaOptions& options) {
        // Has to happen before the child starts: a root test hands the user folder to the other
        // user here, which the child could no longer do once it has dropped its rights.
        test::LockMachineScopeForOthers(MachineRoot(), UserRoot());
        // The statement runs in a child process, so its keyring vanishes with it and must be
        // judged there. Exit code 0 means saved with the right secret, 1 means either part failed,
        // and 90 comes from BecomeOtherUser when the switch fails.
        EXPECT_EXIT(
            {
                test::BecomeOtherUser();
                CSiltaOptions copy = options;
                test::FakeSecretStore keyring;
                const bool saved = Save(copy, &keyring);
                const auto it = keyring.secrets.find(CSiltaOptions::kPasswordSecret);
                std::_Exit(saved && it != keyring.secrets.end() && it->second == kSecret ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
    // Searches each file under both roots for each spelling, so a leak into an unexpected file or
    // value name is found as well.
    void ExpectSecretInNoFile() {
        for (const auto& content : AllFileContents())
            for (const auto& spelling : Spellings(kSecret))
                EXPECT_EQ(content.find(spelling), std::string::npos) << content;
    }

    test::FakeSecretStore keyring_;
};

TEST_F(OptionsSave, SavedOptionsLoadBack) {
    CSiltaOptions saved = Edited();
    ASSERT_TRUE(Save(saved, &keyring_));
    CSiltaOptions loaded;
    EXPECT_TRUE(Load(loaded, &keyring_));
    EXPECT_EQ(loaded.Server, saved.Server);
    EXPECT_EQ(loaded.name, saved.name);
    EXPECT_EQ(loaded.password, saved.password);
    EXPECT_TRUE(loaded.CredentialsKnown);
    // A range over a braced list needs one common type, so the fields listed here must share the
    // same member type; the string fields are compared separately above.
    for (auto field : {&CSiltaOptions::SocketPort, &CSiltaOptions::OnlineMode,
                       &CSiltaOptions::CheckOnlineModeAtStartup, &CSiltaOptions::GUIEnableFlags,
                       &CSiltaOptions::TopmostFlags, &CSiltaOptions::WarningLevel,
                       &CSiltaOptions::OverrangeReadouts, &CSiltaOptions::AutoPopUpLog,
                       &CSiltaOptions::AutoClearLog, &CSiltaOptions::LogOverrange,
                       &CSiltaOptions::LevelSampling, &CSiltaOptions::IncludeYamahaSetup,
                       &CSiltaOptions::NightMode, &CSiltaOptions::VerticalMatrix,
                       &CSiltaOptions::RememberPassword})
        EXPECT_EQ(loaded.*field, saved.*field);
}

TEST_F(OptionsSave, ADesktopUserSavesMachineValuesInTheUserScope) {
    // The macro expands to GTEST_SKIP, which returns from the enclosing function, so it belongs
    // directly in the test body and before any work.
    SILTA_SKIP_UNLESS_OTHER_USER();
    SaveAsDesktopUser(Edited());
    const SettingsStore machine(MachineRoot());
    // An absent value reads as false, which is distinct from a stored 0. This asserts that the
    // value does not exist in the machine scope.
    EXPECT_FALSE(machine.ReadDword(kSaveKey, "WarningLevel")) << "the machine scope is unchanged";
    const SettingsStore user(UserRoot());
    EXPECT_EQ(user.ReadDword(kSaveKey, "WarningLevel"), 30u);
    EXPECT_EQ(user.ReadString(kSaveKey, "Server"), std::u16string(u"studio-pc"));
    ExpectSecretInNoFile();

    // The child's keyring is gone, so the secret it received is entered again here for the load in
    // this process.
    keyring_.secrets[std::string(CSiltaOptions::kPasswordSecret)] = std::u16string(kSecret);
    CSiltaOptions loaded;
    EXPECT_TRUE(Load(loaded, &keyring_));
    EXPECT_EQ(loaded.WarningLevel, 30u);
    EXPECT_EQ(loaded.Server, u"studio-pc");
    // Comes from the machine value seeded in SetUp, which shows that a load merges both scopes.
    EXPECT_EQ(loaded.Log, 1u);
    EXPECT_EQ(loaded.name, u"operator") << "workstation mode stays off";
}

// A desktop user who changed nothing leaves the machine values to the administrator: no
// copy of a value the machine file holds, nor of a default it lacks; a value the user changed is copied alone, and the administrator's later
// settings of the others still reach the next load.
TEST_F(OptionsSave, ADesktopUserCopiesOnlyTheValuesTheUserChanged) {
    SILTA_SKIP_UNLESS_OTHER_USER();
    {
        // Written before the lock, while the machine folder is still writable for a test that does
        // not run as root.
        SettingsStore machine(MachineRoot());
        ASSERT_TRUE(machine.WriteDword(kSaveKey, "WarningLevel", 40));
        ASSERT_TRUE(machine.WriteString(kSaveKey, "Server", u"studio-pc"));
    }
    test::LockMachineScopeForOthers(MachineRoot(), UserRoot());
    // Plays one session of the desktop user: load, change at most NightMode, save. Loading into
    // the same object that is saved matters, since a value counts as changed relative to what was
    // loaded.
    const auto saveAsUser = [&](uint32_t nightMode) {
        EXPECT_EXIT(
            {
                test::BecomeOtherUser();
                CSiltaOptions options;
                (void)Load(options, nullptr);
                options.NightMode = nightMode;
                std::_Exit(Save(options, nullptr) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    };
    // Nothing stores NightMode yet, so 0 leaves it as loaded and this session changes nothing.
    saveAsUser(0);
    const SettingsStore user(UserRoot());
    for (const char* name : {"WarningLevel", "NightMode", "GUIEnableFlags",
                                       "OnlineMode", "VerticalMatrix", "SocketPort"})
        EXPECT_FALSE(user.ReadDword(kSaveKey, name)) << name;
    EXPECT_FALSE(user.ReadString(kSaveKey, "Server"));

    saveAsUser(1);
    EXPECT_EQ(user.ReadDword(kSaveKey, "NightMode"), 1u);
    // A user copy would hide a later machine value, so WarningLevel must still be absent after a
    // session that changed just NightMode.
    EXPECT_FALSE(user.ReadDword(kSaveKey, "WarningLevel"));

    ASSERT_TRUE(SettingsStore(MachineRoot()).WriteDword(kSaveKey, "WarningLevel", 55));
    CSiltaOptions loaded;
    (void)Load(loaded, nullptr);
    EXPECT_EQ(loaded.WarningLevel, 55u);
    EXPECT_EQ(loaded.NightMode, 1u);
    EXPECT_EQ(loaded.Server, u"studio-pc");
}

TEST_F(OptionsSave, AnUnchangedSaveRewritesNoFile) {
    CSiltaOptions options = Edited();
    ASSERT_TRUE(Save(options, &keyring_));
    const auto machineFile = *SettingsStore(MachineRoot()).KeyFile(kSaveKey);
    const auto userFile = *SettingsStore(UserRoot()).KeyFile(kSaveKey);
    // A rewrite renames a new file over the old one: another inode.
    const auto inode = [](const fs::path& file) {
        // The struct keyword is required, because a function named stat hides the type of the same
        // name.
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Taken after the first save. A replacement file is created while the old one still exists, so
    // the two cannot share an inode number and a rewrite shows up as a difference.
    const auto machineInode = inode(machineFile);
    const auto userInode = inode(userFile);
    ASSERT_TRUE(Save(options, &keyring_));
    EXPECT_EQ(inode(machineFile), machineInode);
    EXPECT_EQ(inode(userFile), userInode);
}

TEST_F(OptionsSave, WorkstationModeAndLogAreNeverWritten) {
    CSiltaOptions options = Edited();
    // Both values are the opposite of the seeded 0 and 1, so writing either of them would be
    // visible below.
    options.WorkstationMode = 1;
    options.Log = 0;
    ASSERT_TRUE(Save(options, &keyring_));
    const SettingsStore machine(MachineRoot());
    const SettingsStore user(UserRoot());
    EXPECT_EQ(machine.ReadDword(kSaveKey, "WorkstationMode"), 0u);
    EXPECT_EQ(machine.ReadDword(kSaveKey, "Log"), 1u);
    EXPECT_FALSE(user.ReadDword(kSaveKey, "WorkstationMode"));
    EXPECT_FALSE(user.ReadDword(kSaveKey, "Log"));
}

TEST_F(OptionsSave, AMachineWriteRemovesTheUserCopyThatWouldHideIt) {
    // The machine scope is writable here, so the save puts 30 there. If the user's 60 stayed, the
    // next load would take 60 and the saved value would seem lost.
    SettingsStore user(UserRoot());
    ASSERT_TRUE(user.WriteDword(kSaveKey, "WarningLevel", 60));
    ASSERT_TRUE(user.WriteString(kSaveKey, "Server", u"old-pc"));
    CSiltaOptions options = Edited();
    ASSERT_TRUE(Save(options, &keyring_));
    EXPECT_FALSE(user.ReadDword(kSaveKey, "WarningLevel"));
    EXPECT_FALSE(user.ReadString(kSaveKey, "Server"));
    EXPECT_EQ(SettingsStore(MachineRoot()).ReadDword(kSaveKey, "WarningLevel"), 30u);
}

TEST_F(OptionsSave, TheRememberedPasswordIsInNoFile) {
    // A stray clear-text value from a hand edit goes too.
    for (const auto& root : {MachineRoot(), UserRoot()})
        ASSERT_TRUE(SettingsStore(root).WriteString(kSaveKey, "Password", kSecret));
    // The stray values hold the same secret the file search looks for, so the search fails unless
    // the save removes them from both scopes.
    CSiltaOptions options = Edited();
    EXPECT_TRUE(Save(options, &keyring_));
    EXPECT_EQ(keyring_.secrets.at(std::string(CSiltaOptions::kPasswordSecret)), kSecret);
    ExpectSecretInNoFile();
}

TEST_F(OptionsSave, WithoutAKeyringThePasswordIsNotRememberedAnywhere) {
    test::FakeSecretStore silent;
    silent.answering = false;
    test::FakeSecretStore refusing;
    refusing.refuseWrites = true;
    // Three ways to lack a usable keyring: one that does not answer, one that refuses writes, and
    // none at all. Each must make the save report failure rather than fall back to a file, and the
    // next load must come up without credentials.
    for (ISecretStore* secrets : {static_cast<ISecretStore*>(&silent),
                                  static_cast<ISecretStore*>(&refusing), static_cast<ISecretStore*>(nullptr)}) {
        CSiltaOptions options = Edited();
        EXPECT_FALSE(Save(options, secrets));
        ExpectSecretInNoFile();
        CSiltaOptions loaded;
        EXPECT_FALSE(Load(loaded, secrets));
        EXPECT_EQ(loaded.password, u"");
        EXPECT_FALSE(loaded.CredentialsKnown);
    }
    EXPECT_TRUE(refusing.secrets.empty());
}

TEST_F(OptionsSave, NotRememberingRemovesTheKeyringEntry) {
    keyring_.secrets[std::string(CSiltaOptions::kPasswordSecret)] = u"older";
    CSiltaOptions options = Edited();
    options.RememberPassword = 0;
    EXPECT_TRUE(Save(options, &keyring_));
    EXPECT_TRUE(keyring_.secrets.empty());
    // The choice is stored as an explicit 0 in the user scope, not merely left out.
    EXPECT_EQ(SettingsStore(UserRoot()).ReadDword(kSaveKey, "RememberPassword"), 0u);
}

TEST_F(OptionsSave, TheInstallationPasswordIsNeverCopiedToTheKeyring) {
    StoreDefaultPassword(u"inst-pw");
    keyring_.secrets[std::string(CSiltaOptions::kPasswordSecret)] = u"older";
    CSiltaOptions options = Edited();
    options.name = u"Administrator";
    options.password = u"inst-pw";
    EXPECT_TRUE(Save(options, &keyring_));
    // The write counter is needed besides the empty map, since a write followed by a removal would
    // also leave the map empty.
    EXPECT_EQ(keyring_.writes, 0);
    EXPECT_TRUE(keyring_.secrets.empty()) << "a stale remembered password would linger";
}

// Remembering the installation's password holds across restarts although it never reaches
// the keyring; it is read afresh, so a changed or unreadable installation password asks.
TEST_F(OptionsSave, TheRememberedInstallationPasswordHoldsAcrossRestarts) {
    struct Case {
        const char* what;
        ISecretStore* secrets;
        std::optional<std::u16string> installationAtLoad;  // none: the file is gone
        std::u16string password;
        bool known;
    };
    test::FakeSecretStore empty;
    // In the third row inst-pw is saved but new-pw is loaded, which shows that the save kept a
    // note of where the password comes from and not the password itself.
    const Case cases[] = {
        {"with a keyring", &keyring_, u"inst-pw", u"inst-pw", true},
        {"without a keyring", nullptr, u"inst-pw", u"inst-pw", true},
        {"installation password changed since", &keyring_, u"new-pw", u"new-pw", true},
        {"installation password gone", &empty, std::nullopt, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored again for each case, because the previous one may have replaced or removed the
        // file.
        StoreDefaultPassword(u"inst-pw");
        CSiltaOptions options = Edited();
        options.name = u"Administrator";
        options.password = u"inst-pw";
        EXPECT_TRUE(Save(options, c.secrets));
        EXPECT_EQ(keyring_.writes, 0);
        // Changes the installation between save and load, as if it happened while the client was
        // closed.
        if (c.installationAtLoad) StoreDefaultPassword(*c.installationAtLoad);
        else fs::remove(DefaultPasswordFile());

        CSiltaOptions loaded;
        EXPECT_EQ(Load(loaded, c.secrets), c.known);
        EXPECT_EQ(loaded.CredentialsKnown, c.known);
        EXPECT_EQ(loaded.password, c.password);
        EXPECT_EQ(loaded.name, u"Administrator");
    }

    // Another password remembered later replaces the note.
    StoreDefaultPassword(u"inst-pw");
    // With inst-pw back in place, a leftover note would still resolve to it. Getting kSecret
    // therefore proves the note was replaced.
    CSiltaOptions options = Edited();
    EXPECT_TRUE(Save(options, &keyring_));
    CSiltaOptions loaded;
    EXPECT_TRUE(Load(loaded, &keyring_));
    EXPECT_EQ(loaded.password, kSecret);
    EXPECT_EQ(loaded.GetPasswordSource(), PasswordSource::Remembered);
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

TEST_F(OptionsSave, WithoutStoresTheEnvironmentScopesAndTheProcessKeyringServe) {
    ASSERT_EQ(::setenv("SILTAVOX_SYSTEM_DIR", MachineRoot().c_str(), 1), 0);
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", UserRoot().c_str(), 1), 0);
    // Shared by both options objects, so the password one of them saves can be found by the other.
    auto keyring = std::make_shared<test::FakeSecretStore>();
    CSiltaOptions options = Edited();
    options.SetSecretStore(keyring);
    // The results are kept and checked after the variables are unset, because the environment
    // belongs to the whole process and other tests run in it.
    const bool saved = options.Save();
    CSiltaOptions loaded;
    loaded.SetSecretStore(keyring);
    const bool loadedAll = loaded.Load();
    ::unsetenv("SILTAVOX_SYSTEM_DIR");
    ::unsetenv("XDG_CONFIG_HOME");

    EXPECT_TRUE(saved);
    EXPECT_TRUE(loadedAll);
    EXPECT_EQ(SettingsStore(MachineRoot()).ReadDword(kSaveKey, "WarningLevel"), 30u);
    // The user scope is a siltavox folder below XDG_CONFIG_HOME, whereas SILTAVOX_SYSTEM_DIR names
    // the machine root itself.
    EXPECT_EQ(SettingsStore(UserRoot() / "siltavox").ReadString(kSaveKey, "UserName"),
              std::u16string(u"operator"));
    EXPECT_EQ(loaded.password, kSecret);
    EXPECT_TRUE(loaded.CredentialsKnown);
}


// A failed save names the file the values had to go to: a machine scope that cannot be
// written sends them to the user's file, whose failure is the one to report.
TEST_F(OptionsSave, AFailedSaveNamesTheFileTheValuesHadToGoTo) {
    struct Case {
        const char* name;
        bool machineWritable;
        bool userBlocked;
    };
    // The third row fails although the machine scope works, since values such as the user name
    // still belong in the user's file.
    const Case cases[] = {{"machine not writable, user's file a folder", false, true},
                          {"machine not writable, user's file fine", false, false},
                          {"machine writable, user's file a folder", true, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Own roots for each case, such as machine0 and user0, keep the cases apart. They sit
        // beside the fixture's folders, so TearDown removes them too.
        const fs::path machineRoot = MachineRoot().parent_path() / ("machine" + std::to_string(i));
        const fs::path userRoot = UserRoot().parent_path() / ("user" + std::to_string(i));
        if (c.machineWritable) {
            fs::create_directories(machineRoot);
        } else {
            // A regular file in place of the folder blocks writes below it even for root, which
            // permission bits would not do.
            ASSERT_TRUE(WriteFileAtomic(machineRoot, std::string("not a folder")));  // where /etc/siltavox was
        }
        SettingsStore machine(machineRoot);
        SettingsStore user(userRoot);
        const fs::path userFile = *user.KeyFile(kSaveKey);
        // A folder where the settings file belongs makes replacing it fail with EISDIR, again for
        // root as well.
        if (c.userBlocked) fs::create_directories(userFile);
        CSiltaOptions options = Edited();
        // Keeps the keyring from deciding the result, so a failure can be put down to the files.
        options.RememberPassword = 0;
        const bool saved = options.Save({machine, user, &keyring_});
        EXPECT_EQ(saved, !c.userBlocked);
        // In the second row the unwritable machine scope is not an error, because the user's file
        // took the values: the path stays empty and the error 0.
        EXPECT_EQ(options.SaveFailedFile(), c.userBlocked ? userFile : fs::path());
        EXPECT_EQ(options.SaveFailedError(), c.userBlocked ? EISDIR : 0);
    }
}

}  // namespace
}  // namespace silta
