// The account commands: the list read, add, replace and remove with their failure
// statuses, the list saved after each, the default Administrator back when the last
// Administrator goes, and connections that authenticated before a change keeping what
// they copied.

#include <gtest/gtest.h>

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

CSiltaUserAccount Named(std::u16string name, uint8_t category = CSiltaPrivileges::kUser) {
    CSiltaUserAccount a = RightsAccount(std::move(name), 0x3);
    a.privileges.category = category;
    return a;
}

TEST(AccountCommands, AddReplaceRemoveAnswerTheirStatusesAndSave) {
    CommandServer server({Named(u"op")});
    const CSiltaUser oldOp{u"op", u"pw"};
    struct Row {
        const char* what;
        std::vector<uint8_t> body;
        std::vector<uint8_t> reply;  // by hand: code, status
    };
    const Row rows[] = {
        {"add", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"new")}), Hex("1C 00")},
        {"add it again", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"new")}), Hex("1C 1C")},
        {"add an empty name", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"")}),
         Hex("1C 08")},
        {"add a name of spaces", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"   ")}),
         Hex("1C 08")},
        {"add a name with a line feed",
         RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"op\nx")}), Hex("1C 08")},
        {"add a name with a C1 control",
         RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"op\u0085")}), Hex("1C 08")},
        {"add category 7", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"cat", 7)}),
         Hex("1C 1C")},
        {"add category 2", RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"cat", 2)}),
         Hex("1C 1C")},
        {"replace", RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), oldOp, Named(u"op2")}), Hex("1D 00")},
        {"replace one that is gone", RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), oldOp, Named(u"x")}),
         Hex("1D 1E")},
        {"replace onto a taken key",
         RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), {u"op2", u"pw"}, Named(u"new")}), Hex("1D 1E")},
        {"replace with an empty name",
         RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), {u"op2", u"pw"}, Named(u"")}), Hex("1D 08")},
        {"replace with a name of spaces",
         RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), {u"op2", u"pw"}, Named(u" ")}), Hex("1D 08")},
        {"replace with a tab in the name",
         RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), {u"op2", u"pw"}, Named(u"a\tb")}), Hex("1D 08")},
        {"replace with category 7",
         RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), {u"op2", u"pw"}, Named(u"op2", 7)}),
         Hex("1D 1E")},
        {"a name with inner spaces is fine",
         RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u" stage left ")}), Hex("1C 00")},
        {"remove", RequestBody(30, UserAccountRemoveRequest{Auth(kAdministrator), {u"new", u"pw"}}), Hex("1E 00")},
        {"remove with the wrong password", RequestBody(30, UserAccountRemoveRequest{Auth(kAdministrator), {u"op2", u"x"}}),
         Hex("1E 1D")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto peer = server.Connect();
        EXPECT_EQ(ToHex(peer->Ask(row.body).value_or(std::vector<uint8_t>{})), ToHex(row.reply));
    }
    // What is in memory is what was saved.
    CSiltaServerUserList reloaded(server.DataFolder(), kAdminPassword);
    ASSERT_TRUE(reloaded.Load());
    CSiltaPrivileges p;
    EXPECT_TRUE(reloaded.FindPrivileges({u"op2", u"pw"}, p));
    EXPECT_FALSE(reloaded.FindPrivileges({u"op", u"pw"}, p));
    EXPECT_FALSE(reloaded.FindPrivileges({u"new", u"pw"}, p));
    // None of the refused accounts went in.
    for (const CSiltaUser& refused : std::vector<CSiltaUser>{{u"cat", u"pw"}, {u"   ", u"pw"}, {u"op\nx", u"pw"}})
        EXPECT_FALSE(reloaded.FindPrivileges(refused, p));
    EXPECT_TRUE(reloaded.FindPrivileges({u" stage left ", u"pw"}, p));
    EXPECT_EQ(p.category, CSiltaPrivileges::kUser);
    EXPECT_EQ(server.Users().GetAccounts().size(), reloaded.GetAccounts().size());

    // The list read: word count, then each account in list order, as the list writes it.
    auto reader = server.Connect();
    const auto list = reader->Ask(RequestBody(27, AuthorizationRequest{Auth(kAdministrator)}));
    ASSERT_EQ(StatusOf(list), 0);
    UserListReply data;
    ASSERT_TRUE(Decode(*list, 2, data));
    EXPECT_EQ(data.list.GetAccounts(), server.Users().GetAccounts());
}

TEST(AccountCommands, RemovingTheLastAdministratorBringsBackTheDefaultOne) {
    const CSiltaUser boss{u"boss", u"pw"};
    CommandServer server({Named(boss.name, CSiltaPrivileges::kAdministrator)});
    CSiltaPrivileges p;
    ASSERT_FALSE(server.Users().FindPrivileges(kAdministrator, p));  // a named one replaced it
    auto peer = server.Connect();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(30, UserAccountRemoveRequest{Auth(boss), boss}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("1E 00")));
    EXPECT_TRUE(server.Users().FindPrivileges(kAdministrator, p));
    EXPECT_TRUE(p.IsAdministrator());
    // The connection authenticated as boss before the change: it still is an Administrator.
    EXPECT_EQ(StatusOf(peer->Ask(RequestBody(27, AuthorizationRequest{Auth(boss)}))), 0);
    // A new one is not.
    auto later = server.Connect();
    EXPECT_EQ(StatusOf(later->Ask(RequestBody(27, AuthorizationRequest{Auth(boss)}))), 1);
}

}  // namespace
}  // namespace silta::test
