/*
 * Checks that the default administrator password is taken only from a readable, non-empty text
 * value in the machine settings, and that reading it leaves the store as it was. The tests put a
 * value there with the fixture's helper or write the key file's text themselves, then read it
 * through a SettingsStore on the machine root. The permission test reads in a child process, so
 * its change of user ends with that child.
 */
#include "client/core/options/default_password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/users/default_administrator.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "tests/client/core/options/options_test_roots.h"

namespace silta {
namespace {

using test::OptionsRoots;
namespace fs = std::filesystem;

using DefaultPassword = OptionsRoots;

TEST_F(DefaultPassword, ReadableValueIsTaken) {
    StoreDefaultPassword(u"Zq7-installation");
    EXPECT_EQ(ReadDefaultAdministratorPassword(SettingsStore(MachineRoot())),
              std::u16string(u"Zq7-installation"));
}

TEST_F(DefaultPassword, MissingEmptyOrMistypedIsNone) {
    const SettingsStore machine(MachineRoot());
    EXPECT_FALSE(ReadDefaultAdministratorPassword(machine)) << "no key";

    const auto file = *machine.KeyFile(kDefaultAdministratorPasswordKey);
    fs::create_directories(file.parent_path());
    // The key file exists in each round, yet holds no usable password: another value's name, an
    // empty text, or the right name stored as a number.
    for (const char* text : {"Other=str:x\n", "DefaultAdministratorPassword=str:\n",
                             "DefaultAdministratorPassword=dword:1234\n"}) {
        ASSERT_TRUE(WriteFileAtomic(file, text));
        EXPECT_FALSE(ReadDefaultAdministratorPassword(machine)) << text;
    }
}

TEST_F(DefaultPassword, UnreadableForThisUserIsNone) {
    SILTA_SKIP_UNLESS_OTHER_USER();
    StoreDefaultPassword(u"Zq7-installation");
    test::MakeUnreadableForOthers(DefaultPasswordFile());
    const SettingsStore machine(MachineRoot());
    // The child exits with 0 when no password was read. The file is written and closed to others
    // before the child changes user.
    EXPECT_EXIT(
        {
            test::BecomeOtherUser();
            std::_Exit(ReadDefaultAdministratorPassword(machine) ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DefaultPassword, ReadingNeverCreatesOrWrites) {
    const SettingsStore machine(MachineRoot());
    EXPECT_FALSE(ReadDefaultAdministratorPassword(machine));
    EXPECT_TRUE(fs::is_empty(MachineRoot())) << "a missing key stays missing";

    StoreDefaultPassword(u"Zq7-installation");
    const auto before = fs::last_write_time(DefaultPasswordFile());
    const auto mode = fs::status(DefaultPasswordFile()).permissions();
    EXPECT_TRUE(ReadDefaultAdministratorPassword(machine));
    EXPECT_EQ(fs::last_write_time(DefaultPasswordFile()), before);
    EXPECT_EQ(fs::status(DefaultPasswordFile()).permissions(), mode);
}

}  // namespace
}  // namespace silta
