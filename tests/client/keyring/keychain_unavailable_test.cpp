// The keychain store where no keyring answers: nothing is remembered and nothing is
// written to a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "client/core/options/options.h"
#include "client/keyring/keychain_secret_store.h"
#include "platform/settings_store.h"
#include "tests/client/keyring/keychain_test_app.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
// Plain ASCII, so the same characters can be searched for as bytes in files.
constexpr std::u16string_view kSecret = u"kr-Secret-91x";

// The home folder and the bus address are set once for the suite, while store_ is a member and so
// is new for each test, made after the environment has been changed.
class KeychainUnavailable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This comes before the application object is made, so that object starts out with the
        // temporary home and the dead bus address already in place.
        home_ = test::UseTemporaryHome();
        // A session bus address where no bus listens.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home_ / "no-bus").string()).c_str(), 1);
        test::TestApplication();
    }
    static void TearDownTestSuite() {
        fs::remove_all(home_);
    }
    static void ExpectSecretInNoFile() {
        // The same text as kSecret, spelled as bytes. The two must be changed together, or the
        // search would look for a password that was never used.
        const std::string utf8 = "kr-Secret-91x";
        for (const auto& content : test::FileContents(home_))
            EXPECT_EQ(content.find(utf8), std::string::npos) << content;
    }

    static inline fs::path home_;
    KeychainSecretStore store_{u"Siltavox Client test", std::chrono::milliseconds(3000)};
};

TEST_F(KeychainUnavailable, NothingIsKeptAndNothingWritten) {
    EXPECT_FALSE(store_.Write("Password", kSecret));
    EXPECT_EQ(store_.Read("Password").status, SecretStatus::Unavailable);
    // Removal fails here, though removing a missing entry from a working keyring succeeds: true
    // means the entry is gone, not merely that it could not be found.
    EXPECT_FALSE(store_.Remove("Password"));
    ExpectSecretInNoFile();
}

TEST_F(KeychainUnavailable, OffTheApplicationThreadItIsUnavailable) {
    // Both results start as the opposite of what is expected, so a call that never assigned them
    // would fail the test.
    SecretRead read{SecretStatus::Ok, u"x"};
    bool written = true;
    std::thread other([&] {
        read = store_.Read("Password");
        written = store_.Write("Password", kSecret);
    });
    // The thread writes both locals by reference, so they may be read only after the join.
    other.join();
    EXPECT_EQ(read.status, SecretStatus::Unavailable);
    EXPECT_FALSE(written);
}

TEST_F(KeychainUnavailable, OptionsRememberNothing) {
    auto keyring = std::make_shared<KeychainSecretStore>(u"Siltavox Client test",
                                                         std::chrono::milliseconds(3000));
    SettingsStore machine(home_ / "machine");
    SettingsStore user(home_ / "user");
    CSiltaOptions options;
    options.name = u"operator";
    options.password = std::u16string(kSecret);
    options.RememberPassword = 1;
    EXPECT_FALSE(options.Save({machine, user, keyring.get()}));
    ExpectSecretInNoFile();

    CSiltaOptions loaded;
    EXPECT_FALSE(loaded.Load({machine, user, keyring.get()}));
    // The choice to remember is kept even though Save reported failure. Only the password is
    // missing, so the credentials do not count as known.
    EXPECT_EQ(loaded.RememberPassword, 1u);
    EXPECT_EQ(loaded.password, u"");
    EXPECT_FALSE(loaded.CredentialsKnown);
}

}  // namespace
}  // namespace silta
