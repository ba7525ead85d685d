// SetModeOnline and SetModeOffline through the request path, with a test double for the
// online session: when the session starts or stops, what the session socket does, and
// that a bad reply leaves the document's network and the account as they were.

#include <gtest/gtest.h>

#include <vector>

#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "model/device/network_online_flag.h"
#include "model/protocol/replies.h"
#include "platform/post_queue.h"
#include "tests/client/core/connection/scripted_peer.h"

namespace silta::test {
namespace {

const CSiltaUser kSessionUser{u"al", u"pw"};

// Records what the request path passes to the session and when, without opening anything itself.
// The tests steer it through startSucceeds alone; the counters show whether a call was made and
// how often.
class FakeSession : public ISiltaSessionControl {
public:
    bool Start(CSiltaNetwork& network, const CSiltaConnectionPoint* point, const CSiltaUser& user, uint8_t flags,
               CSiltaServer& server) override {
        ++starts;
        startedWith = &network;
        pointGiven = point != nullptr;
        userGiven = user;
        flagsGiven = flags;
        // The socket is looked at during the call, because the order matters: the server must
        // already hold it when the session starts.
        socketOpen = server.Session() != nullptr;
        return startSucceeds;
    }
    bool Stop() override {
        ++stops;
        return true;
    }
    void ReportRefusal(CSiltaDataBuffer& reply) override {
        ++refusals;
        // The count is taken before the loop below reads the reply to its end. Using up the data
        // is deliberate: the test then checks that the report can still read the same bytes.
        refusalDataLeft = reply.Remaining();
        uint8_t b = 0;
        while (reply.ReadByte(b)) {
        }
    }

    bool startSucceeds = true;
    int starts = 0, stops = 0, refusals = 0;
    CSiltaNetwork* startedWith = nullptr;
    bool pointGiven = false;
    CSiltaUser userGiven;
    uint8_t flagsGiven = 0;
    bool socketOpen = false;
    uint32_t refusalDataLeft = 0;
};

// The server's network: a KW57 in slot 0 and a Q2R in slot 1, named "Stage".
void FillServerNetwork(CSiltaNetwork& n) {
    // Devices are changed under the network's lock, which is released when the helper returns.
    // ASSERT_TRUE needs a function returning void, which is why the network is passed in and not
    // returned.
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(5, 0) && n.SetDevice(30, 1));
    n.name = u"Stage";
    n.online = 1;
}

// Each mask has a different bit set, so two masks swapped on the way through the reply would make
// the comparison fail.
CSiltaPrivileges SomePrivileges() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kUser;
    p.localSettingsMask = 0x000001;
    p.gainMask = 0x000002;
    p.phantomMask = 0x000004;
    p.matrixMask = 0x000008;
    p.padMask = 0x800000;
    return p;
}

// The body is the echo of code 2, status 0, the network and last the privileges. The failure test
// below cuts it from the end and relies on that order.
std::vector<uint8_t> OnlineReplyBody() {
    CSiltaNetwork server;
    FillServerNetwork(server);
    CSiltaDataBuffer b;
    SetModeOnlineReply reply{&server, SomePrivileges()};
    EXPECT_TRUE(b.WriteByte(2) && b.WriteByte(0) && reply.Write(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// The document's network before the request: one TN6 in slot 7.
void FillDocument(CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(1, 7));
    n.name = u"Document";
}

// The context points at the other members, so an Online must not be copied or moved once built.
// The member order matters too: posts and peer come before server, whose setup uses them.
struct Online {
    Online() : server(&posts) {
        server.SetAddress(u"127.0.0.1", peer.Port());
        FillDocument(document);
        in.user = &kSessionUser;
        in.flags = 1;
        target.network = &document;
        context.request = &in;
        context.server = &server;
        context.session = &session;
        context.target = &target;
    }
    bool Run() {
        return ExecuteRequest(context, [this](RequestContext& c) {
            reported.push_back(c.status);
            return c.status != 0;
        });
    }

    ScriptedPeer peer;
    PostQueue posts;
    CSiltaServer server;
    FakeSession session;
    CSiltaNetwork document;
    CSiltaSCommandSetModeOnline::CIn in;
    SetModeOnlineTarget target;
    RequestContext context;
    std::vector<uint8_t> reported;
};

TEST(RequestSession, AnAcceptedSetModeOnlineStartsTheSessionOnItsOpenSocket) {
    Online o;
    // The last value makes the peer keep the connection after its answer, so the session can go on
    // using the socket and the peer can tell later that the client closed it.
    o.peer.Script({{FrameOf(OnlineReplyBody()), false, true}});
    ASSERT_TRUE(o.Run());
    EXPECT_EQ(o.context.status, 0);
    EXPECT_EQ(o.session.starts, 1);
    EXPECT_EQ(o.session.startedWith, &o.document);
    EXPECT_TRUE(o.session.socketOpen);
    EXPECT_EQ(o.session.userGiven, kSessionUser);
    EXPECT_EQ(o.session.flagsGiven, 1);
    EXPECT_EQ(o.server.Privileges(), SomePrivileges());
    {
        CSiltaNetworkLock lock(o.document);
        EXPECT_EQ(o.document.name, u"Stage");
        EXPECT_EQ(o.document.GetDeviceCount(), 2u);
        // The document held a device in slot 7 before. Its absence shows that the reply replaces
        // the network and is not merged into it.
        EXPECT_EQ(o.document.GetDevice(7), nullptr);
        ASSERT_NE(o.document.GetDevice(1), nullptr);
        EXPECT_EQ(o.document.GetDevice(1)->typeCode, 30);
    }
    ASSERT_NE(o.server.Session(), nullptr);
    EXPECT_TRUE(o.server.Session()->IsOpen());
    // The socket stays open after the request until it is closed here, and only then does the peer
    // see the end of the connection.
    o.server.CloseSession();
    EXPECT_TRUE(o.peer.KeptClosedByClient());
}

TEST(RequestSession, AFailedSetModeOnlineClosesTheSocketAndKeepsTheDocument) {
    const std::vector<uint8_t> good = OnlineReplyBody();
    std::vector<uint8_t> noPrivileges = good;
    // The privileges take 21 bytes, one for the category and four for each of the five masks, so
    // this removes them exactly and leaves the network whole.
    noPrivileges.resize(good.size() - 21);
    std::vector<uint8_t> shortPrivileges = good;
    shortPrivileges.resize(good.size() - 2);
    std::vector<uint8_t> cutNetwork = good;
    // Forty bytes end inside the network block, before any privileges.
    cutNetwork.resize(40);
    struct Row {
        const char* what;
        std::vector<uint8_t> body;
        bool sessionStarts;
        uint8_t status;
        int refusals;
    };
    const Row rows[] = {
        {"the privileges missing", noPrivileges, true, kStatusBadReply, 0},
        {"the privileges cut short", shortPrivileges, true, kStatusBadReply, 0},
        {"the network cut short", cutNetwork, true, kStatusBadReply, 0},
        {"echo only", {2}, true, kStatusBadReply, 0},
        {"the session does not start", good, false, kStatusSessionNotStarted, 0},
        {"refused: absent devices", {2, 33, 1, 4}, true, 33, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Online o;
        o.session.startSucceeds = row.sessionStarts;
        // The online flag is shared by the whole process and not part of the fixture, so it is
        // reset for each row. The server's network in the reply is marked online, and the later
        // check shows that a failed read does not let that through.
        SetNetworkOnlineFlag(0);
        o.peer.Script({{FrameOf(row.body), false, true}});
        EXPECT_FALSE(o.Run());
        EXPECT_EQ(o.context.status, row.status);
        EXPECT_EQ(o.reported, std::vector<uint8_t>{row.status});
        EXPECT_EQ(o.session.refusals, row.refusals);
        EXPECT_EQ(o.server.Session(), nullptr);
        EXPECT_TRUE(o.peer.KeptClosedByClient());
        // The refusal body is 2, 33, 1, 4. After the echo and the status two bytes remain, and
        // both the session and the report must be able to read them.
        if (row.status == 33) {
            EXPECT_EQ(o.session.refusalDataLeft, 2u);
            EXPECT_EQ(o.context.reply.Remaining(), 2u);  // the report reads it again
        }
        // When the session does not start, the reply itself was whole and had been read, so that
        // row is left out of the checks for an untouched document. In the other rows the failure
        // comes earlier, and neither the network, the privileges nor the flag may change.
        if (row.status != kStatusSessionNotStarted) {
            EXPECT_EQ(o.session.starts, 0);
            EXPECT_EQ(o.server.Privileges(), CSiltaPrivileges{});
            EXPECT_EQ(GetNetworkOnlineFlag(), 0);
            CSiltaNetworkLock lock(o.document);
            EXPECT_EQ(o.document.name, u"Document");
            EXPECT_EQ(o.document.GetDeviceCount(), 1u);
            EXPECT_NE(o.document.GetDevice(7), nullptr);
        }
    }
}

// With nothing listening the exchange fails, yet the session must have been stopped once. Going
// offline locally therefore does not depend on the server's answer.
TEST(RequestSession, SetModeOfflineStopsTheSessionBeforeItsExchange) {
    struct Row {
        const char* what;
        bool listening;
        uint8_t status;
    };
    const Row rows[] = {{"the server answers", true, 0}, {"nothing listens", false, kStatusTransportFailed}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedPeer peer;
        peer.Script({{FrameOf({3, 0})}});
        CSiltaServer server;
        server.SetAddress(u"127.0.0.1", row.listening ? peer.Port() : UnusedPort());
        FakeSession session;
        CSiltaSCommandSetModeOffline::CIn in;
        in.user = &kSessionUser;
        RequestContext context;
        context.request = &in;
        context.server = &server;
        context.session = &session;
        EXPECT_EQ(ExecuteRequest(context, {}), row.status == 0);
        EXPECT_EQ(context.status, row.status);
        EXPECT_EQ(session.stops, 1);
    }
}

TEST(RequestSession, ANetworkReadThatFailsLeavesTheDocumentAsItWas) {
    CSiltaNetwork server;
    FillServerNetwork(server);
    CSiltaDataBuffer b;
    ASSERT_TRUE(b.WriteByte(6) && b.WriteByte(0) && server.WriteNetworkBlock(b));
    const std::vector<uint8_t> good(b.Bytes().begin(), b.Bytes().end());
    // The three lengths are the whole body, one byte less and a cut at 30. The middle one matters
    // most: nearly everything can be read, and still nothing may reach the document.
    for (const size_t keep : {good.size(), good.size() - 1, size_t(30)}) {
        SCOPED_TRACE(keep);
        ScriptedPeer peer;
        peer.Script({{FrameOf({good.begin(), good.begin() + std::ptrdiff_t(keep)})}});
        CSiltaServer connection;
        connection.SetAddress(u"127.0.0.1", peer.Port());
        CSiltaNetwork document;
        FillDocument(document);
        // The request for code 6 cannot be written without an input map, so an empty one is
        // supplied to get as far as the reply.
        CSiltaAudioInputMap map{};
        CSiltaSCommandNetworkRead::CIn in;
        in.user = &kSessionUser;
        in.inputMap = &map;
        RequestContext context;
        context.request = &in;
        context.server = &connection;
        context.target = &document;
        const bool whole = keep == good.size();
        EXPECT_EQ(ExecuteRequest(context, {}), whole);
        CSiltaNetworkLock lock(document);
        EXPECT_EQ(document.name, whole ? u"Stage" : u"Document");
        // Slot 7 belongs to the old document and slot 1 to the server's network, so exactly one of
        // them may be filled. Finding both would mean a partly applied reply.
        EXPECT_EQ(document.GetDevice(7) != nullptr, !whole);
        EXPECT_EQ(document.GetDevice(1) != nullptr, whole);
    }
}

}  // namespace
}  // namespace silta::test
