// Who may run each command: every request code, for an Administrator, a User with all
// rights on the device the request names, Users missing one right each, a User whose
// rights are on another device, and a wrong password. A denied request is answered
// status 1 with no data; a denied session command is dropped (55 answers status 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/server/core/access_cases.h"

namespace silta::test {
namespace {

// Every frame the connection receives up to the reply to a marker request: what the
// requests before it sent, complete (one connection's requests run in order). The
// marker is a NetworkRead, or an OptionsRead after a NetworkRead.
std::vector<std::vector<uint8_t>> UntilMarker(Peer& peer, Bodies& bodies, uint8_t after = 0) {
    const uint8_t marker = after == 6 ? 25 : 6;
    std::vector<std::vector<uint8_t>> frames;
    if (!peer.Send(bodies.For(marker))) return frames;
    for (;;) {
        auto frame = peer.Receive();
        if (!frame) {
            ADD_FAILURE() << "the connection ended";
            return frames;
        }
        if (CodeOf(frame) == marker) return frames;
        frames.push_back(std::move(*frame));
    }
}

std::vector<std::vector<uint8_t>> DrainFrames(Peer& peer) {
    std::vector<std::vector<uint8_t>> frames;
    while (peer.HasPending()) {
        auto frame = peer.Receive();
        if (!frame) break;
        frames.push_back(std::move(*frame));
    }
    return frames;
}

TEST(CommandAccess, EveryCodeForEveryKindOfAccount) {
    const AccessAccounts accounts = MakeAccessAccounts();

    for (const Account& account : accounts.tried) {
        SCOPED_TRACE(account.what);
        CommandServer server(accounts.stored, kAccessRing);
        HoldAccessDevice(server.Network());
        auto observer = server.ConnectOnline();
        auto peer = server.Connect();
        Bodies bodies(account.user);
        for (const Needs& needs : kCommands) {
            SCOPED_TRACE("code " + std::to_string(needs.code));
            const bool granted = Granted(needs, account);
            const bool session = IsSessionCommand(needs.code);
            if (!session) {
                // The reply is the first frame of its code; notifications may come too.
                ASSERT_TRUE(peer->Send(bodies.For(needs.code)));
                const auto frames = UntilMarker(*peer, bodies, needs.code);
                const auto reply = std::find_if(frames.begin(), frames.end(),
                                                [&](const auto& f) { return f[0] == needs.code; });
                ASSERT_NE(reply, frames.end());
                const bool denied = reply->size() == 2 && (*reply)[1] == 1;
                EXPECT_EQ(denied, !granted) << "status " << int((*reply)[1]) << ", " << reply->size() << " bytes";
                continue;
            }
            // Session commands: whatever the requests before sent has arrived, then the
            // command, then whatever it sent.
            (void)UntilMarker(*peer, bodies);
            (void)DrainFrames(*observer);
            ASSERT_TRUE(peer->Send(bodies.For(needs.code)));
            const auto own = UntilMarker(*peer, bodies);
            const auto seen = DrainFrames(*observer);
            const bool echoed = seen.size() == 1 && seen[0][0] == needs.code;
            EXPECT_EQ(echoed, granted);
            if (needs.code == 55 && !granted) {
                ASSERT_EQ(own.size(), 1u);
                EXPECT_EQ(ToHex(own[0]), ToHex(Hex("37 01")));
            }
        }
    }
}

}  // namespace
}  // namespace silta::test
