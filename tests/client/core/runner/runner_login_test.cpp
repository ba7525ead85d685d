// The runner's log-in: known credentials go without asking, unknown ones are asked for,
// a refusal asks again in the "Access denied" form until the server accepts or the
// operator cancels, and what was entered reaches the options, the server connection's
// account and the authorization block.

#include <gtest/gtest.h>

#include "client/core/connection/commands_server.h"
#include "tests/client/core/runner/runner_fixture.h"

namespace silta::test {
namespace {

// Both the credentials the options start with and the account expected on requests sent without a
// prompt.
const CSiltaUser kKnown{u"al", u"pw"};
const CSiltaLoginFields kBo{u"bo", u"new", true};
const CSiltaLoginFields kCy{u"cy", u"x", false};

// One log-in conversation. `statuses` and `sentAs` have the same length, one entry per request;
// `logins` has one entry per prompt, nullopt being Cancel; `events` interleaves the prompts with
// the attempts, each attempt showing as "progress".
struct LoginCase {
    const char* name;
    bool known;
    std::vector<uint8_t> statuses;  // the server's answers, one per request
    std::vector<std::optional<CSiltaLoginFields>> logins;
    bool result;
    std::vector<std::string> events;
    std::vector<CSiltaUser> sentAs;
};

// In the last row nothing is known, so a prompt comes first. cy is sent and refused, the denied
// prompt yields cy again, that is refused too, and the next prompt yields bo, which status 0
// accepts: three prompts and three requests, six events.
const LoginCase kCases[] = {
    {"known credentials go without asking", true, {0}, {}, true, {"progress"}, {kKnown}},
    {"unknown credentials are asked for", false, {0}, {kBo}, true, {"login", "progress"}, {{u"bo", u"new"}}},
    {"cancelled before any attempt", false, {}, {std::nullopt}, false, {"login"}, {}},
    {"wrong password, then OK", true, {1, 0}, {kBo}, true,
     {"progress", "login denied", "progress"}, {kKnown, {u"bo", u"new"}}},
    {"wrong password, then Cancel", true, {1}, {std::nullopt}, false, {"progress", "login denied"}, {kKnown}},
    {"wrong twice, asked twice", false, {1, 1, 0}, {kCy, kCy, kBo}, true,
     {"login", "progress", "login denied", "progress", "login denied", "progress"},
     {{u"cy", u"x"}, {u"cy", u"x"}, {u"bo", u"new"}}},
};

class RunnerLogIn : public RunnerTest {};

TEST_F(RunnerLogIn, AttemptsAndPrompts) {
    for (const LoginCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new peer per case keeps unused replies and the request count of one case out of the
        // next.
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        // Assigned in place, because the runner's environment holds the address of `ui`.
        ui = ScriptedUi{};
        // An earlier case may have left the entered account in the options, so they are put back
        // each time.
        options.name = kKnown.name;
        options.password = kKnown.password;
        options.CredentialsKnown = c.known;
        for (uint8_t s : c.statuses) fresh.Script({Reply(35, s)});
        ui.logins = {c.logins.begin(), c.logins.end()};

        CSiltaSCommandSetServerOffline::CIn in;
        EXPECT_EQ(Run(in, 0), c.result);
        EXPECT_EQ(ui.events, c.events);
        EXPECT_TRUE(ui.messages.empty()) << "a refused or cancelled log-in shows no message";

        std::vector<CSiltaUser> sentAs;
        // In the cancelled case this waits for zero requests, and the comparison then requires
        // that none was sent.
        for (const SentRequest& r : Sent(c.sentAs.size(), &fresh)) sentAs.push_back(r.user);
        EXPECT_EQ(sentAs, c.sentAs);
    }
}

// Online, the server took the credentials when the session started; offline, when a
// request of this server last succeeded with them online: a refusal of a User is then a
// right the account lacks, said as such, not a wrong password asked again. An
// Administrator refused online, or anyone offline whose credentials this server has not
// taken online, is asked again.
TEST_F(RunnerLogIn, ARefusalOfAUserWhosePasswordWasTakenSaysTheRightIsMissing) {
    // What happened before the refused request: nothing, or one success that differs from the
    // refused request in account, in server or in being made offline. kSuccessHere matches in
    // account and server and was made online.
    enum class Before { kNothing, kSuccessHere, kSuccessAsAnother, kSuccessElsewhere, kSuccessOffline };
    const std::vector<std::string> kDenied{"progress", "login denied"};
    const std::vector<std::u16string> kMissing{u"Access denied: the account \"al\" does not have the right to do this."};
    const struct {
        const char* name;
        bool online;
        uint8_t category;
        Before before;
        // The online rows expect no "progress": with a session running, the request goes out
        // without the progress dialog.
        std::vector<std::string> events;
        std::vector<std::u16string> messages;
    } cases[] = {
        {"a User online", true, CSiltaPrivileges::kUser, Before::kNothing, {"message"}, kMissing},
        {"an Administrator online", true, CSiltaPrivileges::kAdministrator, Before::kNothing, {"login denied"}, {}},
        {"a User offline", false, CSiltaPrivileges::kUser, Before::kNothing, kDenied, {}},
        {"a User offline, another account's success before", false, CSiltaPrivileges::kUser,
         Before::kSuccessAsAnother, kDenied, {}},
        {"a User offline, a success at another server before", false, CSiltaPrivileges::kUser,
         Before::kSuccessElsewhere, kDenied, {}},
        {"a User offline, a success offline before", false, CSiltaPrivileges::kUser, Before::kSuccessOffline,
         kDenied, {}},
        {"a User offline, a success before", false, CSiltaPrivileges::kUser, Before::kSuccessHere,
         {"progress", "message"}, kMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer fresh;
        CSiltaPrivileges privileges;
        privileges.category = c.category;
        server.SetPrivileges(privileges);
        online = c.online;
        ui = ScriptedUi{};
        CSiltaSCommandSetServerOffline::CIn in;
        size_t sent = 1;
        if (c.before != Before::kNothing) {
            // A success elsewhere goes to the fixture's own peer; the other kinds go to the peer
            // that will later refuse.
            ScriptedPeer& earlier = c.before == Before::kSuccessElsewhere ? peer : fresh;
            server.SetAddress(u"127.0.0.1", earlier.Port());
            // The password stays the same, so the account name alone tells this row from
            // kSuccessHere.
            options.name = c.before == Before::kSuccessAsAnother ? kBo.userName : kKnown.name;
            options.password = kKnown.password;
            earlier.Script({Reply(35, 0)});
            // The earlier request runs online except for kSuccessOffline. The row's own state is
            // put back right after it, before the request under test.
            online = c.before != Before::kSuccessOffline;
            ASSERT_TRUE(Run(in, 0));
            online = c.online;
            // Requests expected at `fresh`: 2 if the earlier success was there too, 1 if there was
            // none or it went to the other peer.
            if (&earlier == &fresh) ++sent;
        }
        server.SetAddress(u"127.0.0.1", fresh.Port());
        // Drops what the earlier run showed, so that the events compared below belong to the
        // refused request alone. It has to come before the logins are queued.
        ui = ScriptedUi{};
        options.name = kKnown.name;
        options.password = kKnown.password;
        options.CredentialsKnown = true;
        fresh.Script({Reply(35, 1)});
        // Cancel ends the conversation where the runner asks again. Where it shows the message
        // instead, this entry stays unused.
        ui.logins = {std::nullopt};

        // Run fails in every row, whether by message or by Cancel; the events and messages tell
        // the two apart.
        EXPECT_FALSE(Run(in, 0));
        EXPECT_EQ(ui.events, c.events);
        std::vector<std::u16string> messages;
        for (const auto& m : ui.messages) messages.push_back(m.text);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(Sent(sent, &fresh).size(), sent);
        // A refusal does not make the credentials unknown again, even when the prompt was
        // cancelled.
        EXPECT_TRUE(options.CredentialsKnown);
    }
}

TEST_F(RunnerLogIn, EnteredCredentialsAreKept) {
    options.CredentialsKnown = false;
    // Starts at 0 so that the 1 checked below must come from the entered fields.
    options.RememberPassword = 0;
    ui.logins = {kBo};
    peer.Script({Reply(35, 0), Reply(35, 0)});

    CSiltaSCommandSetServerOffline::CIn in;
    ASSERT_TRUE(Run(in, 0));
    // at() throws if no prompt was shown, where an index would read past the end.
    EXPECT_EQ(ui.loginsShown.at(0).userName, u"al") << "the prompt starts from the options";
    EXPECT_EQ(options.name, u"bo");
    EXPECT_EQ(options.password, u"new");
    EXPECT_TRUE(options.CredentialsKnown);
    EXPECT_EQ(options.RememberPassword, 1u);
    EXPECT_EQ(server.Account().user, (CSiltaUser{u"bo", u"new"}));

    // Known now: the next request goes without asking.
    ASSERT_TRUE(Run(in, 0));
    // Still 1 after two runs, so the second one did not prompt.
    EXPECT_EQ(ui.Count("login"), 1);
    EXPECT_EQ(in.user, &options) << "the record authorizes as the options' user";
}

TEST_F(RunnerLogIn, NoWorkerThreadMeansNothingSentAndNoMessage) {
    // With 0 the scripted UI returns false without calling the work, as if no thread could be
    // started.
    ui.progressStarts = 0;
    CSiltaSCommandSetServerOffline::CIn in;
    EXPECT_FALSE(Run(in, 0));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(RunnerLogIn, RecordsRunThroughTheProcessRunner) {
    CSiltaSCommandSetServerOffline::CIn in;
    // The process-wide pointer is cleared first, so the result does not depend on what ran before.
    SetProcessRequestRunner(nullptr);
    EXPECT_FALSE(in.Run({}, 0)) << "no runner, nothing sent";

    SetProcessRequestRunner(&Runner());
    peer.Script({Reply(35, 0)});
    // EXPECT, so that a failure still reaches the line that clears the pointer. Left set, it would
    // outlive this fixture's runner.
    EXPECT_TRUE(in.Run({}, 0));
    SetProcessRequestRunner(nullptr);
    // Exactly one request also shows that the run without a runner sent nothing.
    EXPECT_EQ(Sent(1).size(), 1u);
}

}  // namespace
}  // namespace silta::test
