// The real server program over TCP, its COM port on a simulated ring behind a
// pseudo-terminal: who may run each command, what online connections see of each
// other's edits, and bad frames that end only their own connection.

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "tests/server/core/access_cases.h"
#include "tests/server/core/connections_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/save_fault_scopes.h"
#include "tests/support/server_process.h"

namespace silta::test {
namespace {

constexpr uint8_t kDevice = kAccessDevice;
constexpr uint8_t kGainWriteCode = 0x10;  // the devices' analog-setting write on the line

// The program on the three-device ring, with the requests these tests build it from.
class RealServer : public SimulatedServer {
public:
    explicit RealServer(std::optional<uint32_t> clientUpdateTimeout = {}, const char* ring = kThreeDeviceRing)
        : SimulatedServer(ring, clientUpdateTimeout) {}

    std::unique_ptr<TestClient> Connect() { return std::make_unique<TestClient>(Port()); }
    std::unique_ptr<TestClient> ConnectOnline(const CSiltaUser& user = kAdministrator) {
        auto client = Connect();
        EXPECT_EQ(StatusOf(client->Ask(RequestBody(2, SetModeOnlineRequest{Auth(user)}))), 0);
        return client;
    }
    // Writes the configuration as the ring is: the three devices in slots 0, 1 and 2, and
    // `extra` devices (type, slot) besides, then what `hold` changes in it. Offline the
    // write updates the configuration only.
    void WriteConfiguration(std::vector<std::pair<DeviceTypeCode, uint8_t>> extra = {},
                            const std::function<void(CSiltaNetwork&)>& hold = {}) {
        CSiltaNetwork network;
        {
            CSiltaNetworkLock lock(network);
            EXPECT_TRUE(network.SetDevice(5, 0) && network.SetDevice(30, 1) && network.SetDevice(6, 2));
            for (const auto& [type, slot] : extra) EXPECT_TRUE(network.SetDevice(type, slot));
        }
        if (hold) hold(network);
        TestClient admin(Port());
        const auto status = StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network})));
        EXPECT_EQ(status, uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    // Starts again with a folder in the place of Silta.tqs, which no save can replace;
    // gives the script's path.
    fs::path RestartWithAFolderForTheScript() {
        const fs::path script = DataFolder() / "Silta.tqs";
        Restart([&] {
            fs::remove_all(script);
            fs::create_directory(script);
        });
        return script;
    }
    // Stores the accounts through the account command, as an Administrator would.
    void AddAccounts(const std::vector<CSiltaUserAccount>& accounts) {
        TestClient admin(Port());
        for (const auto& a : accounts)
            EXPECT_EQ(StatusOf(admin.Ask(RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), a}))), 0);
    }
};

// Every frame up to the reply to a marker request: what the requests before it sent (one
// connection's requests run in order, and each connection's frames go out in order).
std::vector<std::vector<uint8_t>> UntilMarker(TestClient& client, const CSiltaUser& user, uint8_t marker = 6) {
    std::vector<std::vector<uint8_t>> frames;
    const auto body = marker == 6 ? RequestBody(6, NetworkReadRequest{Auth(user)})
                                  : RequestBody(marker, AuthorizationRequest{Auth(user)});
    if (!client.Send(body)) return frames;
    for (;;) {
        auto frame = client.Receive();
        if (!frame) {
            ADD_FAILURE() << "the connection ended";
            return frames;
        }
        if (CodeOf(frame) == marker) return frames;
        frames.push_back(std::move(*frame));
    }
}

bool HasCode(const std::vector<std::vector<uint8_t>>& frames, uint8_t code) {
    return std::any_of(frames.begin(), frames.end(), [&](const auto& f) { return !f.empty() && f[0] == code; });
}

// The server's configuration as a NetworkRead gives it.
bool ReadNetwork(uint16_t port, CSiltaNetwork& network) {
    TestClient reader(port);
    const auto reply = reader.Ask(RequestBody(6, NetworkReadRequest{Auth(kAdministrator)}));
    if (StatusOf(reply) != 0) return false;
    NetworkReply decoded{&network};
    return Decode(*reply, 2, decoded);
}

// ---- Who may run each command.

TEST(ProcessEndToEnd, EveryCodeForEveryKindOfAccount) {
    const AccessAccounts accounts = MakeAccessAccounts();

    for (const Account& account : accounts.tried) {
        SCOPED_TRACE(account.what);
        RealServer server({}, kAccessRing);
        ASSERT_NE(server.Port(), 0);
        server.AddAccounts(accounts.stored);
        server.WriteConfiguration({}, HoldAccessDevice);
        auto observer = server.ConnectOnline();
        auto client = server.Connect();
        Bodies bodies(account.user);
        for (const Needs& needs : kCommands) {
            SCOPED_TRACE("code " + std::to_string(needs.code));
            const bool granted = Granted(needs, account);
            if (!IsSessionCommand(needs.code)) {
                // The reply is the first frame of its code; notifications may come too.
                ASSERT_TRUE(client->Send(bodies.For(needs.code)));
                const auto frames = UntilMarker(*client, account.user, needs.code == 6 ? 25 : 6);
                const auto reply = std::find_if(frames.begin(), frames.end(),
                                                [&](const auto& f) { return f[0] == needs.code; });
                ASSERT_NE(reply, frames.end()) << server.Stderr();
                const bool denied = reply->size() == 2 && (*reply)[1] == 1;
                EXPECT_EQ(denied, !granted) << "status " << int((*reply)[1]) << ", " << reply->size() << " bytes";
                continue;
            }
            // A session command: the observer is told exactly when it was allowed. The
            // observer's own marker reply comes after anything sent it before.
            ASSERT_TRUE(client->Send(bodies.For(needs.code)));
            const auto own = UntilMarker(*client, account.user);
            const auto seen = UntilMarker(*observer, kAdministrator);
            EXPECT_EQ(HasCode(seen, needs.code), granted);
            if (needs.code == 55 && !granted) {
                ASSERT_EQ(own.size(), 1u);
                EXPECT_EQ(ToHex(own[0]), ToHex(Hex("37 01")));
            }
        }
        // The Administrator's SetServerOnline went out on the simulated ring.
        if (account.administrator) {
            EXPECT_GT(server.RingBytes(), 0u);
        }
    }
}

// ---- Online connections.

TEST(ProcessEndToEnd, GoingOnlineGetsTheNetworkAndPrivileges) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    const CSiltaUserAccount user = RightsAccount(u"some", 1u << kDevice, kRightPad);
    server.AddAccounts({user});
    server.WriteConfiguration();

    struct Row {
        const char* what;
        CSiltaUser user;
        CSiltaPrivileges privileges;
    };
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    const Row rows[] = {{"Administrator", kAdministrator, administrator}, {"User", user.user, user.privileges}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestClient client(server.Port());
        const auto reply = client.Ask(RequestBody(2, SetModeOnlineRequest{Auth(row.user)}));
        ASSERT_EQ(StatusOf(reply), 0);
        CSiltaNetwork network;
        SetModeOnlineReply decoded{&network};
        ASSERT_TRUE(Decode(*reply, 2, decoded));
        CSiltaNetworkLock lock(network);
        for (uint8_t slot = 0; slot < 24; ++slot) EXPECT_EQ(network.GetDevice(slot) != nullptr, slot < 3) << int(slot);
        EXPECT_EQ(decoded.privileges.category, row.privileges.category);
        if (row.privileges.category == CSiltaPrivileges::kUser) {
            EXPECT_EQ(decoded.privileges.localSettingsMask, row.privileges.localSettingsMask);
            EXPECT_EQ(decoded.privileges.gainMask, row.privileges.gainMask);
            EXPECT_EQ(decoded.privileges.phantomMask, row.privileges.phantomMask);
            EXPECT_EQ(decoded.privileges.matrixMask, row.privileges.matrixMask);
            EXPECT_EQ(decoded.privileges.padMask, row.privileges.padMask);
        }
    }
}

TEST(ProcessEndToEnd, SessionEditsApplyAndEchoToOtherOnlineClients) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    // A Q2R-8MicIn for phantom power and a device with video channels besides.
    server.WriteConfiguration({{29, 3}, {69, 4}});
    uint8_t heldPad = 0;
    {
        CSiltaNetwork before;
        ASSERT_TRUE(ReadNetwork(server.Port(), before));
        CSiltaNetworkLock lock(before);
        ASSERT_TRUE(before.GetDevice(1));
        heldPad = before.GetDevice(1)->GetPad(0);
    }
    uint8_t output = 0;  // the KW57E's first output
    {
        CSiltaNetwork kw57e;
        CSiltaNetworkLock lock(kw57e);
        ASSERT_TRUE(kw57e.SetDevice(6, 2));
        output = uint8_t(kw57e.GetDevice(2)->OutputToChannel(0));
    }

    auto sender = server.ConnectOnline();
    auto other = server.ConnectOnline();
    struct Row {
        const char* what;
        std::vector<uint8_t> body;  // by hand: code, device ID, then the fields
        bool toSender;
        bool sameBody;  // the echo carries what was sent
    };
    const Row rows[] = {
        // No PAD switch on this connector: the held PAD is echoed whatever was sent.
        {"10 gain", {0x0A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, heldPad}, true, true},
        {"11 output source", {0x0B, 0x02, output, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00}, true, true},
        {"31 phantom", Hex("1F 03  02 00 00 00  01"), true, true},
        {"36 channel name", Hex("24 01  01 00 00 00  05 00 4B 00 69 00 63 00 6B 00 00 00"), true, true},
        {"55 emulation mode setup", RequestBody(55, EmulationModeSetupOnlineWriteMessage{1}), true, false},
        {"56 video source", Hex("38 04  28 00 00 00  03 00 00 00"), true, true},
        {"57 video name", Hex("39 04  00 00 00 00  04 00 43 00 61 00 6D 00 00 00"), true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(sender->Send(row.body));
        const auto own = UntilMarker(*sender, kAdministrator);
        const auto seen = UntilMarker(*other, kAdministrator);
        EXPECT_EQ(HasCode(own, row.body[0]), row.toSender);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0][0], row.body[0]);
        if (row.sameBody) {
            EXPECT_EQ(ToHex(seen[0]), ToHex(row.body));
        }
    }

    // A later reader gets the edits in the configuration.
    CSiltaNetwork network;
    ASSERT_TRUE(ReadNetwork(server.Port(), network));
    CSiltaNetworkLock lock(network);
    ASSERT_TRUE(network.GetDevice(1) && network.GetDevice(2) && network.GetDevice(3) && network.GetDevice(4));
    EXPECT_EQ(network.GetDevice(1)->GetGain(0), 4);
    CSiltaChannelSource source;
    network.GetDevice(2)->GetSource(output, source);
    EXPECT_EQ(source, (CSiltaChannelSource{1, 5}));
    EXPECT_EQ(network.GetDevice(3)->GetPhantom(2), 1);
    EXPECT_EQ(network.GetDevice(1)->GetName(1), u"Kick");
    EXPECT_EQ(network.GetDevice(4)->Video().GetSource(40), 3);
    EXPECT_EQ(network.GetDevice(4)->Video().GetName(0), u"Cam");
}

// Names and video edits of a channel that the device does not have: nothing is stored,
// so nothing is echoed, and the connection carries on.
TEST(ProcessEndToEnd, SessionEditsOfChannelsNoDeviceHasAreNotEchoed) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration({{69, 4}});  // Canal44: 80 video channels
    auto sender = server.ConnectOnline();
    auto other = server.ConnectOnline();
    CSiltaNetwork before;
    ASSERT_TRUE(ReadNetwork(server.Port(), before));
    struct Row {
        const char* what;
        std::vector<uint8_t> body;
    };
    const Row rows[] = {
        {"36 name of channel 5000", NameMessage(36, 1, 5000, u"Kick")},
        {"56 video source of output 80", Hex("38 04  50 00 00 00  03 00 00 00")},
        {"57 video name of channel 80", NameMessage(57, 4, 80, u"Cam")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(sender->Send(row.body));
        EXPECT_FALSE(HasCode(UntilMarker(*sender, kAdministrator), row.body[0]));
        EXPECT_FALSE(HasCode(UntilMarker(*other, kAdministrator), row.body[0]));
    }
    // Nothing changed in the configuration either.
    CSiltaNetwork after;
    ASSERT_TRUE(ReadNetwork(server.Port(), after));
    CSiltaDataBuffer a;
    CSiltaDataBuffer b;
    {
        CSiltaNetworkLock l1(before);
        CSiltaNetworkLock l2(after);
        ASSERT_TRUE(before.WriteNetworkBlock(a) && after.WriteNetworkBlock(b));
    }
    EXPECT_EQ(ToHex(std::vector<uint8_t>(a.Bytes().begin(), a.Bytes().end())),
              ToHex(std::vector<uint8_t>(b.Bytes().begin(), b.Bytes().end())));
}

// The name a client shows for device 1's channel 1 once it has applied, in order, every
// echo 36 of that channel among `frames` (a client takes every echo of a channel whose
// own change has gone out); `shown` before them.
std::u16string ShownName(std::u16string shown, const std::vector<std::vector<uint8_t>>& frames) {
    for (const auto& frame : frames) {
        if (frame.empty() || frame[0] != 36) continue;
        NameWriteMessage echo;
        if (!Decode(frame, 1, echo)) {
            ADD_FAILURE() << "a 36 echo that does not read: " << ToHex(frame);
            continue;
        }
        if (echo.deviceId == kDevice && echo.channel == 1) shown = echo.name;
    }
    return shown;
}

TEST(ProcessEndToEnd, TwoClientsRenamingOneChannelAtOnceEndWithTheServersName) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    auto first = server.ConnectOnline();
    auto second = server.ConnectOnline();
    auto observer = server.ConnectOnline();
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::u16string mine = u"A" + std::u16string(1, char16_t(u'0' + trial));
        const std::u16string theirs = u"B" + std::u16string(1, char16_t(u'0' + trial));
        // Both go out before either writer has read anything.
        ASSERT_TRUE(first->Send(NameMessage(36, kDevice, 1, mine)));
        ASSERT_TRUE(second->Send(NameMessage(36, kDevice, 1, theirs)));
        // Each marker's reply follows its own command; a second round follows both.
        auto firstFrames = UntilMarker(*first, kAdministrator);
        auto secondFrames = UntilMarker(*second, kAdministrator);
        for (auto [client, frames] : {std::pair{first.get(), &firstFrames}, std::pair{second.get(), &secondFrames}}) {
            const auto more = UntilMarker(*client, kAdministrator);
            frames->insert(frames->end(), more.begin(), more.end());
        }
        const auto seen = UntilMarker(*observer, kAdministrator);

        CSiltaNetwork network;
        ASSERT_TRUE(ReadNetwork(server.Port(), network));
        std::u16string held;
        {
            CSiltaNetworkLock lock(network);
            ASSERT_TRUE(network.GetDevice(kDevice));
            held = network.GetDevice(kDevice)->GetName(1);
        }
        ASSERT_TRUE(held == mine || held == theirs);
        EXPECT_EQ(ShownName(mine, firstFrames), held);
        EXPECT_EQ(ShownName(theirs, secondFrames), held);
        EXPECT_EQ(ShownName(u"", seen), held);
    }
}

// ---- The session on the ring.

// A level of device 1 differs from `before` (one entry per channel).
bool LevelsMoved(CSiltaNetwork& network, const std::vector<int8_t>& before) {
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(kDevice);
    if (!device) return false;
    for (size_t ch = 0; ch < before.size(); ++ch)
        if (device->GetLevel(int(ch)) != before[ch]) return true;
    return false;
}

// An online connection that keeps the network as its notifications 4 give it.
class NetworkWatcher {
public:
    explicit NetworkWatcher(uint16_t port) : client_(port) {
        const auto online = client_.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}));
        SetModeOnlineReply joined{&network};
        joined_ = StatusOf(online) == 0 && Decode(*online, 2, joined);
    }
    bool Joined() const { return joined_; }
    // Applies the next notification 4, and any whole network (41) before it; false when
    // no update came.
    bool NextUpdate() {
        for (;;) {
            const auto frame = client_.Receive();
            if (!frame) return false;
            if (CodeOf(frame) == 41) {
                ++wholeNetworks;
                NetworkReply whole{&network};
                EXPECT_TRUE(Decode(*frame, 1, whole));
            }
            if (CodeOf(frame) != 4) continue;
            NetworkUpdateNotification update{&network};
            EXPECT_TRUE(Decode(*frame, 1, update));
            return true;
        }
    }

    CSiltaNetwork network;
    int wholeNetworks = 0;  // notifications 41 applied

private:
    TestClient client_;
    bool joined_ = false;
};

TEST(ProcessEndToEnd, NetworkUpdatesFollowEveryPollTick) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    NetworkWatcher watcher(server.Port());
    ASSERT_TRUE(watcher.Joined());
    CSiltaNetwork& network = watcher.network;

    TestClient admin(server.Port());
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
    // The session keeps polling: updates keep coming with nobody asking.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(watcher.NextUpdate()) << "update " << i;

    std::vector<int8_t> before;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(kDevice);
        ASSERT_TRUE(device);
        for (int ch = 0; ch < int(device->GetChannelCount(0)); ++ch) before.push_back(device->GetLevel(ch));
    }
    ASSERT_FALSE(before.empty());
    // A signal on the device's inputs reaches the clients in a later tick's update.
    server.EditDevice(kDevice, [](sim::SimDevice& d) {
        for (uint16_t ch = 0; ch < 256; ++ch) d.levels[0][ch] = 116;
    });
    bool moved = false;
    for (int i = 0; i < 50 && !moved; ++i) {
        ASSERT_TRUE(watcher.NextUpdate());
        moved = LevelsMoved(network, before);
    }
    EXPECT_TRUE(moved);
}

// The gain of `channel` of the device in `slot`; -128 when there is no such device.
int GainOf(CSiltaNetwork& network, uint8_t slot, int channel) {
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    return device ? device->GetGain(channel) : -128;
}

// Gains the device cannot hold as sent, and values the device's own panel sets: what the
// echo says, what a NetworkRead says and what an online client's updates say agree.
TEST(ProcessEndToEnd, GainEchoesAndUpdatesCarryWhatTheDeviceHolds) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    NetworkWatcher watcher(server.Port());
    ASSERT_TRUE(watcher.Joined());
    TestClient admin(server.Port());
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
    auto sender = server.ConnectOnline();

    struct Row {
        const char* what;
        uint8_t device;
        uint8_t channel;
        int8_t sent;
        int8_t held;
    };
    const Row rows[] = {
        {"an output above the +6 dB its value carries", 0, 8, 7, 6},
        {"a line input below its lowest step", 1, 0, -8, -9},
        {"a line input gain it holds", 1, 1, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(sender->Send({0x0A, row.device, row.channel, 0, 0, 0, uint8_t(row.sent), 1}));
        const auto own = UntilMarker(*sender, kAdministrator);
        const auto echo = std::find_if(own.begin(), own.end(), [](const auto& f) { return f[0] == 10; });
        ASSERT_NE(echo, own.end());
        GainWriteMessage told;
        ASSERT_TRUE(Decode(*echo, 1, told));
        EXPECT_EQ(int8_t(told.gain), row.held);
        CSiltaNetwork read;
        ASSERT_TRUE(ReadNetwork(server.Port(), read));
        EXPECT_EQ(GainOf(read, row.device, row.channel), row.held);
    }
    // Two gains for one output in flight at once, one of them past what it holds: each
    // client's last echo is what the server holds.
    auto second = server.ConnectOnline();
    ASSERT_TRUE(sender->Send({0x0A, 0, 9, 0, 0, 0, 7, 1}));
    ASSERT_TRUE(second->Send({0x0A, 0, 9, 0, 0, 0, uint8_t(-3), 1}));
    const auto lastEcho = [](const std::vector<std::vector<uint8_t>>& frames) {
        int gain = -128;
        for (const auto& f : frames) {
            GainWriteMessage m;
            if (!f.empty() && f[0] == 10 && Decode(f, 1, m) && m.deviceId == 0 && m.channel == 9) gain = int8_t(m.gain);
        }
        return gain;
    };
    // Each marker follows its own command; a second round follows the other's too.
    auto senderFrames = UntilMarker(*sender, kAdministrator);
    auto secondFrames = UntilMarker(*second, kAdministrator);
    for (auto [client, frames] : {std::pair{sender.get(), &senderFrames}, std::pair{second.get(), &secondFrames}}) {
        const auto more = UntilMarker(*client, kAdministrator);
        frames->insert(frames->end(), more.begin(), more.end());
    }
    {
        CSiltaNetwork read;
        ASSERT_TRUE(ReadNetwork(server.Port(), read));
        const int held = GainOf(read, 0, 9);
        EXPECT_TRUE(held == 6 || held == -3) << held;
        EXPECT_EQ(lastEcho(senderFrames), held);
        EXPECT_EQ(lastEcho(secondFrames), held);
    }

    // The device took each write, and its read-back leaves the configuration as echoed.
    const auto written = [&] {
        CSiltaNetwork read;
        if (!ReadNetwork(server.Port(), read)) return false;
        bool all = true;
        for (const Row& row : rows) all = all && GainOf(read, row.device, row.channel) == row.held;
        return all && server.Ring().Device(0).analog.count(8) && server.Ring().Device(1).analog.count(0);
    };
    for (int i = 0; i < 50 && !written(); ++i) ASSERT_TRUE(watcher.NextUpdate());
    EXPECT_TRUE(written());

    // The device's own panel moves an output and an input: every online client is told.
    server.EditDevice(0, [](sim::SimDevice& d) { d.analog[8] = 0x02; });   // output at +4 dB
    server.EditDevice(1, [](sim::SimDevice& d) { d.analog[2] = 0x10; });   // input at +10 dB
    const auto told = [&] {
        return GainOf(watcher.network, 0, 8) == 4 && GainOf(watcher.network, 1, 2) == 10;
    };
    for (int i = 0; i < 50 && !told(); ++i) ASSERT_TRUE(watcher.NextUpdate());
    EXPECT_TRUE(told()) << GainOf(watcher.network, 0, 8) << " " << GainOf(watcher.network, 1, 2);
    CSiltaNetwork read;
    ASSERT_TRUE(ReadNetwork(server.Port(), read));
    EXPECT_EQ(GainOf(read, 0, 8), 4);
    EXPECT_EQ(GainOf(read, 1, 2), 10);
}

// Video channel names typed into a document and sent, by a User while the server is
// offline (merged, status 32) and by an Administrator online (status 0): a NetworkRead
// and an online client's whole network then hold them.
TEST(ProcessEndToEnd, VideoNamesSentOfflineAndOnlineAreHeld) {
    constexpr uint8_t kVideo = 1;
    RealServer server({}, kVideoRing);
    ASSERT_NE(server.Port(), 0);
    const CSiltaUserAccount editor = RightsAccount(u"editor", 1u << kVideo);
    server.AddAccounts({editor});
    {
        CSiltaNetwork plan;
        CSiltaNetworkLock lock(plan);
        ASSERT_TRUE(plan.SetDevice(5, 0) && plan.SetDevice(69, kVideo));
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))),
                  uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    // Names on video input 0 and video output 40 of the network as read, sent back.
    const auto send = [&](const CSiltaUser& who, std::u16string_view input, std::u16string_view output) {
        CSiltaNetwork network;
        if (!ReadNetwork(server.Port(), network)) return uint8_t(255);
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* device = network.GetDevice(kVideo);
            if (!device || !device->Video().SetName(0, input) || !device->Video().SetName(40, output))
                return uint8_t(255);
        }
        TestClient client(server.Port());
        return StatusOf(client.Ask(RequestBody(7, NetworkWriteRequest{Auth(who), 0, &network})));
    };
    const auto holds = [&](CSiltaNetwork& network, std::u16string_view input, std::u16string_view output) {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(kVideo);
        return device && device->Video().GetName(0) == input && device->Video().GetName(40) == output;
    };

    ASSERT_EQ(send(editor.user, u"CamA", u"MonB"), uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    CSiltaNetwork read;
    ASSERT_TRUE(ReadNetwork(server.Port(), read));
    EXPECT_TRUE(holds(read, u"CamA", u"MonB"));

    NetworkWatcher watcher(server.Port());
    ASSERT_TRUE(watcher.Joined());
    TestClient admin(server.Port());
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
    ASSERT_EQ(send(kAdministrator, u"CamC", u"MonD"), 0) << server.Stderr();
    ASSERT_TRUE(ReadNetwork(server.Port(), read));
    EXPECT_TRUE(holds(read, u"CamC", u"MonD"));
    // The Send's whole network reaches the online client within a few updates.
    for (int i = 0; i < 20 && !holds(watcher.network, u"CamC", u"MonD"); ++i) ASSERT_TRUE(watcher.NextUpdate());
    EXPECT_TRUE(holds(watcher.network, u"CamC", u"MonD"));
}

// The three-device ring with the KW57E (ID 3) switched off, its audio input map unlike
// the one the PC device and the Q2R-8LineIn share.
constexpr const char* kJoiningMap = "010200000000000000000000000000000000000000000000";
constexpr const char* kNetworkMap = "000100000000000000000000000000000000000000000000";
const std::string kLateDeviceRing = std::string("0 5  auto 0064 00DD A01-0005 pc inputmap=") + kNetworkMap +
                                    "\n1 30 auto 0010 00DD A01-0006 inputmap=" + kNetworkMap +
                                    "\n2 6  auto 0011 00DD A01-0007 silent inputmap=" + kJoiningMap + "\n";

// The server on that ring, configured with the three devices and online with the
// switched-off one kept; an online client that watches the updates.
class LateDeviceOnline {
public:
    LateDeviceOnline() : server({}, kLateDeviceRing.c_str()) {
        EXPECT_NE(server.Port(), 0);
        server.WriteConfiguration();
        watcher = std::make_unique<NetworkWatcher>(server.Port());
        EXPECT_TRUE(watcher->Joined());
        admin = server.Connect();
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;  // keep: the switched-off device stays configured
        EXPECT_EQ(StatusOf(admin->Ask(RequestBody(34, goOnline))), 0);
    }
    bool LateOnline() {
        CSiltaNetworkLock lock(watcher->network);
        const CSiltaDevice* device = watcher->network.GetDevice(kLate);
        return device && device->onlineFlag != 0;
    }
    // Switches the device on; true once the watcher sees it online. A device that joins
    // comes online within a tick or two; fifty ticks are plenty.
    bool Join() {
        server.Ring().SetSilent(kLate, false);
        for (int i = 0; i < 50 && !LateOnline(); ++i)
            if (!watcher->NextUpdate()) return false;
        return LateOnline();
    }

    static constexpr uint8_t kLate = 2;
    RealServer server;
    std::unique_ptr<NetworkWatcher> watcher;
    std::unique_ptr<TestClient> admin;
};

TEST(ProcessEndToEnd, ADeviceThatJoinsWhileOnlineTakesTheNetworksInputMap) {
    LateDeviceOnline ring;
    ASSERT_TRUE(ring.watcher->NextUpdate());
    ASSERT_FALSE(ring.LateOnline());
    EXPECT_TRUE(ring.Join()) << ring.server.Stderr();
    EXPECT_EQ(ToHex(ring.server.Ring().Device(2).input_map), ToHex(Hex(kNetworkMap)));
    EXPECT_EQ(ToHex(ring.server.Ring().Device(1).input_map), ToHex(Hex(kNetworkMap)));
}

// Codes of the write instructions (reads have bit 7 set) the ring took for `slot`.
std::vector<uint8_t> RingWritesTo(sim::SimRing& ring, uint8_t slot) {
    std::vector<uint8_t> codes;
    for (const sim::SimLogEntry& e : ring.Log())
        if (e.request.size() > 3 && e.request[3] == slot && !(e.request[1] & 0x80)) codes.push_back(e.request[1]);
    return codes;
}

// The gain a line input of the simulated device holds, -128 when never set.
int RingInputGain(sim::SimRing& ring, uint8_t slot, int channel) {
    const auto& analog = ring.Device(slot).analog;
    const auto at = analog.find(channel);
    if (at == analog.end()) return -128;
    AnalogChannelSetting held{.connectorKind = 1, .input = 1};
    DecodeAnalogSetting(at->second, held);
    return int(held.gain);
}

// The KW57E (ID 3) off the ring and kept in the configuration: an Administrator's Send of
// a gain change succeeds, the gain reaches its device, and nothing is sent to the absent
// one, which the log names; once it has joined, the same Send writes it too.
TEST(ProcessEndToEnd, AnAdministratorsSendWritesTheDevicesOnTheRing) {
    constexpr uint8_t kLine = 1, kLate = LateDeviceOnline::kLate, kChannel = 2;
    LateDeviceOnline ring;
    RealServer& server = ring.server;
    const auto deviceGain = [&] { return RingInputGain(server.Ring(), kLine, kChannel); };
    for (const int8_t gain : {4, 2}) {
        const bool back = gain == 2;
        SCOPED_TRACE(back ? "the device back" : "the device off");
        if (back) {
            ASSERT_TRUE(ring.Join()) << server.Stderr();
        }
        CSiltaNetwork network;
        ASSERT_TRUE(ReadNetwork(server.Port(), network));
        {
            CSiltaNetworkLock lock(network);
            network.GetDevice(kLine)->SetGain(kChannel, gain);
        }
        server.Ring().ClearLog();
        ASSERT_EQ(StatusOf(ring.admin->Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
            << server.Stderr();
        EXPECT_FALSE(RingWritesTo(server.Ring(), 0).empty());
        EXPECT_EQ(RingWritesTo(server.Ring(), kLate).empty(), !back);
        for (int i = 0; i < 50 && deviceGain() != gain; ++i) ASSERT_TRUE(ring.watcher->NextUpdate());
        EXPECT_EQ(deviceGain(), gain);
        CSiltaNetwork read;
        ASSERT_TRUE(ReadNetwork(server.Port(), read));
        EXPECT_EQ(GainOf(read, kLine, kChannel), gain);
    }
    EXPECT_NE(server.Stderr().find("not on the ring: ID 3"), std::string::npos) << server.Stderr();
}

// Takes the server online, a configured device that is off kept, runs `whileAway`, switches
// on the device of ring slot `slot` and waits until the server holds it as it joined (its
// own hardware revision), `network` then as a NetworkRead gives it.
void GoOnlineAndJoin(RealServer& server, NetworkWatcher& watcher, TestClient& admin, uint8_t slot,
                     CSiltaNetwork& network, const std::function<void()>& whileAway = {}) {
    SetServerOnlineRequest goOnline{Auth(kAdministrator)};
    goOnline.absentDevices = 1;  // keep: a configured slot stays while its device is off
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0);
    if (whileAway) {
        whileAway();
        if (::testing::Test::HasFatalFailure()) return;
    }
    const uint16_t hardwareRevision = server.Ring().Device(slot).hardware_revision;
    server.Ring().SetSilent(slot, false);
    const auto joined = [&] {
        if (!ReadNetwork(server.Port(), network)) return false;
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        return device && device->onlineFlag != 0 && device->hardwareRevision == hardwareRevision;
    };
    for (int i = 0; i < 50 && !joined(); ++i) ASSERT_TRUE(watcher.NextUpdate()) << server.Stderr();
    ASSERT_TRUE(joined()) << "the device never joined";
}

// The KW57E (ID 3) joins late with settings of its own: console emulation on
// connection 7, channel group 1, and word clock from input 2.
const std::string kLateSetDeviceRing = std::string("0 5  auto 0064 00DD A01-0005 pc\n") +
                                       "1 30 auto 0010 00DD A01-0006\n"
                                       "2 6  auto 0011 00DD A01-0007 silent clock=02 "
                                       "emulation=FFFFFFFFFFFFFFFFFFFFFFFF07014600\n";

// A device that joins while online is held as it is, whether its slot was configured or
// empty: a client reading the network and every online client get its own settings, and
// sending that network back unchanged leaves the device as it was.
TEST(ProcessEndToEnd, ADeviceThatJoinsWhileOnlineIsHeldWithItsOwnSettings) {
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured ? "slot configured" : "slot empty");
        RealServer server({}, kLateSetDeviceRing.c_str());
        ASSERT_NE(server.Port(), 0);
        if (configured) server.WriteConfiguration();
        const auto ownEmulation = server.Ring().Device(2).emulation;
        const uint8_t ownClock = server.Ring().Device(2).clock_source;
        NetworkWatcher watcher(server.Port());
        ASSERT_TRUE(watcher.Joined());
        TestClient admin(server.Port());
        CSiltaNetwork network;
        ASSERT_NO_FATAL_FAILURE(GoOnlineAndJoin(server, watcher, admin, 2, network));
        const auto holdsOwn = [](CSiltaNetwork& n) {
            CSiltaNetworkLock lock(n);
            const CSiltaDevice* device = n.GetDevice(2);
            return device && device->onlineFlag && device->emulation.brand == 5 &&
                   device->emulation.channelGroup == 1 && device->clockSource == 2;
        };
        EXPECT_TRUE(holdsOwn(network));
        // An online client is told: the update that announces the device is followed by
        // the whole network, which carries its local settings; ordinary ticks send none.
        for (int i = 0; i < 50 && !holdsOwn(watcher.network); ++i) ASSERT_TRUE(watcher.NextUpdate());
        EXPECT_TRUE(holdsOwn(watcher.network)) << "the online client holds defaults";
        const int wholeNetworks = watcher.wholeNetworks;
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(watcher.NextUpdate());
        EXPECT_EQ(watcher.wholeNetworks, wholeNetworks);
        // An ordinary Send of what was read changes nothing on the device.
        const auto sent = admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}));
        ASSERT_EQ(StatusOf(sent), 0);
        EXPECT_EQ(ToHex(server.Ring().Device(2).emulation), ToHex(ownEmulation));
        EXPECT_EQ(server.Ring().Device(2).clock_source, ownClock);
    }
}

// A Q2R-8LineIn (ID 4) off the ring until it joins, on word clock from input 2.
const std::string kLateLineRing = std::string("0 5  auto 0064 00DD A01-0005 pc\n") +
                                  "1 30 auto 0010 00DD A01-0006\n"
                                  "2 6  auto 0011 00DD A01-0007\n"
                                  "3 30 auto 0012 00DD A01-0008 silent clock=02\n";

// An Administrator's Send while a kept device is off changes its gain and its names and is
// answered at once; when the device joins, the gain is written to it, and a NetworkRead and
// an online client hold what was sent, with the device's own clock, which the Send left
// alone.
TEST(ProcessEndToEnd, ASendForAnAbsentDeviceReachesItWhenItJoins) {
    constexpr uint8_t kLate = 3;
    constexpr int kChannel = 2;
    constexpr int8_t kGain = 4;
    RealServer server({}, kLateLineRing.c_str());
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration({{30, kLate}});
    const uint8_t ownClock = server.Ring().Device(kLate).clock_source;
    NetworkWatcher watcher(server.Port());
    ASSERT_TRUE(watcher.Joined());
    TestClient admin(server.Port());
    const auto send = [&] {
        CSiltaNetwork network;
        ASSERT_TRUE(ReadNetwork(server.Port(), network));
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* device = network.GetDevice(kLate);
            ASSERT_TRUE(device && !device->onlineFlag);
            ASSERT_NE(device->clockSource, ownClock);
            device->SetGain(kChannel, kGain);
            device->SetName(u"Stage left");
            device->SetName(kChannel, u"Choir");
        }
        const auto sent = admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}));
        ASSERT_EQ(StatusOf(sent), 0) << server.Stderr();
    };
    CSiltaNetwork network;
    ASSERT_NO_FATAL_FAILURE(GoOnlineAndJoin(server, watcher, admin, kLate, network, send));

    for (int i = 0; i < 50 && RingInputGain(server.Ring(), kLate, kChannel) != kGain; ++i)
        ASSERT_TRUE(watcher.NextUpdate());
    EXPECT_EQ(RingInputGain(server.Ring(), kLate, kChannel), kGain) << "the gain never reached the device";
    const auto holdsSent = [&](CSiltaNetwork& n) {
        CSiltaNetworkLock lock(n);
        const CSiltaDevice* device = n.GetDevice(kLate);
        return device && device->onlineFlag && device->GetGain(kChannel) == kGain &&
               device->GetDeviceName() == u"Stage left" && device->GetName(kChannel) == u"Choir" &&
               device->clockSource == ownClock;
    };
    ASSERT_TRUE(ReadNetwork(server.Port(), network));
    EXPECT_TRUE(holdsSent(network));
    for (int i = 0; i < 50 && !holdsSent(watcher.network); ++i) ASSERT_TRUE(watcher.NextUpdate());
    EXPECT_TRUE(holdsSent(watcher.network));
}

// Two KW57Es in console emulation on connection 7: at ID 3 on channel group 1 with a
// gain offset of +4 dB, and at ID 4, switched off until it joins, on group 2 with -3 dB.
const std::string kConsoleEmulationRing = std::string("0 5  auto 0064 00DD A01-0005 pc\n") +
                                          "1 30 auto 0010 00DD A01-0006\n"
                                          "2 6  auto 0011 00DD A01-0007 emulation=FFFFFFFFFFFFFFFFFFFFFFFF07014A00\n"
                                          "3 6  auto 0012 00DD A01-0008 silent "
                                          "emulation=FFFFFFFFFFFFFFFFFFFFFFFF07024300\n";

// A ring device's local-settings read answers the emulation-mode setup the server holds
// (what a NetworkRead gives), for a device there from the start and for one that joined;
// writing back what was read leaves the device's console emulation as it was.
TEST(ProcessEndToEnd, ALocalSettingsReadAnswersTheHeldEmulationSetup) {
    RealServer server({}, kConsoleEmulationRing.c_str());
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration({{6, 3}});
    NetworkWatcher watcher(server.Port());
    ASSERT_TRUE(watcher.Joined());
    TestClient admin(server.Port());
    CSiltaNetwork network;
    ASSERT_NO_FATAL_FAILURE(GoOnlineAndJoin(server, watcher, admin, 3, network));

    const struct {
        const char* what;
        uint8_t slot;
        uint8_t group;
        int8_t gainOffset;
    } devices[] = {{"there from the start", 2, 1, 4}, {"joined", 3, 2, -3}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.what);
        const auto own = server.Ring().Device(device.slot).emulation;
        const auto reply = admin.Ask(RequestBody(18, DeviceRequest{Auth(kAdministrator), 0, device.slot}));
        ASSERT_EQ(StatusOf(reply), 0);
        LocalSettingsReply read;
        ASSERT_TRUE(Decode(*reply, 2, read));
        const CSiltaEmulationModeSetup& setup = read.settings.emulation;
        EXPECT_EQ(setup.channelGroup, device.group);
        EXPECT_EQ(setup.connection, 7);
        EXPECT_EQ(setup.brand, 5);
        EXPECT_EQ(setup.gainOffset, device.gainOffset);
        {
            CSiltaNetworkLock lock(network);
            EXPECT_FALSE(EmulationModeSetupDiffers(setup, network.GetDevice(device.slot)->emulation));
        }
        const auto written =
            admin.Ask(RequestBody(19, LocalSettingsWriteRequest{Auth(kAdministrator), 0, read.settings}));
        ASSERT_EQ(StatusOf(written), 0);
        EXPECT_EQ(ToHex(server.Ring().Device(device.slot).emulation), ToHex(own));
    }
}

// The whole ring on the server's port: the PC device KW57 at ID 1 with a mic card in its
// first port, and another KW57 at ID 2.
constexpr const char* kTwoKw57Ring =
    "0 5  auto 0064 00DD A01-0005 pc clock=02 ports=0A00FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 5  auto 0010 00DD A01-0006\n";

// What a local-settings write may change in a simulated device.
std::string SettingsOf(const sim::SimDevice& d) {
    return std::to_string(d.id) + " " + ToHex(d.ports) + " " + std::to_string(d.clock_source) + " " +
           ToHex(d.rs485) + " " + ToHex(d.system_setup) + " " + ToHex(d.input_map) + " " + ToHex(d.emulation);
}

// The device writing dialog's write of a planned row (request 9, the emulation setup too)
// to the device on the port gives it the row's ID only when no other device of the ring
// holds that ID; otherwise it writes nothing and says which ID is held.
TEST(ProcessEndToEnd, ADeviceWriteWhoseIdAnotherDeviceHoldsWritesNothing) {
    const struct {
        const char* what;
        uint8_t slot;
        std::vector<uint8_t> reply;
    } rows[] = {
        {"ID 2, held by the other KW57", 1, Hex("09 28 01")},
        {"ID 3, free", 2, Hex("09 00")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        RealServer server({}, kTwoKw57Ring);
        ASSERT_NE(server.Port(), 0);
        CSiltaLocalSettings plan(5);
        plan.SetDeviceId(row.slot);
        plan.clockSource = 1;
        const std::string before = SettingsOf(server.Ring().Device(0));
        const std::string other = SettingsOf(server.Ring().Device(1));
        TestClient admin(server.Port());
        const auto reply = admin.Ask(RequestBody(9, LocalSettingsWriteRequest{Auth(kAdministrator), 0, plan, 1}));
        EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), ToHex(row.reply)) << server.Stderr();
        if (row.reply[1] == 0) {
            EXPECT_EQ(server.Ring().Device(0).id, row.slot);
        } else {
            EXPECT_EQ(SettingsOf(server.Ring().Device(0)), before) << "the device on the port was written";
        }
        EXPECT_EQ(SettingsOf(server.Ring().Device(1)), other);
    }
}

// A device write (request 9) that carries the emulation setup leaves the server holding what
// the device on the port now holds: the configuration a NetworkRead gives (which the server
// saves and a Start keeps), and, once online, a ring read of that device. One that does not
// carry it leaves the device and the configuration as they were.
TEST(ProcessEndToEnd, ADeviceWriteWithTheEmulationSetupUpdatesTheHeldCopy) {
    for (const uint8_t withEmulation : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(withEmulation ? "with the setup" : "without it");
        RealServer server({}, kConsoleEmulationRing.c_str());
        ASSERT_NE(server.Port(), 0);
        server.WriteConfiguration({{6, 3}});
        TestClient admin(server.Port());
        const auto read = admin.Ask(RequestBody(8, PortRequest{Auth(kAdministrator)}));
        ASSERT_EQ(StatusOf(read), 0) << server.Stderr();
        LocalSettingsReply record;
        ASSERT_TRUE(Decode(*read, 2, record));
        const auto heldBefore = [&] {
            CSiltaNetwork network;
            EXPECT_TRUE(ReadNetwork(server.Port(), network));
            CSiltaNetworkLock lock(network);
            return network.GetDevice(0)->emulation;
        }();
        CSiltaLocalSettings plan = record.settings;
        plan.emulation.brand = 5;
        plan.emulation.connection = 7;
        plan.emulation.channelGroup = 3;
        plan.emulation.gainOffset = -2;
        plan.emulation.map[0] = {4, 1};
        const auto devicesBytes = ToHex(server.Ring().Device(0).emulation);
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(
                      9, LocalSettingsWriteRequest{Auth(kAdministrator), 0, plan, withEmulation}))),
                  0)
            << server.Stderr();
        const CSiltaEmulationModeSetup expected = withEmulation ? plan.emulation : heldBefore;
        const auto& bytes = server.Ring().Device(0).emulation;
        if (withEmulation) {
            EXPECT_EQ(bytes[12], 7);
            EXPECT_EQ(bytes[13], 3);
            EXPECT_EQ(bytes[0], 4 | 1 << 5);
        } else {
            EXPECT_EQ(ToHex(bytes), devicesBytes);
        }
        {
            CSiltaNetwork network;
            ASSERT_TRUE(ReadNetwork(server.Port(), network));
            CSiltaNetworkLock lock(network);
            EXPECT_FALSE(EmulationModeSetupDiffers(network.GetDevice(0)->emulation, expected))
                << "the configuration after the write";
        }
        if (!withEmulation) continue;
        // The Start keeps it: the device still holds it, and a ring read answers it.
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        EXPECT_EQ(server.Ring().Device(0).emulation[13], 3);
        const auto reply = admin.Ask(RequestBody(18, DeviceRequest{Auth(kAdministrator), 0, 0}));
        ASSERT_EQ(StatusOf(reply), 0) << server.Stderr();
        LocalSettingsReply online;
        ASSERT_TRUE(Decode(*reply, 2, online));
        EXPECT_FALSE(EmulationModeSetupDiffers(online.settings.emulation, expected)) << "a ring read once online";
    }
}

// An emulation setup for a device that is off the ring while the server is online cannot
// reach it: it is refused, nothing is stored or echoed, and the device joins with its own.
// Once the device is there, the same setup is written to it and echoed.
TEST(ProcessEndToEnd, AnEmulationSetupForAnAbsentDeviceIsRefusedUntilItJoins) {
    RealServer server({}, kLateSetDeviceRing.c_str());
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    const auto ownEmulation = server.Ring().Device(2).emulation;
    TestClient admin(server.Port());
    SetServerOnlineRequest goOnline{Auth(kAdministrator)};
    goOnline.absentDevices = 1;  // keep: the switched-off device stays configured
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0);
    auto sender = server.ConnectOnline();
    auto other = server.ConnectOnline();

    CSiltaEmulationModeSetup setup;
    setup.gainOffset = 3;
    setup.managePhantom = 0;
    const auto message = RequestBody(55, EmulationModeSetupOnlineWriteMessage{2, setup});
    const auto heldSetup = [&](CSiltaEmulationModeSetup& held) {
        CSiltaNetwork read;
        if (!ReadNetwork(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* device = read.GetDevice(2);
        if (!device || !device->onlineFlag) return false;
        held = device->emulation;
        return true;
    };
    const auto answers = [](const std::vector<std::vector<uint8_t>>& frames) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : frames)
            if (!f.empty() && f[0] == 55) out.push_back(f);
        return out;
    };

    ASSERT_TRUE(sender->Send(message));
    auto own = answers(UntilMarker(*sender, kAdministrator));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(ToHex(own[0]), ToHex(Hex("37 0C")));  // "Cannot detect Siltavox."
    EXPECT_TRUE(answers(UntilMarker(*other, kAdministrator)).empty());

    server.Ring().SetSilent(2, false);
    CSiltaEmulationModeSetup held;
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!heldSetup(held) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(heldSetup(held)) << "the device never joined";
    // What the device holds, as every client is told.
    EXPECT_EQ(held.brand, 5);
    EXPECT_EQ(held.channelGroup, 1);
    EXPECT_EQ(ToHex(server.Ring().Device(2).emulation), ToHex(ownEmulation));

    ASSERT_TRUE(sender->Send(message));
    own = answers(UntilMarker(*sender, kAdministrator));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0], message);
    EXPECT_EQ(answers(UntilMarker(*other, kAdministrator)), std::vector<std::vector<uint8_t>>{message});
    ASSERT_TRUE(heldSetup(held));
    EXPECT_FALSE(EmulationModeSetupDiffers(held, setup));
    EXPECT_NE(ToHex(server.Ring().Device(2).emulation), ToHex(ownEmulation));
}

// An online client that applies every frame it is sent, in the order it comes, to the
// network its going online gave it; `pause` after each frame makes it a slow reader.
class OrderedViewer {
public:
    explicit OrderedViewer(uint16_t port, std::chrono::microseconds pause = {}, int receiveBuffer = 0,
                           int maxSegment = 0)
        : client_(port, receiveBuffer, maxSegment) {
        const auto online = client_.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}));
        SetModeOnlineReply joined{&network_};
        joined_ = StatusOf(online) == 0 && Decode(*online, 2, joined);
        thread_ = std::thread([this, pause] {
            while (auto frame = client_.Receive()) {
                if (pause.count() > 0) std::this_thread::sleep_for(pause);
                Apply(*frame);
            }
        });
    }
    ~OrderedViewer() {
        client_.Shutdown();
        thread_.join();
    }
    bool Joined() const { return joined_; }
    bool Send(const std::vector<uint8_t>& body) { return client_.Send(body); }
    // The names of the device in `slot` and the gains of `channels`, as this client shows them.
    std::vector<std::u16string> Shown(uint8_t slot, const std::vector<int>& channels) {
        std::lock_guard lock(mutex_);
        return ShownIn(network_, slot, channels);
    }
    static std::vector<std::u16string> ShownIn(CSiltaNetwork& network, uint8_t slot, const std::vector<int>& channels) {
        CSiltaNetworkLock lock(network);
        std::vector<std::u16string> shown;
        const CSiltaDevice* d = network.GetDevice(slot);
        if (!d) return shown;
        for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch) shown.push_back(d->GetName(ch));
        for (int ch : channels) shown.push_back(u"gain " + std::u16string(1, char16_t(0x100 + d->GetGain(ch))));
        return shown;
    }

private:
    void Apply(const std::vector<uint8_t>& frame) {
        std::lock_guard lock(mutex_);
        CSiltaNetworkLock network(network_);
        if (frame.empty()) return;
        if (frame[0] == 4) {
            NetworkUpdateNotification update{&network_};
            EXPECT_TRUE(Decode(frame, 1, update));
        } else if (frame[0] == 41) {
            NetworkReply whole{&network_};
            EXPECT_TRUE(Decode(frame, 1, whole));
        } else if (frame[0] == 36) {
            NameWriteMessage m;
            CSiltaDevice* d = Decode(frame, 1, m) ? network_.GetDevice(m.deviceId) : nullptr;
            if (d) d->SetName(int(m.channel), m.name);
        } else if (frame[0] == 10) {
            GainWriteMessage m;
            CSiltaDevice* d = Decode(frame, 1, m) ? network_.GetDevice(m.deviceId) : nullptr;
            if (d) {
                d->SetGain(int(m.channel), int8_t(m.gain));
                d->SetPad(int(m.channel), m.pad);
            }
        }
    }

    TestClient client_;
    bool joined_ = false;
    std::mutex mutex_;
    CSiltaNetwork network_;
    std::thread thread_;
};

// One order for echoes and updates. A renames and sets the gain of the PC device's input
// 1 every few milliseconds; B sends the network it read with an output gain the device
// cannot hold, so that each Send replaces the devices and the poll then sends that device
// in the full form (with its names); the KW57E keeps leaving and joining, each join
// replacing the devices again; C reads slowly through small buffers. Every client applies
// every frame as it comes; once the edits stop, each shows the names and gains the server
// holds.
TEST(ProcessEndToEnd, EveryClientEndsWithWhatTheServerHoldsThroughEditsSendsAndJoins) {
    RealServer server({}, kThreeDeviceRing);
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    TestClient admin(server.Port());
    SetServerOnlineRequest goOnline{Auth(kAdministrator)};
    goOnline.absentDevices = 1;  // keep: the KW57E stays configured while it is away
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0);
    OrderedViewer a(server.Port());
    OrderedViewer b(server.Port());
    OrderedViewer c(server.Port(), 300us, 4096, 536);
    ASSERT_TRUE(a.Joined() && b.Joined() && c.Joined());
    constexpr uint8_t kPc = 0;
    constexpr int kInput = 1;
    constexpr int kOutput = 8;

    std::atomic<bool> editing{true};
    std::thread sends([&] {
        TestClient sender(server.Port());
        while (editing.load()) {
            CSiltaNetwork network;
            if (!ReadNetwork(server.Port(), network)) break;
            {
                CSiltaNetworkLock lock(network);
                if (CSiltaDevice* d = network.GetDevice(kPc)) d->SetGain(kOutput, 7);  // holds +6
            }
            (void)sender.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}));
        }
    });
    std::thread joins([&] {
        for (bool silent = true; editing.load(); silent = !silent) {
            server.Ring().SetSilent(2, silent);
            std::this_thread::sleep_for(150ms);
        }
        server.Ring().SetSilent(2, false);
    });
    const auto until = std::chrono::steady_clock::now() + 3s;
    for (int k = 0; std::chrono::steady_clock::now() < until; ++k) {
        const std::u16string name = u"N" + std::u16string(1, char16_t(u'a' + k % 26)) +
                                    std::u16string(1, char16_t(u'a' + (k / 26) % 26));
        ASSERT_TRUE(a.Send(NameMessage(36, kPc, kInput, name)));
        ASSERT_TRUE(a.Send({0x0A, kPc, kInput, 0, 0, 0, uint8_t(k % 8), 0}));
        std::this_thread::sleep_for(2ms);
    }
    editing.store(false);
    sends.join();
    joins.join();

    // The server's state settles (the KW57E is back, the last output gain read back);
    // each client must then show it.
    const std::vector<int> gains{kInput, kOutput};
    std::vector<std::u16string> held;
    bool agree = false;
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!agree && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        CSiltaNetwork read;
        ASSERT_TRUE(ReadNetwork(server.Port(), read));
        held = OrderedViewer::ShownIn(read, kPc, gains);
        agree = a.Shown(kPc, gains) == held && b.Shown(kPc, gains) == held && c.Shown(kPc, gains) == held;
    }
    EXPECT_TRUE(agree);
    for (OrderedViewer* viewer : {&a, &b, &c}) EXPECT_EQ(viewer->Shown(kPc, gains), held);
}

// A connection going online takes every frame sent after the network its reply carries,
// even while that reply is still on its way: here the reply (a large network) waits for
// the client to read it, and meanwhile the poll reads an output gain changed on the device
// and the update carries it (the only frame that will). The client ends with that gain.
TEST(ProcessEndToEnd, AClientGoingOnlineGetsEveryUpdateBuiltAfterItsNetwork) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    server.WriteConfiguration();
    TestClient admin(server.Port());
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
    // Long names make the network far larger than what the connection's buffers hold.
    {
        auto namer = server.ConnectOnline();
        for (uint32_t ch = 0; ch < 8; ++ch)
            ASSERT_TRUE(namer->Send(NameMessage(36, 0, ch, std::u16string(60000, char16_t(u'a' + ch)))));
        (void)UntilMarker(*namer, kAdministrator);
    }
    constexpr int kOutput = 8;  // the PC device's first output: only the full form carries it

    TestClient joining(server.Port(), 4096, 536);
    ASSERT_TRUE(joining.Send(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)})));
    std::this_thread::sleep_for(300ms);  // its reply is built and waits for the client
    // No request is answered meanwhile (the reply holds the command lock): the ring's log
    // tells when the poll has read the device.
    server.Ring().ClearLog();
    server.EditDevice(0, [](sim::SimDevice& d) { d.analog[kOutput] = 0x02; });  // +4 dB
    const auto polled = [&] {
        for (const sim::SimLogEntry& e : server.Ring().Log())
            if (e.request.size() > 3 && e.request[1] == 0x90 && e.request[3] == 0) return true;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!polled() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(polled());
    std::this_thread::sleep_for(500ms);  // two ticks: the update that carries it is built

    CSiltaNetwork network;
    const auto reply = joining.Receive();
    SetModeOnlineReply joined{&network};
    ASSERT_TRUE(StatusOf(reply) == 0 && Decode(*reply, 2, joined));
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (GainOf(network, 0, kOutput) != 4 && std::chrono::steady_clock::now() < end) {
        const auto frame = joining.Receive(1s);
        if (!frame || CodeOf(frame) != 4) continue;
        NetworkUpdateNotification update{&network};
        ASSERT_TRUE(Decode(*frame, 1, update));
    }
    EXPECT_EQ(GainOf(network, 0, kOutput), 4);
}

TEST(ProcessEndToEnd, AClientThatStopsReadingIsDroppedAndAnnounced) {
    RealServer server(200);  // ClientUpdateTimeout, ms
    ASSERT_NE(server.Port(), 0);
    const CSiltaUserAccount alice = RightsAccount(u"alice", 1u << kDevice);
    server.AddAccounts({alice});
    auto reader = server.ConnectOnline();
    TestClient stalled(server.Port(), 4096);
    ASSERT_EQ(StatusOf(stalled.Ask(RequestBody(2, SetModeOnlineRequest{Auth(alice.user)}))), 0);
    Drain drain(*reader);

    // Offline, each configuration write reaches every online client as notification 4;
    // a large one fills the stalled client's buffers until a send to it times out.
    CSiltaNetwork large;
    {
        CSiltaNetworkLock lock(large);
        for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) ASSERT_TRUE(large.SetDevice(119, id));
    }
    TestClient admin(server.Port());
    const auto write = RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &large});
    // Loopback's send buffers grow to megabytes, so filling them takes several writes, each
    // slow in a sanitizer build: a longer guard than one exchange's.
    const auto end = std::chrono::steady_clock::now() + 4 * kHangGuard;
    while (LostNotifications(drain.Frames()).empty() && std::chrono::steady_clock::now() < end)
        ASSERT_EQ(StatusOf(admin.Ask(write)), uint8_t(ServerStatus::ConfigurationOnlyUpdated));

    const auto lost = LostNotifications(drain.Frames());
    ASSERT_EQ(lost.size(), 1u);
    LostConnectionNotification announced;
    ASSERT_TRUE(Decode(lost[0], 1, announced));
    EXPECT_EQ(announced, (LostConnectionNotification{u"alice", {127, 0, 0, 1}}));

    // The reader carries on: the next write still reaches it, and nobody else is lost. The
    // whole network that followed the last write may still be arriving: wait for an update.
    const size_t seen = drain.Frames().size();
    ASSERT_EQ(StatusOf(admin.Ask(write)), uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    const auto updateSince = [&] {
        const auto frames = drain.Frames();
        return HasCode({frames.begin() + std::ptrdiff_t(seen), frames.end()}, 4);
    };
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (!updateSince() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
    const auto frames = drain.Frames();
    EXPECT_TRUE(updateSince());
    EXPECT_EQ(LostNotifications(frames).size(), 1u);
    reader->Shutdown();
}

// ---- The COM port behind a name that outlives its device, and the program as an
// unprivileged user.

// A ring behind a pseudo-terminal that the program's COM1 reaches through a link, as a USB
// serial adapter's stable name reaches whichever adapter is plugged in; and the program
// on it in a data folder of its own.
class RingBehindLink {
public:
    explicit RingBehindLink(const char* ring = kThreeDeviceRing) {
        sim::SimRingDescription description;
        std::string error;
        EXPECT_TRUE(sim::ParseRing(ring, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        PlugIn();
        // Anyone may follow the link, as anyone may look up a device name.
        fs::permissions(links_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
        WriteServerSettings(settings_.Path());
        SettingsStore store(settings_.Path());
        const std::string link = Link().string();
        EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "InterfacePort", u"COM1"));
        EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "COM1Path", std::u16string(link.begin(), link.end())));
        EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ReconnectionPeriod", 5000));
    }
    ~RingBehindLink() {
        if (pty_) pty_->Stop();
    }

    // The adapter goes: its line hangs up and the name names nothing.
    void Unplug() {
        pty_->Stop();
        pty_.reset();
        fs::remove(Link());
    }
    // An adapter comes: a new line behind the same name.
    void PlugIn() {
        pty_ = std::make_unique<sim::SimPtyFrontEnd>(*ring_);
        std::string error;
        EXPECT_TRUE(pty_->Start(error)) << error;
        const fs::path next = links_.Path() / "next";
        fs::create_symlink(pty_->SlavePath(), next);
        fs::rename(next, Link());
    }

    fs::path Link() const { return links_.Path() / "ttyAdapter"; }
    std::string SlavePath() const { return pty_->SlavePath(); }
    const fs::path& Data() const { return data_.Path(); }
    const fs::path& Settings() const { return settings_.Path(); }
    std::map<std::string, std::string> Environment() const {
        return {{"SILTAVOX_SYSTEM_DIR", settings_.Path().string()}, {"SILTAVOX_SERVER_PORT", "0"}};
    }

private:
    TempFolder links_;
    TempFolder data_;
    TempFolder settings_;
    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<sim::SimPtyFrontEnd> pty_;
};

// Writes the three devices as the configuration and starts the online session.
void GoOnline(uint16_t port) {
    CSiltaNetwork network;
    {
        CSiltaNetworkLock lock(network);
        EXPECT_TRUE(network.SetDevice(5, 0) && network.SetDevice(30, 1) && network.SetDevice(6, 2));
    }
    TestClient admin(port);
    EXPECT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))),
              uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    EXPECT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
}

bool AllOnline(CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    for (uint8_t slot = 0; slot < 3; ++slot)
        if (!network.GetDevice(slot) || !network.GetDevice(slot)->onlineFlag) return false;
    return network.online != 0;
}

// The updates until one shows the three devices online (the write before the start sends
// one too).
bool WaitUntilAllOnline(NetworkWatcher& watcher) {
    for (int i = 0; i < 10; ++i) {
        if (!watcher.NextUpdate()) return false;
        if (AllOnline(watcher.network)) return true;
    }
    return false;
}

TEST(ProcessEndToEnd, ASerialAdapterPluggedBackIsOpenedAgainAndTheClientsAreTold) {
    RingBehindLink ring;
    ServerProcess server({"-debug"}, ring.Data(), ring.Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    NetworkWatcher watcher(port);
    ASSERT_TRUE(watcher.Joined());
    GoOnline(port);
    ASSERT_TRUE(WaitUntilAllOnline(watcher)) << server.Stderr();

    ring.Unplug();
    // The tick that finds the ring gone is told; the session then waits to reconnect.
    for (int i = 0; i < 50 && AllOnline(watcher.network); ++i) ASSERT_TRUE(watcher.NextUpdate()) << server.Stderr();
    ring.PlugIn();
    // Within a reconnection period (5 s here) the port is opened again, the ring read, and
    // every online client told.
    bool back = false;
    for (int i = 0; i < 5 && !back; ++i) {
        ASSERT_TRUE(watcher.NextUpdate()) << server.Stderr();
        back = AllOnline(watcher.network);
    }
    EXPECT_TRUE(back) << server.Stderr();
    EXPECT_NE(server.Stderr().find("COM port COM1 (" + ring.Link().string() + ") was opened again"), std::string::npos)
        << server.Stderr();
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0);
}

// Hands a folder and everything in it to `uid`:`gid`.
void GiveTree(const fs::path& folder, uid_t uid, gid_t gid) {
    ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
}

uid_t OwnerOf(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// As the service runs: an unprivileged user whose only way to the serial line is its
// group. It starts, goes online on the ring, takes a rename and saves everything.
TEST(ProcessEndToEnd, RunsOnTheRingAsAnUnprivilegedUserInTheSerialGroup) {
    const fs::path setpriv = "/usr/bin/setpriv";
    const passwd* nobody = ::getpwnam("nobody");
    const group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || !fs::exists(setpriv) || !nobody || !dialout)
        GTEST_SKIP() << "needs root, setpriv, the user nobody and the group dialout";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const gid_t serial = dialout->gr_gid;

    RingBehindLink ring;
    // The line is the serial group's, as a real port is.
    ASSERT_EQ(::chown(ring.SlavePath().c_str(), 0, serial), 0);
    ASSERT_EQ(::chmod(ring.SlavePath().c_str(), 0660), 0);
    GiveTree(ring.Data(), uid, gid);
    GiveTree(ring.Settings(), uid, gid);

    ServerProcess server({"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                          "--groups=" + std::to_string(serial), ServerProgram(), "-debug"},
                         ring.Data(), ring.Environment(), setpriv.string());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    {
        // Really that user.
        std::ifstream status("/proc/" + std::to_string(server.Pid()) + "/status");
        std::string line;
        while (std::getline(status, line) && line.rfind("Uid:", 0) != 0) {
        }
        EXPECT_EQ(line.substr(0, line.find('\t', 5)), "Uid:\t" + std::to_string(uid)) << line;
    }
    NetworkWatcher watcher(port);
    ASSERT_TRUE(watcher.Joined());
    GoOnline(port);
    EXPECT_TRUE(WaitUntilAllOnline(watcher)) << server.Stderr();

    TestClient online(port);
    ASSERT_EQ(StatusOf(online.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))), 0);
    ASSERT_TRUE(online.Send(NameMessage(36, kDevice, 1, u"Snare")));
    (void)UntilMarker(online, kAdministrator);

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();
    const fs::path settingsFolder = ring.Settings() / "Software" / "Siltavox";
    for (const fs::path& file : {ring.Data() / "SiltaUsers.bin", ring.Data() / "Silta.tqs", settingsFolder / "Server.ini"}) {
        EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(OwnerOf(file), uid) << file;
    }
    const std::string script = test::ReadFileText(ring.Data() / "Silta.tqs");
    EXPECT_NE(script.find(std::string("S\0n\0a\0r\0e\0", 10)), std::string::npos);
}

// ---- Bad frames.

std::vector<uint8_t> E2eLengthOnly(uint32_t n) { return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}; }

TEST(ProcessEndToEnd, BadFramesEndOnlyTheirOwnConnection) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    auto wrongTag = NetworkRead(u"Administrator", kAdminPassword);
    wrongTag[1] = 8;
    auto cutString = AuthOnly(25, u"Administrator", kAdminPassword);
    cutString.resize(cutString.size() - 3);
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;  // sent as they are
    };
    const Row rows[] = {
        {"empty body", E2eLengthOnly(0)},
        {"one byte over the cap", E2eLengthOnly(kMaxFrameBody + 1)},
        {"largest length", E2eLengthOnly(0xFFFFFFFF)},
        {"notification code 4", Framed(AuthOnly(4, u"Administrator", kAdminPassword))},
        {"unknown code 200", Framed(AuthOnly(200, u"Administrator", kAdminPassword))},
        {"authorization tag not 9", Framed(wrongTag)},
        {"password string cut short", Framed(cutString)},
    };
    auto bystander = server.ConnectOnline();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestClient client(server.Port());
        ASSERT_TRUE(client.SendRaw(row.bytes));
        EXPECT_TRUE(client.ClosedWithoutReply());
        EXPECT_EQ(StatusOf(bystander->Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);
    }
}

// ---- The Z4 boxes.

// The PC device KW57 with a Z4R-8MicIn/8LineOut card in its first port, the five Z4 boxes
// at IDs 2 to 6 reporting their two ports with their card's kind and `layout` (2 or 3), a
// Z4R-8MicIn/8LineOut satellite of the PC device at ID 7, and a KW57E at ID 8 with a Z4
// card in each of its first two ports, "8/8 Standard" and "8/8 Reverse".
std::string Z4Ring(uint8_t layout) {
    const std::string pair = layout == 2 ? "50" : "05";
    const auto box = [&](const char* line, const char* kind) {
        return std::string(line) + " ports=" + kind + pair + kind + pair + "FFFFFFFFFFFFFFFFFFFFFFFF\n";
    };
    return "0 5  auto 0064 00DD A01-0005 pc ports=0A50FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n" +
           box("1 10 auto 0010 00DD A01-0006", "01") + box("2 11 auto 0011 00DD A01-0007", "02") +
           box("3 12 auto 0012 00DD A01-0008", "01") + box("4 13 auto 0013 00DD A01-0009", "02") +
           box("5 14 auto 0014 00DD A01-0010", "01") + "6 21 auto 0015 00DD A01-0011\n" +
           "7 6  auto 0016 00DD A01-0012 ports=01500105FFFFFFFFFFFFFFFFFFFFFFFF\n";
}
constexpr uint8_t kZ4RingDevices = 8;

// The first input or output of a device (of a port of the KW57E) on the Z4 ring: the
// model's channel, and the channel of the device that holds it (a reversed Z4 card in a
// KW57 port swaps its halves; a box keeps its own numbering).
struct BoxChannel {
    const char* what;
    uint8_t slot;
    bool input;
    int channel;
    uint16_t deviceChannel;
    int connectorKind;
};
constexpr BoxChannel kBoxChannels[] = {
    {"Z4-16In input 1", 1, true, 0, 0, 1},
    {"Z4P-16In input 1", 2, true, 0, 0, 3},
    {"Z4-8/8 input 1", 3, true, 8, 8, 1},
    {"Z4-8/8 output 1", 3, false, 0, 0, 2},
    {"Z4P-8/8 input 1", 4, true, 8, 8, 3},
    {"Z4P-8/8 output 1", 4, false, 0, 0, 2},
    {"Z4-16Out output 1", 5, false, 0, 0, 2},
    {"Z4R-8MicIn/8LineOut input 1", 6, true, 0, 0, 5},
    {"Z4R-8MicIn/8LineOut output 1", 6, false, 8, 8, 7},
    {"KW57E standard Z4 card input 1", 7, true, 0, 0, 1},
    {"KW57E standard Z4 card output 1", 7, false, 8, 8, 2},
    {"KW57E reversed Z4 card input 1", 7, true, 24, 16, 1},
    {"KW57E reversed Z4 card output 1", 7, false, 16, 24, 2},
};

// The gain and phantom a round sets on a channel: inputs 20, 30, 40 and 50 dB with 48V
// on, off, on and off; outputs -4, -10, -16 and -22 dB.
AnalogChannelSetting RoundValue(const BoxChannel& b, int round) {
    AnalogChannelSetting s{.connectorKind = b.connectorKind, .input = uint8_t(b.input)};
    s.gain = int8_t(b.input ? 20 + 10 * round : -4 - 6 * round);
    s.phantom = uint8_t(b.input && round % 2 == 0);
    s.pad = 1;
    return s;
}

// Sets the round's values on every channel of the table (the caller holds the lock).
void SetRound(CSiltaNetwork& network, int round) {
    for (const BoxChannel& b : kBoxChannels) {
        const AnalogChannelSetting v = RoundValue(b, round);
        network.GetDevice(b.slot)->SetGain(b.channel, v.gain);
        network.GetDevice(b.slot)->SetPhantom(b.channel, v.phantom);
    }
}

// The device holds the round's value: its analog byte reads back as the gain and phantom.
bool RingHolds(sim::SimRing& ring, const BoxChannel& b, int round) {
    const auto& analog = ring.Device(b.slot).analog;
    const auto at = analog.find(b.deviceChannel);
    if (at == analog.end()) return false;
    const AnalogChannelSetting want = RoundValue(b, round);
    AnalogChannelSetting read{.connectorKind = b.connectorKind, .input = uint8_t(b.input)};
    DecodeAnalogSetting(at->second, read);
    return read.gain == want.gain && read.phantom == want.phantom;
}

bool NetworkHolds(CSiltaNetwork& network, const BoxChannel& b, int round) {
    const AnalogChannelSetting want = RoundValue(b, round);
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = network.GetDevice(b.slot);
    return d && d->IsInput(b.channel) == b.input && d->GetConnectorKind(b.channel) == b.connectorKind &&
           d->GetGain(b.channel) == want.gain && d->GetPhantom(b.channel) == want.phantom;
}

// The first input and output of every Z4 box and Z4 card, written by an offline Send All,
// session edits, an online Send and Send All, reach the channel of the device that the
// model means, whichever layout the plan and the boxes gave their ports: the echo carries
// what is held, and after the polls the device and a NetworkRead say the same (after a
// whole-network write, an online client's view too, and after a restart the configuration
// the server saved).
TEST(ProcessEndToEnd, Z4EditsReachTheChannelTheModelMeans) {
    for (const uint8_t planLayout : {uint8_t(2), uint8_t(3)}) {
        SCOPED_TRACE("plan layout " + std::to_string(planLayout));
        const std::string ring = Z4Ring(planLayout);
        RealServer server({}, ring.c_str());
        ASSERT_NE(server.Port(), 0);
        {
            // The plan: every box's ports with the box's card kind and the layout under test,
            // and the values of round 3, sent to the devices while the server is offline.
            CSiltaNetwork plan;
            {
                CSiltaNetworkLock lock(plan);
                ASSERT_TRUE(plan.SetDevice(5, 0) && plan.SetDevice(6, 7));
                plan.GetDevice(0)->SetPortModule(0, {10, 2});
                plan.GetDevice(7)->SetPortModule(0, {1, 2});
                plan.GetDevice(7)->SetPortModule(1, {1, 3});
                for (uint8_t slot = 1; slot <= 6; ++slot) {
                    const DeviceTypeCode type = slot == 6 ? 21 : DeviceTypeCode(9 + slot);
                    ASSERT_TRUE(plan.SetDevice(type, slot));
                    for (int p = 0; p < 2; ++p)
                        plan.GetDevice(slot)->SetPortModule(p, {GetModuleKindOfType(type), planLayout});
                }
                plan.GetDevice(6)->parentId = 0;
                SetRound(plan, 3);
            }
            TestClient admin(server.Port());
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(51, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))), 0);
            for (const BoxChannel& b : kBoxChannels) EXPECT_TRUE(RingHolds(server.Ring(), b, 3)) << b.what;
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))),
                      uint8_t(ServerStatus::ConfigurationOnlyUpdated));
        }
        NetworkWatcher watcher(server.Port());
        ASSERT_TRUE(watcher.Joined());
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
        {
            CSiltaNetwork read;
            ASSERT_TRUE(ReadNetwork(server.Port(), read));
            CSiltaNetworkLock lock(read);
            ASSERT_EQ(read.GetDeviceCount(), kZ4RingDevices);
            for (const BoxChannel& b : kBoxChannels) EXPECT_TRUE(NetworkHolds(read, b, 3)) << b.what;
        }

        // The device and a NetworkRead hold the round's values once the writer has sent
        // them, and still hold them after the polls have read every device again.
        const auto settled = [&](int round) {
            const auto everywhere = [&] {
                CSiltaNetwork read;
                if (!ReadNetwork(server.Port(), read)) return false;
                return std::all_of(std::begin(kBoxChannels), std::end(kBoxChannels), [&](const BoxChannel& b) {
                    return RingHolds(server.Ring(), b, round) && NetworkHolds(read, b, round);
                });
            };
            // Held once, then again after enough ticks to poll every device.
            int polled = -1;
            for (int tick = 0; tick < 100; ++tick) {
                if (!everywhere()) {
                    polled = -1;
                } else if (polled < 0) {
                    polled = 0;
                } else if (++polled > kZ4RingDevices) {
                    return true;
                }
                if (!watcher.NextUpdate()) return false;
            }
            CSiltaNetwork read;
            EXPECT_TRUE(ReadNetwork(server.Port(), read));
            for (const BoxChannel& b : kBoxChannels)
                ADD_FAILURE() << b.what << ": the device " << (RingHolds(server.Ring(), b, round) ? "holds" : "lacks")
                              << " it, a NetworkRead " << (NetworkHolds(read, b, round) ? "holds" : "lacks") << " it";
            return false;
        };

        // Session edits, each echoed to its sender with the value as held.
        auto sender = server.ConnectOnline();
        for (const BoxChannel& b : kBoxChannels) {
            SCOPED_TRACE(b.what);
            const AnalogChannelSetting v = RoundValue(b, 0);
            ASSERT_TRUE(sender->Send(RequestBody(10, GainWriteMessage{b.slot, uint32_t(b.channel), uint8_t(v.gain), v.pad})));
            if (b.input) {
                ASSERT_TRUE(sender->Send(RequestBody(31, PhantomWriteMessage{b.slot, uint32_t(b.channel), v.phantom})));
            }
            const auto own = UntilMarker(*sender, kAdministrator);
            const auto echo = std::find_if(own.begin(), own.end(), [](const auto& f) { return f[0] == 10; });
            ASSERT_NE(echo, own.end());
            GainWriteMessage told;
            ASSERT_TRUE(Decode(*echo, 1, told));
            EXPECT_EQ(told.channel, uint32_t(b.channel));
            EXPECT_EQ(int8_t(told.gain), v.gain);
        }
        EXPECT_TRUE(settled(0));

        // A whole-network write (Send, then Send All) of the next values; the updates that
        // follow each carry them.
        for (const auto& [round, code] : {std::pair{1, uint8_t(7)}, std::pair{2, uint8_t(40)}}) {
            SCOPED_TRACE("whole-network write " + std::to_string(code));
            CSiltaNetwork client;
            ASSERT_TRUE(ReadNetwork(server.Port(), client));
            {
                CSiltaNetworkLock lock(client);
                SetRound(client, round);
            }
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), 0, &client}))), 0);
            EXPECT_TRUE(settled(round));
            for (const BoxChannel& b : kBoxChannels) EXPECT_TRUE(NetworkHolds(watcher.network, b, round)) << b.what;
        }

        // The configuration script the server saved names the Z4-8/8's ports as the box
        // reported them, and reads back with every value on its channel.
        sender.reset();
        server.Restart();
        std::string portLine;
        for (const char16_t c : u"SetDevicePort(ID 4, Port 1, Z4, " +
                                    std::u16string(planLayout == 2 ? u"8/8 Standard" : u"8/8 Reverse") + u");") {
            portLine += {char(c & 0xFF), char(c >> 8)};
        }
        EXPECT_NE(test::ReadFileText(server.DataFolder() / "Silta.tqs").find(portLine), std::string::npos);
        CSiltaNetwork saved;
        ASSERT_TRUE(ReadNetwork(server.Port(), saved));
        for (const BoxChannel& b : kBoxChannels) EXPECT_TRUE(NetworkHolds(saved, b, 2)) << b.what;
    }
}

// The UTF-16 units of `text` as the wire and the script file hold them.
std::string Utf16Bytes(const std::string& text) {
    std::string units;
    for (const char c : text) units += {c, '\0'};
    return units;
}

// Whether a console going online is told, behind its reply, that the configuration script
// was not read, and where its bytes are.
bool ToldNotReadAt(RealServer& server, const fs::path& place) {
    auto console = server.ConnectOnline();
    const auto frames = UntilMarker(*console, kAdministrator);
    return std::any_of(frames.begin(), frames.end(), [&](const auto& f) {
        return f.size() > 2 && f[0] == 2 && f[1] == uint8_t(ServerStatus::ConfigurationNotRead) &&
               std::string(f.begin(), f.end()).find(Utf16Bytes(place.string())) != std::string::npos;
    });
}

// A Silta.tqs the server could not load is kept only while the configuration is what
// that load left; every console going online is told where its bytes are. What putting
// the server online read and a name typed online are saved when the server stops, the
// unreadable bytes kept beside the file first, and the next start has them.
TEST(ProcessEndToEnd, ChangesMadeWhileAnUnreadableScriptIsKeptAreSavedAtStop) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    const fs::path script = fs::weakly_canonical(server.DataFolder()) / "Silta.tqs";
    const std::string unreadable = "not a script";
    server.Restart([&] {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << unreadable;
    });
    ASSERT_NE(server.Port(), 0);
    ASSERT_NE(server.Stderr().find("was not loaded"), std::string::npos) << server.Stderr();
    EXPECT_TRUE(ToldNotReadAt(server, script)) << server.Stderr();
    {
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
        auto sender = server.ConnectOnline();
        ASSERT_TRUE(sender->Send(Hex("24 01  01 00 00 00  05 00 4B 00 69 00 63 00 6B 00 00 00")));
        const auto own = UntilMarker(*sender, kAdministrator);
        ASSERT_TRUE(HasCode(own, 0x24)) << "the name was not taken" << server.Stderr();
        // Going offline saves the change: the file's old bytes go beside it first.
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))), 0);
    }
    const fs::path old = script.string() + ".old";
    EXPECT_EQ(test::ReadFileText(old), unreadable);
    EXPECT_TRUE(ToldNotReadAt(server, old)) << server.Stderr();
    EXPECT_NE(server.Stderr().find("its bytes are kept as " + old.string()), std::string::npos) << server.Stderr();
    server.Restart();
    ASSERT_NE(server.Port(), 0);
    EXPECT_NE(test::ReadFileText(script).find(Utf16Bytes("\"Kick\"")), std::string::npos)
        << "the file still is the unreadable one";
    EXPECT_EQ(test::ReadFileText(old), unreadable);
    EXPECT_EQ(server.PastOutput().find("The configuration was not saved"), std::string::npos);
    EXPECT_EQ(server.Stderr().find("was not loaded"), std::string::npos) << server.Stderr();
    EXPECT_FALSE(ToldNotReadAt(server, old));
    CSiltaNetwork network;
    ASSERT_TRUE(ReadNetwork(server.Port(), network));
    CSiltaNetworkLock lock(network);
    ASSERT_NE(network.GetDevice(1), nullptr);
    EXPECT_EQ(network.GetDevice(1)->GetName(1), u"Kick");
}

// A Silta.tqs restored from a backup while the server runs: the next save keeps the
// restored bytes beside it before it replaces them, and says so.
TEST(ProcessEndToEnd, AScriptRestoredWhileTheServerRunsIsKeptBesideWhenASaveReplacesIt) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    const fs::path script = fs::weakly_canonical(server.DataFolder()) / "Silta.tqs";
    server.WriteConfiguration();
    const std::string backup = test::ReadFileText(script);
    server.WriteConfiguration({{6, 4}});
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out << backup;
    }
    server.WriteConfiguration({{30, 5}});
    EXPECT_EQ(test::ReadFileText(script.string() + ".old"), backup);
    EXPECT_NE(server.Stderr().find(script.string() + " changed on disk since the server last read or wrote it"),
              std::string::npos)
        << server.Stderr();
    // Saves after it replace what the server wrote: no second copy.
    server.WriteConfiguration();
    EXPECT_FALSE(fs::exists(script.string() + ".old.2"));
    EXPECT_EQ(test::ReadFileText(script), backup);
}

// Silta.tqs moved away while the server runs (to back it up), then a stop that changed
// nothing: the stop writes the configuration again and says so, so the next start has it.
// One restored meanwhile is left as it is, for the next start to read.
TEST(ProcessEndToEnd, AScriptMovedAwayWhileTheServerRunsIsWrittenAgainAtAStopThatChangedNothing) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    const fs::path script = fs::weakly_canonical(server.DataFolder()) / "Silta.tqs";
    const fs::path moved = script.string() + ".backup";
    server.WriteConfiguration();
    const std::string before = test::ReadFileText(script);
    server.WriteConfiguration({{6, 4}});
    const std::string held = test::ReadFileText(script);
    const struct {
        const char* what;
        bool restore;  // the earlier bytes put in its place, else nothing
        const std::string& after;
    } cases[] = {{"moved away", false, held}, {"restored", true, before}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::rename(script, moved);
        if (c.restore) {
            std::ofstream out(script, std::ios::binary | std::ios::trunc);
            out << before;
        }
        const size_t said = server.PastOutput().size();
        server.Restart();
        ASSERT_NE(server.Port(), 0);
        EXPECT_EQ(test::ReadFileText(script), c.after);
        EXPECT_EQ(server.PastOutput().find("was no longer there at the stop", said) != std::string::npos,
                  !c.restore)
            << server.PastOutput();
        EXPECT_FALSE(fs::exists(script.string() + ".old"));
    }
}

// An unreadable Silta.tqs moved away by the administrator while the server runs: consoles
// going online are no longer sent to it, and the change saved after it keeps nothing beside
// the file and says so, rather than naming bytes that are not there.
TEST(ProcessEndToEnd, AnUnreadableScriptMovedAwayIsNoLongerNamedAsWhereItsBytesAre) {
    RealServer server;
    ASSERT_NE(server.Port(), 0);
    const fs::path script = fs::weakly_canonical(server.DataFolder()) / "Silta.tqs";
    server.Restart([&] { std::ofstream(script, std::ios::binary | std::ios::trunc) << "not a script"; });
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ToldNotReadAt(server, script)) << server.Stderr();
    fs::rename(script, script.string() + ".mine");
    EXPECT_FALSE(ToldNotReadAt(server, script));
    server.WriteConfiguration({{6, 4}});
    EXPECT_FALSE(ToldNotReadAt(server, script));
    EXPECT_FALSE(fs::exists(script.string() + ".old"));
    EXPECT_NE(server.Stderr().find("that file is no longer there"), std::string::npos) << server.Stderr();
    EXPECT_EQ(server.Stderr().find("its bytes are kept"), std::string::npos) << server.Stderr();
}

// A Silta.tqs that cannot be saved (a folder in its place): said at start, and a stop
// whose save fails answers 43 with why, to the one who stopped and, for 3, to every
// online client, so a name typed online is not lost unsaid. A stop whose pending device
// writes fail too (the devices take no gain write) says both: 43, why, then 20.
TEST(ProcessEndToEnd, AStopThatCannotSaveTheConfigurationIsAnswered43) {
    RealServer server;
    const fs::path script = server.RestartWithAFolderForTheScript();
    ASSERT_NE(server.Port(), 0);
    EXPECT_NE(server.Stderr().find("The configuration cannot be saved to " + script.string() +
                                   " (it is a folder, not a file)"),
              std::string::npos)
        << server.Stderr();
    const struct {
        uint8_t stop;
        bool devicesSilent;
    } cases[] = {{35, false}, {3, false}, {35, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stop) + (c.devicesSilent ? ", the devices take no write" : ""));
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0);
        auto watcher = server.ConnectOnline();
        if (c.devicesSilent) server.Ring().InjectFault({.code = kGainWriteCode, .kind = sim::SimFaultKind::NoAnswer});
        ASSERT_TRUE(watcher->Send(Hex("24 01  01 00 00 00  05 00 4B 00 69 00 63 00 6B 00 00 00")));
        ASSERT_TRUE(watcher->Send(RequestBody(10, GainWriteMessage{2, 0, 7, 0})));
        const auto edits = UntilMarker(*watcher, kAdministrator);
        ASSERT_TRUE(HasCode(edits, 0x24) && HasCode(edits, 10)) << server.Stderr();
        const std::vector<uint8_t> told{c.stop, 43, 7, uint8_t(c.devicesSilent ? 20 : 0)};
        EXPECT_EQ(ToHex(admin.Ask(RequestBody(c.stop, AuthorizationRequest{Auth(kAdministrator)}))
                            .value_or(std::vector<uint8_t>{})),
                  ToHex(told));
        server.Ring().ClearFaults();
        if (c.stop == 3) {
            const auto frames = UntilMarker(*watcher, kAdministrator);
            const auto copy = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[0] == 3; });
            ASSERT_NE(copy, frames.end());
            EXPECT_EQ(ToHex(*copy), ToHex(told));
        }
    }
    EXPECT_NE(server.Stderr().find("The configuration could not be saved to " + script.string()), std::string::npos)
        << server.Stderr();
    fs::remove(script);  // the shutdown's save succeeds
}

// The program stop saves before it closes the connections: what it cannot keep is told
// to every online console in a copy of 3's reply: 20 when the devices' pending writes
// failed (the devices silent, or one away, whose writes the stop forgets), behind 43 and
// why when the save failed too; the file is as the fault left it.
TEST(ProcessEndToEnd, AProgramStopThatCannotSaveTellsTheOnlineConsolesBeforeItCloses) {
    enum class Devices { kTakeEveryWrite, kSilent, kOneAway };
    const struct {
        bool saveFails;
        Devices devices;
        std::vector<uint8_t> told;
        bool stopFails;  // the program's exit: a device away misses its writes as it should
    } cases[] = {{true, Devices::kTakeEveryWrite, {3, 43, 7, 0}, true},
                 {true, Devices::kSilent, {3, 43, 7, 20}, true},
                 {false, Devices::kSilent, {3, 20}, true},
                 {false, Devices::kOneAway, {3, 20}, false}};
    constexpr uint8_t kAwayDevice = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saveFails ? "the save fails, " : "the save succeeds, ") +
                     (c.devices == Devices::kSilent    ? "the devices take no write"
                      : c.devices == Devices::kOneAway ? "the device edited is away"
                                                       : "the devices take every write"));
        RealServer server;
        ASSERT_NE(server.Port(), 0);
        const fs::path script = server.DataFolder() / "Silta.tqs";
        TestClient admin(server.Port());
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;  // a device that leaves is kept
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0);
        auto watcher = server.ConnectOnline();
        if (c.devices == Devices::kSilent)
            server.Ring().InjectFault({.code = kGainWriteCode, .kind = sim::SimFaultKind::NoAnswer});
        if (c.devices == Devices::kOneAway) {
            server.Ring().SetSilent(kAwayDevice, true);
            const auto away = [&] {
                CSiltaNetwork network;
                if (!ReadNetwork(server.Port(), network)) return false;
                CSiltaNetworkLock lock(network);
                const CSiltaDevice* device = network.GetDevice(kAwayDevice);
                return device && device->onlineFlag == 0;
            };
            for (int i = 0; i < 200 && !away(); ++i) ASSERT_TRUE(watcher->Receive()) << server.Stderr();
            ASSERT_TRUE(away()) << "the device never left";
        }
        ASSERT_TRUE(watcher->Send(Hex("24 01  01 00 00 00  05 00 4B 00 69 00 63 00 6B 00 00 00")));
        ASSERT_TRUE(watcher->Send(RequestBody(10, GainWriteMessage{kAwayDevice, 0, 7, 0})));
        const auto edits = UntilMarker(*watcher, kAdministrator);
        ASSERT_TRUE(HasCode(edits, 0x24) && HasCode(edits, 10)) << server.Stderr();
        // Made now, the fault is first met by the program stop's save.
        if (c.saveFails) {
            fs::remove_all(script);
            fs::create_directory(script);
        }
        EXPECT_EQ(server.Interrupt() != std::optional<int>(0), c.stopFails);
        std::optional<std::vector<uint8_t>> copy;
        while (auto frame = watcher->Receive())
            if (CodeOf(frame) == 3) copy = std::move(frame);
        ASSERT_TRUE(copy) << "the console was not told" << server.PastOutput();
        EXPECT_EQ(ToHex(*copy), ToHex(c.told));
        EXPECT_EQ(fs::is_directory(script), c.saveFails);
        if (c.saveFails) fs::remove(script);
    }
}

// A workstation Receive (49) replaces the whole configuration: on a server that cannot
// save it, its console is answered 43 with why (the network read behind it), every online
// console is told too, and the configuration is the one read.
TEST(ProcessEndToEnd, AReceiveTheServerCannotSaveSaysSo) {
    RealServer server;
    const fs::path script = server.RestartWithAFolderForTheScript();
    ASSERT_NE(server.Port(), 0);
    auto watcher = server.ConnectOnline();
    CSiltaNetwork sent;
    {
        CSiltaNetworkLock lock(sent);
        sent.name = u"Stage left";
        ASSERT_TRUE(sent.SetDevice(5, 0) && sent.SetDevice(30, 1) && sent.SetDevice(6, 2));
    }
    TestClient console(server.Port());
    const auto reply = console.Ask(RequestBody(49, NetworkReadWSRequest{Auth(kAdministrator), 0, 255, 0, &sent}));
    ASSERT_TRUE(reply && reply->size() > 4) << server.Stderr();
    EXPECT_EQ(ToHex(std::vector<uint8_t>(reply->begin(), reply->begin() + 4)), ToHex(Hex("31 2B 07 00")));
    CSiltaNetwork answered;
    CSiltaDataBuffer rest;
    ASSERT_TRUE(rest.WriteBytes(std::span(*reply).subspan(4)));
    ASSERT_TRUE(NetworkReply{&answered}.Read(rest));
    const auto frames = UntilMarker(*watcher, kAdministrator);
    const auto copy = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[0] == 49; });
    ASSERT_NE(copy, frames.end());
    EXPECT_EQ(ToHex(*copy), ToHex(Hex("31 2B 07 00")));
    CSiltaNetwork held;
    ASSERT_TRUE(ReadNetwork(server.Port(), held));
    CSiltaNetworkLock lock(held), answeredLock(answered);
    EXPECT_EQ(held.name, u"Stage left");
    EXPECT_EQ(answered.name, u"Stage left");
    EXPECT_EQ(answered.GetDeviceCount(), 3u);
    fs::remove(script);
}

// A save refused by the file itself (an immutable Silta.tqs): every console that goes
// online is told until a save succeeds, whether the folder lets the server write (the
// check of the folder passes) or refused too when the save met it (the check finds the
// folder, and once the folder is mended the file still refuses).
TEST(ProcessEndToEnd, AFaultOnlyASaveFindsIsToldAtEveryJoinUntilASaveSucceeds) {
    for (const bool folderRefusesToo : {false, true}) {
        SCOPED_TRACE(folderRefusesToo ? "the folder is immutable too" : "the folder may be written");
        RealServer server;
        ASSERT_NE(server.Port(), 0);
        server.WriteConfiguration();
        const fs::path script = server.DataFolder() / "Silta.tqs";
        ScopedImmutableFile immutable(script);
        if (!immutable.Ok()) GTEST_SKIP() << "this file system or user cannot make a file immutable";
        std::optional<ScopedImmutableFile> folder;
        if (folderRefusesToo) {
            folder.emplace(server.DataFolder());
            if (!folder->Ok()) GTEST_SKIP() << "this file system or user cannot make a folder immutable";
        }
        const auto join = [&] {
            TestClient console(server.Port());
            if (StatusOf(console.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))) != 0)
                return std::string("?");
            const auto frames = UntilMarker(console, kAdministrator);
            const auto told = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f[0] == 2; });
            return told == frames.end() ? std::string() : ToHex(*told);
        };
        const auto rename = [&](const char16_t* name) {
            CSiltaNetwork network;
            EXPECT_TRUE(ReadNetwork(server.Port(), network));
            {
                CSiltaNetworkLock lock(network);
                network.name = name;
            }
            TestClient admin(server.Port());
            return ToHex(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))
                             .value_or(std::vector<uint8_t>{}));
        };
        EXPECT_EQ(rename(u"Refused"), ToHex(Hex("07 2B 03 20")));
        EXPECT_EQ(join(), ToHex(Hex("02 2B 03 00")));
        EXPECT_EQ(join(), ToHex(Hex("02 2B 03 00")));
        if (folder) {
            folder->Release();
            EXPECT_EQ(join(), ToHex(Hex("02 2B 03 00"))) << "the file still refuses";
        }
        immutable.Release();
        EXPECT_EQ(join(), ToHex(Hex("02 2B 03 00"))) << "nothing has been saved since";
        EXPECT_EQ(rename(u"Kept"), ToHex(Hex("07 20")));
        EXPECT_EQ(join(), "");
    }
}

// The PC device and, at ID 2, a video device whose 40 outputs are in use, with `tables`
// (the simulator's channel tables) added to its line.
std::string VideoRing(const std::string& tables) {
    std::string outputs40;
    for (int n = 0; n < 40; ++n) outputs40 += "20000000";
    return "0 5  auto 0064 00DD A01-0005 pc\n1 69 auto 0010 00DD A01-0006 vstatus@40=" + outputs40 + tables + "\n";
}

// A video device whose outputs are unrouted (the device's word 0xFFFF): read online as
// unrouted, saved so, and a restart finds the device as the saved configuration shows it.
TEST(ProcessEndToEnd, UnroutedVideoOutputsAreSavedUnroutedAndARestartFindsThemSo) {
    const std::string ring = VideoRing("");
    RealServer server({}, ring.c_str());
    ASSERT_NE(server.Port(), 0);
    const auto online = [&] {
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0)
            << server.Stderr();
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))), 0);
    };
    // Online until the poll has read which channels are outputs: the script names them.
    TestClient admin(server.Port());
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0) << server.Stderr();
    CSiltaNetwork read;
    int outputs = 0;
    for (const auto end = std::chrono::steady_clock::now() + 10s; outputs != 40 && std::chrono::steady_clock::now() < end;) {
        ASSERT_TRUE(ReadNetwork(server.Port(), read));
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* canal = read.GetDevice(1);
        ASSERT_NE(canal, nullptr);
        outputs = canal->Video().GetOutputCount();
    }
    ASSERT_EQ(outputs, 40);
    {
        CSiltaNetworkLock lock(read);
        for (int ch = 40; ch < 80; ++ch) EXPECT_EQ(read.GetDevice(1)->Video().GetSource(ch), -1) << ch;
    }
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))), 0);
    server.Restart();
    std::string unsaid;
    for (const char c : std::string("Channel 65536")) unsaid += {c, '\0'};
    EXPECT_EQ(test::ReadFileText(server.DataFolder() / "Silta.tqs").find(unsaid), std::string::npos);
    online();
    EXPECT_EQ(server.Stderr().find("holds other values"), std::string::npos) << server.Stderr();
}

// A video output whose source word is past the channel list (300): no script line names
// it, so the save says so once and writes it "Disabled", and a restart that finds the
// device holding it says nothing else.
TEST(ProcessEndToEnd, AVideoSourcePastTheChannelListIsSaidOnceAndNotAtEveryRestart) {
    const std::string ring = VideoRing(" vmap@0=012C");
    RealServer server({}, ring.c_str());
    ASSERT_NE(server.Port(), 0);
    const auto online = [&](bool untilRead) {
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, SetServerOnlineRequest{Auth(kAdministrator)}))), 0)
            << server.Stderr();
        for (const auto end = std::chrono::steady_clock::now() + 10s; untilRead;) {
            CSiltaNetwork read;
            ASSERT_TRUE(ReadNetwork(server.Port(), read));
            CSiltaNetworkLock lock(read);
            if (read.GetDevice(1)->Video().GetSource(40) == 300) break;
            ASSERT_LT(std::chrono::steady_clock::now(), end) << "the route was not read";
        }
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))), 0);
    };
    const std::string said = "ID 2 video channel 41 from source word 300";
    const auto count = [&](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    online(true);
    online(false);
    EXPECT_EQ(count(server.Stderr(), said), 1u) << server.Stderr();
    server.Restart();
    online(false);
    EXPECT_EQ(server.Stderr().find("holds other values"), std::string::npos) << server.Stderr();
}

}  // namespace
}  // namespace silta::test
