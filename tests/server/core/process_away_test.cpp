// The real server program on a simulated ring: session edits echoed while a device is
// away reach it when it is read again, whichever way it was away (it left the ring, the
// ring's port went down, the server was stopped and started), and only on channels that
// are still what they were when it comes back with another card.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/session_messages.h"
#include "model/traits/gain_text.h"
#include "platform/settings_text.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/connections_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/bytes.h"
#include "tests/support/server_process.h"

namespace silta::test {
namespace {

// The KW57E at ID 3 (ring slot 2) holds a card with eight mic inputs and eight outputs in its first
// port, and one with eight line inputs and eight outputs in its second. Its other card
// for the first port has eight outputs and nothing else.
constexpr uint8_t kAway = 2;
constexpr const char* kCardsNow = "02500150FFFFFFFFFFFFFFFFFFFFFFFF";
constexpr const char* kOtherCard = "02F50150FFFFFFFFFFFFFFFFFFFFFFFF";
const std::string kCardRing = std::string("0 5 auto 0064 00DD A01-0005 pc\n") +
                              "1 30 auto 0010 00DD A01-0006\n"
                              "2 6 auto 0011 00DD A01-0007 ports=" + kCardsNow + "\n";
constexpr int kMicInput = 0;    // port 1 input 1
constexpr int kLineInput = 16;  // port 2 input 1
constexpr int kOutput = 24;     // port 2 output 1

enum class Away { kLeaves, kPortDown, kServerStopped };

const char* Named(Away away) {
    switch (away) {
        case Away::kLeaves: return "the device leaves and joins";
        case Away::kPortDown: return "the ring's port goes down and comes back";
        case Away::kServerStopped: return "the server is stopped and started while the device is away";
    }
    return "";
}

// An online client that keeps the network as the updates (4) and whole networks (41)
// give it.
class Follower {
public:
    explicit Follower(uint16_t port) : client_(port) {
        SetModeOnlineReply joined{&network};
        const auto reply = client_.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}));
        joined_ = StatusOf(reply) == 0 && Decode(*reply, 2, joined);
    }
    bool Joined() const { return joined_; }
    // Applies frames up to the next update; false when none came.
    bool Next() {
        while (const auto frame = client_.Receive()) {
            if (CodeOf(frame) == 41) {
                NetworkReply whole{&network};
                EXPECT_TRUE(Decode(*frame, 1, whole));
            } else if (CodeOf(frame) == 4) {
                NetworkUpdateNotification update{&network};
                EXPECT_TRUE(Decode(*frame, 1, update));
                return true;
            }
        }
        return false;
    }
    // Follows the updates until `holds` is true of the network (fifty updates at most).
    template <class Holds>
    bool Until(Holds holds) {
        for (int i = 0; i < 50; ++i) {
            if (Held(holds)) return true;
            if (!Next()) return false;
        }
        return Held(holds);
    }
    template <class Holds>
    bool Held(Holds holds) {
        CSiltaNetworkLock lock(network);
        return holds(network);
    }

    CSiltaNetwork network;

private:
    TestClient client_;
    bool joined_ = false;
};

bool Online(const CSiltaNetwork& n, uint8_t id) { return n.GetDevice(id) && n.GetDevice(id)->onlineFlag; }

// Sends a session edit and returns its echo to the sender (other frames skipped).
std::vector<uint8_t> Echo(TestClient& editor, const std::vector<uint8_t>& body) {
    EXPECT_TRUE(editor.Send(body));
    while (const auto frame = editor.Receive())
        if (CodeOf(frame) == body[0]) return *frame;
    ADD_FAILURE() << "no echo of " << int(body[0]);
    return {};
}

int8_t EchoedGain(const std::vector<uint8_t>& echo) {
    GainWriteMessage held;
    EXPECT_TRUE(Decode(echo, 1, held));
    return int8_t(held.gain);
}

// The gain the simulated device holds on `ch` read as a channel of `connector`; none
// when nothing was ever written there.
std::optional<int> DeviceGain(sim::SimRing& ring, int ch, int connector) {
    const auto& analog = ring.Device(kAway).analog;
    const auto at = analog.find(uint16_t(ch));
    if (at == analog.end()) return std::nullopt;
    AnalogChannelSetting held{.connectorKind = connector, .input = 1};
    DecodeAnalogSetting(at->second, held);
    return int(held.gain);
}

// A gain set while the KW57E is away waits for it; Stop says what waits and that a stop
// of the server program forgets it. After a restart the configuration still shows the
// gain as set while the device is away, and when it returns its own gain replaces it:
// the log names the value, and no other device's.
TEST(ProcessAway, AValueShownSinceARestartThatTheDeviceReplacesIsLogged) {
    // Server Offline says the wait and that a program stop forgets it; a program stop
    // while online says it forgets it.
    for (const bool offlineFirst : {true, false}) {
        SCOPED_TRACE(offlineFirst ? "Server Offline, then a program stop" : "a program stop while online");
        SimulatedServer server(kCardRing.c_str());
        ASSERT_NE(server.Port(), 0);
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;  // keep a configured device that is off
        int8_t lineGain = 0;
        {
            Follower follower(server.Port());
            ASSERT_TRUE(follower.Joined());
            TestClient admin(server.Port());
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
            ASSERT_TRUE(follower.Until([](const CSiltaNetwork& n) { return Online(n, kAway); })) << server.Stderr();
            server.Ring().SetSilent(kAway, true);
            ASSERT_TRUE(follower.Until([](const CSiltaNetwork& n) { return !Online(n, kAway); })) << server.Stderr();
            TestClient editor(server.Port());
            ASSERT_EQ(StatusOf(editor.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))), 0);
            lineGain = EchoedGain(Echo(editor, RequestBody(10, GainWriteMessage{kAway, kLineInput, 20, 0})));
            if (offlineFirst) {
                ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))), 0);
                EXPECT_TRUE(server.WaitForOutput("The server went offline with changes not yet written to ID 3."))
                    << server.Stderr();
                EXPECT_NE(server.Stderr().find("They wait for the device and are written when the server is online "
                                               "again and finds it on the ring. If the server program stops first, "
                                               "they are forgotten"),
                          std::string::npos)
                    << server.Stderr();
                EXPECT_NE(server.Stderr().find("ID 3: port 2 input 1 (gain)"), std::string::npos) << server.Stderr();
            }
        }
        server.Restart();
        const std::string stopped = server.PastOutput();
        const std::string programStop = "The server program stops with changes not yet written to ID 3. They are "
                                        "forgotten as the program stops";
        if (offlineFirst) {
            EXPECT_EQ(stopped.find("The server program stops with"), std::string::npos) << stopped;
        } else {
            EXPECT_NE(stopped.find(programStop), std::string::npos) << stopped;
            EXPECT_NE(stopped.find("ID 3: port 2 input 1 (gain)"), std::string::npos) << stopped;
            EXPECT_EQ(stopped.find("are written when"), std::string::npos) << stopped;
        }
        ASSERT_NE(server.Port(), 0);
        Follower follower(server.Port());
        ASSERT_TRUE(follower.Joined());
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        EXPECT_TRUE(follower.Until([&](const CSiltaNetwork& n) {
            const CSiltaDevice* d = n.GetDevice(kAway);
            return d && !d->onlineFlag && d->GetGain(kLineInput) == lineGain && Online(n, 0);
        })) << "shown as set while the device is away";

        server.Ring().SetSilent(kAway, false);
        const std::optional<int> own = DeviceGain(server.Ring(), kLineInput, 1);
        ASSERT_NE(own, std::optional<int>(lineGain));
        int8_t held = lineGain;
        EXPECT_TRUE(follower.Until([&](const CSiltaNetwork& n) {
            const CSiltaDevice* d = n.GetDevice(kAway);
            if (!d || !d->onlineFlag) return false;
            held = d->GetGain(kLineInput);
            return held != lineGain;
        })) << "the device's own gain";
        const std::string said = "ID 3 was read for the first time since the server program started";
        EXPECT_TRUE(server.WaitForOutput(said)) << server.Stderr();
        const std::string out = server.Stderr();
        const size_t line = out.find(said);
        ASSERT_NE(line, std::string::npos);
        // The value shown and the one the device holds.
        const auto db = [](int gain) { return settings_text::ToUtf8(FormatGainDb(int8_t(gain))).value_or("?"); };
        EXPECT_NE(out.find("port 2 input 1 (gain " + db(lineGain) + ", the device holds " + db(held) + ")", line),
                  std::string::npos)
            << out;
        for (const char* other : {"ID 1 was read for the first time", "ID 2 was read for the first time"})
            EXPECT_EQ(out.find(other), std::string::npos) << out;
    }
}

// An offline Send (or Send All) of a gain, a new input map and audio channel count, or
// the workstation's Server Online sent with them: the Start's read replaces them with
// what the ring holds, and the log names each value both ways, the one sent and the one
// the ring holds.
TEST(ProcessAway, ValuesAnOfflineSendShowedThatTheStartReplacesAreLogged) {
    struct Case {
        uint8_t code;
        const char* named;
        const char* device;  // the log line's start for the device read
    };
    const Case cases[] = {
        {7, "Send", "ID 3 was read for the first time since a Send while the server was offline"},
        {40, "Send All", "ID 3 was read for the first time since a Send while the server was offline"},
        {50, "Server Online with a network", "ID 3 was read by the Server Online whose network gave it values"},
    };
    for (const auto& [code, named, deviceLine] : cases) {
        SCOPED_TRACE(named);
        SimulatedServer server(kCardRing.c_str());
        ASSERT_NE(server.Port(), 0);
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;
        TestClient admin(server.Port());
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))), 0);
        CSiltaNetwork network;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
        int8_t sentGain = 0;
        uint8_t sentAudio = 0, sentEntry = 0;
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* d = network.GetDevice(kAway);
            ASSERT_NE(d, nullptr);
            sentGain = int8_t(d->GetGain(kLineInput) + 12);
            d->SetGain(kLineInput, sentGain);
            sentGain = d->GetGain(kLineInput);
            CSiltaSystemSetup& s = network.globalSetup.system;
            sentAudio = s.audioChannels = uint8_t(s.audioChannels == 16 ? 24 : 16);
            sentEntry = network.globalSetup.inputMap.entries[1] = uint8_t(network.globalSetup.inputMap.entries[1] + 1);
        }
        if (code == 50) {
            NetworkReadWSRequest start{Auth(kAdministrator)};
            start.absentDevices = 1;
            start.network = &network;
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(50, start))), 0) << server.Stderr();
        } else {
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))),
                      uint8_t(ServerStatus::ConfigurationOnlyUpdated));
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        }
        // What the Start read, as the server shows it now.
        CSiltaNetwork after;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), after));
        ASSERT_NE(after.GetDevice(kAway), nullptr);
        const int held = after.GetDevice(kAway)->GetGain(kLineInput);
        ASSERT_NE(held, sentGain);
        const CSiltaGlobalSetup& ringSetup = after.globalSetup;
        const auto db = [](int gain) { return settings_text::ToUtf8(FormatGainDb(int8_t(gain))).value_or("?"); };
        const std::string device = deviceLine;
        EXPECT_TRUE(server.WaitForOutput(device)) << server.Stderr();
        const std::string ring = "The ring holds another system setup or input map than the configuration showed";
        EXPECT_TRUE(server.WaitForOutput(ring)) << server.Stderr();
        const std::string out = server.Stderr();
        EXPECT_NE(out.find("port 2 input 1 (gain " + db(sentGain) + ", the device holds " + db(held) + ")",
                           out.find(device)),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("audio channels " + std::to_string(sentAudio) + ", the ring holds " +
                           std::to_string(ringSetup.system.audioChannels)),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("input map ID 2 " + std::to_string(sentEntry) + ", the ring holds " +
                           std::to_string(ringSetup.inputMap.entries[1])),
                  std::string::npos)
            << out;
    }
}

// Edits a client makes while the KW57E is away: the mic input's gain and name, the line
// input's gain and the second port's first output's route, each echoed at once. When it
// is back (after the card in its first port was swapped, or not) every edit of a channel
// that is still what it was reaches the device, and the server, a NetworkRead and an
// online client hold it; the mic input that became an output keeps the device's own
// value and no name, and the log says what was not written.
TEST(ProcessAway, EditsMadeWhileADeviceIsAwayReachItWhenItIsReadAgain) {
    // Another card at the join of a device and at a whole read of the ring (the same for
    // a reconnection and a start); a reconnection takes five seconds, so once is enough.
    const struct {
        Away away;
        bool otherCard;
    } cases[] = {{Away::kLeaves, false}, {Away::kPortDown, false}, {Away::kServerStopped, false},
                 {Away::kLeaves, true}, {Away::kServerStopped, true}};
    for (const auto& [away, otherCard] : cases) {
        SCOPED_TRACE(std::string(Named(away)) + (otherCard ? ", back with another card" : ", same cards"));
        SimulatedServer server(kCardRing.c_str(), {}, [](SettingsStore& store) {
            ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ReconnectionPeriod", 5000));
        });
        ASSERT_NE(server.Port(), 0);
        Follower follower(server.Port());
        ASSERT_TRUE(follower.Joined());
        TestClient admin(server.Port());
        SetServerOnlineRequest goOnline{Auth(kAdministrator)};
        goOnline.absentDevices = 1;  // keep a configured device that is off
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        ASSERT_TRUE(follower.Until([](const CSiltaNetwork& n) { return Online(n, kAway); })) << server.Stderr();

        // Away, as the server sees it.
        const size_t gone = away == Away::kPortDown ? 0 : kAway;
        server.Ring().SetSilent(gone, true);
        ASSERT_TRUE(follower.Until([](const CSiltaNetwork& n) { return !Online(n, kAway); })) << server.Stderr();

        TestClient editor(server.Port());
        ASSERT_EQ(StatusOf(editor.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))), 0);
        const int8_t micGain = EchoedGain(Echo(editor, RequestBody(10, GainWriteMessage{kAway, kMicInput, 12, 0})));
        const int8_t lineGain =
            EchoedGain(Echo(editor, RequestBody(10, GainWriteMessage{kAway, kLineInput, 20, 0})));
        Echo(editor, RequestBody(36, NameWriteMessage{kAway, kMicInput, u"Away2"}));
        const CSiltaChannelSource route{1, 5};
        Echo(editor, RequestBody(11, AudioOutputMapWriteMessage{kAway, kOutput, route}));
        int outputIndex = -1;
        {
            CSiltaNetworkLock lock(follower.network);
            outputIndex = follower.network.GetDevice(kAway)->GetIndexInGroup(kOutput);
        }

        if (away == Away::kServerStopped) {
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))), 0);
            EXPECT_TRUE(server.WaitForOutput("changes not yet written to ID 3.")) << server.Stderr();
        }
        if (otherCard) {
            server.EditDevice(kAway, [](sim::SimDevice& d) {
                const std::vector<uint8_t> ports = Hex(kOtherCard);
                std::copy(ports.begin(), ports.end(), d.ports.begin());
            });
        }
        server.Ring().SetSilent(gone, false);
        if (away == Away::kServerStopped) {
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(34, goOnline))), 0) << server.Stderr();
        }

        // The route is written last in a pass: once the device holds it, the pass is done.
        const auto routed = [&] { return server.Ring().Device(kAway).maps[0].count(uint16_t(outputIndex)) == 1; };
        for (int i = 0; i < 50 && !routed(); ++i) ASSERT_TRUE(follower.Next()) << server.Stderr();
        EXPECT_TRUE(routed()) << "the route never reached the device";
        EXPECT_EQ(DeviceGain(server.Ring(), kLineInput, 1), lineGain);
        const std::optional<int> micHeld = DeviceGain(server.Ring(), kMicInput, otherCard ? 2 : 3);
        EXPECT_EQ(micHeld, otherCard ? std::nullopt : std::optional<int>(micGain)) << "on channel 1";

        const auto holds = [&](const CSiltaNetwork& n) {
            const CSiltaDevice* d = n.GetDevice(kAway);
            if (!d || !d->onlineFlag || d->GetGain(kLineInput) != lineGain) return false;
            CSiltaChannelSource source;
            d->GetSource(kOutput, source);
            if (source != route) return false;
            if (otherCard) return !d->IsInput(kMicInput) && d->GetName(kMicInput).empty();
            return d->IsInput(kMicInput) && d->GetGain(kMicInput) == micGain && d->GetName(kMicInput) == u"Away2";
        };
        EXPECT_TRUE(follower.Until(holds)) << "the online client";
        CSiltaNetwork read;
        {
            TestClient reader(server.Port());
            const auto reply = reader.Ask(RequestBody(6, NetworkReadRequest{Auth(kAdministrator)}));
            NetworkReply decoded{&read};
            ASSERT_TRUE(StatusOf(reply) == 0 && Decode(*reply, 2, decoded));
        }
        {
            CSiltaNetworkLock lock(read);
            EXPECT_TRUE(holds(read)) << "a NetworkRead";
        }
        const std::string unwritten = "ID 3 is back on the ring with other cards";
        if (otherCard) {
            EXPECT_TRUE(server.WaitForOutput(unwritten)) << server.Stderr();
            EXPECT_NE(server.Stderr().find("port 1 input 1 (gain, name \"Away2\")"), std::string::npos);
        } else {
            EXPECT_EQ(server.Stderr().find(unwritten), std::string::npos) << server.Stderr();
        }
    }
}

}  // namespace
}  // namespace silta::test
