// Several whole clients on the real server program and the simulated ring, each behind
// its own uneven link (every piece it sends or gets is held back a random time), rename
// channels, set gains and route outputs at random moments, while Sends from any of them
// and a device leaving and joining replace the devices. An observer online on the server
// directly applies every frame in the order the server sent it. Once the edits stop:
// every client holds what the server holds, and each client's last value of a channel is
// the server's unless a later frame in the server's order gave the channel another value.
//
// A fixed list of seeds, each printed; SILTA_RANDOM_SEED=<seed> runs another alone, and
// makes a printed run's choices again (the threads' timing still varies).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/client/core/session/random_observer.h"
#include "tests/support/delaying_relay.h"
#include "tests/support/server_process.h"

namespace silta::test::clients_random {
namespace {

using namespace random_run;

// The line-in/line-out ring with a KW57E at ID 4 (ring index 3) that leaves and joins.
constexpr const char* kRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 31 auto 0011 00DD A01-0007\n"
    "3 6  auto 0012 00DD A01-0008\n";
constexpr uint8_t kLineIn = 1;
constexpr uint8_t kLineOut = 2;
constexpr size_t kJoining = 3;
constexpr int kClients = 3;
constexpr int kEdited = 4;  // the inputs renamed and set, the outputs routed
constexpr auto kMostHeld = std::chrono::milliseconds(40);

// Sanitized builds run several times slower: fewer steps keep the three runs of CI within
// about two minutes together.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSteps = 150;
#else
constexpr int kSteps = 300;
#endif

// The values the clients edit, by slot, kind and channel (an output by its channel): the
// joining device's names too, edited while it is away as well.
std::vector<EditKey> EditedKeys(const CSiltaNetwork& network) {
    std::vector<EditKey> keys{{uint8_t(kJoining), EditedValue::kName, 0}, {uint8_t(kJoining), EditedValue::kName, 1}};
    const CSiltaDevice* out = network.GetDevice(kLineOut);
    for (int n = 0; n < kEdited; ++n) {
        keys.push_back({kLineIn, EditedValue::kName, n});
        keys.push_back({kLineIn, EditedValue::kGainPad, n});
        if (out) keys.push_back({kLineOut, EditedValue::kSource, out->OutputToChannel(n)});
    }
    return keys;
}

// A value as text: names as they are, gains and sources marked.
std::string ValueText(const CSiltaNetwork& network, const EditKey& key) {
    const CSiltaDevice* d = network.GetDevice(key.slot);
    if (!d) return "(no device)";
    switch (key.what) {
    case EditedValue::kName: return Narrow(d->GetName(key.channel));
    case EditedValue::kGainPad: return "gain " + std::to_string(d->GetGain(key.channel));
    default: {
        CSiltaChannelSource s;
        d->GetSource(key.channel, s);
        return "source " + std::to_string(s.device) + "." + std::to_string(s.channel);
    }
    }
}

std::string KeyText(const EditKey& key) {
    static const char* const kinds[] = {"name", "gain", "phantom", "source", "video name", "video source"};
    return std::string(kinds[int(key.what)]) + " of slot " + std::to_string(key.slot) + " channel " +
           std::to_string(key.channel);
}

// Every device, and every name, gain and source of it: what a client must hold.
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
                    std::to_string(s.device) + "." + std::to_string(s.channel) + "]";
        }
        text += "\n";
    }
    return text;
}

// Each client writes values of its own: names carry its number, gains and sources are
// those whose step (gain / 10, source channel) leaves that remainder by the client count.
int WriterOf(const EditKey& key, const std::string& value) {
    if (key.what == EditedValue::kName)
        return value.size() > 1 && value[0] == 'c' ? value[1] - '0' : -1;
    const size_t at = value.find_last_of(key.what == EditedValue::kGainPad ? ' ' : '.');
    const int step = std::atoi(value.c_str() + at + 1) / (key.what == EditedValue::kGainPad ? 10 : 1);
    return step % kClients;
}

// One run from `seed`.
void RunFrom(uint64_t seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (SILTA_RANDOM_SEED=" + std::to_string(seed) + " repeats it)");
    std::mt19937_64 random(seed);
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };

    SimulatedServer ring(kRing, {}, [](SettingsStore& store) {
        // Keep: the device that leaves stays in the configuration, and edits of it wait.
        EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "AbsentDevices", 1));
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
    RunMenuCommand(*clients[0], &CSiltaDocumentCommands::OnServerOnline);
    Observer observer(ring.Port(), {EditedKeys, ValueText, WriterOf});
    ASSERT_TRUE(observer.Online()) << ring.Stderr();
    const std::vector<EditKey> keys = observer.Keys();
    ASSERT_EQ(keys.size(), size_t(2 + 3 * kEdited)) << "the line-out device is missing";

    // ---- The random run: each step one edit or Send; the device leaves and joins at
    // random times, each stay long enough for the server to see it (a few polls).
    std::vector<std::map<EditKey, std::string>> lastWritten(kClients);
    std::vector<int> counts(kClients);
    std::string steps;  // what ran, for the failure message
    bool joiningSilent = false;
    const auto nextStay = [&] { return std::chrono::steady_clock::now() + std::chrono::milliseconds(250 + below(600)); };
    auto toggleAt = nextStay();
    for (int step = 0; step < kSteps; ++step) {
        if (std::chrono::steady_clock::now() >= toggleAt) {
            joiningSilent = !joiningSilent;
            ring.Ring().SetSilent(kJoining, joiningSilent);
            steps += joiningSilent ? "device leaves\n" : "device joins\n";
            toggleAt = nextStay();
        }
        const int i = below(kClients);
        Client& client = *clients[i];
        // A Send while the device is away fails on its time-outs, seconds each.
        if (below(10) > 0 || joiningSilent) {
            // While the device is away, half the edits are of it: they wait for it to join.
            const EditKey key = keys[joiningSilent && below(2) == 0 ? below(2) : below(int(keys.size()))];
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
                    d->SetGain(key.channel, int8_t(10 * (i + kClients * below(2))));
                    d->SetFlags(key.channel, kChannelFlagGainPad);
                    break;
                default:
                    d->SetSource(key.channel, CSiltaChannelSource{kLineIn, uint16_t(i + kClients * below(i < 2 ? 3 : 2))});
                    d->SetFlags(key.channel, kChannelFlagSource);
                    break;
                }
                written = ValueText(n, key);
            });
            if (written.empty()) continue;  // the device is not in this client's model now
            lastWritten[i][key] = written;
            steps += "c" + std::to_string(i) + " " + KeyText(key) + " = " + written + "\n";
        } else {
            RunMenuCommand(client, &CSiltaDocumentCommands::OnSend);
            steps += "c" + std::to_string(i) + " Send\n";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(below(25)));
    }
    ring.Ring().SetSilent(kJoining, false);
    SCOPED_TRACE("steps:\n" + steps);

    // ---- Quiet: no client holds an edit of its own, and all hold what the observer holds
    // with the device back.
    const auto settled = [&] {
        const std::string held = observer.Read(Holding);
        if (held.find("slot 3 ") == std::string::npos) return false;
        for (auto& client : clients) {
            const bool same = client->Read([&](CSiltaNetwork& n) {
                for (const EditKey& key : keys)
                    if (client->session.HoldsEdit(key)) return false;
                return Holding(n) == held;
            });
            if (!same) return false;
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!settled() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(settled()) << "within the guard, a client still held an edit of its own or differed";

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

    // Each client's last write of a value came back in the server's order, carrying what
    // it wrote; nothing after it gave the value another: then the server holds it.
    const std::vector<Written> order = observer.Order();
    for (int i = 0; i < kClients; ++i) {
        for (const auto& [key, value] : lastWritten[i]) {
            SCOPED_TRACE("client " + std::to_string(i) + " last wrote " + KeyText(key) + " = " + value);
            size_t at = order.size();
            for (size_t k = order.size(); k-- > 0;)
                if (order[k].key == key && order[k].writer == i) {
                    at = k;
                    break;
                }
            ASSERT_LT(at, order.size()) << "no echo of the client's write came";
            EXPECT_EQ(order[at].value, value) << "the client's last echo carries another value";
            bool changedAfter = false;
            for (size_t k = at + 1; k < order.size(); ++k) changedAfter = changedAfter || (order[k].key == key && order[k].value != value);
            const std::string held = fresh.Read([&](CSiltaNetwork& n) { return ValueText(n, key); });
            if (!changedAfter) {
                EXPECT_EQ(held, value) << "nothing came after the client's write, yet the server holds another";
            }
        }
    }
}

TEST(ClientsRandomEndToEnd, EveryClientEndsWithTheServersValuesAndKeepsItsLastWriteUnlessAnotherCameAfter) {
    ForEachSeed({{20261217}}, RunFrom);
}

}  // namespace
}  // namespace silta::test::clients_random
