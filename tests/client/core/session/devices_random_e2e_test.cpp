// Whole clients on the real server program and the simulated ring, each behind its own
// uneven link, set gains, PADs of a dual-mic card, names and routes at random moments,
// while at random steps a device leaves and returns (with its card or with another), the
// ring's port goes silent and comes back, the server is stopped and started while a device
// is away, and Sends and Send Alls run while a device is absent. An observer online on the
// server applies every frame in the server's order. Once the ring settles: every client
// holds what the server holds, the server holds what each device holds, and what each echo
// and each answered Send told a client is held by its device unless a later change in the
// server's order replaced it; a Send answered with a failure changed nothing.
//
// A fixed list of seeds, each printed; SILTA_RANDOM_SEED=<seed> runs another alone, and
// makes a printed run's choices again (the threads' timing still varies).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/core/session/random_observer.h"
#include "tests/sim/lib/sim_held.h"
#include "tests/support/delaying_relay.h"
#include "tests/support/server_process.h"

namespace silta::test::devices_random {
namespace {

using namespace random_run;

// The PC device KW57 with a Z4R-8DualMic card in its first port, a Q2R-8LineIn whose eight
// inputs the map puts on the ring, a Q2R-8LineOut, and a KW57E with a Z4R-16MicIn card
// that leaves and returns, with that card or a Z4R-16LineOut.
constexpr const char* kRing =
    "0 5  auto 0064 00DD A01-0005 pc inputmap=000100000000000000000000000000000000000000000000"
    " ports=0800FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=000100000000000000000000000000000000000000000000\n"
    "2 31 auto 0011 00DD A01-0007 inputmap=000100000000000000000000000000000000000000000000\n"
    "3 6  auto 0012 00DD A01-0008 inputmap=000100000000000000000000000000000000000000000000"
    " ports=0700FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
constexpr uint8_t kPc = 0;
constexpr uint8_t kLineIn = 1;
constexpr uint8_t kLineOut = 2;
constexpr uint8_t kAway = 3;  // ring index and slot
constexpr uint8_t kRingDevices = 4;
struct Card {
    uint8_t kind, layout;
    const char* name;
};
constexpr Card kCards[] = {{0x07, 0x00, "Z4R-16MicIn"}, {0x0D, 0x55, "Z4R-16LineOut"}};
constexpr int kClients = 3;
constexpr int kEdited = 4;  // channels of each device followed
constexpr int kPadKind = 5;
constexpr int kOutages = 1;  // each costs the server's reconnection period
constexpr int kStops = 2;
constexpr auto kMostHeld = std::chrono::milliseconds(30);
// Every device's exchanges failing one by one (about 3.5 s each on the simulated port)
// before the status read that finds the port silent.
constexpr auto kPortDownGuard = 3 * kHangGuard;

// Sanitized builds run several times slower: fewer steps keep the three runs of CI within
// about two minutes together.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSteps = 30;
#else
constexpr int kSteps = 60;
#endif

// The dual-mic inputs of the PC device's card: those that switch PAD.
std::vector<int> PadChannels(const CSiltaNetwork& network) {
    std::vector<int> channels;
    if (const CSiltaDevice* d = network.GetDevice(kPc))
        for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch)
            if (d->IsInput(ch) && d->GetConnectorKind(ch) == kPadKind) channels.push_back(ch);
    return channels;
}

// The followed values: the line inputs' gains and names, the line outputs' sources, the
// dual-mic inputs' gains and PADs, the away device's first channels' gains and names.
std::vector<EditKey> FollowedKeys(const CSiltaNetwork& network) {
    std::vector<EditKey> keys;
    const CSiltaDevice* out = network.GetDevice(kLineOut);
    for (int n = 0; n < kEdited; ++n) {
        keys.push_back({kLineIn, EditedValue::kGainPad, n});
        keys.push_back({kAway, EditedValue::kGainPad, n});
        if (out) keys.push_back({kLineOut, EditedValue::kSource, out->OutputToChannel(n)});
    }
    for (int n = 0; n < 2; ++n) {
        keys.push_back({kLineIn, EditedValue::kName, n});
        keys.push_back({kAway, EditedValue::kName, n});
    }
    for (int ch : PadChannels(network)) keys.push_back({kPc, EditedValue::kGainPad, ch});
    return keys;
}

std::string SourceText(const CSiltaChannelSource& s) { return "source " + std::to_string(s.device) + "." + std::to_string(s.channel); }

std::string ValueText(const CSiltaNetwork& network, const EditKey& key) {
    const CSiltaDevice* d = network.GetDevice(key.slot);
    if (!d) return "(no device)";
    switch (key.what) {
    case EditedValue::kName: return Narrow(d->GetName(key.channel));
    case EditedValue::kGainPad:
        return "gain " + std::to_string(d->GetGain(key.channel)) + " pad " + std::to_string(d->GetPad(key.channel));
    default: {
        CSiltaChannelSource s;
        d->GetSource(key.channel, s);
        return SourceText(s);
    }
    }
}

std::string KeyText(const EditKey& key) {
    static const char* const kinds[] = {"name", "gain", "phantom", "source", "video name", "video source"};
    return std::string(kinds[int(key.what)]) + " of slot " + std::to_string(key.slot) + " channel " +
           std::to_string(key.channel);
}

// Names carry their writer's number; gains and sources are shared, nobody's alone.
int WriterOf(const EditKey& key, const std::string& value) {
    if (key.what != EditedValue::kName) return -2;  // an echo whose writer the value does not say
    return value.size() > 1 && value[0] == 'c' ? value[1] - '0' : -1;
}

// Every device with every name, gain, PAD and source: what a client must hold.
std::string Holding(const CSiltaNetwork& network) {
    std::string text;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* d = network.GetDevice(slot);
        if (!d) continue;
        text += "slot " + std::to_string(slot) + " type " + std::to_string(d->typeCode) + ":";
        for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch) {
            CSiltaChannelSource s;
            d->GetSource(ch, s);
            text += " [" + Narrow(d->GetName(ch)) + " " + std::to_string(d->GetGain(ch)) + " " +
                    std::to_string(d->GetPad(ch)) + " " + std::to_string(s.device) + "." + std::to_string(s.channel) + "]";
        }
        text += "\n";
    }
    return text;
}

// What a device on the ring holds for a channel, in the server's terms, as text.
std::string DeviceValueText(const CSiltaNetwork& network, const sim::SimDevice& held,
                            const std::array<uint8_t, 24>& inputMap, const EditKey& key) {
    const CSiltaDevice* d = network.GetDevice(key.slot);
    if (!d) return "(no device)";
    const uint16_t ch = uint16_t(key.channel);
    if (key.what == EditedValue::kSource) {
        const auto ring = sim::ReadRingChannel(inputMap, sim::HeldMapWord(held, ch));
        return SourceText(ring ? CSiltaChannelSource{ring->slot, ring->channel} : CSiltaChannelSource{});
    }
    const sim::SimHeldAnalog a =
        sim::ReadHeldAnalog(sim::HeldAnalogByte(held, ch), d->GetConnectorKind(key.channel), d->IsInput(key.channel));
    return "gain " + std::to_string(a.gain) + " pad " + std::to_string(int(a.pad));
}

// Each channel of each device on the ring where the device holds a gain, PAD or source
// other than the server's, one line each; empty when all agree.
std::string DevicesDiffer(const CSiltaNetwork& network, sim::SimRing& ring) {
    std::string text;
    const std::array<uint8_t, 24> inputMap = ring.Device(kPc).input_map;
    for (uint8_t slot = 0; slot < kRingDevices; ++slot) {
        const CSiltaDevice* d = network.GetDevice(slot);
        const sim::SimDevice held = ring.Device(slot);
        if (!d || held.silent) continue;
        for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch) {
            std::vector<EditKey> keys;
            if (d->HasGain(ch)) keys.push_back({slot, EditedValue::kGainPad, ch});
            if (slot == kLineOut && !d->IsInput(ch)) keys.push_back({slot, EditedValue::kSource, ch});
            for (const EditKey& key : keys) {
                std::string server = ValueText(network, key);
                // Only a PAD input carries a PAD; elsewhere the byte has none to compare.
                if (key.what == EditedValue::kGainPad && d->GetConnectorKind(ch) != kPadKind)
                    server = server.substr(0, server.find(" pad"));
                std::string device = DeviceValueText(network, held, inputMap, key);
                if (key.what == EditedValue::kGainPad && d->GetConnectorKind(ch) != kPadKind)
                    device = device.substr(0, device.find(" pad"));
                if (server != device) text += KeyText(key) + ": server " + server + ", device " + device + "\n";
            }
        }
    }
    return text;
}

bool DeviceOnline(const CSiltaNetwork& n, uint8_t slot) {
    const CSiltaDevice* d = n.GetDevice(slot);
    return d && d->onlineFlag;
}
bool DeviceOffline(const CSiltaNetwork& n, uint8_t slot) {
    const CSiltaDevice* d = n.GetDevice(slot);
    return !d || !d->onlineFlag;
}

// Which devices the server shows online, for failure messages.
std::string Presence(const CSiltaNetwork& n) {
    std::string text = n.online ? "server online;" : "server offline;";
    for (uint8_t slot = 0; slot < kRingDevices; ++slot)
        text += " slot " + std::to_string(slot) + (n.GetDevice(slot) == nullptr ? " none" : DeviceOnline(n, slot) ? " on" : " off");
    return text;
}

// Waits, within the hang guard, until the client's model shows what `holds` wants.
bool Sees(Client& client, const std::function<bool(CSiltaNetwork&)>& holds) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!client.Read(holds)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// An answered Send: what the sender held of each followed value, and how far the server's
// order had come when it started.
struct SentValues {
    int client = 0;
    size_t step = 0;
    size_t orderBefore = 0;
    std::map<EditKey, std::string> values;
};

// One run from `seed`.
void RunFrom(uint64_t seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (SILTA_RANDOM_SEED=" + std::to_string(seed) + " repeats it)");
    std::mt19937_64 random(seed);
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    SimulatedServer ring(kRing, {}, [](SettingsStore& store) {
        // Keep: a device off the ring stays in the configuration, and edits of it wait.
        EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "AbsentDevices", 1));
        // The shortest wait before a silent port is tried again.
        EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ReconnectionPeriod",
                                     CSiltaOptionsServer::kMinReconnectionPeriod));
    });
    ASSERT_NE(ring.Port(), 0);
    DelayingRelay relay(ring.Port(), DelayingRelay::Jitter(kMostHeld, random()));
    ASSERT_NE(relay.Port(), 0);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<Client>(relay.Port()));
        LogIn(*clients.back());
        ASSERT_TRUE(clients.back()->session.IsRunning()) << "client " << i << "\n" << ring.Stderr();
    }
    Observer observer(ring.Port(), {FollowedKeys, ValueText, WriterOf});
    ASSERT_TRUE(observer.Online()) << ring.Stderr();
    // Start the server when it is offline, once the client's model says so (the command
    // follows the model's online byte).
    const bool started = observer.Read([](CSiltaNetwork& n) { return n.online != 0; });
    ASSERT_TRUE(Sees(*clients[0], [&](CSiltaNetwork& n) { return (n.online != 0) == started; }));
    if (!started) RunMenuCommand(*clients[0], &CSiltaDocumentCommands::OnServerOnline);
    const auto allOnline = [](const CSiltaNetwork& n) {
        for (uint8_t slot = 0; slot < kRingDevices; ++slot)
            if (!DeviceOnline(n, slot)) return false;
        return n.online != 0;
    };
    ASSERT_TRUE(observer.WaitUntil(allOnline)) << ring.Stderr();
    const std::vector<EditKey> keys = observer.Keys();
    const std::vector<int> pads = observer.Read(PadChannels);
    ASSERT_FALSE(pads.empty()) << "the dual-mic card shows no PAD inputs";
    ASSERT_EQ(observer.Read([&](CSiltaNetwork& n) { return DevicesDiffer(n, ring.Ring()); }), "")
        << "before any step, the server reads another value than the device holds";

    // ---- The random run.
    std::vector<std::map<EditKey, std::string>> lastWritten(kClients);
    std::vector<SentValues> sends, failedSends;
    std::vector<size_t> sendsBegun;  // how far the server's order had come at each Send
    std::vector<int> counts(kClients);
    std::string steps;  // what ran, for the failure message
    bool away = false, portDown = false, serverStopped = false;
    size_t card = 0;
    int outages = 0;
    int stops = 0;
    const auto wait = [&](const char* what, const std::function<bool(const CSiltaNetwork&)>& holds,
                          std::chrono::steady_clock::duration guard = kHangGuard) {
        if (observer.WaitUntil(holds, guard)) return true;
        const std::string said = ring.Stdout() + ring.Stderr();
        Client late(ring.Port());
        LogIn(late);
        // Whether the server still asks the ring anything: a stalled device link asks nothing.
        const auto recent = std::chrono::steady_clock::now() - std::chrono::seconds(5);
        size_t asked = 0;
        std::string lately;  // the instruction codes and addresses of those frames
        for (const sim::SimLogEntry& e : ring.Ring().Log()) {
            if (e.time < recent || e.request.size() < 4) continue;
            ++asked;
            lately += " " + std::to_string(e.request[1]) + "@" + std::to_string(e.request[3]);
        }
        ADD_FAILURE() << "the server did not report that " << what << " within the guard ("
                      << observer.Read(Presence) << "; a client going online now gets "
                      << late.Read([](CSiltaNetwork& n) { return Presence(n); }) << "; frames the ring got in the last 5 s: "
                      << asked << " (code@address:" << lately << "))\nthe ring:\n" << ring.Ring().Describe() << "steps:\n"
                      << steps << "the server's last lines:\n" << said.substr(said.size() > 3000 ? said.size() - 3000 : 0);
        return false;
    };
    bool waited = true;
    for (int step = 0; step < kSteps && waited; ++step) {
        const int i = below(kClients);
        Client& client = *clients[i];
        const int roll = below(100);
        if (roll < 6 && !portDown && !serverStopped) {
            // The device leaves, or returns with its card or another.
            away = !away;
            if (away) {
                ring.Ring().SetSilent(kAway, true);
                steps += "device leaves\n";
                waited = wait("the device left", [](const CSiltaNetwork& n) { return DeviceOffline(n, kAway); });
            } else {
                if (below(2) == 0) {
                    card = 1 - card;
                    ring.EditDevice(kAway, [&](sim::SimDevice& d) { sim::SetCard(d, 0, kCards[card].kind, kCards[card].layout); });
                }
                ring.Ring().SetSilent(kAway, false);
                steps += std::string("device returns with ") + kCards[card].name + "\n";
                waited = wait("the device returned", [](const CSiltaNetwork& n) { return DeviceOnline(n, kAway); });
                // The join's reads and writes take a while: the next step waits, within the
                // guard, until the device holds what the server shows (a join that never gets
                // there is found by the checks at the end).
                (void)observer.WaitUntil([&](const CSiltaNetwork& n) {
                    return DevicesDiffer(n, ring.Ring()).find("slot " + std::to_string(kAway) + " ") == std::string::npos;
                });
            }
        } else if (roll < 10 && !serverStopped && (portDown || outages < kOutages)) {
            // The ring's port goes silent until the server shows every device offline; it
            // comes back at the server's next reconnection, seconds later.
            portDown = !portDown;
            outages += portDown ? 1 : 0;
            ring.Ring().SetSilent(kPc, portDown);
            steps += portDown ? "port down\n" : "port up\n";
            // With the port silent each exchange fails only after all its tries: the
            // server's status read comes after the level and settings reads of the tick
            // in flight and a retry of the writer have failed, one device after another.
            waited = portDown ? wait("every device is offline",
                                     [](const CSiltaNetwork& n) {
                                         for (uint8_t slot = 0; slot < kRingDevices; ++slot)
                                             if (!DeviceOffline(n, slot)) return false;
                                         return true;
                                     },
                                     kPortDownGuard)
                              : wait("the ring is back", [&](const CSiltaNetwork& n) {
                                    return DeviceOnline(n, kPc) && DeviceOnline(n, kLineIn) && DeviceOnline(n, kLineOut) &&
                                           (away || DeviceOnline(n, kAway));
                                });
        } else if (roll < 14 && !portDown && (serverStopped || (away && stops < kStops))) {
            // Server Offline while the device is away, then Start.
            const bool stop = !serverStopped;
            if (!Sees(client, [&](CSiltaNetwork& n) { return (n.online != 0) == stop; })) {
                ADD_FAILURE() << "client " << i << " did not see the server " << (stop ? "online" : "offline");
                break;
            }
            RunMenuCommand(client, &CSiltaDocumentCommands::OnServerOnline);
            serverStopped = stop;
            stops += stop ? 1 : 0;
            steps += "c" + std::to_string(i) + (stop ? " Server Offline\n" : " Server Start\n");
            // Started, the server reads the ring anew: the away device must show as away
            // again before its return can be told from what the start showed.
            waited = wait(stop ? "it stopped" : "it started and the away device is off the ring", [stop](const CSiltaNetwork& n) {
                return stop ? n.online == 0 : n.online != 0 && DeviceOffline(n, kAway);
            });
        } else if ((roll < 22 && away && !portDown && !serverStopped) || (roll < 25 && !portDown && !serverStopped)) {
            // Send or Send All while the device is away; or, at any time, a dual-mic PAD
            // switched in the document alone (as offline) and carried by a Send.
            const bool all = below(2) == 0;
            if (roll >= 22) {
                const int ch = pads[size_t(below(int(pads.size())))];
                const int gain = 10 * below(5);
                const std::string switched = client.Read([&](CSiltaNetwork& n) {
                    CSiltaDevice* d = n.GetDevice(kPc);
                    if (!d) return std::string();
                    d->SetPad(ch, uint8_t(1 - d->GetPad(ch)));
                    d->SetGain(ch, int8_t(gain));
                    return ValueText(n, {kPc, EditedValue::kGainPad, ch});
                });
                steps += "c" + std::to_string(i) + " PAD of slot 0 channel " + std::to_string(ch) + " = " + switched +
                         " in the document alone\n";
            }
            SentValues sent{i, size_t(step), observer.Order().size(), {}};
            const auto snapshot = [&] {
                std::map<EditKey, std::string> values;
                client.Read([&](CSiltaNetwork& n) {
                    for (const EditKey& key : keys) values[key] = ValueText(n, key);
                });
                return values;
            };
            sent.values = snapshot();
            const size_t shown = client.ui.messages.size();
            RunMenuCommand(client, all ? &CSiltaDocumentCommands::OnSendAll : &CSiltaDocumentCommands::OnSend);
            const bool answered = client.ui.messages.size() == shown;
            steps += "c" + std::to_string(i) + (all ? " Send All" : " Send") + (answered ? "" : " (failed: " +
                     Narrow(client.ui.messages.back().text) + ")") + "\n";
            // A value that changed in the sender's model while the Send ran: what went is not known.
            const std::map<EditKey, std::string> after = snapshot();
            for (auto it = sent.values.begin(); it != sent.values.end();)
                it = after.at(it->first) == it->second ? std::next(it) : sent.values.erase(it);
            sendsBegun.push_back(sent.orderBefore);
            (answered ? sends : failedSends).push_back(std::move(sent));
        } else if (roll < 32) {
            // A dual-mic PAD switched as the inputs page does: the partner follows in the model.
            const int ch = pads[size_t(below(int(pads.size())))];
            const int gain = 10 * below(5);
            std::string written;
            client.Edit([&](CSiltaNetwork& n) {
                CSiltaDevice* d = n.GetDevice(kPc);
                if (!d) return;
                d->SetPad(ch, uint8_t(1 - d->GetPad(ch)));
                d->SetGain(ch, int8_t(gain));
                d->SetFlags(ch, kChannelFlagGainPad);
                written = ValueText(n, {kPc, EditedValue::kGainPad, ch});
            });
            if (written.empty()) continue;
            lastWritten[i][{kPc, EditedValue::kGainPad, ch}] = written;
            steps += "c" + std::to_string(i) + " PAD of slot 0 channel " + std::to_string(ch) + " = " + written + "\n";
        } else {
            // An edit; while the device is away, half the edits are of it.
            std::vector<EditKey> choice;
            for (const EditKey& key : keys)
                if (key.slot != kPc && (!away || below(2) == 0 || key.slot == kAway)) choice.push_back(key);
            const EditKey key = choice[size_t(below(int(choice.size())))];
            std::string written;
            client.Edit([&](CSiltaNetwork& n) {
                CSiltaDevice* d = n.GetDevice(key.slot);
                if (!d) return;
                switch (key.what) {
                case EditedValue::kName: {
                    const std::string name = "c" + std::to_string(i) + "." + std::to_string(++counts[i]);
                    d->SetName(key.channel, std::u16string(name.begin(), name.end()));
                    d->SetFlags(key.channel, kChannelFlagName);
                    break;
                }
                case EditedValue::kGainPad:
                    if (!d->HasGain(key.channel)) return;
                    d->SetGain(key.channel, int8_t(d->IsInput(key.channel) ? 10 * below(5) : -6 * below(4)));
                    d->SetFlags(key.channel, kChannelFlagGainPad);
                    break;
                default:
                    d->SetSource(key.channel, CSiltaChannelSource{kLineIn, uint16_t(below(8))});
                    d->SetFlags(key.channel, kChannelFlagSource);
                    break;
                }
                written = ValueText(n, key);
            });
            if (written.empty()) continue;  // not in this client's model now, or no gain
            lastWritten[i][key] = written;
            steps += "c" + std::to_string(i) + " " + KeyText(key) + " = " + written + "\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(below(20)));
    }
    SCOPED_TRACE("steps:\n" + steps);
    // A wait that ran out is a failure already; the ring still settles and is checked.

    // ---- The ring settles: the port up, the device back, the server started.
    if (serverStopped) {
        ASSERT_TRUE(Sees(*clients[0], [](CSiltaNetwork& n) { return n.online == 0; }));
        RunMenuCommand(*clients[0], &CSiltaDocumentCommands::OnServerOnline);
    }
    ring.Ring().SetSilent(kPc, false);
    ring.Ring().SetSilent(kAway, false);
    ASSERT_TRUE(observer.WaitUntil(allOnline)) << "the ring did not come back whole: " << observer.Read(Presence);

    const auto settled = [&] {
        const std::string held = observer.Read(Holding);
        for (auto& client : clients) {
            const bool same = client->Read([&](CSiltaNetwork& n) {
                for (const EditKey& key : keys)
                    if (client->session.HoldsEdit(key)) return false;
                return Holding(n) == held;
            });
            if (!same) return false;
        }
        return observer.Read([&](CSiltaNetwork& n) { return DevicesDiffer(n, ring.Ring()); }).empty();
    };
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!settled() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // What the server holds, as a client going online now gets it.
    Client fresh(ring.Port());
    LogIn(fresh);
    ASSERT_TRUE(fresh.session.IsRunning()) << ring.Stderr();
    const std::string server = fresh.Read([](CSiltaNetwork& n) { return Holding(n); });
    EXPECT_EQ(observer.Read(Holding), server) << "the observer, which applied every frame in the server's order";
    for (int i = 0; i < kClients; ++i) {
        EXPECT_TRUE(clients[i]->session.IsRunning()) << "client " << i;
        EXPECT_EQ(clients[i]->Read([](CSiltaNetwork& n) { return Holding(n); }), server) << "client " << i;
    }
    EXPECT_EQ(observer.Unread(), 0u) << "frames the observer could not read";
    EXPECT_EQ(fresh.Read([&](CSiltaNetwork& n) { return DevicesDiffer(n, ring.Ring()); }), "")
        << "the server holds another value than the device on the ring";

    // What a device holds of a followed value, in the server's terms.
    const auto deviceHolds = [&](const EditKey& key) {
        if (key.what == EditedValue::kName) return fresh.Read([&](CSiltaNetwork& n) { return ValueText(n, key); });
        const std::array<uint8_t, 24> inputMap = ring.Ring().Device(kPc).input_map;
        const sim::SimDevice held = ring.Ring().Device(key.slot);
        return fresh.Read([&](CSiltaNetwork& n) { return DeviceValueText(n, held, inputMap, key); });
    };
    const std::vector<Written> order = observer.Order();
    // Later than `from` in the server's order, the key took a value other than `value`.
    const auto replacedAfter = [&](size_t from, const EditKey& key, const std::string& value) {
        for (size_t k = from; k < order.size(); ++k)
            if (order[k].key == key && order[k].value != value) return true;
        return false;
    };

    // Each client's last write of a value that came back as an echo carrying it (names say
    // whose echo; a gain, PAD or source any echo of that value): unless a later change
    // replaced it, the device holds it.
    for (int i = 0; i < kClients; ++i) {
        for (const auto& [key, value] : lastWritten[i]) {
            SCOPED_TRACE("client " + std::to_string(i) + " last wrote " + KeyText(key) + " = " + value);
            size_t at = order.size();
            for (size_t k = order.size(); k-- > 0;)
                if (order[k].key == key && order[k].writer != -1 && order[k].value == value &&
                    (order[k].writer == i || order[k].writer == -2)) {
                    at = k;
                    break;
                }
            if (at == order.size()) continue;  // no echo: nothing was told (an edit a rebuild dropped)
            if (!replacedAfter(at + 1, key, value)) {
                EXPECT_EQ(deviceHolds(key), value) << "the echo is the last word, yet the device holds another";
            }
        }
    }
    // Each answered Send's values were told in the server's order (or already held); the
    // last of them the device holds, unless a later change replaced it.
    for (const SentValues& sent : sends) {
        for (const auto& [key, value] : sent.values) {
            SCOPED_TRACE("client " + std::to_string(sent.client) + "'s answered Send at step " +
                         std::to_string(sent.step) + " sent " + KeyText(key) + " = " + value);
            std::optional<size_t> told;
            for (size_t k = order.size(); k-- > sent.orderBefore;)
                if (order[k].key == key && order[k].value == value) {
                    told = k;
                    break;
                }
            std::string before = observer.Initial().at(key);
            for (size_t k = sent.orderBefore; k-- > 0;)
                if (order[k].key == key) {
                    before = order[k].value;
                    break;
                }
            if (!told) {
                EXPECT_EQ(before, value) << "the Send was answered, but the server never held what it sent";
            } else if (!replacedAfter(*told + 1, key, value)) {
                EXPECT_EQ(deviceHolds(key), value) << "the Send is the last word, yet the device holds another";
            }
        }
    }
    // A Send answered with a failure changed nothing: until the next Send began, no whole
    // network or update gave the server a name it sent that the server did not hold (names
    // are unique to their write: only the sender's echo or a Send can carry them).
    for (const SentValues& sent : failedSends) {
        const auto next = std::upper_bound(sendsBegun.begin(), sendsBegun.end(), sent.orderBefore);
        const size_t until = next == sendsBegun.end() ? order.size() : std::min(order.size(), *next);
        for (const auto& [key, value] : sent.values) {
            if (key.what != EditedValue::kName || !value.starts_with('c')) continue;  // a client's name
            std::string before = observer.Initial().at(key);
            for (size_t k = sent.orderBefore; k-- > 0;)
                if (order[k].key == key) {
                    before = order[k].value;
                    break;
                }
            if (before == value) continue;
            for (size_t k = sent.orderBefore; k < until; ++k)
                EXPECT_FALSE(order[k].key == key && order[k].value == value && order[k].writer == -1)
                    << "client " << sent.client << "'s Send at step " << sent.step << " failed, yet the server took its "
                    << KeyText(key) << " = " << value;
        }
    }
}

TEST(DevicesRandomEndToEnd, ClientsServerAndDevicesEndAlikeThroughLeavesCardSwapsOutagesAndStops) {
    ForEachSeed({{405323969}, {610336094}, {3222706034}, {20261217}}, RunFrom);
}

}  // namespace
}  // namespace silta::test::devices_random
