// Who may run each command: every request code, for an Administrator, a User with all
// rights on the device the request names, Users missing one right each, a User whose
// rights are on another device, and a wrong password. A denied request is answered
// status 1 with no data; a denied session command is dropped (55 answers status 1).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kDevice = 1;  // the Q2R in slot 1

// What a command needs, as the command table gives it.
struct Needs {
    uint8_t code;
    bool administrators = false;
    uint32_t rights = 0;        // on the named device, for a User
    bool gainOrPad = false;     // GainWrite: either right lets a User change something
    bool offlineAnswer0 = false;  // SetServerOffline answers 0 to anyone while offline
};

// In request order: the connection goes online first, the mode commands come last.
const Needs kCommands[] = {
    {2},
    {6},
    {7},
    {8, true},
    {9, true},
    {10, false, 0, true},
    {11, false, kRightMatrix},
    {18, false, kRightLocalSettings},
    {19, false, kRightLocalSettings},
    {20, true},
    {21, true},
    {24, true},
    {25, true},
    {26, true},
    {27, true},
    {28, true},
    {29, true},
    {30, true},
    {31, false, kRightPhantom},
    {36, false, kRightLocalSettings},
    {40, true},
    {48, false, kRightGain | kRightPhantom | kRightMatrix | kRightPad},
    {49, true},
    {51, true},
    {53},
    {55, true},
    {56, false, kRightMatrix},
    {57, false, kRightLocalSettings},
    {3, true},
    {35, true, 0, false, true},
    {34, true},
    {50, true},
};

struct Account {
    const char* what;
    CSiltaUser user;
    bool administrator = false;
    bool known = true;
    uint32_t missing = 0;       // rights the User lacks on the named device
    bool otherDevice = false;   // the User's rights are on device 2, not 1
};

bool Granted(const Needs& n, const Account& a) {
    if (n.offlineAnswer0) return true;
    if (!a.known) return false;
    if (a.administrator) return true;
    if (n.administrators) return false;
    if (n.gainOrPad) return !a.otherDevice && (a.missing & (kRightGain | kRightPad)) != (kRightGain | kRightPad);
    if (n.rights == 0) return true;
    return !a.otherDevice && (a.missing & n.rights) == 0;
}

class Bodies {
public:
    explicit Bodies(const CSiltaUser& user) : auth_(Auth(user)) {
        CSiltaNetworkLock lock(network_);
        EXPECT_TRUE(network_.SetDevice(30, kDevice));
    }

    std::vector<uint8_t> For(uint8_t code) {
        CSiltaLocalSettings pc(5), q2r(30);
        pc.SetDeviceId(0);
        q2r.SetDeviceId(kDevice);
        CSiltaUserAccount temp;
        temp.user = {u"temp", u"pw"};
        switch (code) {
        case 2: case 8: case 20: case 24: return RequestBody(code, PortRequest{auth_});
        case 3: case 25: case 27: case 35: return RequestBody(code, AuthorizationRequest{auth_});
        case 6: return RequestBody(code, NetworkReadRequest{auth_});
        case 7: case 40: case 48: case 51: return RequestBody(code, NetworkWriteRequest{auth_, 0, &network_});
        case 9: return RequestBody(code, LocalSettingsWriteRequest{auth_, 0, pc});
        case 19: return RequestBody(code, LocalSettingsWriteRequest{auth_, 0, q2r});
        case 18: case 53: return RequestBody(code, DeviceRequest{auth_, 0, kDevice});
        case 21: return RequestBody(code, EmulationModeSetupWriteRequest{auth_});
        case 26: return RequestBody(code, OptionsWriteRequest{auth_});
        case 28: return RequestBody(code, UserAccountWriteRequest{auth_, temp});
        case 29: return RequestBody(code, UserAccountSetRequest{auth_, {u"nobody", u"pw"}, temp});
        case 30: return RequestBody(code, UserAccountRemoveRequest{auth_, {u"nobody", u"pw"}});
        case 34: return RequestBody(code, SetServerOnlineRequest{auth_});
        case 49: case 50: return RequestBody(code, NetworkReadWSRequest{auth_, 0, 255, 0, &network_});
        case 10: return RequestBody(code, GainWriteMessage{kDevice, 0, 4, 0});
        case 11: return RequestBody(code, AudioOutputMapWriteMessage{kDevice, 0, {0, 3}});
        case 31: return RequestBody(code, PhantomWriteMessage{kDevice, 0, 1});
        case 36: case 57: return RequestBody(code, NameWriteMessage{kDevice, 0, u"Kick"});
        case 55: return RequestBody(code, EmulationModeSetupOnlineWriteMessage{kDevice});
        case 56: return RequestBody(code, VideoOutputMapWriteMessage{kDevice, 40, 1});
        }
        ADD_FAILURE() << "no body for " << int(code);
        return {};
    }

private:
    AuthorizationBlock auth_;
    CSiltaNetwork network_;
};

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

std::vector<std::vector<uint8_t>> Drain(Peer& peer) {
    std::vector<std::vector<uint8_t>> frames;
    while (peer.HasPending()) {
        auto frame = peer.Receive();
        if (!frame) break;
        frames.push_back(std::move(*frame));
    }
    return frames;
}

TEST(CommandAccess, EveryCodeForEveryKindOfAccount) {
    const CSiltaUserAccount all = RightsAccount(u"all", 1u << kDevice);
    std::vector<Account> accounts = {
        {"Administrator", kAdministrator, true},
        {"wrong password", {u"Administrator", u"guess"}, false, false},
        {"User with every right", all.user},
        {"User with rights on another device only", {u"elsewhere", u"pw"}, false, true, 0, true},
    };
    std::vector<CSiltaUserAccount> stored = {all, RightsAccount(u"elsewhere", 1u << 2)};
    const std::pair<uint32_t, const char*> rights[] = {{kRightLocalSettings, "local settings"},
                                                       {kRightGain, "gain"},
                                                       {kRightPhantom, "phantom"},
                                                       {kRightMatrix, "matrix"},
                                                       {kRightPad, "PAD"}};
    std::vector<std::string> names;
    for (const auto& [right, name] : rights) names.push_back(std::string("User without ") + name);
    for (size_t i = 0; i < std::size(rights); ++i) {
        const std::u16string user = u"lacks" + std::u16string(1, char16_t(u'0' + i));
        stored.push_back(RightsAccount(user, 1u << kDevice, rights[i].first));
        accounts.push_back({names[i].c_str(), {user, u"pw"}, false, true, rights[i].first});
    }

    for (const Account& account : accounts) {
        SCOPED_TRACE(account.what);
        CommandServer server(stored);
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
            (void)Drain(*observer);
            ASSERT_TRUE(peer->Send(bodies.For(needs.code)));
            const auto own = UntilMarker(*peer, bodies);
            const auto seen = Drain(*observer);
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
