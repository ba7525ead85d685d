// The command processor and its access check: who may run what, authentication once per
// connection, refusals before any right is tested, and requests that end a connection.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "server/core/command_processor.h"
#include "server/core/command_processor_basic.h"
#include "server/core/container.h"
#include "server/core/connection.h"
#include "server/core/login_throttle.h"
#include "server/core/users_file.h"
#include "tests/server/core/connections_fixture.h"
#include "tests/support/bytes.h"

namespace silta::test {
namespace {

// A command whose needs the test chooses. Body after the code: the authorization block
// (ordinary codes only), a count byte and that many device IDs. Execute answers status 0.
struct ProbeNeeds {
    int32_t level = CSiltaSCommand::kAnyAccount;
    uint32_t rights = 0;
    bool preGranted = false;
    bool skipsDeviceCheck = false;
};

class ProbeCommand final : public CSiltaSCommand {
public:
    ProbeCommand(uint8_t code, const ProbeNeeds& needs, int* executed)
        : CSiltaSCommand(code, needs.level, needs.rights, needs.preGranted),
          skips_(needs.skipsDeviceCheck),
          executed_(executed) {}

    bool Parse(CSiltaDataBuffer& body, CSiltaUser& user) override {
        if (CarriesAuthorization()) {
            uint8_t tag = 0;
            if (!body.ReadByte(tag) || tag != 9 || !body.ReadString(user.name) || !body.ReadString(user.password))
                return false;
        }
        uint8_t count = 0;
        if (!body.ReadByte(count)) return false;
        for (uint8_t i = 0; i < count; ++i) {
            uint8_t id = 0;
            if (!body.ReadByte(id)) return false;
            devices.push_back(id);
        }
        return true;
    }
    bool Execute(CommandContext& context) override {
        ++*executed_;
        return ReplyStatus(context, ServerStatus::Success);
    }
    bool SkipsDeviceCheck() const override { return skips_; }

private:
    bool skips_;
    int* executed_;
};

std::vector<uint8_t> Probe(uint8_t code, std::optional<CSiltaUser> user, std::vector<uint8_t> ids) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(code));
    if (user) PutAuthorization(b, user->name, user->password);
    EXPECT_TRUE(b.WriteByte(uint8_t(ids.size())));
    for (auto id : ids) EXPECT_TRUE(b.WriteByte(id));
    return Body(b);
}

const CSiltaUser kAdmin{u"Administrator", kAdminPassword};
const CSiltaUser kOperator{u"op", u"pw"};
constexpr uint8_t kOrdinary = 18;   // a request code with an authorization block
constexpr uint8_t kSession = 36;    // a session command that never answers
constexpr uint8_t kAnswering = 55;  // the session command that answers its failures

class Processor : public ::testing::Test {
protected:
    void SetUp() override {
        CSiltaPrivileges op;
        op.category = CSiltaPrivileges::kUser;
        op.localSettingsMask = 1u << 5;
        op.gainMask = (1u << 5) | (1u << 6);
        ASSERT_TRUE(users_.StoreAccount(op, kOperator));
        ASSERT_TRUE(users_.AddDefaultAdministrator());
        parts_.users = &users_;
        Connect();
    }

    // A fresh connection: one end of a socket pair, the test holds the other.
    void Connect() {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        connection_ = std::make_unique<CSiltaClient>(CSiltaSocket(fds[0]), sockaddr_in{}, processor_);
        if (peer_ >= 0) ::close(peer_);
        peer_ = fds[1];
    }
    void TearDown() override {
        connection_.reset();
        if (peer_ >= 0) ::close(peer_);
    }

    void Register(uint8_t code, ProbeNeeds needs) {
        processor_.Register(CommandCode(code), [this, code, needs](CSiltaServerParts&) {
            return std::make_unique<ProbeCommand>(code, needs, &executed_);
        });
    }

    bool Process(const std::vector<uint8_t>& body) {
        CSiltaDataBuffer buffer = BufferOf(body);
        return processor_.Process(buffer, *connection_);
    }

    // Everything the connection has sent so far (Process is synchronous).
    std::vector<uint8_t> Sent() {
        std::vector<uint8_t> bytes;
        uint8_t chunk[256];
        for (;;) {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 0) != 1) break;
            const ssize_t n = ::recv(peer_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    TempFolder folder_;
    CSiltaServerUserList users_{folder_.Path(), kAdminPassword};
    CSiltaServerParts parts_;
    CSiltaSCommandProcessor processor_{parts_};
    std::unique_ptr<CSiltaClient> connection_;
    int peer_ = -1;
    int executed_ = 0;
};

// The reply frames, by hand: length 2, code 18, status.
const auto kGranted = Hex("02 00 00 00  12 00");
const auto kDenied = Hex("02 00 00 00  12 01");
const auto kBadDevice = Hex("02 00 00 00  12 08");

TEST_F(Processor, AccessTable) {
    struct Row {
        const char* what;
        CSiltaUser user;
        ProbeNeeds needs;
        std::vector<uint8_t> devices;
        std::vector<uint8_t> reply;
    };
    const CSiltaUser stranger{u"op", u"wrong"};
    const Row rows[] = {
        {"Administrator, Administrators-only command", kAdmin, {0, 1}, {}, kGranted},
        {"Administrator, every right on the last IDs", kAdmin, {1, 31}, {22, 23}, kGranted},
        {"User, Administrators-only command", kOperator, {0, 0}, {}, kDenied},
        {"User with the right", kOperator, {1, 1}, {5}, kGranted},
        {"User without the device's bit", kOperator, {1, 1}, {6}, kDenied},
        {"User with gain on both devices", kOperator, {1, 2}, {5, 6}, kGranted},
        {"User missing one right on one device", kOperator, {1, 3}, {5, 6}, kDenied},
        {"User, a command that names no device", kOperator, {1, 1}, {}, kDenied},
        {"User, a command created granted", kOperator, {1, 0, true}, {}, kGranted},
        {"User, a command that applies rights itself", kOperator, {1, 1, false, true}, {}, kGranted},
        {"ID 37 is refused, not read as 5", kOperator, {1, 1}, {37}, kBadDevice},
        {"ID 24 is refused even for an Administrator", kAdmin, {1, 1}, {24}, kBadDevice},
        // The credentials are checked before the IDs: a failed log-in is a failed log-in.
        {"ID 24 with a wrong password", stranger, {1, 1}, {24}, kDenied},
        {"ID 200 from an unknown user", CSiltaUser{u"nobody", u"pw"}, {0, 0}, {200}, kDenied},
        {"wrong password, command created granted", stranger, {1, 0, true}, {}, kDenied},
        {"unknown user", CSiltaUser{u"nobody", u"pw"}, {1, 0}, {5}, kDenied},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Connect();
        Register(kOrdinary, row.needs);
        const int before = executed_;
        EXPECT_TRUE(Process(Probe(kOrdinary, row.user, row.devices)));
        EXPECT_EQ(ToHex(Sent()), ToHex(row.reply));
        EXPECT_EQ(executed_ - before, row.reply == kGranted ? 1 : 0);
    }
}

TEST_F(Processor, ConnectionAuthenticatesOnceWithItsFirstRequest) {
    Register(kOrdinary, {1, 0, true});
    Register(25, {0, 0});
    ASSERT_TRUE(Process(Probe(kOrdinary, kOperator, {})));
    EXPECT_EQ(ToHex(Sent()), ToHex(kGranted));
    // Administrator's name and password later on: still the User's connection.
    ASSERT_TRUE(Process(Probe(25, kAdmin, {})));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 19 01")));
    EXPECT_EQ(connection_->user, kOperator);
}

TEST_F(Processor, FailedLookUpIsTriedAgainOnTheNextRequest) {
    Register(25, {0, 0});
    ASSERT_TRUE(Process(Probe(25, CSiltaUser{u"Administrator", u"guess"}, {})));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 19 01")));
    EXPECT_FALSE(connection_->authenticated);
    ASSERT_TRUE(Process(Probe(25, kAdmin, {})));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 19 00")));
}

TEST_F(Processor, SessionCommandsNeedAnAuthenticatedOnlineConnection) {
    Register(kOrdinary, {1, 0, true});
    Register(kSession, {1, 1});

    // Never authenticated: dropped, the connection stays.
    EXPECT_TRUE(Process(Probe(kSession, std::nullopt, {5})));
    EXPECT_TRUE(Sent().empty());
    // Authenticated, not online: still dropped.
    ASSERT_TRUE(Process(Probe(kOrdinary, kOperator, {})));
    ASSERT_EQ(ToHex(Sent()), ToHex(kGranted));
    EXPECT_TRUE(Process(Probe(kSession, std::nullopt, {5})));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(executed_, 1);

    connection_->SetOnlineSession();
    EXPECT_TRUE(Process(Probe(kSession, std::nullopt, {6})));  // no right on 6: dropped
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Process(Probe(kSession, std::nullopt, {5})));
    EXPECT_EQ(executed_, 2);
    (void)Sent();

    // A device beyond the ring ends the connection, unanswered.
    EXPECT_FALSE(Process(Probe(kSession, std::nullopt, {24})));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Processor, EmulationWriteAnswersItsRefusals) {
    Register(kOrdinary, {1, 0, true});
    Register(kAnswering, {0, 0});
    ASSERT_TRUE(Process(Probe(kOrdinary, kOperator, {})));
    (void)Sent();
    connection_->SetOnlineSession();
    EXPECT_TRUE(Process(Probe(kAnswering, std::nullopt, {3})));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 37 01")));
    EXPECT_TRUE(Process(Probe(kAnswering, std::nullopt, {200})));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 37 08")));
    EXPECT_EQ(executed_, 1);
}

TEST_F(Processor, UnreadableRequestsEndTheConnectionUnanswered) {
    Register(kOrdinary, {1, 0, true});
    auto cut = Probe(kOrdinary, kAdmin, {1, 2});
    cut.pop_back();
    const std::vector<uint8_t> bodies[] = {
        {},                               // no code byte
        Probe(19, kAdmin, {}),            // a code nobody registered
        Probe(200, kAdmin, {}),           // a code that is no command
        cut,                              // the device list ends early
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(ToHex(body));
        EXPECT_FALSE(Process(body));
        EXPECT_TRUE(Sent().empty());
    }
    EXPECT_EQ(executed_, 0);
    EXPECT_FALSE(connection_->authenticated);
}

TEST_F(Processor, SetModeOnlineRepliesWithThePrivilegesThenJoinsBroadcasts) {
    CSiltaServerConfiguration container(folder_.Path());
    parts_.container = &container;
    parts_.configuration = &container.Network();
    RegisterBasicCommands(processor_);

    ASSERT_TRUE(Process(SetModeOnline(u"op", u"wrong")));
    EXPECT_EQ(ToHex(Sent()), ToHex(Hex("02 00 00 00 02 01")));
    EXPECT_FALSE(connection_->IsOnlineSession());

    ASSERT_TRUE(Process(SetModeOnline(u"op", u"pw")));
    const auto reply = Sent();
    ASSERT_GT(reply.size(), 6u + 21u);
    EXPECT_EQ(ToHex({reply.data() + 4, 2}), "02 00");
    // The PrivilegesBlock closes the reply: category User, local settings bit 5, gain 5
    // and 6, no phantom, matrix or PAD.
    EXPECT_EQ(ToHex({reply.data() + reply.size() - 21, 21}),
              ToHex(Hex("01  20 00 00 00  60 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00")));
    EXPECT_TRUE(connection_->IsOnlineSession());
}

// ---- Log-ins that keep failing.

TEST(LoginThrottle, EachAddressAndNameIsPacedOnItsOwnAndASuccessRestoresIt) {
    using namespace std::chrono_literals;
    LoginThrottle throttle({.burst = 3, .refill = 1s, .keys = 4}, [](const std::string&) {});
    const auto t0 = LoginThrottle::Clock::time_point{} + 1h;
    constexpr uint32_t a = 0x7F000001, b = 0x7F000002;
    const std::u16string admin = u"Administrator", op = u"op";
    // A few at once pass; then refused, with the time until the next.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.Admit(a, admin, t0), std::nullopt) << i;
    EXPECT_EQ(throttle.Admit(a, admin, t0), std::optional(LoginThrottle::Clock::duration(1s)));
    EXPECT_EQ(throttle.Admit(a, admin, t0 + 400ms), std::optional(LoginThrottle::Clock::duration(600ms)));
    // A refused attempt takes nothing: the next one is due a period after the last.
    EXPECT_EQ(throttle.Admit(a, admin, t0 + 1s), std::nullopt);
    // Another name from there, and the name from elsewhere, are not held up.
    EXPECT_EQ(throttle.Admit(a, op, t0), std::nullopt);
    EXPECT_EQ(throttle.Admit(b, admin, t0), std::nullopt);
    // A success gives the whole allowance back.
    throttle.Succeeded(a, admin, t0 + 1s);
    EXPECT_EQ(throttle.Available(a, admin, t0 + 1s), 3.0);
    // Time fills it again, up to its size.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(throttle.Admit(a, op, t0), std::nullopt) << i;
    EXPECT_NE(throttle.Admit(a, op, t0), std::nullopt);
    EXPECT_EQ(throttle.Available(a, op, t0 + 1h), 3.0);
    // Names past their first 128 characters share their pacing; the key stays small.
    const std::u16string longName(100000, u'x');
    for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.Admit(b, longName + u"1", t0), std::nullopt) << i;
    EXPECT_NE(throttle.Admit(b, longName + u"2", t0), std::nullopt);
    // With the table full of names that are all paced, a new one goes unpaced rather
    // than pushing one of them out; once one is idle again it makes room.
    constexpr uint32_t c = 0x7F000003;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(throttle.Admit(c, op, t0), std::nullopt) << i;
    const auto later = t0 + 2h;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(throttle.Admit(c, op, later), std::nullopt) << i;
    EXPECT_NE(throttle.Admit(c, op, later), std::nullopt);
}

// One line at once for the first failure, then one per log period with the count of what
// followed, for as long as it goes on; a quiet period starts afresh.
TEST(LoginThrottle, TheLogCountsWhatFollowsTheFirstFailure) {
    using namespace std::chrono_literals;
    std::vector<std::string> lines;
    const auto t0 = LoginThrottle::Clock::time_point{} + 1h;
    constexpr uint32_t a = 0x0A000105;  // 10.0.1.5
    const std::u16string name = u"Adm\nin";
    {
        LoginThrottle throttle({.burst = 2, .refill = 1h, .logPeriod = 60s},
                               [&](const std::string& line) { lines.push_back(line); });
        const auto attempt = [&](LoginThrottle::Clock::time_point at) {
            if (!throttle.Admit(a, name, at)) throttle.Failed(a, name, at);
        };
        for (int i = 0; i < 1000; ++i) attempt(t0 + i * 10ms);  // 2 failed, 998 refused
        EXPECT_EQ(lines.size(), 1u);
        for (int i = 0; i < 1000; ++i) attempt(t0 + 61s + i * 10ms);
        attempt(t0 + 200s);  // after a quiet period
        EXPECT_EQ(lines.size(), 4u);
        throttle.Succeeded(a, name, t0 + 201s);
        attempt(t0 + 202s);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Failed log-in as \"Adm?in\" from 10.0.1.5",
                         "More log-ins as \"Adm?in\" from 10.0.1.5 in 60 s: 1 failed, 998 refused unchecked",
                         "More log-ins as \"Adm?in\" from 10.0.1.5 in 60 s: 0 failed, 1000 refused unchecked",
                         "Log-in as \"Adm?in\" from 10.0.1.5 refused unchecked: too many failed log-ins",
                         "More log-ins as \"Adm?in\" from 10.0.1.5 in 60 s: 1 failed, 0 refused unchecked",
                     }));
}

}  // namespace
}  // namespace silta::test
