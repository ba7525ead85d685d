#include "model/users/user_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace silta {
namespace {

const std::u16string kDefaultPassword = u"from-the-setting";
const CSiltaUser kDefault{u"Administrator", kDefaultPassword};

CSiltaPrivileges Admin() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

CSiltaPrivileges UserWithGain(uint32_t gainMask) {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kUser;
    p.gainMask = gainMask;
    return p;
}

std::vector<CSiltaUser> Keys(const CSiltaUserList& list) {
    std::vector<CSiltaUser> keys;
    for (const auto& [user, privileges] : list.GetAccounts()) keys.push_back(user);
    return keys;
}

// A list as the server starts it: nothing but the default Administrator account.
class UserList : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(list.AddDefaultAdministrator()); }

    // What the account-remove command does after a removal.
    void KeepAdministrable() {
        if (!list.HasAdministrator()) {
            EXPECT_TRUE(list.AddDefaultAdministrator());
        }
    }

    CSiltaUserList list{kDefaultPassword};
};

TEST_F(UserList, DefaultAdministratorComesFromTheSetting) {
    CSiltaPrivileges p = UserWithGain(1);
    ASSERT_TRUE(list.FindPrivileges(kDefault, p));
    EXPECT_EQ(p, Admin());
    EXPECT_FALSE(list.AddDefaultAdministrator());  // already there
    EXPECT_FALSE(list.FindPrivileges({u"Administrator", u""}, p));

    // Without a password there is no default account: an empty one would be built in.
    CSiltaUserList unset;
    EXPECT_FALSE(unset.AddDefaultAdministrator());
    EXPECT_EQ(unset.Count(), 0u);
    EXPECT_FALSE(unset.HasAdministrator());
}

TEST_F(UserList, StoringAnAdministratorReplacesTheDefaultUntilItIsRemoved) {
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1), {u"op", u"x"}));
    EXPECT_EQ(list.Count(), 2u);  // a User leaves the default in place

    ASSERT_TRUE(list.StoreAccount(Admin(), {u"boss", u"secret"}));
    EXPECT_EQ(Keys(list), (std::vector<CSiltaUser>{{u"boss", u"secret"}, {u"op", u"x"}}));

    EXPECT_EQ(list.RemoveAccount({u"boss", u"wrong"}), 0u);
    EXPECT_EQ(list.RemoveAccount({u"boss", u"secret"}), 1u);
    EXPECT_FALSE(list.HasAdministrator());
    KeepAdministrable();
    EXPECT_EQ(Keys(list), (std::vector<CSiltaUser>{kDefault, {u"op", u"x"}}));
    EXPECT_TRUE(list.RemoveDefaultAdministrator());
    EXPECT_FALSE(list.RemoveDefaultAdministrator());
}

TEST_F(UserList, OneNameMayHoldSeveralAccounts) {
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1u << 2), {u"desk", u"one"}));
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1u << 9), {u"desk", u"two"}));
    EXPECT_FALSE(list.StoreAccount(UserWithGain(0), {u"desk", u"two"}));  // same key

    CSiltaPrivileges p;
    ASSERT_TRUE(list.FindPrivileges({u"desk", u"one"}, p));
    EXPECT_EQ(p.gainMask, 1u << 2);
    ASSERT_TRUE(list.FindPrivileges({u"desk", u"two"}, p));
    EXPECT_EQ(p.gainMask, 1u << 9);
    EXPECT_FALSE(list.FindPrivileges({u"desk", u"three"}, p));
}

TEST_F(UserList, OrderIsByNameThenPasswordInCodeUnits) {
    for (const CSiltaUser& u : std::vector<CSiltaUser>{
             {u"b", u"1"}, {u"B", u"2"}, {u"B", u"10"}, {u"\uFF21", u"x"}, {u"Z", u"x"}})
        ASSERT_TRUE(list.StoreAccount(UserWithGain(0), u));
    EXPECT_EQ(Keys(list), (std::vector<CSiltaUser>{{u"Administrator", kDefaultPassword},
                                                   {u"B", u"10"},
                                                   {u"B", u"2"},
                                                   {u"Z", u"x"},
                                                   {u"b", u"1"},
                                                   {u"\uFF21", u"x"}}));
}

TEST_F(UserList, RefusedStoresChangeNothing) {
    ASSERT_TRUE(list.StoreAccount(UserWithGain(0), {u"op", u"x"}));
    const auto before = list.GetAccounts();

    // An empty name would match a connection that never logged in.
    EXPECT_FALSE(list.StoreAccount(UserWithGain(0), {u"", u"x"}));
    EXPECT_FALSE(list.StoreAccount(Admin(), {u"", u""}));
    // An Administrator whose key is taken must not take the default account with it.
    EXPECT_FALSE(list.StoreAccount(Admin(), {u"op", u"x"}));
    EXPECT_FALSE(list.StoreAccount(Admin(), {u"long", std::u16string(65535, u'p')}));
    EXPECT_EQ(list.GetAccounts(), before);
    EXPECT_TRUE(list.HasAdministrator());
}

TEST_F(UserList, AnAdministratorStoredUnderTheDefaultKeyTakesItsPlace) {
    auto admin = Admin();
    admin.matrixMask = 0xFF;  // masks are kept, if meaningless for an Administrator
    ASSERT_TRUE(list.StoreAccount(admin, kDefault));
    CSiltaPrivileges p;
    ASSERT_TRUE(list.FindPrivileges(kDefault, p));
    EXPECT_EQ(p, admin);
    EXPECT_FALSE(list.StoreAccount(UserWithGain(0), kDefault));
}

// Once a real Administrator has replaced the default account, its name and password are
// not free: a save would erase any account under them, and a User there would keep the
// default account from coming back when the last Administrator goes.
TEST_F(UserList, TheDefaultKeyIsRefusedWhileARealAdministratorHoldsTheList) {
    ASSERT_TRUE(list.StoreAccount(Admin(), {u"boss", u"secret"}));
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1), {u"op", u"x"}));
    const auto before = list.GetAccounts();
    for (const CSiltaPrivileges& p : {UserWithGain(1), Admin()}) {
        EXPECT_FALSE(list.StoreAccount(p, kDefault)) << int(p.category);
        EXPECT_FALSE(list.ReplaceAccount({u"op", u"x"}, {kDefault, p})) << int(p.category);
        EXPECT_EQ(list.GetAccounts(), before);
    }
    EXPECT_EQ(list.RemoveAccount({u"boss", u"secret"}), 1u);
    KeepAdministrable();
    CSiltaPrivileges p;
    ASSERT_TRUE(list.FindPrivileges(kDefault, p));
    EXPECT_EQ(p, Admin());
}

TEST_F(UserList, ReplaceAccount) {
    ASSERT_TRUE(list.StoreAccount(Admin(), {u"boss", u"a"}));
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1), {u"op", u"x"}));
    const auto before = list.GetAccounts();

    EXPECT_FALSE(list.ReplaceAccount({u"nobody", u"x"}, {{u"n", u"n"}, Admin()}));
    EXPECT_FALSE(list.ReplaceAccount({u"op", u"x"}, {{u"boss", u"a"}, UserWithGain(2)}));
    EXPECT_FALSE(list.ReplaceAccount({u"op", u"x"}, {{u"", u"y"}, UserWithGain(2)}));
    EXPECT_EQ(list.GetAccounts(), before);

    // Same key, new privileges.
    ASSERT_TRUE(list.ReplaceAccount({u"op", u"x"}, {{u"op", u"x"}, UserWithGain(6)}));
    CSiltaPrivileges p;
    ASSERT_TRUE(list.FindPrivileges({u"op", u"x"}, p));
    EXPECT_EQ(p.gainMask, 6u);

    // The only Administrator demoted: the default account comes back at once.
    ASSERT_TRUE(list.ReplaceAccount({u"boss", u"a"}, {{u"boss", u"b"}, UserWithGain(0)}));
    EXPECT_EQ(Keys(list),
              (std::vector<CSiltaUser>{kDefault, {u"boss", u"b"}, {u"op", u"x"}}));

    // The default account replaced by a real Administrator.
    ASSERT_TRUE(list.ReplaceAccount(kDefault, {{u"root", u"r"}, Admin()}));
    EXPECT_EQ(Keys(list),
              (std::vector<CSiltaUser>{{u"boss", u"b"}, {u"op", u"x"}, {u"root", u"r"}}));
}

TEST_F(UserList, CanReplaceAccountNeedsTheOldKeyAndAFreeNewOne) {
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1), {u"op", u"x"}));
    ASSERT_TRUE(list.StoreAccount(UserWithGain(1), {u"op", u"y"}));
    const auto before = list.GetAccounts();
    struct Case {
        CSiltaUser old, next;
        bool can;
    };
    for (const Case& c : std::vector<Case>{
             {{u"op", u"x"}, {u"op", u"x"}, true},      // same key, other rights
             {{u"op", u"x"}, {u"op", u"z"}, true},      // a free new password
             {{u"op", u"x"}, {u"op", u"y"}, false},     // only the password changes, onto another account
             {{u"op", u"x"}, {u"Op", u"y"}, true},      // names compare case by case
             {{u"op", u"q"}, {u"new", u"n"}, false},    // the old key is gone
         }) {
        EXPECT_EQ(list.CanReplaceAccount(c.old, {c.next, UserWithGain(2)}), c.can)
            << std::string(c.next.name.begin(), c.next.name.end());
    }
    EXPECT_EQ(list.GetAccounts(), before);
}

TEST_F(UserList, DemotingTheDefaultKeyIsRefusedAndKeepsIt) {
    const auto before = list.GetAccounts();
    EXPECT_FALSE(list.ReplaceAccount(kDefault, {kDefault, UserWithGain(1)}));
    EXPECT_EQ(list.GetAccounts(), before);
}

}  // namespace
}  // namespace silta
