#include "client/core/dialogs/user_accounts_model.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/client/core/dialogs/account_requests_fake.h"

namespace silta {
namespace {

CSiltaPrivileges AdminRights() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

// A copy as the dialog reads it: two accounts, one of them the only Administrator.
class UserAccountsModelTest : public ::testing::Test {
protected:
    UserAccountsModelTest() {
        EXPECT_TRUE(model.List().StoreAccount(AdminRights(), {u"boss", u"s3cret"}));
        CSiltaPrivileges user;
        user.gainMask = 1;
        EXPECT_TRUE(model.List().StoreAccount(user, {u"op", u"x1"}));
        model.ResetRows();
    }
    std::vector<std::u16string> Numbers() const {
        std::vector<std::u16string> out;
        for (size_t i = 0; i < model.RowCount(); ++i) out.push_back(model.Row(i).number);
        return out;
    }

    CSiltaUserAccountsModel model;
    test::FakeAccountRequests requests;
    std::u16string message;
};

TEST_F(UserAccountsModelTest, RowsInKeyOrderWithMaskedPasswords) {
    ASSERT_EQ(model.RowCount(), 2u);
    const CSiltaAccountRow boss = model.Row(0);
    EXPECT_EQ(boss.number, u"1");
    EXPECT_EQ(boss.name, u"boss");
    EXPECT_EQ(boss.password, kPasswordMask);
    EXPECT_EQ(boss.category, u"Administrator");
    EXPECT_EQ(model.Row(1).category, u"User");
    EXPECT_EQ(GetAccountCategoryName(7), u"Administrator");
}

TEST_F(UserAccountsModelTest, AddSendsThenAppendsNumberedCountPlusOne) {
    const CSiltaUserAccount fresh = NewAccountTemplate();
    EXPECT_EQ(fresh.user.name, u"Type user name");
    EXPECT_EQ(fresh.user.password, u"Type password");
    EXPECT_EQ(fresh.privileges, CSiltaPrivileges{});

    // Same name, another password: allowed; the row goes to the end, not in key order.
    CSiltaUserAccount added{{u"boss", u"other"}, {}};
    EXPECT_EQ(model.Add(requests, added, message), AccountEditResult::kDone);
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent[0].kind, "add");
    EXPECT_EQ(model.RowCount(), 3u);
    EXPECT_EQ(model.Row(2).number, u"3");
    EXPECT_EQ(model.RowKey(2), added.user);

    // The same key twice: refused here, nothing sent.
    EXPECT_EQ(model.Add(requests, added, message), AccountEditResult::kRefused);
    EXPECT_EQ(message, kAccountExistsText);
    EXPECT_EQ(requests.sent.size(), 1u);

    // Refused by the server: nothing changes.
    requests.results = {false};
    EXPECT_EQ(model.Add(requests, {{u"z", u"z"}, {}}, message), AccountEditResult::kFailed);
    EXPECT_EQ(model.RowCount(), 3u);
    EXPECT_EQ(model.List().Count(), 3u);
}

TEST_F(UserAccountsModelTest, ModifyKeepsTheNumberAndRefusesAConflict) {
    ASSERT_EQ(model.Add(requests, {{u"op", u"x2"}, {}}, message), AccountEditResult::kDone);
    // Changing only the password onto the other "op" account: a conflict, nothing sent.
    CSiltaUserAccount edited = model.RowAccount(1);
    edited.user.password = u"x2";
    EXPECT_EQ(model.Modify(requests, 1, edited, message), AccountEditResult::kRefused);
    EXPECT_EQ(message, kAccountConflictText);
    EXPECT_EQ(requests.sent.size(), 1u);

    // An account added in this dialog modifies like one read from the server.
    edited = model.RowAccount(2);
    edited.user.password = u"x3";
    edited.privileges.padMask = 4;
    EXPECT_EQ(model.Modify(requests, 2, edited, message), AccountEditResult::kDone);
    ASSERT_EQ(requests.sent.size(), 2u);
    EXPECT_EQ(requests.sent[1].kind, "modify");
    EXPECT_EQ(requests.sent[1].key, (CSiltaUser{u"op", u"x2"}));
    EXPECT_EQ(model.Row(2).number, u"3");
    EXPECT_EQ(model.RowKey(2), (CSiltaUser{u"op", u"x3"}));
    EXPECT_EQ(model.RowAccount(2).privileges.padMask, 4u);

    // Refused by the server: the copy keeps the old key.
    requests.results = {false};
    edited.user.password = u"x4";
    EXPECT_EQ(model.Modify(requests, 2, edited, message), AccountEditResult::kFailed);
    EXPECT_EQ(model.RowKey(2), (CSiltaUser{u"op", u"x3"}));
}

TEST_F(UserAccountsModelTest, RemoveRenumbersAndAddsNoDefaultAdministrator) {
    ASSERT_EQ(model.Add(requests, {{u"zed", u"z"}, {}}, message), AccountEditResult::kDone);
    EXPECT_EQ(model.Remove(requests, 0), AccountEditResult::kDone);  // the only Administrator
    EXPECT_EQ(requests.sent.back().kind, "remove");
    EXPECT_EQ(requests.sent.back().key, (CSiltaUser{u"boss", u"s3cret"}));
    EXPECT_EQ(Numbers(), (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_EQ(model.RowKey(0).name, u"op");
    // The copy knows no default password, so no default account joins it.
    EXPECT_EQ(model.List().Count(), 2u);
    EXPECT_FALSE(model.List().HasAdministrator());

    requests.results = {false};
    EXPECT_EQ(model.Remove(requests, 0), AccountEditResult::kFailed);
    EXPECT_EQ(model.RowCount(), 2u);
}

TEST(AccountRightsGrid, ColumnsMapToMasksAndBoxIds) {
    struct Case {
        AccountRightColumn column;
        std::u16string_view title;
        uint32_t CSiltaPrivileges::*mask;
        std::array<int, 3> firstIds;  // ID 1, ID 9, ID 17
    };
    const Case cases[] = {
        {AccountRightColumn::kLocalSettings, u"Local settings", &CSiltaPrivileges::localSettingsMask, {1600, 1632, 1846}},
        {AccountRightColumn::kGain, u"Gain", &CSiltaPrivileges::gainMask, {1608, 1640, 1854}},
        {AccountRightColumn::kPad, u"PAD", &CSiltaPrivileges::padMask, {2789, 2797, 2805}},
        {AccountRightColumn::kPhantom, u"Phantom", &CSiltaPrivileges::phantomMask, {1616, 1648, 1862}},
        {AccountRightColumn::kMatrix, u"Matrix", &CSiltaPrivileges::matrixMask, {1624, 1656, 1870}},
    };
    std::set<int> ids;
    for (const Case& c : cases) {
        EXPECT_EQ(GetAccountRightTitle(c.column), c.title);
        for (uint8_t block = 0; block < 3; ++block) {
            EXPECT_EQ(GetAccountRightBoxId(c.column, uint8_t(block * 8)), c.firstIds[block]);
            EXPECT_EQ(GetAccountRightBoxId(c.column, uint8_t(block * 8 + 7)), c.firstIds[block] + 7);
        }
        for (uint8_t id = 0; id < 24; ++id) ids.insert(GetAccountRightBoxId(c.column, id));
        // ID 7 in this column sets bit 6 of its mask and nothing else.
        CSiltaAccountGrid grid{};
        grid[size_t(c.column)][6] = true;
        CSiltaPrivileges p;
        p.localSettingsMask = p.gainMask = p.padMask = p.phantomMask = p.matrixMask = 1u << 23;
        StoreAccountGrid(grid, p);
        EXPECT_EQ(p.*c.mask, 1u << 6);
        EXPECT_EQ(GetAccountGrid(p), grid);
    }
    EXPECT_EQ(ids.size(), 120u);
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// A category byte other than 0 and 1 (restricted on the server) stays as it was until the
// other radio is picked; it never becomes Administrator by an untouched OK.
TEST(UserAccountsModel, StoredCategoryKeepsTheOpenedByteUntilTheRadioChanges) {
    struct Case {
        uint8_t opened;
        bool userPicked;
        uint8_t stored;
    };
    for (const Case c : {Case{0, false, 0}, Case{1, true, 1}, Case{91, false, 91}, Case{91, true, 1}, Case{1, false, 0},
                         Case{0, true, 1}}) {
        EXPECT_EQ(StoredAccountCategory(c.opened, c.userPicked), c.stored) << int(c.opened) << c.userPicked;
    }
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

std::set<std::u16string> FollowRowNames(const CSiltaUserAccountsModel& model) {
    std::set<std::u16string> names;
    for (size_t i = 0; i < model.RowCount(); ++i) names.insert(model.RowKey(i).name + u"/" + model.Row(i).category);
    return names;
}

std::set<std::u16string> FollowListNames(const CSiltaUserList& list) {
    std::set<std::u16string> names;
    for (const auto& [user, privileges] : list.GetAccounts())
        names.insert(user.name + u"/" + std::u16string(GetAccountCategoryName(privileges.category)));
    return names;
}

// The server keeps its default Administrator by its own rules: after every accepted edit the
// rows are the server's accounts, read again, whether or not this copy knows the default
// password; unread, the copy's own rules give the same where it knows it.
TEST(UserAccountsFollowTheServer, RowsAreTheServersAccountsAfterEveryAcceptedEdit) {
    for (const bool serverAnswersReads : {true, false}) {
        SCOPED_TRACE(serverAnswersReads ? "the list is read again" : "the read fails; the copy knows the password");
        CSiltaUserList server;
        server.SetDefaultAdministratorPassword(u"def-pw");
        ASSERT_TRUE(server.AddDefaultAdministrator());
        CSiltaPrivileges user;
        user.gainMask = 1;
        ASSERT_TRUE(server.StoreAccount(user, {u"op", u"x1"}));

        CSiltaUserAccountsModel model;
        model.List() = server;
        if (serverAnswersReads) model.List().SetDefaultAdministratorPassword(u"");
        model.ResetRows();
        test::FakeAccountRequests requests;
        std::u16string message;
        const auto serverTakes = [&] {
            if (serverAnswersReads) requests.server = server;
            else requests.server.reset();
        };

        // An Administrator added: the server drops its default account.
        const CSiltaUserAccount chief{{u"chief", u"c1"}, AdminRights()};
        ASSERT_TRUE(server.StoreAccount(chief.privileges, chief.user));
        serverTakes();
        ASSERT_EQ(model.Add(requests, chief, message), AccountEditResult::kDone);
        EXPECT_EQ(FollowRowNames(model), FollowListNames(server));

        // The last Administrator removed: the server's default account comes back.
        size_t chiefRow = 0;
        while (chiefRow < model.RowCount() && !(model.RowKey(chiefRow) == chief.user)) ++chiefRow;
        ASSERT_LT(chiefRow, model.RowCount());
        server.RemoveAccount(chief.user);
        ASSERT_TRUE(server.AddDefaultAdministrator());
        serverTakes();
        ASSERT_EQ(model.Remove(requests, chiefRow), AccountEditResult::kDone);
        EXPECT_EQ(FollowRowNames(model), FollowListNames(server));
    }
}

}  // namespace
}  // namespace silta
