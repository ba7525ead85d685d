// The real server program on a simulated ring of a PC device with card satellites of types
// 18, 21 and 30 and a KW57E with a card, driven at random as an administrator would: Sends
// and Send Alls that change the input map, Send Alls that change the system setup or carry
// a plan whose card differs from the server's (a Send of such a plan is refused and changes
// nothing), devices that leave and return (one with a system setup of its own, which keeps
// it offline until a Send gives it the ring's; one while a write runs and the ring holds the
// status reply back), a device that does not answer one write, the server stopped and
// started, the program stopped and started while a device is away, and the workstation's
// forced Send All of a plan that lacks a device on the ring, and the line dropping (the PC
// device answers no status poll until a rescan finds the ring again) with writes, leaves,
// returns and joins while the ring is down and while the rescan waits on a reply. The PC device is drawn per seed
// among the types that can be one: a KW57, a KW57E, a card satellite with both ports, and one
// whose second port is empty (every card type on the ring then names a pair's second card).
// Every answer is checked as it comes; at the end, with every device back, Server Offline
// then Server Online answers 0 and every device holds the setup the server reports.
//
// Each seed of the fixed list runs by default; SILTA_RANDOM_SEED=<seed> runs that seed
// alone (the threads' timing still varies).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/protocol/server_frame.h"
#include "model/settings/system_setup.h"
#include "server/devicelink/codecs/codec_system_setup.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/run_seeds.h"
#include "tests/support/server_process.h"

namespace silta::test::ring_setup_random {

// The PC device (ring index 0) of each kind, then the ring behind it.
constexpr const char* kPcLines[] = {
    "0 5  auto 0064 00DD A01-0005 pc\n",
    "0 6  auto 0064 00DD A01-0005 pc\n",
    "0 21 auto 0064 00DD A01-0005 pc\n",
    "0 18 auto 0064 00DD A01-0005 pc ports=0D55FEFEFFFFFFFFFFFFFFFFFFFFFFFF\n",
};
constexpr uint8_t kPcTypes[] = {5, 6, 21, 18};
constexpr const char* kBehindPc =
    "1 18 auto 0010 00DD A01-0006\n"
    "2 21 auto 0011 00DD A01-0007\n"
    "3 30 auto 0012 00DD A01-0008\n"
    "4 6  auto 0013 00DD A01-0009 ports=0700FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
constexpr uint8_t kTypes[] = {5, 18, 21, 30, 6};  // the PC device's is drawn
int PcKind(uint64_t seed) { return int(std::mt19937_64(seed ^ 0x70C0DE)() % std::size(kPcLines)); }
std::string RingOf(uint64_t seed) { return std::string(kPcLines[PcKind(seed)]) + kBehindPc; }
constexpr uint8_t kDevices = 5;
constexpr uint8_t kCarded = 4;  // the KW57E, whose first port holds a Z4R-16MicIn
constexpr CSiltaModuleCode kOtherCard{0x0D, 0x55};  // a Z4R-16LineOut
constexpr int kSteps = 24;
constexpr int kMostFaults = 2;  // each costs every try's time-out
constexpr int kMostRestarts = 2;  // each costs a program's start
constexpr int kTicks = 80;
// The line drops at most once a seed: the rescan waits for the reconnection period, 5 s.
constexpr uint32_t kReconnectionPeriod = 5000;
constexpr uint8_t kStatusReadCode = 0xF1;
constexpr uint8_t kSignatureReadCode = 0xF0;

// Seeds 4, 9 and 11 found a device given a setup the ring no longer had; 3308253067 and
// 3989753902 a fault still armed when Server Online scanned; 1668831482 a device whose setup
// changed twice while away, which holds the ring's again; 101 a forced workstation Send All
// whose plan lacked a device on the ring, which kept its old map; 114 a satellite behind a
// card satellite with an empty second port, which took another type when it joined than the
// Start gave it; 9, after a Send while the rescan after an outage waited on the last device,
// a Server Offline that came while the writer gave the PC device the map and left the others
// without it. A seed that fails later joins the list.
constexpr const char* kSeedVariable = "SILTA_RANDOM_SEED";

std::vector<SeedRun> SeedsOfRun() {
    return SeedRuns(kSeedVariable,
                    {{4, 1}, {9, 1}, {11, 1}, {67, 1}, {3308253067, 1}, {3989753902, 1}, {1668831482, 1}, {101, 1},
                     {114, 1}});
}

class ProcessRingSetupRandom : public ::testing::TestWithParam<SeedRun> {
protected:
    uint8_t Ask(uint8_t code, CSiltaNetwork* network = nullptr, uint8_t flags = 0) {
        if (code == 34) return AskServerOnline(*admin);
        if (code == 35) return AskServerOffline(*admin);
        return StatusOf(admin->Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), flags, network})));
    }
    // After the program started again on a new port.
    void Reconnect() {
        admin = std::make_unique<TestClient>(server.Port());
        ticks = std::make_unique<PollTicks>(server.Port());
    }
    bool OnlineAsShown(const std::vector<bool>& off, const std::vector<bool>& foreign) {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        for (uint8_t id = 0; id < kDevices; ++id) {
            const CSiltaDevice* d = read.GetDevice(id);
            if (!d || (d->onlineFlag != 0) != !(off[id] || foreign[id])) return false;
        }
        return true;
    }
    std::string OffTheRingsSetup(const std::vector<bool>& skip) {
        return DevicesOffThePcSetup(server.Ring(), kDevices, skip);
    }
    // The PC device holds the ring's setup the server reports. Until the writer gave the
    // ring what a write left waiting, the devices may all agree on the setup they held.
    bool PcHoldsTheReportedSetup() {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return false;
        const sim::SimDevice pc = server.Ring().Device(0);
        CSiltaNetworkLock lock(read);
        CSiltaSystemSetup held = read.globalSetup.system;
        DecodeSystemSetup(pc.system_setup, held);
        return pc.input_map == read.globalSetup.inputMap.entries && !SystemSetupDiffers(held, read.globalSetup.system);
    }

    SimulatedServer server{RingOf(GetParam().seed).c_str(), {}, [](SettingsStore& store) {
                               EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ReconnectionPeriod",
                                                            kReconnectionPeriod));
                           }};
    std::unique_ptr<TestClient> admin = std::make_unique<TestClient>(server.Port());
    std::unique_ptr<PollTicks> ticks = std::make_unique<PollTicks>(server.Port());
};

TEST_P(ProcessRingSetupRandom, TheRingKeepsOneSetupThroughSendsLeavesFaultsAndStops) {
    const uint64_t seed = GetParam().seed;
    PrintSeed(kSeedVariable, GetParam());
    SCOPED_TRACE(SeedText(kSeedVariable, GetParam()) + ", PC device of type " +
                 std::to_string(kPcTypes[PcKind(seed)]));
    std::mt19937_64 random(seed);
    // The line's draws come from a stream of their own, so the steps draw as they did
    // before the line could drop.
    std::mt19937_64 lineRandom(seed ^ 0x11E0D7);
    std::mt19937_64* drawing = &random;
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(*drawing)); };
    // Drawn from the line's stream: a step at or after which the line drops once (none for
    // a third of the seeds).
    const int lineDropsAt = int(lineRandom() % uint64_t(kSteps + kSteps / 2));
    bool lineDropped = false;
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ticks->Online());
    {
        CSiltaNetwork plan;
        {
            CSiltaNetworkLock lock(plan);
            for (uint8_t id = 0; id < kDevices; ++id)
                ASSERT_TRUE(plan.SetDevice(id == 0 ? kPcTypes[PcKind(seed)] : kTypes[id], id));
        }
        ASSERT_EQ(Ask(7, &plan), uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    ASSERT_EQ(Ask(34), 0) << server.Stderr();

    // What each device holds beside the PC device: a System Ethernet of its own (set while
    // away), an audio channel count or an input map the ring had before (it missed a write);
    // and whether the server keeps the ring's setup waiting for it (a program stop forgets it).
    std::vector<bool> off(kDevices), ownEthernet(kDevices), oldAudio(kDevices), oldMap(kDevices),
        waiting(kDevices);
    const auto otherSetup = [&](uint8_t i) { return ownEthernet[i] || oldAudio[i]; };
    const auto holdsRings = [&](uint8_t i) { ownEthernet[i] = oldAudio[i] = oldMap[i] = false; };
    bool online = true;
    int faults = 0, restarts = 0;
    std::string steps;
    const auto trace = [&](const std::string& step) {
        steps += step + "\n";
        return "steps:\n" + steps + "the server's last lines:\n" +
               server.Stderr().substr(server.Stderr().size() > 3000 ? server.Stderr().size() - 3000 : 0);
    };
    const auto named = [](uint8_t id) { return "ID " + std::to_string(id + 1); };
    // A Send or Send All of the server's network with the input map changed, or a Send All
    // with the system setup changed, or with the KW57E's other card; with `joining` back on
    // the ring just before it, the ring holding the status reply that shows it back.
    // `rescanHeld`: the ring holds a reply the rescan waits on, released once the write is
    // asked (a Send All waits for the port the rescan has, and is answered after it).
    const auto write = [&](int kind, bool all, int joining, bool rescanHeld = false) {
        CSiltaNetwork network;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
        std::string what;
        {
            CSiltaNetworkLock lock(network);
            if (kind == 4) {
                CSiltaDevice* d = network.GetDevice(kCarded);
                ASSERT_NE(d, nullptr);
                d->SetPortModule(0, d->modules[0] == kOtherCard ? CSiltaModuleCode{0x07, 0x00} : kOtherCard);
                what = "the KW57E's other card";
            } else if (kind == 3) {
                CSiltaSystemSetup& s = network.globalSetup.system;
                s.audioChannels = uint8_t(s.audioChannels == 16 ? 24 : s.audioChannels == 24 ? 32 : 16);
                what = "audio channels " + std::to_string(s.audioChannels);
            } else {
                uint8_t& entry = network.globalSetup.inputMap.entries[size_t(below(kDevices))];
                entry = uint8_t((entry + 1) % 3);
                what = "the input map";
            }
        }
        CSiltaNetwork before;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), before));
        if (joining >= 0) {
            const auto held = std::chrono::milliseconds(below(2) == 0 ? 150 : 500);
            server.Ring().InjectFault({.device = 0, .code = 0xF1, .kind = sim::SimFaultKind::Delay, .times = 1,
                                       .delay = held});
            server.Ring().SetSilent(size_t(joining), false);
            off[size_t(joining)] = false;
            what += " as " + named(uint8_t(joining)) + " returns (a status reply " + std::to_string(held.count()) +
                    " ms late)";
        }
        uint8_t status = 0;
        if (rescanHeld && all) {
            ASSERT_TRUE(admin->Send(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network})));
            server.Ring().ReleaseHeld();
            status = StatusOf(admin->Receive());
        } else {
            status = Ask(all ? 40 : 7, &network);
            if (rescanHeld) server.Ring().ReleaseHeld();
        }
        if (rescanHeld) what += " while the rescan waits on a reply";
        const std::string said =
            trace(std::string(all ? "Send All" : "Send") + " of " + what + ": " + std::to_string(status));
        // Online, a Send of a plan whose card differs from the server's is refused.
        const bool refused = online && !all && kind == 4;
        const uint8_t expected = refused ? uint8_t(ServerStatus::NetworkDiffers)
                                 : online ? 0
                                          : uint8_t(ServerStatus::ConfigurationOnlyUpdated);
        ASSERT_EQ(status, expected) << said;
        if (refused) {
            CSiltaNetwork after;
            ASSERT_TRUE(ReadServerNetwork(server.Port(), after));
            EXPECT_EQ(after.globalSetup, before.globalSetup) << said;
            EXPECT_EQ(after.GetDevice(kCarded)->modules[0], before.GetDevice(kCarded)->modules[0]) << said;
        }
        // Online, every device on the ring comes to hold the ring's new setup (one kept offline
        // is scanned again and given it); the ring's setup waits for the others.
        if (online && !refused) {
            for (uint8_t i = 0; i < kDevices; ++i) {
                if (!off[i]) {
                    holdsRings(i);
                } else {
                    waiting[i] = true;
                    oldAudio[i] = oldAudio[i] || kind == 3;
                    oldMap[i] = oldMap[i] || kind <= 2;
                }
            }
        }
    };

    // A device leaves or returns; away, it may come to hold a System Ethernet of its own.
    const auto leavesOrReturns = [&](uint8_t id) {
        if (!off[id]) {
            off[id] = true;
            server.Ring().SetSilent(id, true);
            trace(named(id) + " leaves");
            return;
        }
        const bool edit = below(2) == 0;
        if (edit) {
            server.EditDevice(id, [](sim::SimDevice& d) { d.system_setup[4] ^= 1; });  // System Ethernet
            ownEthernet[id] = !ownEthernet[id];
        }
        off[id] = false;
        server.Ring().SetSilent(id, false);
        trace(named(id) + " returns" + (edit ? " with its System Ethernet switched" : ""));
        // Found while online, it is given the ring's setup when it waits, else the map.
        if (online && waiting[id]) holdsRings(id);
        if (online) oldMap[id] = false;
    };
    const auto allOffline = [&] {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        for (uint8_t i = 0; i < kDevices; ++i)
            if (const CSiltaDevice* d = read.GetDevice(i); d && d->onlineFlag) return false;
        return true;
    };
    // The line drops: the server loses the whole ring and rescans it every reconnection
    // period. While it is down a write may change the ring's setup and a device may leave
    // or return; the rescan is then held at one reply (the PC device's status, before any
    // device is given the map, or a device's signature after it) while a Send or Send All
    // changes the map or a device returns (and joins once the ring is back).
    const auto lineDrops = [&] {
        drawing = &lineRandom;
        server.Ring().ClearFaults();  // a write's fault would cost a rescan, five seconds
        server.Ring().SetSilent(0, true);
        trace("the line drops");
        ASSERT_TRUE(ticks->Until(allOffline, kTicks)) << trace("(waited for the ring to go)");
        if (below(2) == 0) {
            const int kind = below(4);
            write(kind, kind == 3 || below(2) == 0, -1);
        }
        if (below(3) == 0) leavesOrReturns(uint8_t(1 + below(kDevices - 1)));
        std::vector<size_t> onRing;
        for (uint8_t i = 1; i < kDevices; ++i)
            if (!off[i]) onRing.push_back(i);
        const bool atPc = onRing.empty() || below(2) == 0;
        const size_t heldAt = atPc ? 0 : onRing[size_t(below(int(onRing.size())))];
        server.Ring().InjectFault({.device = heldAt,
                                   .code = atPc ? kStatusReadCode : kSignatureReadCode,
                                   .kind = sim::SimFaultKind::Hold,
                                   .times = 1});
        server.Ring().SetSilent(0, false);
        const std::string at = atPc ? "the PC device's status" : named(uint8_t(heldAt)) + "'s signature";
        ASSERT_TRUE(server.Ring().WaitForHeld(1, std::chrono::milliseconds(6 * kReconnectionPeriod)))
            << trace("the line is back; the rescan waits on " + at);
        trace("the line is back; the rescan waits on " + at);
        // A Send, a Send All, a device back (it joins once the ring is), or nothing.
        const int meanwhile = below(4);
        const bool oneAway = onRing.size() + 1 < kDevices;
        if (meanwhile < 2 || (meanwhile == 2 && !oneAway)) {
            write(below(3), meanwhile == 1, -1, true);
        } else {
            if (meanwhile == 2) {
                uint8_t back = uint8_t(1 + below(kDevices - 1));
                while (!off[back]) back = uint8_t(1 + (back % (kDevices - 1)));
                leavesOrReturns(back);
            }
            server.Ring().ReleaseHeld();
        }
        // The rescan gave every device on the ring the ring's map.
        for (uint8_t i = 0; i < kDevices; ++i)
            if (!off[i]) oldMap[i] = false;
        drawing = &random;
    };

    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
        const int roll = below(15);
        const uint8_t id = uint8_t(1 + below(kDevices - 1));
        if (roll < 2) {
            leavesOrReturns(id);
        } else if (roll < 3 && faults < kMostFaults && !off[id]) {
            ++faults;
            const bool map = below(2) == 0;
            server.Ring().InjectFault({.device = id, .code = map ? 0x64 : 0x60, .kind = sim::SimFaultKind::NoAnswer,
                                       .times = 3});
            trace(named(id) + " will not answer one " + (map ? "input map" : "system setup") + " write");
        } else if (roll < 5) {
            // Server Offline, or Server Online: refused while a device on the ring holds another
            // setup than the PC device's that does not wait for the ring's.
            if (online) {
                const uint8_t status = Ask(35);
                const std::string said = trace("Server Offline: " + std::to_string(status));
                ASSERT_EQ(status, 0) << said;
                online = false;
            } else {
                bool refused = false;
                for (uint8_t i = 0; i < kDevices; ++i)
                    refused = refused || (!off[i] && !waiting[i] && (otherSetup(i) || oldMap[i]));
                // A fault is meant for a Send's write. One still armed (its device left before
                // that write) would fail the Start's scan, which answers 9 for any device that
                // does not answer there.
                server.Ring().ClearFaults();
                const uint8_t status = Ask(34);
                const std::string said = trace("Server Online: " + std::to_string(status));
                ASSERT_EQ(status, refused ? uint8_t(ServerStatus::SetupDisagrees) : 0) << said;
                online = status == 0;
                for (uint8_t i = 0; i < kDevices; ++i) {
                    if (!online || off[i] || !waiting[i]) continue;
                    holdsRings(i);
                    waiting[i] = false;
                }
            }
        } else if (roll == 12 && restarts < kMostRestarts) {
            // The program stops (Ctrl+C) and starts again: what waited for a device is forgotten,
            // and a device away keeps what it holds.
            ++restarts;
            server.Ring().ClearFaults();
            server.Restart();
            ASSERT_NE(server.Port(), 0) << trace("the program stopped and started");
            trace("the program stopped and started");
            Reconnect();
            ASSERT_TRUE(ticks->Online());
            online = false;
            std::fill(waiting.begin(), waiting.end(), false);
        } else if (roll == 13 && !online && std::find(off.begin(), off.end(), true) == off.end()) {
            // The workstation's own Send All, forced, of the server's network with another map;
            // its plan may lack a device on the ring, which the next Start compares all the same.
            CSiltaNetwork plan;
            ASSERT_TRUE(ReadServerNetwork(server.Port(), plan));
            const bool lacks = below(2) == 0;
            {
                CSiltaNetworkLock lock(plan);
                uint8_t& entry = plan.globalSetup.inputMap.entries[size_t(below(kDevices))];
                entry = uint8_t((entry + 1) % 3);
                if (lacks) (void)plan.SetDevice(kNoDeviceType, id);
                // The plan's card is the KW57E's own: a forced write still refuses another card.
                const sim::SimDevice carded = server.Ring().Device(kCarded);
                if (CSiltaDevice* d = plan.GetDevice(kCarded))
                    d->SetPortModule(0, CSiltaModuleCode{carded.ports[0], carded.ports[1]});
            }
            server.Ring().ClearFaults();
            const uint8_t status = Ask(51, &plan, kFlagForce);
            const std::string said = trace("forced workstation Send All of another map" +
                                           (lacks ? " without " + named(id) : std::string()) + ": " +
                                           std::to_string(status));
            ASSERT_EQ(status, 0) << said;
            for (uint8_t i = 0; i < kDevices; ++i) holdsRings(i);
        } else if (roll == 14 && online && std::find(off.begin(), off.end(), true) != off.end()) {
            // A device returns while a write changes the ring's map.
            uint8_t back = id;
            while (!off[back]) back = uint8_t(1 + (back % (kDevices - 1)));
            write(below(3), below(2) == 0, back);
        } else {
            const int kind = below(5);
            write(kind, kind == 4 ? below(2) == 0 : kind >= 2, -1);
        }
        const bool lineDroppedNow = online && !lineDropped && step >= lineDropsAt && !HasFatalFailure();
        if (lineDroppedNow) {
            lineDropped = true;
            lineDrops();
        }
        if (online) {
            for (uint8_t i = 0; i < kDevices; ++i) waiting[i] = waiting[i] && off[i];
            // The devices on the ring come to hold the ring's setup and show as they are; one
            // with another system setup that waits for nothing stays offline on the ring.
            std::vector<bool> kept(kDevices), outside(kDevices);
            for (uint8_t i = 0; i < kDevices; ++i) {
                kept[i] = !off[i] && otherSetup(i);
                outside[i] = off[i] || kept[i];
            }
            // After the line came back the writer gives the devices what the rescan left
            // waiting, in passes that wait out a pause after one a device did not take.
            const int settle = lineDroppedNow ? 4 * kTicks : kTicks;
            EXPECT_TRUE(ticks->Until(
                [&] {
                    return OnlineAsShown(off, kept) && PcHoldsTheReportedSetup() && OffTheRingsSetup(outside).empty();
                },
                settle))
                << OffTheRingsSetup(outside) << (PcHoldsTheReportedSetup() ? "" : "the PC device: not the server's setup\n")
                << trace("(waited for the ring to settle)");
        }
    }
    if (HasFatalFailure()) return;

    // The end: every device back, the ring given its setup where one holds its own, then
    // Server Offline and Server Online answers 0 and the ring holds one setup: the one the
    // server reports.
    server.Ring().ClearFaults();
    for (uint8_t i = 1; i < kDevices; ++i) server.Ring().SetSilent(i, false);
    std::fill(off.begin(), off.end(), false);
    CSiltaNetwork network;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
    // Stopped, the workstation's own Send All gives every device the plan's setup.
    ASSERT_EQ(Ask(online ? 40 : 51, &network), 0) << trace(online ? "Send All at the end" : "Send All (workstation)");
    if (!online) {
        ASSERT_EQ(Ask(34), 0) << trace("Server Online at the end");
    }
    const std::vector<bool> none(kDevices);
    ASSERT_TRUE(ticks->Until([&] { return OnlineAsShown(off, none); }, kTicks)) << trace("(waited for the ring)");
    ASSERT_EQ(Ask(35), 0);
    ASSERT_EQ(Ask(34), 0) << trace("Server Offline and Online at the end");
    EXPECT_TRUE(ticks->Until([&] { return OnlineAsShown(off, none); }, kTicks)) << server.Stderr();
    EXPECT_EQ(OffTheRingsSetup(off), "");
    CSiltaNetwork reported;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), reported));
    const sim::SimDevice pc = server.Ring().Device(0);
    EXPECT_EQ(reported.globalSetup.inputMap.entries, pc.input_map) << "the server reports another map than the ring's";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProcessRingSetupRandom, ::testing::ValuesIn(SeedsOfRun()),
                         [](const auto& info) { return SeedCaseName(info.param); });

}  // namespace silta::test::ring_setup_random
