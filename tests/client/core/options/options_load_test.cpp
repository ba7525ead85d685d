/*
 * Checks how the client's options are put together from a machine store, a user store and a
 * keyring, and when loading reports failure. Each test writes key files below the two roots, fills
 * a fake keyring if it needs one, calls Load and compares the record field by field. Results
 * depend on order: a missing or corrected value makes the result false, and range corrections
 * later in the same load are then skipped. Workstation mode is applied over what was loaded,
 * replacing the account, the server and the port, so tests of the plain values keep it at 0.
 */
#include "client/core/options/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "client/core/options/options_fields.h"
#include "model/options/options_server.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "platform/settings_text.h"
#include "tests/client/core/options/options_test_roots.h"
#include "tests/client/core/options/secret_store_fake.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using options_fields::MachineDwordOptions;
constexpr auto kKey = CSiltaOptions::kSettingsKey;

using Value = std::variant<uint32_t, std::u16string>;
using Values = std::map<std::string, std::optional<Value>>;  // none: not stored

// The base that each case changes. Several values differ from the defaults, such as port 4000
// against 27030 and GUIEnableFlags 255 against 111, so a value that was not read shows up.
// WorkstationMode is 0 because 1 would replace the server and the user name.
Values AllValidMachine() {
    return {{"Server", std::u16string(u"studio-pc")},
            {"SocketPort", 4000u},
            {"OnlineMode", 1u},
            {"CheckOnlineModeAtStartup", 0u},
            {"GUIEnableFlags", 255u},
            {"TopmostFlags", 3u},
            {"WarningLevel", 40u},
            {"OverrangeReadouts", 5u},
            {"AutoPopUpLog", 0u},
            {"AutoClearLog", 1u},
            {"LogOverrange", 1u},
            {"LevelSampling", 7u},
            {"Log", 1u},
            {"IncludeYamahaSetup", 1u},
            {"WorkstationMode", 0u},
            {"NightMode", 1u},
            {"VerticalMatrix", 1u}};
}

// Works on its own copy of the values. A change to none keeps the name in the map with nothing in
// it, so Store leaves that value out of the file while a lookup by name still succeeds.
Values Changed(Values values, const Values& changes) {
    for (const auto& [name, value] : changes) values[name] = value;
    return values;
}

// Every DWORD machine value of a record, by name.
std::map<std::string, uint32_t> Dwords(const CSiltaOptions& options) {
    std::map<std::string, uint32_t> dwords;
    // The table pairs each value's name with a pointer to the record's member, so an option added
    // there joins the comparisons. The test that lists all names and values must then be extended
    // too. Server is text and is checked separately.
    for (const auto& option : MachineDwordOptions())
        dwords[std::string(option.name)] = options.*option.field;
    return dwords;
}

class OptionsLoad : public test::OptionsRoots {
protected:
    // Adds the values to the key's file in one write (one flush instead of one per value).
    void Store(const fs::path& root, const Values& values) {
        const auto file = *SettingsStore(root).KeyFile(kKey);
        std::string text;
        // Existing text is kept and the new lines go after it. A name already in the file would
        // then stand there twice, so callers add only names the file lacks or clear the root
        // first.
        if (const auto old = ReadWholeFile(file)) text.assign(old->begin(), old->end());
        for (const auto& [name, value] : values) {
            if (!value) continue;
            if (const auto* number = std::get_if<uint32_t>(&*value))
                text += name + "=dword:" + std::to_string(*number) + "\n";
            else
                text += name + "=str:" + settings_text::EscapeText(std::get<std::u16string>(*value)) + "\n";
        }
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(WriteFileAtomic(file, text));
    }
    // With no `remember` given, RememberPassword is left as the store has it, which in a fresh
    // root means missing. That is a different case from a stored 0: missing makes Load return
    // false, 0 does not.
    void StoreUser(std::u16string_view name, std::optional<uint32_t> remember) {
        SettingsStore user(UserRoot());
        ASSERT_TRUE(user.WriteString(kKey, "UserName", name));
        if (remember) {
            ASSERT_TRUE(user.WriteDword(kKey, "RememberPassword", *remember));
        }
    }
    // The machine values and a valid user part that does not remember the password.
    void StoreValid(const Values& changes = {}) {
        Store(MachineRoot(), Changed(AllValidMachine(), changes));
        StoreUser(u"operator", 0);
    }
    // A null `secrets` means the fixture's own keyring, so this helper cannot express "no
    // keyring"; the test for that calls the record's Load itself.
    bool Load(CSiltaOptions& options, ISecretStore* secrets = nullptr) {
        SettingsStore machine(MachineRoot());
        SettingsStore user(UserRoot());
        return options.Load({machine, user, secrets ? secrets : &keyring_});
    }

    test::FakeSecretStore keyring_;
};

TEST_F(OptionsLoad, AllValidValuesAreTakenAsStored) {
    StoreValid();
    CSiltaOptions options;
    EXPECT_TRUE(Load(options));
    EXPECT_EQ(options.Server, u"studio-pc");
    EXPECT_EQ(options.name, u"operator");
    EXPECT_EQ(Dwords(options), (std::map<std::string, uint32_t>{
                                   {"SocketPort", 4000}, {"OnlineMode", 1},
                                   {"CheckOnlineModeAtStartup", 0}, {"GUIEnableFlags", 255},
                                   {"TopmostFlags", 3}, {"WarningLevel", 40},
                                   {"OverrangeReadouts", 5}, {"AutoPopUpLog", 0},
                                   {"AutoClearLog", 1}, {"LogOverrange", 1},
                                   {"LevelSampling", 7}, {"Log", 1},
                                   {"IncludeYamahaSetup", 1}, {"WorkstationMode", 0},
                                   {"NightMode", 1}, {"VerticalMatrix", 1}}));
}

struct CorrectionCase {
    const char* what;
    Values stored;                          // changes to the all-valid machine values
    // Applied over the stored numbers to form the expected record. A missing value is listed with
    // its default, and an empty map means that all numbers come back as stored or that only Server
    // is affected.
    std::map<std::string, uint32_t> read;  // values that differ from the stored ones
    bool result;
};

// The pairs of cases show the rule. WarningLevel 10 becomes 20 when all before it was valid, but
// stays 10 after a missing OnlineMode, because the result is already false. A correction itself
// also makes the result false: OverrangeReadouts 0 becomes 1, and the LevelSampling 101 that
// follows is kept instead of becoming 100. Changing the order in which Load reads the values would
// therefore change what it returns.
TEST_F(OptionsLoad, CorrectionsHappenOnlyWhileTheResultIsStillTrue) {
    const CorrectionCase cases[] = {
        {"WarningLevel 10 with every earlier value valid", {{"WarningLevel", 10u}}, {{"WarningLevel", 20}}, false},
        {"WarningLevel 10 after a missing OnlineMode", {{"OnlineMode", std::nullopt}, {"WarningLevel", 10u}},
         {{"OnlineMode", 0}, {"WarningLevel", 10}}, false},
        {"WarningLevel 61", {{"WarningLevel", 61u}}, {{"WarningLevel", 60}}, false},
        {"OnlineMode 2", {{"OnlineMode", 2u}}, {{"OnlineMode", 1}}, false},
        {"OverrangeReadouts 0, then LevelSampling 101 is kept",
         {{"OverrangeReadouts", 0u}, {"LevelSampling", 101u}},
         {{"OverrangeReadouts", 1}, {"LevelSampling", 101}}, false},
        {"LevelSampling 0", {{"LevelSampling", 0u}}, {{"LevelSampling", 1}}, false},
        {"LevelSampling 101", {{"LevelSampling", 101u}}, {{"LevelSampling", 100}}, false},
        {"Log missing does not fail", {{"Log", std::nullopt}}, {{"Log", 0}}, true},
        {"Log 7", {{"Log", 7u}}, {{"Log", 1}}, false},
        {"Log 7 after a corrected WarningLevel", {{"WarningLevel", 5u}, {"Log", 7u}},
         {{"WarningLevel", 20}, {"Log", 7}}, false},
        {"a missing GUIEnableFlags keeps a later WarningLevel 100",
         {{"GUIEnableFlags", std::nullopt}, {"WarningLevel", 100u}},
         {{"GUIEnableFlags", 111}, {"WarningLevel", 100}}, false},
        {"a missing Server keeps a later OnlineMode 9", {{"Server", std::nullopt}, {"OnlineMode", 9u}},
         {{"OnlineMode", 9}}, false},
        {"flags become 1 without failing",
         {{"CheckOnlineModeAtStartup", 7u}, {"NightMode", 9u}, {"IncludeYamahaSetup", 0x100u}},
         {{"CheckOnlineModeAtStartup", 1}, {"NightMode", 1}, {"IncludeYamahaSetup", 1}}, true},
        {"port and flag words are taken as read",
         {{"SocketPort", 99999u}, {"GUIEnableFlags", 0xFFFFFFFFu}, {"TopmostFlags", 77u}}, {}, true},
        {"a missing SocketPort", {{"SocketPort", std::nullopt}}, {{"SocketPort", 27030}}, false},
        {"a Server stored as a number", {{"Server", 5u}}, {}, false},
        {"a Server longer than 1024 units", {{"Server", std::u16string(1025, u'h')}}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The machine root is emptied for each case because Store appends: lines from the case
        // before would otherwise still be in the file.
        fs::remove_all(MachineRoot());
        fs::create_directories(MachineRoot());
        const Values stored = Changed(AllValidMachine(), c.stored);
        StoreValid(c.stored);

        // Built in three layers: the record's defaults, the numbers stored, then the case's `read`
        // values. For OnlineMode 2 the second layer sets 2 and the third sets 1; for a missing
        // SocketPort the default 27030 simply remains.
        CSiltaOptions expected;
        for (const auto& [name, value] : stored)
            if (value && std::holds_alternative<uint32_t>(*value))
                for (const auto& option : MachineDwordOptions())
                    if (option.name == name) expected.*option.field = std::get<uint32_t>(*value);
        for (const auto& [name, value] : c.read)
            for (const auto& option : MachineDwordOptions())
                if (option.name == name) expected.*option.field = value;

        CSiltaOptions options;
        EXPECT_EQ(Load(options), c.result);
        EXPECT_EQ(Dwords(options), Dwords(expected));
        // Null when Server is missing or stored as a number. Both cases, and a text of more than
        // 1024 units, must give "localhost".
        const auto* server = stored.at("Server") ? std::get_if<std::u16string>(&*stored.at("Server")) : nullptr;
        EXPECT_EQ(options.Server, server && server->size() <= 1024 ? *server : u"localhost");
    }
}

TEST_F(OptionsLoad, UserCopiesWinExceptForWorkstationModeAndLog) {
    StoreValid();
    // WorkstationMode and Log hold the opposite of the machine's 0 and 1, so a user copy wrongly
    // taken would be seen. The port is far above 65535 and is still taken as read.
    Store(UserRoot(), {{"WarningLevel", 30u}, {"Server", std::u16string(u"user-pc")},
                       {"WorkstationMode", 1u}, {"Log", 0u}, {"SocketPort", 0x10000000u}});
    CSiltaOptions options;
    EXPECT_TRUE(Load(options));
    EXPECT_EQ(options.WarningLevel, 30u);
    EXPECT_EQ(options.Server, u"user-pc");
    EXPECT_EQ(options.SocketPort, 0x10000000u);
    EXPECT_EQ(options.WorkstationMode, 0u) << "only the machine scope sets it";
    EXPECT_EQ(options.Log, 1u) << "only the machine scope sets it";
}

TEST_F(OptionsLoad, UnreadableMachineKeyKeepsWhatTheUserDoesNotHold) {
    // A folder where the key's file should be: the key cannot be opened.
    fs::create_directories(*SettingsStore(MachineRoot()).KeyFile(kKey));
    StoreUser(u"operator", 0);
    Store(UserRoot(), {{"WarningLevel", 30u}});
    CSiltaOptions options;
    // These are set before loading to show that a key that cannot be opened leaves the fields
    // alone instead of resetting them. WorkstationMode must be 0 here, since a new record has 1,
    // which would turn Server into "localhost".
    options.LevelSampling = 42;
    options.WorkstationMode = 0;
    options.Server = u"kept";
    EXPECT_FALSE(Load(options));
    EXPECT_EQ(options.LevelSampling, 42u);
    EXPECT_EQ(options.WorkstationMode, 0u);
    EXPECT_EQ(options.Server, u"kept");
    // The failed machine key does not stop the user's values from being applied.
    EXPECT_EQ(options.WarningLevel, 30u);
}

// The fields from `userName` to `installation` are what is stored before loading; those from
// `name` on are what Load must give.
struct CredentialsCase {
    const char* what;
    std::optional<std::u16string> userName;  // none: not stored
    std::optional<uint32_t> remember;
    // When false, the fake still holds the secret but does not answer, so the password must not
    // come through.
    bool keyringAnswers;
    std::optional<std::u16string> remembered;  // in the keyring
    std::optional<std::u16string> installation;
    std::u16string name;
    std::u16string password;
    PasswordSource source;
    // Outside workstation mode this is true only for a password from the keyring. An installation
    // password fills the field but leaves this false.
    bool credentialsKnown;
    bool result;
};

// The keyring counts only when RememberPassword is stored and not 0. If it then gives nothing, the
// result is false and the installation password is the fallback. With RememberPassword 0 that
// fallback is not used either: the case stores "inst-pw" and expects an empty password. A missing
// user name gives Administrator and a false result, yet the remembered password is still taken.
TEST_F(OptionsLoad, CredentialsOutsideWorkstationMode) {
    const std::u16string admin = u"Administrator";
    const CredentialsCase cases[] = {
        {"remembered", u"operator", 1, true, u"s3cret", std::nullopt, u"operator", u"s3cret",
         PasswordSource::Remembered, true, true},
        {"remembered without a user name", std::nullopt, 1, true, u"s3cret", std::nullopt, admin,
         u"s3cret", PasswordSource::Remembered, true, false},
        {"remember set, nothing in the keyring", u"operator", 1, true, std::nullopt, std::nullopt,
         u"operator", u"", PasswordSource::None, false, false},
        {"remember set, nothing in the keyring, installation readable", u"operator", 1, true,
         std::nullopt, u"inst-pw", u"operator", u"inst-pw", PasswordSource::Installation, false, false},
        {"remember set, no keyring answering", u"operator", 5, false, u"s3cret", std::nullopt,
         u"operator", u"", PasswordSource::None, false, false},
        {"not remembered", u"operator", 0, true, u"s3cret", u"inst-pw", u"operator", u"",
         PasswordSource::None, false, true},
        {"RememberPassword missing", u"operator", std::nullopt, true, u"s3cret", std::nullopt,
         u"operator", u"", PasswordSource::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are removed, since a default password or a RememberPassword left from the
        // case before would change the outcome.
        fs::remove_all(top_ / "machine");
        fs::remove_all(top_ / "user");
        Store(MachineRoot(), AllValidMachine());
        SettingsStore user(UserRoot());
        if (c.userName) {
            ASSERT_TRUE(user.WriteString(kKey, "UserName", *c.userName));
        }
        if (c.remember) {
            ASSERT_TRUE(user.WriteDword(kKey, "RememberPassword", *c.remember));
        }
        if (c.installation) StoreDefaultPassword(*c.installation);
        test::FakeSecretStore keyring;
        keyring.answering = c.keyringAnswers;
        if (c.remembered) keyring.secrets[std::string(CSiltaOptions::kPasswordSecret)] = *c.remembered;

        CSiltaOptions options;
        // The cases that expect an empty password show that Load clears an old one instead of
        // leaving it.
        options.password = u"stale";
        EXPECT_EQ(Load(options, &keyring), c.result);
        EXPECT_EQ(options.name, c.name);
        EXPECT_EQ(options.password, c.password);
        EXPECT_EQ(options.GetPasswordSource(), c.source);
        EXPECT_EQ(options.CredentialsKnown, c.credentialsKnown);
        // Any stored number other than 0 is read as 1, as with the 5 in the case without an
        // answering keyring.
        EXPECT_EQ(options.RememberPassword, c.remember.value_or(0) ? 1u : 0u);
    }
}

TEST_F(OptionsLoad, WithoutAKeyringNothingIsRemembered) {
    StoreValid();
    // Replaces the 0 that StoreValid wrote, so the password is asked for while there is no keyring
    // to ask.
    StoreUser(u"operator", 1);
    SettingsStore machine(MachineRoot());
    SettingsStore user(UserRoot());
    CSiltaOptions options;
    EXPECT_FALSE(options.Load({machine, user, nullptr}));
    EXPECT_EQ(options.password, u"");
    EXPECT_FALSE(options.CredentialsKnown);
}

TEST_F(OptionsLoad, UnreadableUserKeyAsksForTheLogIn) {
    Store(MachineRoot(), AllValidMachine());
    fs::create_directories(*SettingsStore(UserRoot()).KeyFile(kKey));
    // The secret is there to be found, but RememberPassword cannot be read, so it must not be
    // used.
    keyring_.secrets[std::string(CSiltaOptions::kPasswordSecret)] = u"s3cret";
    CSiltaOptions options;
    EXPECT_FALSE(Load(options));
    EXPECT_FALSE(options.CredentialsKnown);
    EXPECT_EQ(options.name, u"Administrator");
    EXPECT_EQ(options.password, u"");
}

// With nothing stored, WorkstationMode keeps its default of 1, and the account and server checked
// here are the ones that mode sets. The result is still false because values are missing.
TEST_F(OptionsLoad, EmptyStoresGiveTheDefaultsAndTheWorkstationAccount) {
    CSiltaOptions options;
    EXPECT_FALSE(Load(options));
    EXPECT_EQ(Dwords(options), Dwords(CSiltaOptions{}));
    EXPECT_EQ(options.WorkstationMode, 1u);
    EXPECT_EQ(options.name, u"Administrator");
    EXPECT_EQ(options.password, u"");
    EXPECT_EQ(options.GetPasswordSource(), PasswordSource::None);
    EXPECT_EQ(options.Server, u"localhost");
    EXPECT_FALSE(options.CredentialsKnown);
    EXPECT_TRUE(fs::is_empty(MachineRoot())) << "Load writes nothing";
    EXPECT_TRUE(fs::is_empty(UserRoot())) << "Load writes nothing";

    StoreDefaultPassword(u"inst-pw");
    // The same record is loaded a second time. The installation password is now found, but the
    // user key is still missing, so the credentials do not become known.
    EXPECT_FALSE(Load(options));
    EXPECT_EQ(options.password, u"inst-pw");
    EXPECT_EQ(options.GetPasswordSource(), PasswordSource::Installation);
    EXPECT_FALSE(options.CredentialsKnown) << "workstation mode leaves it as loaded";
}

struct WorkstationCase {
    const char* what;
    std::u16string userName;
    std::optional<std::u16string> installation;
    // Stored under the server's settings key, apart from the client's own SocketPort, which is
    // 4000 in each case and must not be the one used.
    std::optional<uint32_t> serverPort;  // the server's own SocketPort
    std::u16string password;
    PasswordSource source;
    bool credentialsKnown;
    uint32_t port;
};

// The installation password comes before the remembered one: the last case has both and expects
// "inst-pw". A remembered password is used only if it was stored for Administrator; for "operator"
// it is dropped and the credentials are no longer known, as the account is changed. The port is
// the server's own, and 27030 when that is missing, 0 or, like 70000, out of range.
TEST_F(OptionsLoad, WorkstationModeForcesTheAccountAndTheLocalServer) {
    const WorkstationCase cases[] = {
        {"installation readable", u"operator", u"inst-pw", std::nullopt, u"inst-pw",
         PasswordSource::Installation, true, 27030},
        {"remembered for Administrator", u"Administrator", std::nullopt, 5000u, u"mine",
         PasswordSource::Remembered, true, 5000},
        {"remembered for another user", u"operator", std::nullopt, 0u, u"",
         PasswordSource::None, false, 27030},
        {"server port out of range", u"Administrator", u"inst-pw", 70000u, u"inst-pw",
         PasswordSource::Installation, true, 27030},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(top_ / "machine");
        fs::remove_all(top_ / "user");
        Store(MachineRoot(), Changed(AllValidMachine(), {{"WorkstationMode", 1u}}));
        StoreUser(c.userName, 1);
        if (c.installation) StoreDefaultPassword(*c.installation);
        if (c.serverPort) {
            SettingsStore machine(MachineRoot());
            ASSERT_TRUE(machine.WriteDword(CSiltaOptionsServer::kSettingsKey, "SocketPort", *c.serverPort));
        }
        // The same secret is present in each case, so the outcome depends on the stored user name
        // and the installation password alone.
        keyring_.secrets[std::string(CSiltaOptions::kPasswordSecret)] = u"mine";

        CSiltaOptions options;
        // Neither a dropped password nor an unusable server port makes the result false.
        EXPECT_TRUE(Load(options));
        EXPECT_EQ(options.name, u"Administrator");
        EXPECT_EQ(options.password, c.password);
        EXPECT_EQ(options.GetPasswordSource(), c.source);
        EXPECT_EQ(options.CredentialsKnown, c.credentialsKnown);
        EXPECT_EQ(options.Server, u"localhost");
        EXPECT_EQ(options.SocketPort, c.port);
    }
}

TEST_F(OptionsLoad, WorkstationModeWithAnUnreadableDefaultPasswordAsks) {
    SILTA_SKIP_UNLESS_OTHER_USER();
    Store(MachineRoot(), Changed(AllValidMachine(), {{"WorkstationMode", 1u}}));
    // RememberPassword 0 keeps the keyring out of it, which leaves the default password as the
    // only possible source.
    StoreUser(u"Administrator", 0);
    StoreDefaultPassword(u"inst-pw");
    test::MakeUnreadableForOthers(DefaultPasswordFile());
    // Runs in a child process so that the tests after it keep their user. Exit code 0 needs both a
    // successful load and a record without a password: a default password that cannot be read is
    // no load failure, it only leaves the log-in to be asked for.
    EXPECT_EXIT(
        {
            test::BecomeOtherUser();
            CSiltaOptions options;
            const bool loaded = Load(options);
            const bool asks = options.password.empty() && !options.CredentialsKnown &&
                              options.GetPasswordSource() == PasswordSource::None;
            std::_Exit(loaded && asks ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace silta
