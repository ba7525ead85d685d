// The real server program on a simulated ring of a KW57 with card satellites of types 18,
// 21 and 30 and a KW57E with a card, driven at random as an administrator would: Sends
// and Send Alls that change the input map, Send Alls that change the system setup or
// carry a plan whose card differs from the server's (a Send of such a plan is refused
// and changes nothing), devices that leave and return (one with a system setup of its
// own, which keeps it offline until a Send gives it the ring's), a device that does not
// answer one write, and the server stopped and started. Every answer is checked as it
// comes; at the end, with every device back, Server Offline then Server Online answers 0
// and every device holds the setup the server reports.
//
// Each seed of the fixed list runs by default; SILTA_RANDOM_SEED=<seed> runs that seed
// alone (the threads' timing still varies).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "model/protocol/server_frame.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/run_seeds.h"
#include "tests/support/server_process.h"

namespace silta::test::ring_setup_random {

constexpr const char* kCardRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 18 auto 0010 00DD A01-0006\n"
    "2 21 auto 0011 00DD A01-0007\n"
    "3 30 auto 0012 00DD A01-0008\n"
    "4 6  auto 0013 00DD A01-0009 ports=0700FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
constexpr uint8_t kTypes[] = {5, 18, 21, 30, 6};
constexpr uint8_t kDevices = 5;
constexpr uint8_t kCarded = 4;  // the KW57E, whose first port holds a Z4R-16MicIn
constexpr CSiltaModuleCode kOtherCard{0x0D, 0x55};  // a Z4R-16LineOut
constexpr int kSteps = 24;
constexpr int kMostFaults = 2;  // each costs every try's time-out
constexpr int kTicks = 80;

// Seeds 4, 9 and 11 found a device given a setup the ring no longer had; 3308253067 and
// 3989753902 a fault still armed when Server Online scanned; 1668831482 a device whose setup
// changed twice while away, which holds the ring's again. A seed that fails later joins the
// list.
constexpr const char* kSeedVariable = "SILTA_RANDOM_SEED";

std::vector<SeedRun> SeedsOfRun() {
    return SeedRuns(kSeedVariable,
                    {{4, 1}, {9, 1}, {11, 1}, {67, 1}, {3308253067, 1}, {3989753902, 1}, {1668831482, 1}});
}

class ProcessRingSetupRandom : public ::testing::TestWithParam<SeedRun> {
protected:
    uint8_t Ask(uint8_t code, CSiltaNetwork* network = nullptr) {
        if (code == 34) return AskServerOnline(admin);
        if (code == 35) return AskServerOffline(admin);
        return StatusOf(admin.Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), 0, network})));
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

    SimulatedServer server{kCardRing};
    TestClient admin{server.Port()};
    PollTicks ticks{server.Port()};
};

TEST_P(ProcessRingSetupRandom, TheRingKeepsOneSetupThroughSendsLeavesFaultsAndStops) {
    const uint64_t seed = GetParam().seed;
    PrintSeed(kSeedVariable, GetParam());
    SCOPED_TRACE(SeedText(kSeedVariable, GetParam()));
    std::mt19937_64 random(seed);
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ticks.Online());
    {
        CSiltaNetwork plan;
        {
            CSiltaNetworkLock lock(plan);
            for (uint8_t id = 0; id < kDevices; ++id) ASSERT_TRUE(plan.SetDevice(kTypes[id], id));
        }
        ASSERT_EQ(Ask(7, &plan), uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    ASSERT_EQ(Ask(34), 0) << server.Stderr();

    // foreign: on the ring with a system setup of its own; waiting: an online Send gave the
    // ring a setup while the device was off it, which it takes when next found.
    std::vector<bool> off(kDevices), foreign(kDevices), waiting(kDevices);
    bool online = true;
    int faults = 0;
    std::string steps;
    const auto trace = [&](const std::string& step) {
        steps += step + "\n";
        return "steps:\n" + steps + "the server's last lines:\n" +
               server.Stderr().substr(server.Stderr().size() > 3000 ? server.Stderr().size() - 3000 : 0);
    };
    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
        const int roll = below(12);
        const uint8_t id = uint8_t(1 + below(kDevices - 1));
        if (roll < 2) {
            // A device leaves or returns; away, it may come to hold a system setup of its own.
            if (!off[id]) {
                off[id] = true;
                server.Ring().SetSilent(id, true);
                trace("ID " + std::to_string(id + 1) + " leaves");
            } else {
                if (below(2) == 0) {
                    server.EditDevice(id, [](sim::SimDevice& d) { d.system_setup[4] ^= 1; });  // System Ethernet
                    // A second change while away gives the device the ring's setup back; one
                    // waiting is given the ring's when found, whatever it holds.
                    foreign[id] = !waiting[id] && !foreign[id];
                }
                off[id] = false;
                server.Ring().SetSilent(id, false);
                trace("ID " + std::to_string(id + 1) + " returns" + (foreign[id] ? " with a setup of its own" : ""));
            }
        } else if (roll < 3 && faults < kMostFaults && !off[id]) {
            ++faults;
            const bool map = below(2) == 0;
            server.Ring().InjectFault({.device = id, .code = map ? 0x64 : 0x60, .kind = sim::SimFaultKind::NoAnswer,
                                       .times = 3});
            trace("ID " + std::to_string(id + 1) + " will not answer one " + (map ? "input map" : "system setup") +
                  " write");
        } else if (roll < 5) {
            // Server Offline, or Server Online: refused only while a device on the ring holds a
            // setup of its own that no Send has given the ring's since.
            if (online) {
                const uint8_t status = Ask(35);
                const std::string said = trace("Server Offline: " + std::to_string(status));
                ASSERT_EQ(status, 0) << said;
                online = false;
            } else {
                bool refused = false;
                for (uint8_t i = 0; i < kDevices; ++i) refused = refused || (foreign[i] && !off[i]);
                // A fault is meant for a Send's write. One still armed (its device left before
                // that write) would fail the Start's scan, which answers 9 for any device that
                // does not answer there.
                server.Ring().ClearFaults();
                const uint8_t status = Ask(34);
                const std::string said = trace("Server Online: " + std::to_string(status));
                ASSERT_EQ(status, refused ? uint8_t(ServerStatus::SetupDisagrees) : 0) << said;
                online = status == 0;
                for (uint8_t i = 0; i < kDevices; ++i) waiting[i] = waiting[i] && !(online && !off[i]);
            }
        } else {
            // A Send or Send All of the server's network with the input map changed, or a
            // Send All with the system setup changed, or with the KW57E's other card.
            const int kind = below(5);
            const bool all = kind == 4 ? below(2) == 0 : kind >= 2;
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
            const uint8_t status = Ask(all ? 40 : 7, &network);
            const std::string said = trace(std::string(all ? "Send All" : "Send") + " of " + what + ": " +
                                           std::to_string(status));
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
            // Online, the ring's setup now waits for every device that holds another.
            if (online && !refused) {
                std::fill(foreign.begin(), foreign.end(), false);
                for (uint8_t i = 0; i < kDevices; ++i) waiting[i] = waiting[i] || off[i];
            }
        }
        if (online) {
            for (uint8_t i = 0; i < kDevices; ++i) waiting[i] = waiting[i] && off[i];
            // The devices on the ring come to hold the ring's setup and show as they are.
            std::vector<bool> outside(kDevices);  // off the ring, or kept offline on it
            for (uint8_t i = 0; i < kDevices; ++i) outside[i] = off[i] || foreign[i];
            EXPECT_TRUE(ticks.Until([&] { return OnlineAsShown(off, foreign) && OffTheRingsSetup(outside).empty(); },
                                    kTicks))
                << OffTheRingsSetup(outside) << trace("(waited for the ring to settle)");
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
    std::fill(foreign.begin(), foreign.end(), false);
    ASSERT_TRUE(ticks.Until([&] { return OnlineAsShown(off, foreign); }, kTicks)) << trace("(waited for the ring)");
    ASSERT_EQ(Ask(35), 0);
    ASSERT_EQ(Ask(34), 0) << trace("Server Offline and Online at the end");
    EXPECT_TRUE(ticks.Until([&] { return OnlineAsShown(off, foreign); }, kTicks)) << server.Stderr();
    EXPECT_EQ(OffTheRingsSetup(off), "");
    CSiltaNetwork reported;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), reported));
    const sim::SimDevice pc = server.Ring().Device(0);
    EXPECT_EQ(reported.globalSetup.inputMap.entries, pc.input_map) << "the server reports another map than the ring's";
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProcessRingSetupRandom, ::testing::ValuesIn(SeedsOfRun()),
                         [](const auto& info) { return SeedCaseName(info.param); });

}  // namespace silta::test::ring_setup_random
