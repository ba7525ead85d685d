// The real server program on a simulated ring of a KW57 with card satellites of types 18,
// 21 and 30 under it and a KW57E: a Send or Send All that changes the input map, or a
// Send All that changes only the system setup, answered 0, leaves a ring that goes
// online again and whose every device holds the setup the server reports, whatever one
// device was doing at the time: on the ring, off it and back while online, off it and
// back while the server was stopped, not answering one write, or kept offline on the
// ring for a setup of its own. The cases are every write (online, and the workstation's
// own with the server stopped), every situation and every device that can be in it.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/protocol/replies.h"
#include "model/protocol/requests.h"
#include "model/protocol/server_frame.h"
#include "server/devicelink/writer/network_copy.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/server_process.h"

namespace silta::test::ring_setup_e2e {

constexpr const char* kSatelliteRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 18 auto 0010 00DD A01-0006\n"
    "2 21 auto 0011 00DD A01-0007\n"
    "3 30 auto 0012 00DD A01-0008\n"
    "4 6  auto 0013 00DD A01-0009\n";
constexpr uint8_t kTypes[] = {5, 18, 21, 30, 6};
constexpr uint8_t kDevices = 5;
constexpr uint8_t kPcIndex = 0, kSatelliteIndex = 2, kNodeIndex = 4;
// Poll ticks to wait: a write that goes unanswered holds the port for all its tries.
constexpr int kTicks = 80;

enum class Write { SendMap, SendAllMap, SendAllSetupOnly, SendTaskMap, SendAllTaskMap, SendAllTaskSetupOnly };
enum class Situation {
    OnRing,
    ReturnsWhileOnline,
    ReturnsWhileStopped,
    // Back while the server is stopped, when the workstation's own Send All gives the ring
    // yet another input map: the map the device waited for is not the ring's any more.
    ReturnsBeforeWorkstationSendAll,
    FailsOneWrite,
    KeptOfflineOnRing,
    // Back while the write runs: the poll tick that finds it began before the write and
    // reads the ring status (held back by the ring) while the write changes the map.
    ReturnsDuringTheWrite,
    // On the ring, left out of the plan that the workstation's write forces.
    LeftOutOfAForcedPlan,
};
constexpr Write kWrites[] = {Write::SendMap,     Write::SendAllMap,     Write::SendAllSetupOnly,
                             Write::SendTaskMap, Write::SendAllTaskMap, Write::SendAllTaskSetupOnly};
// The request of each write, and whether the server is stopped for it.
constexpr uint8_t kWriteCodes[] = {7, 40, 40, 48, 51, 51};
bool IsTask(Write w) { return w >= Write::SendTaskMap; }
bool ChangesMap(Write w) { return w != Write::SendAllSetupOnly && w != Write::SendAllTaskSetupOnly; }
constexpr Situation kSituations[] = {Situation::OnRing,        Situation::ReturnsWhileOnline,
                                     Situation::ReturnsWhileStopped, Situation::ReturnsBeforeWorkstationSendAll,
                                     Situation::FailsOneWrite, Situation::KeptOfflineOnRing,
                                     Situation::ReturnsDuringTheWrite, Situation::LeftOutOfAForcedPlan};
constexpr uint8_t kSubjects[] = {kSatelliteIndex, kNodeIndex, kPcIndex};

struct RingSetupCase {
    Write write;
    Situation situation;
    uint8_t subject;  // ring index and slot of the device in the situation
};

std::string CaseName(const RingSetupCase& c) {
    static const char* const writes[] = {"SendMap",     "SendAllMap",     "SendAllSetupOnly",
                                         "SendTaskMap", "SendAllTaskMap", "SendAllTaskSetupOnly"};
    static const char* const situations[] = {"OnRing",        "ReturnsWhileOnline",
                                             "ReturnsWhileStopped", "ReturnsBeforeWorkstationSendAll",
                                             "FailsOneWrite", "KeptOfflineOnRing", "ReturnsDuringTheWrite",
                                             "LeftOutOfAForcedPlan"};
    return std::string(writes[int(c.write)]) + "_" + situations[int(c.situation)] + "_Type" +
           std::to_string(kTypes[c.subject]);
}

void PrintTo(const RingSetupCase& c, std::ostream* os) { *os << CaseName(c); }

// Every write with every situation of every device that can be in it: the PC device is
// never off the ring (the port would be silent). A workstation write scans the ring
// itself: a device off it, or one that fails a write, makes it a failure (status 2, 34
// or 9), so it is taken on a whole ring, with a plan that holds every device or, forced,
// one that lacks a device.
std::vector<RingSetupCase> AllCases() {
    std::vector<RingSetupCase> cases;
    for (const Write w : kWrites)
        for (const Situation s : kSituations)
            for (const uint8_t subject : kSubjects) {
                const bool offTheRing =
                    s != Situation::OnRing && s != Situation::FailsOneWrite && s != Situation::LeftOutOfAForcedPlan;
                if (subject == kPcIndex && offTheRing) continue;
                // The workstation's writes are forced past a plan that lacks a device; the
                // others are not forced.
                if (IsTask(w) && s != Situation::OnRing && s != Situation::LeftOutOfAForcedPlan) continue;
                if (!IsTask(w) && s == Situation::LeftOutOfAForcedPlan) continue;
                // The ring joins while the write runs only where the write changes the map.
                if (s == Situation::ReturnsDuringTheWrite && !ChangesMap(w)) continue;
                // On the ring, every device is in the situation in every case.
                if (s == Situation::OnRing && subject != kPcIndex) continue;
                cases.push_back({w, s, subject});
            }
    return cases;
}

class ProcessRingSetupAfterWrites : public ::testing::TestWithParam<RingSetupCase> {
protected:
    uint8_t Online() { return AskServerOnline(admin); }
    uint8_t Offline() { return AskServerOffline(admin); }
    bool AllOnline() {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        for (uint8_t id = 0; id < kDevices; ++id)
            if (!read.GetDevice(id) || !read.GetDevice(id)->onlineFlag) return false;
        return read.online != 0;
    }
    std::string DevicesOffTheRingsSetup() { return DevicesOffThePcSetup(server.Ring(), kDevices); }

    SimulatedServer server{kSatelliteRing};
    TestClient admin{server.Port()};
    PollTicks ticks{server.Port()};
};

TEST_P(ProcessRingSetupAfterWrites, TheRingGoesOnlineAgainAndEveryDeviceHoldsItsSetup) {
    const RingSetupCase c = GetParam();
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ticks.Online());
    const bool offAtFirst = c.situation != Situation::OnRing && c.situation != Situation::FailsOneWrite &&
                            c.situation != Situation::LeftOutOfAForcedPlan;
    const bool returnsStopped = c.situation == Situation::ReturnsWhileStopped ||
                                c.situation == Situation::ReturnsBeforeWorkstationSendAll;
    if (offAtFirst) server.Ring().SetSilent(c.subject, true);
    {
        CSiltaNetwork plan;
        {
            CSiltaNetworkLock lock(plan);
            for (uint8_t id = 0; id < kDevices; ++id) ASSERT_TRUE(plan.SetDevice(kTypes[id], id));
        }
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))),
                  uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    ASSERT_EQ(Online(), 0) << server.Stderr();
    const std::string subjectId = "ID " + std::to_string(c.subject + 1);

    if (c.situation == Situation::KeptOfflineOnRing) {
        server.EditDevice(c.subject, [](sim::SimDevice& d) { d.system_setup[4] ^= 1; });  // System Ethernet
        server.Ring().SetSilent(c.subject, false);
        ASSERT_TRUE(server.WaitForOutput(subjectId + " is on the ring but kept offline")) << server.Stderr();
    }
    const bool map = ChangesMap(c.write);
    if (c.situation == Situation::FailsOneWrite) {
        // Every try of the write goes unanswered: the write fails once; the next is taken.
        server.Ring().InjectFault({.device = c.subject, .code = map ? 0x64 : 0x60,
                                   .kind = sim::SimFaultKind::NoAnswer, .times = 3});
    }

    CSiltaNetwork network;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
    uint8_t audio = 0;
    {
        CSiltaNetworkLock lock(network);
        if (map) {
            network.globalSetup.inputMap.entries[1] = uint8_t(network.globalSetup.inputMap.entries[1] + 1);
        } else {
            CSiltaSystemSetup& s = network.globalSetup.system;
            s.audioChannels = uint8_t(s.audioChannels == 16 ? 24 : 16);
            audio = s.audioChannels;
        }
    }
    if (IsTask(c.write)) {
        ASSERT_EQ(Offline(), 0);
    }
    uint8_t flags = 0;
    CSiltaNetwork plan;
    if (c.situation == Situation::LeftOutOfAForcedPlan) {
        CSiltaNetworkLock lock(network);
        CSiltaNetworkLock planLock(plan);
        ASSERT_TRUE(CopyTo(network, plan));
        (void)plan.SetDevice(kNoDeviceType, c.subject);
        flags = kFlagForce;
    }
    CSiltaNetwork* written = flags ? &plan : &network;
    const uint8_t code = kWriteCodes[int(c.write)];
    if (c.situation == Situation::ReturnsDuringTheWrite) {
        ASSERT_TRUE(ticks.Until([&] { return !AllOnline(); }, kTicks)) << "the device never showed offline";
        // The next status read answers only when let go: the tick has taken the ring's map
        // by then, and the device is back in the answer.
        server.Ring().InjectFault({.device = kPcIndex, .code = 0xF1, .kind = sim::SimFaultKind::Hold, .times = 1});
        server.Ring().SetSilent(c.subject, false);
        ASSERT_TRUE(server.Ring().WaitForHeld(1, std::chrono::seconds(10)));
        uint8_t status = 255;
        std::thread write([&] {
            TestClient writer(server.Port());
            status = StatusOf(writer.Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), 0, &network})));
        });
        // A Send changes the configuration, says which devices it could not write, then
        // waits for the port; a Send All waits for the port before it changes anything,
        // which nothing outside the program shows.
        if (code == 7)
            EXPECT_TRUE(server.WaitForOutput("The Send wrote no input map")) << server.Stderr();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Ring().ReleaseHeld();
        write.join();
        ASSERT_EQ(status, 0) << server.Stderr();
    } else {
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(
                      code, NetworkWriteRequest{Auth(kAdministrator), flags, written}))),
                  0)
            << server.Stderr();
    }
    // What the server reports now. The workstation's write leaves the server's network as
    // it was (what the ring holds is read at the next start): what it sent, a Send All's
    // system setup completed as every Send All completes it.
    CSiltaNetwork reported;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), reported));
    if (IsTask(c.write)) {
        reported.globalSetup = network.globalSetup;
        if (c.write != Write::SendTaskMap) AllocateSystemSetupChannels(reported.globalSetup.system);
    }
    if (!map) {
        ASSERT_EQ(reported.globalSetup.system.audioChannels, audio) << "the server reports another setup";
    }
    EXPECT_EQ(reported.globalSetup.inputMap, network.globalSetup.inputMap);

    switch (c.situation) {
    case Situation::ReturnsWhileOnline:
        server.Ring().SetSilent(c.subject, false);
        break;
    case Situation::ReturnsWhileStopped:
        ASSERT_EQ(Offline(), 0);
        server.Ring().SetSilent(c.subject, false);
        break;
    case Situation::ReturnsBeforeWorkstationSendAll: {
        ASSERT_EQ(Offline(), 0);
        server.Ring().SetSilent(c.subject, false);
        {
            CSiltaNetworkLock lock(network);
            network.globalSetup.inputMap.entries[2] = uint8_t(network.globalSetup.inputMap.entries[2] + 1);
        }
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(51, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
            << server.Stderr();
        reported.globalSetup = network.globalSetup;
        AllocateSystemSetupChannels(reported.globalSetup.system);
        break;
    }
    default: break;
    }
    if (!returnsStopped && !IsTask(c.write)) {
        // While online, the device in the situation comes to hold the ring's setup.
        EXPECT_TRUE(ticks.Until([&] { return AllOnline() && DevicesOffTheRingsSetup().empty(); }, kTicks))
            << DevicesOffTheRingsSetup() << server.Stderr();
        ASSERT_EQ(Offline(), 0);
    }

    // The end: Server Offline then Server Online answers 0, the ring comes online whole,
    // and every device holds the setup the server reported.
    EXPECT_EQ(Online(), 0) << server.Stderr();
    EXPECT_TRUE(ticks.Until([&] { return AllOnline(); }, kTicks)) << server.Stderr();
    EXPECT_EQ(DevicesOffTheRingsSetup(), "");
    CSiltaNetwork after;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), after));
    EXPECT_EQ(after.globalSetup.inputMap, reported.globalSetup.inputMap);
    EXPECT_FALSE(SystemSetupDiffers(after.globalSetup.system, reported.globalSetup.system))
        << "the start brought back another system setup than the server reported";
}

INSTANTIATE_TEST_SUITE_P(Writes, ProcessRingSetupAfterWrites, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace silta::test::ring_setup_e2e

namespace silta::test::ring_setup_e2e {

// A card satellite on the port whose second port holds no card is the first card of a
// pair: every card type on the ring names the pair's second card, at Start and whenever a
// device is scanned alone (one that joins while online, the PC device scanned again).
constexpr const char* kSecondCardRing =
    "0 18 auto 0064 00DD A01-0005 pc ports=0D55FEFEFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 21 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";

TEST(ProcessSecondCardRing, ADeviceThatJoinsKeepsTheTypeTheStartGaveIt) {
    constexpr uint8_t kCard = 1;
    constexpr DeviceTypeCode kSecondCardType = 21 + 29;
    SimulatedServer server{kSecondCardRing};
    TestClient admin{server.Port()};
    PollTicks ticks{server.Port()};
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ticks.Online());
    ASSERT_EQ(AskServerOnline(admin), 0) << server.Stderr();
    const auto shown = [&](bool online) {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return kNoDeviceType;
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* d = read.GetDevice(kCard);
        return d && (d->onlineFlag != 0) == online ? d->typeCode : kNoDeviceType;
    };
    ASSERT_TRUE(ticks.Until([&] { return shown(true) != kNoDeviceType; }, kTicks)) << server.Stderr();
    ASSERT_EQ(shown(true), kSecondCardType);

    // Away, an online Send All gives it the ring's new map and its channel values.
    server.Ring().SetSilent(kCard, true);
    ASSERT_TRUE(ticks.Until([&] { return shown(false) != kNoDeviceType; }, kTicks)) << server.Stderr();
    CSiltaNetwork network;
    ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
    {
        CSiltaNetworkLock lock(network);
        network.globalSetup.inputMap.entries[1] = uint8_t(network.globalSetup.inputMap.entries[1] + 1);
    }
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
        << server.Stderr();
    server.Ring().SetSilent(kCard, false);
    EXPECT_TRUE(ticks.Until([&] { return shown(true) != kNoDeviceType; }, kTicks)) << server.Stderr();
    EXPECT_EQ(shown(true), kSecondCardType) << server.Stderr();
    EXPECT_EQ(server.Stderr().find("as another type of device"), std::string::npos) << server.Stderr();
    EXPECT_TRUE(ticks.Until([&] { return DevicesOffThePcSetup(server.Ring(), 3).empty(); }, kTicks))
        << DevicesOffThePcSetup(server.Ring(), 3);
    ASSERT_EQ(AskServerOffline(admin), 0);
    EXPECT_EQ(AskServerOnline(admin), 0) << server.Stderr();
}

// The same ring with a card in the PC device's second port: no pair, every type as signed.
constexpr const char* kLoneCardRing =
    "0 18 auto 0064 00DD A01-0005 pc ports=0D550D55FFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 21 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";

// A ring device's local-settings read (18) and write (19) know it by the type the scans
// gave it: the read answers the configuration's type; a write carrying the card's other
// type (first or second of a pair) is refused and leaves the device alone; a write of what
// was read, with another clock source, reaches the device.
TEST(ProcessSecondCardRing, ALocalSettingsReadAndWriteKnowADeviceByItsScannedType) {
    struct Row {
        const char* what;
        uint8_t slot;
        DeviceTypeCode type;
        DeviceTypeCode otherType;  // the type the other rule would give it (none: no card)
    };
    const struct {
        const char* ring;
        std::vector<Row> rows;
    } rings[] = {{kSecondCardRing,
                  {{"the PC device, a card that signs as 18, first of a pair", 0, 18 + 29, 18},
                   {"a card that signs as 21, behind the pair's first", 1, 21 + 29, 21},
                   {"a KW57E, no card", 2, 6, kNoDeviceType}}},
                 {kLoneCardRing,
                  {{"the PC device, a card that signs as 18, two cards in it", 0, 18, 18 + 29},
                   {"a card that signs as 21, behind a lone card", 1, 21, 21 + 29},
                   {"a KW57E, no card, behind a lone card", 2, 6, kNoDeviceType}}}};
    for (const auto& ring : rings) {
        SimulatedServer server{ring.ring};
        TestClient admin{server.Port()};
        ASSERT_NE(server.Port(), 0);
        ASSERT_EQ(AskServerOnline(admin), 0) << server.Stderr();
        CSiltaNetwork configuration;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), configuration));
        for (const Row& row : ring.rows) {
            SCOPED_TRACE(row.what);
            {
                CSiltaNetworkLock lock(configuration);
                const CSiltaDevice* d = configuration.GetDevice(row.slot);
                ASSERT_NE(d, nullptr);
                ASSERT_EQ(d->typeCode, row.type);
            }
            const auto reply = admin.Ask(RequestBody(18, DeviceRequest{Auth(kAdministrator), 0, row.slot}));
            ASSERT_EQ(StatusOf(reply), 0) << server.Stderr();
            LocalSettingsReply read;
            ASSERT_TRUE(Decode(*reply, 2, read));
            EXPECT_EQ(read.settings.typeCode, row.type);
            const uint8_t held = server.Ring().Device(row.slot).clock_source;
            const uint8_t clock = held == 1 ? 2 : 1;
            if (row.otherType != kNoDeviceType) {
                CSiltaLocalSettings other = read.settings;
                other.typeCode = row.otherType;
                other.clockSource = clock;
                const auto refused =
                    admin.Ask(RequestBody(19, LocalSettingsWriteRequest{Auth(kAdministrator), 0, other}));
                EXPECT_EQ(StatusOf(refused), 11) << server.Stderr();
                EXPECT_EQ(server.Ring().Device(row.slot).clock_source, held);
            }
            read.settings.typeCode = row.type;
            read.settings.clockSource = clock;
            const auto written =
                admin.Ask(RequestBody(19, LocalSettingsWriteRequest{Auth(kAdministrator), 0, read.settings}));
            EXPECT_EQ(StatusOf(written), 0) << server.Stderr();
            EXPECT_EQ(server.Ring().Device(row.slot).clock_source, clock);
        }
    }
}

}  // namespace silta::test::ring_setup_e2e

namespace silta::test::ring_setup_e2e {

// The ring's setup that waits for a device away (an online Send All it missed) still
// waits after the server went offline, whatever comes before the device is found again:
// the workstation's Receive finds it, or an offline Send All gives its slot another type
// before Server Online finds it. Either answers 0 and the ring holds one setup. The PC
// device that missed an online Send's (or Send All's) map waits likewise, until the
// workstation's own Send (or Send All) gives every device another map: Server Online then
// finds that one, not the copy the PC device began to wait with.
enum class AfterWait {
    WorkstationReceive,
    // A Receive of a plan that lacks the device's slot and names the ring anew, which
    // fails (the PC device does not answer): the configuration stays as it was.
    WorkstationReceiveFails,
    OfflineSendAllRetypes,
    PcMissesSendThenWorkstationSend,
    PcMissesSendAllThenWorkstationSendAll,
    // The device writing dialog then gives the PC device a system setup of its own flags.
    PcMissesSendThenDeviceWrite
};

std::string WaitCaseName(AfterWait after, uint8_t subject) {
    static const char* const names[] = {"WorkstationReceive", "WorkstationReceiveFails", "OfflineSendAllRetypes",
                                        "PcMissesSendThenWorkstationSend", "PcMissesSendAllThenWorkstationSendAll",
                                        "PcMissesSendThenDeviceWrite"};
    return std::string(names[int(after)]) + "_Type" + std::to_string(kTypes[subject]);
}

class ProcessRingSetupWaits : public ::testing::TestWithParam<std::tuple<AfterWait, uint8_t>> {};

TEST_P(ProcessRingSetupWaits, TheDeviceIsGivenTheRingsSetupWhenFound) {
    const auto [after, subject] = GetParam();
    SimulatedServer server{kSatelliteRing};
    TestClient admin{server.Port()};
    PollTicks ticks{server.Port()};
    ASSERT_NE(server.Port(), 0);
    ASSERT_TRUE(ticks.Online());
    ASSERT_EQ(AskServerOnline(admin), 0) << server.Stderr();
    if (after >= AfterWait::PcMissesSendThenWorkstationSend) {
        const bool sendAll = after == AfterWait::PcMissesSendAllThenWorkstationSendAll;
        server.Ring().InjectFault({.device = subject, .code = 0x64, .kind = sim::SimFaultKind::NoAnswer, .times = 0});
        if (sendAll)
            server.Ring().InjectFault({.device = subject, .code = 0x60, .kind = sim::SimFaultKind::NoAnswer, .times = 0});
        // The ring's map with one more entry changed, written by request `code`.
        CSiltaNetwork network;
        const auto writeNewMap = [&](size_t entry, uint8_t code) {
            ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
            {
                CSiltaNetworkLock lock(network);
                network.globalSetup.inputMap.entries[entry] = uint8_t(network.globalSetup.inputMap.entries[entry] + 1);
            }
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(code, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
                << server.Stderr();
        };
        ASSERT_NO_FATAL_FAILURE(writeNewMap(1, sendAll ? 40 : 7));
        ASSERT_EQ(AskServerOffline(admin), 0);
        server.Ring().ClearFaults();
        std::optional<uint8_t> ownFlag;
        if (after == AfterWait::PcMissesSendThenDeviceWrite) {
            const auto read = admin.Ask(RequestBody(8, PortRequest{Auth(kAdministrator)}));
            ASSERT_EQ(StatusOf(read), 0);
            LocalSettingsReply pc;
            ASSERT_TRUE(Decode(*read, 2, pc));
            ownFlag = pc.settings.globalSetup.system.flags[0] ^= 1;
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(9, LocalSettingsWriteRequest{Auth(kAdministrator), 0, pc.settings}))),
                      0)
                << server.Stderr();
        } else {
            ASSERT_NO_FATAL_FAILURE(writeNewMap(2, sendAll ? 51 : 48));
            ASSERT_EQ(DevicesOffThePcSetup(server.Ring(), kDevices), "");
        }
        EXPECT_EQ(AskServerOnline(admin), 0) << server.Stderr();
        // The flags the device writing gave the PC device are its own: the others keep theirs.
        if (!ownFlag) {
            EXPECT_EQ(DevicesOffThePcSetup(server.Ring(), kDevices), "");
        } else {
            for (uint8_t i = 1; i < kDevices; ++i)
                EXPECT_EQ(server.Ring().Device(i).input_map, server.Ring().Device(kPcIndex).input_map) << int(i);
        }
        CSiltaNetwork online;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), online));
        EXPECT_EQ(online.globalSetup.inputMap, network.globalSetup.inputMap);
        if (ownFlag) {
            EXPECT_EQ(server.Ring().Device(kPcIndex).system_setup[3], *ownFlag) << "the Start wrote an older setup";
        }
        return;
    }
    server.Ring().SetSilent(subject, true);
    CSiltaNetwork network;
    ASSERT_TRUE(ticks.Until([&] {
        return ReadServerNetwork(server.Port(), network) && network.GetDevice(subject) &&
               !network.GetDevice(subject)->onlineFlag;
    }, kTicks));
    {
        CSiltaNetworkLock lock(network);
        network.globalSetup.inputMap.entries[1] = uint8_t(network.globalSetup.inputMap.entries[1] + 1);
    }
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
        << server.Stderr();
    ASSERT_EQ(AskServerOffline(admin), 0);
    server.Ring().SetSilent(subject, false);
    if (after == AfterWait::WorkstationReceive) {
        ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
        EXPECT_EQ(StatusOf(admin.Ask(RequestBody(49, NetworkReadWSRequest{Auth(kAdministrator), 0, 1, 0, &network}))),
                  0)
            << server.Stderr();
    } else if (after == AfterWait::WorkstationReceiveFails) {
        CSiltaNetwork plan;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
        ASSERT_TRUE(ReadServerNetwork(server.Port(), plan));
        {
            CSiltaNetworkLock lock(plan);
            plan.name = u"Another ring";
            (void)plan.SetDevice(kNoDeviceType, subject);
        }
        server.Ring().InjectFault({.device = kPcIndex, .code = 0xF1, .kind = sim::SimFaultKind::NoAnswer, .times = 0});
        EXPECT_NE(StatusOf(admin.Ask(RequestBody(49, NetworkReadWSRequest{Auth(kAdministrator), 0, 1, 0, &plan}))), 0)
            << server.Stderr();
        server.Ring().ClearFaults();
        CSiltaNetwork kept;
        ASSERT_TRUE(ReadServerNetwork(server.Port(), kept));
        EXPECT_EQ(kept.name, network.name);
        EXPECT_NE(kept.GetDevice(subject), nullptr);
    } else {
        ASSERT_TRUE(ReadServerNetwork(server.Port(), network));
        {
            CSiltaNetworkLock lock(network);
            ASSERT_TRUE(network.SetDevice(kTypes[subject] == 6 ? 5 : 18, subject));
        }
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))),
                  uint8_t(ServerStatus::ConfigurationOnlyUpdated));
    }
    EXPECT_EQ(AskServerOnline(admin), 0) << server.Stderr();
    EXPECT_EQ(DevicesOffThePcSetup(server.Ring(), kDevices), "");
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ProcessRingSetupWaits,
    ::testing::Values(std::tuple(AfterWait::WorkstationReceive, kSatelliteIndex),
                      std::tuple(AfterWait::WorkstationReceive, kNodeIndex),
                      std::tuple(AfterWait::WorkstationReceiveFails, kSatelliteIndex),
                      std::tuple(AfterWait::OfflineSendAllRetypes, kSatelliteIndex),
                      std::tuple(AfterWait::OfflineSendAllRetypes, kNodeIndex),
                      std::tuple(AfterWait::PcMissesSendThenWorkstationSend, kPcIndex),
                      std::tuple(AfterWait::PcMissesSendAllThenWorkstationSendAll, kPcIndex),
                      std::tuple(AfterWait::PcMissesSendThenDeviceWrite, kPcIndex)),
    [](const auto& info) { return WaitCaseName(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace silta::test::ring_setup_e2e
