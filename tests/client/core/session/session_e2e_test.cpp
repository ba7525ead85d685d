// Two online sessions on the real server program, its COM port on the simulated ring:
// a gain, a name and a routing made on one reach the other's model with the right post
// (the name echoed to its sender too, which keeps it), the simulated device takes the gain, and a
// level the simulated device reports reaches both.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "client/core/connection/execute_request.h"
#include "client/core/session/log_receiver.h"
#include "client/core/session/session_online.h"
#include "platform/post_queue.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"

namespace silta::test {
namespace {

const CSiltaUser kSessionAdministrator{u"Administrator", kAdminPassword};
constexpr uint8_t kSessionLineIn = 1;   // a Q2R-8LineIn
constexpr uint8_t kSessionLineOut = 2;  // a Q2R-8LineOut: outputs to route

// Runs one request as the administrator; returns its status.
uint8_t RunRequest(CSiltaServer& server, CSiltaSCommand::CInAuthorization& in, ISiltaSessionControl* session = nullptr,
                   ReplyTarget target = {}) {
    in.user = &kSessionAdministrator;
    return RequestStatus(server, in, session, target);
}

class OnlineClient {
public:
    explicit OnlineClient(uint16_t port) {
        server.SetAddress(u"127.0.0.1", port);
        server.SetUser(kSessionAdministrator);
    }

    uint8_t GoOnline() {
        SetModeOnlineTarget target{&network};
        CSiltaSCommandSetModeOnline::CIn in;
        return RunRequest(server, in, &session, &target);
    }

    template <class Change>
    void Edit(Change change) {
        {
            CSiltaNetworkLock lock(network);
            change(network);
        }
        session.WakeUp();
    }

    bool WaitFor(PostedMessage wanted, std::vector<PostedMessage>* skipped = nullptr) {
        return WaitForPost(posts, wanted, skipped);
    }
    bool WaitUntil(const std::function<bool(CSiltaNetwork&)>& holds) { return WaitForModel(posts, network, holds); }

    // Declared so that the session stops before what it uses goes.
    PostQueue posts;
    CSiltaLogQueue log;
    CSiltaNetwork network;
    CSiltaServer server{&posts};
    CSiltaSSessionOnline session{&posts, &log};
};

TEST(SessionEndToEnd, EditsOnOneClientReachTheOtherAndTheRing) {
    SimulatedServer ring(kLineInOutRing);
    ASSERT_NE(ring.Port(), 0);
    const auto [written, online] = ConfigureAndPutOnline(ring.Port(), kSessionAdministrator, {{5, 0}, {30, 1}, {31, 2}});
    EXPECT_EQ(written, 32);
    ASSERT_EQ(online, 0) << ring.Stderr();
    OnlineClient a(ring.Port()), b(ring.Port());
    ASSERT_EQ(a.GoOnline(), 0) << ring.Stderr();
    ASSERT_EQ(b.GoOnline(), 0);
    ASSERT_TRUE(a.session.IsRunning() && b.session.IsRunning());
    const uint8_t rawGainBefore = ring.Ring().Device(kSessionLineIn).analog.count(0) ? ring.Ring().Device(kSessionLineIn).analog.at(0)
                                                                              : sim::SimDevice::kDefaultAnalog;

    // ---- Gain: echoed to both, the sender included; the ring takes it.
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kSessionLineIn)->SetGain(0, 20);
        n.GetDevice(kSessionLineIn)->SetFlags(0, kChannelFlagGainPad);
    });
    EXPECT_TRUE(a.WaitFor({PostMessageId::ChannelSettingsChanged, kSessionLineIn, 0}));
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelSettingsChanged, kSessionLineIn, 0}));
    {
        CSiltaNetworkLock lock(b.network);
        EXPECT_EQ(b.network.GetDevice(kSessionLineIn)->GetGain(0), 20);
    }
    bool ringTookIt = false;
    for (int i = 0; i < 400 && !ringTookIt; ++i) {
        const sim::SimDevice d = ring.Ring().Device(kSessionLineIn);
        ringTookIt = d.analog.count(0) && d.analog.at(0) != rawGainBefore;
        if (!ringTookIt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ringTookIt) << "the simulated device never got the gain";

    // ---- Name: to both clients, the sender too, before A's phantom edit after it comes
    // back; A keeps its name and has nothing left to send.
    a.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kSessionLineIn)->SetName(2, u"Vocal");
        n.GetDevice(kSessionLineIn)->SetFlags(2, kChannelFlagName);
        n.GetDevice(kSessionLineIn)->SetPhantom(3, 1);
        n.GetDevice(kSessionLineIn)->SetFlags(3, kChannelFlagPhantom);
    });
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelNameChanged, kSessionLineIn, 2}));
    std::vector<PostedMessage> beforePhantom;
    EXPECT_TRUE(a.WaitFor({PostMessageId::ChannelSettingsChanged, kSessionLineIn, 3}, &beforePhantom));
    EXPECT_NE(std::find(beforePhantom.begin(), beforePhantom.end(),
                        PostedMessage{PostMessageId::ChannelNameChanged, kSessionLineIn, 2}),
              beforePhantom.end());
    for (OnlineClient* client : {&a, &b}) {
        CSiltaNetworkLock lock(client->network);
        EXPECT_EQ(client->network.GetDevice(kSessionLineIn)->GetName(2), u"Vocal");
        EXPECT_EQ(client->network.GetDevice(kSessionLineIn)->GetFlags(2) & kChannelFlagName, 0);
    }

    // ---- Routing.
    int output = -1;
    a.Edit([&](CSiltaNetwork& n) {
        CSiltaDevice& out = *n.GetDevice(kSessionLineOut);
        output = out.OutputToChannel(0);
        out.SetSource(output, CSiltaChannelSource{kSessionLineIn, 1});
        out.SetFlags(output, kChannelFlagSource);
    });
    ASSERT_GE(output, 0);
    EXPECT_TRUE(b.WaitFor({PostMessageId::ChannelSourceChanged, kSessionLineOut, output}));
    {
        CSiltaNetworkLock lock(b.network);
        CSiltaChannelSource source;
        b.network.GetDevice(kSessionLineOut)->GetSource(output, source);
        EXPECT_EQ(source, (CSiltaChannelSource{kSessionLineIn, 1}));
    }

    // ---- A level on the ring reaches both models through the network updates.
    ring.EditDevice(kSessionLineIn, [](sim::SimDevice& d) { d.levels[0][0] = 116; });
    const auto levelShown = [](CSiltaNetwork& n) { return n.GetDevice(kSessionLineIn)->GetLevel(0) > -60; };
    EXPECT_TRUE(a.WaitUntil(levelShown));
    EXPECT_TRUE(b.WaitUntil(levelShown));

    EXPECT_TRUE(a.session.Stop());
    EXPECT_TRUE(b.session.Stop());
}

}  // namespace
}  // namespace silta::test
