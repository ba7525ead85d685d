// The account commands: the list read, add, replace and remove with their failure
// statuses, the list saved after each, the default Administrator back when the last
// Administrator goes, and connections that authenticated before a change keeping what
// they copied.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include "platform/atomic_file.h"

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

// When the list cannot be saved, an add, a replace and a remove are undone and answered
// with status 41 and why: a change that is not on disk would be gone at the next start,
// a removed account back. A full disk is stood in for by a file size limit; root writes
// in a read-only folder, so as root that case is left to the program's own test.
TEST(AccountCommands, AChangeThatCannotBeSavedIsUndoneAndAnsweredWithWhy) {
    const CSiltaUser op{u"op", u"pw"};
    const struct {
        const char* what;
        uint8_t fault;
    } faults[] = {{"the key holds no key", 2}, {"a read-only folder", 3}, {"a file-size limit", 10}};
    const struct {
        const char* what;
        std::function<std::vector<uint8_t>()> body;
        uint8_t code;
    } changes[] = {
        {"add", [] { return RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), Named(u"new")}); }, 0x1C},
        {"replace", [&] { return RequestBody(29, UserAccountSetRequest{Auth(kAdministrator), op, Named(u"op2")}); },
         0x1D},
        {"remove", [&] { return RequestBody(30, UserAccountRemoveRequest{Auth(kAdministrator), op}); }, 0x1E},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        if (::geteuid() == 0 && fault.fault == 3) {
            std::cout << "[ NOTE     ] " << fault.what << " left out: root writes there anyway\n";
            continue;
        }
        CommandServer server({Named(op.name), Named(u"other")});
        ASSERT_TRUE(server.Users().Save());
        const fs::path file = server.DataFolder() / "SiltaUsers.bin";
        const auto fileBefore = ReadWholeFile(file);
        const auto accountsBefore = server.Users().GetAccounts();
        if (fault.fault == 2) {
            ASSERT_TRUE(WriteFileAtomic(server.DataFolder() / "SiltaUsers.key", std::vector<uint8_t>(5, 1), 0600));
        }
        if (fault.fault == 3) fs::permissions(server.DataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
        struct sigaction ignore {}, oldAction {};
        rlimit limit{}, saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        if (fault.fault == 10) {
            ignore.sa_handler = SIG_IGN;
            ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction), 0);
            limit = saved;
            limit.rlim_cur = 16;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        for (const auto& change : changes) {
            SCOPED_TRACE(change.what);
            auto peer = server.Connect();
            EXPECT_EQ(ToHex(peer->Ask(change.body()).value_or(std::vector<uint8_t>{})),
                      ToHex(std::vector<uint8_t>{change.code, 41, fault.fault}));
            EXPECT_EQ(server.Users().GetAccounts(), accountsBefore);
        }
        if (fault.fault == 10) {
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
            ASSERT_EQ(::sigaction(SIGXFSZ, &oldAction, nullptr), 0);
        }
        if (fault.fault == 3) fs::permissions(server.DataFolder(), fs::perms::owner_all);
        EXPECT_EQ(ReadWholeFile(file), fileBefore);
    }
}

}  // namespace
}  // namespace silta::test
