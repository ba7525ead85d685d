// The keychain store against a real Secret Service (or KWallet) of the session. Skipped
// where none answers (no session bus, or no service on it) or where it stores nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/core/options/options.h"
#include "client/keyring/keychain_secret_store.h"
#include "platform/settings_store.h"
#include "tests/client/keyring/keychain_test_app.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// The tests of one run share a service name in the keyring, since the process ID is the same for
// each of them, while store_ and roots_ are made anew. What one test leaves behind would therefore
// be seen by the next, such as the NotFound expected at the start of WriteReadReplaceRemove.
class KeychainRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // A skip here returns from SetUp and keeps the test body from running, but TearDown still
        // runs, with store_ null and roots_ empty.
        if (!bus || !*bus) GTEST_SKIP() << "no D-Bus session";
        test::TestApplication();
        // A service of this run only, so a user's own entries are never touched.
        const std::string service = "Siltavox Client test " + std::to_string(::getpid());
        // Copying char by char into UTF-16 is right only because the name is plain ASCII.
        store_ = std::make_shared<KeychainSecretStore>(
            std::u16string(service.begin(), service.end()), std::chrono::milliseconds(10000));
        // Only Unavailable skips. NotFound is the normal answer for a name never written and goes
        // on to the trial write.
        if (store_->Read("probe").status == SecretStatus::Unavailable)
            GTEST_SKIP() << "no Secret Service answering";
        // A keyring that is locked and cannot prompt (no display) answers reads but
        // stores nothing.
        if (!store_->Write("probe", u"probe")) GTEST_SKIP() << "the keyring stores nothing";
        (void)store_->Remove("probe");
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name afterwards.
        std::string pattern = fs::temp_directory_path() / "silta-keyring-roots-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        roots_ = pattern;
    }
    void TearDown() override {
        // WriteReadReplaceRemove leaves "Other" in the keyring on purpose, so it has to be cleared
        // here. Removing a name that is already gone does no harm.
        if (store_) {
            (void)store_->Remove("Password");
            (void)store_->Remove("Other");
        }
        if (!roots_.empty()) fs::remove_all(roots_);
    }

    std::shared_ptr<KeychainSecretStore> store_;
    fs::path roots_;
};

TEST_F(KeychainRoundTrip, WriteReadReplaceRemove) {
    EXPECT_EQ(store_->Read("Password").status, SecretStatus::NotFound);
    // One character from Latin-1 and one beyond it, so a store that narrowed the text to 8 bits
    // would not give the same string back.
    ASSERT_TRUE(store_->Write("Password", u"first \u00e9\u4e2d"));
    // A second entry under the same service, read again at the end to show that replacing and
    // removing "Password" leaves its neighbour alone.
    ASSERT_TRUE(store_->Write("Other", u"other"));
    EXPECT_EQ(store_->Read("Password").secret, u"first \u00e9\u4e2d");
    ASSERT_TRUE(store_->Write("Password", u"second"));
    const SecretRead read = store_->Read("Password");
    EXPECT_EQ(read.status, SecretStatus::Ok);
    EXPECT_EQ(read.secret, u"second");
    EXPECT_TRUE(store_->Remove("Password"));
    EXPECT_EQ(store_->Read("Password").status, SecretStatus::NotFound);
    EXPECT_TRUE(store_->Remove("Password")) << "removing what is gone succeeds";
    EXPECT_EQ(store_->Read("Other").secret, u"other");
}

TEST_F(KeychainRoundTrip, ASecretThatWouldNotComeBackWholeIsRefused) {
    // 0xD800 is the first half of a surrogate pair without its second half. A u16string can hold
    // it, but it has no valid UTF-8 form, so a conversion would change it.
    const std::u16string lone(1, char16_t(0xD800));
    EXPECT_FALSE(store_->Write("Password", lone));
    EXPECT_EQ(store_->Read("Password").status, SecretStatus::NotFound);
}

TEST_F(KeychainRoundTrip, OptionsRememberThroughTheKeyringOnly) {
    SettingsStore machine(roots_ / "machine");
    SettingsStore user(roots_ / "user");
    ASSERT_TRUE(machine.WriteDword(CSiltaOptions::kSettingsKey, "WorkstationMode", 0));
    CSiltaOptions options;
    options.name = u"operator";
    options.password = u"kr-Remembered-55";
    options.RememberPassword = 1;
    ASSERT_TRUE(options.Save({machine, user, store_.get()}));
    // Both settings stores were given folders under roots_, so a password that Save had put in a
    // settings file would turn up here.
    for (const auto& content : test::FileContents(roots_))
        EXPECT_EQ(content.find("kr-Remembered-55"), std::string::npos) << content;

    // A second object starts without the password, so what it holds after Load came from the
    // stores and not from memory.
    CSiltaOptions loaded;
    (void)loaded.Load({machine, user, store_.get()});
    EXPECT_EQ(loaded.password, u"kr-Remembered-55");
    EXPECT_TRUE(loaded.CredentialsKnown);
    EXPECT_EQ(loaded.GetPasswordSource(), PasswordSource::Remembered);
}

}  // namespace
}  // namespace silta
