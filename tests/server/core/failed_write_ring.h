#pragma once
// The real server program on a simulated ring of a KW57 and a KW57E whose first port holds
// a Z4R-16MicIn: an online Send All that gives a device another card (a Z4R-16LineOut), a
// route and a name on the new card's first output, another clock source and another
// input map answers 0 though the device does not answer one of its writes. Whichever
// write it misses (each one the Send All and the session's writer send it, as a run with
// no fault finds them), and whether it then answers again on the ring, leaves and
// returns with the same cards, or returns with other cards than were sent, the device
// ends up holding what the server shows: its cards, its clock source, the route where
// its cards have the channel it was sent for (never on a card it does not hold), and
// the ring's setup; then the ring goes online again. The walk, shared by the files that
// run its cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/settings/device_value_coding.h"
#include "model/protocol/server_frame.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/server_process.h"

namespace silta::test::failed_write_e2e {

constexpr const char* kCardRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 6  auto 0010 00DD A01-0006 ports=0700FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
constexpr uint8_t kTypes[] = {5, 6};
constexpr uint8_t kDevices = 2;
constexpr uint8_t kPc = 0, kCarded = 1;
constexpr CSiltaModuleCode kSentCard{0x0D, 1};  // a Z4R-16LineOut (port pair bytes 0D 55)
constexpr CSiltaChannelSource kSentRoute{0, 0};
constexpr char16_t kSentName[] = u"SentOut1";
constexpr uint8_t kOutputMapWrite = 0x20;
constexpr uint8_t kStatusRead = 0xF1;
// A write that goes unanswered holds the port for all its tries.
constexpr int kTicks = 80;

enum class After { AnswersAgain, ReturnsWithTheSameCards, ReturnsWithOtherCards };

struct FailedWriteCase {
    uint8_t subject;  // ring index and slot of the device that misses a write
    After after;
};

inline std::string CaseName(const FailedWriteCase& c) {
    static const char* const afters[] = {"AnswersAgain", "ReturnsWithTheSameCards", "ReturnsWithOtherCards"};
    return std::string(c.subject == kPc ? "PcDevice_" : "CardedDevice_") + afters[int(c.after)];
}

inline void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << CaseName(c); }

// The channel that is the first output of a card port on the device, or -1.
inline int FirstPortOutput(const CSiltaDevice& d) {
    const std::vector<ChannelIdentity> ids = ChannelIdentities(d);
    for (size_t ch = 0; ch < ids.size(); ++ch)
        if (ids[ch].part == ChannelIdentity::Part::CardPort && ids[ch].role == 2) return int(ch);
    return -1;
}

// Its index among the device's outputs, as a route write counts them; -1 for no output.
inline int OutputIndexOf(const CSiltaDevice& d, int ch) {
    for (uint32_t i = 0; i < d.GetOutputCount(0); ++i)
        if (d.OutputToChannel(int(i)) == ch) return int(i);
    return -1;
}

// The server, online with both devices configured, and the Send All it is given.
class FailedWriteRing {
public:
    explicit FailedWriteRing(uint8_t subject) : subject_(subject) {}

    bool Start() {
        if (server.Port() == 0 || !ticks.Online()) return false;
        CSiltaNetwork plan;
        {
            CSiltaNetworkLock lock(plan);
            for (uint8_t id = 0; id < kDevices; ++id)
                if (!plan.SetDevice(kTypes[id], id)) return false;
        }
        if (StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))) !=
            uint8_t(ServerStatus::ConfigurationOnlyUpdated))
            return false;
        return Online() == 0;
    }
    uint8_t Online() { return AskServerOnline(admin); }
    uint8_t Offline() { return AskServerOffline(admin); }

    // The server's network with the KW57E's other card, a route and a name on its first
    // output, the subject's other clock source and another input map.
    uint8_t SendAll() {
        CSiltaNetwork network;
        if (!ReadServerNetwork(server.Port(), network)) return 255;
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* carded = network.GetDevice(kCarded);
            CSiltaDevice* subject = network.GetDevice(subject_);
            if (!carded || !subject) return 255;
            carded->SetPortModule(0, kSentCard);
            const int out = FirstPortOutput(*carded);
            if (out < 0) return 254;
            carded->SetSource(out, kSentRoute);
            carded->SetName(out, kSentName);
            subject->clockSource = uint8_t(subject->clockSource == 1 ? 2 : 1);
            sentClock_ = subject->clockSource;
            // Another map, in which the PC device has ring channels for the route's source.
            uint8_t& entry = network.globalSetup.inputMap.entries[kPc];
            entry = uint8_t(entry % 2 + 1);
        }
        return StatusOf(admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network})));
    }

    bool StatusReadSeen() {
        for (const sim::SimLogEntry& e : server.Ring().Log())
            if (e.request.size() > 1 && e.request[1] == kStatusRead) return true;
        return false;
    }
    bool ShownOnline(uint8_t id) {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* d = read.GetDevice(id);
        return d && d->onlineFlag;
    }

    // The session's writer has sent what waits: a whole poll tick passed with no write to
    // the subject. The device can agree on what the test compares while other values still
    // wait, and Server Offline's one flush of them has no retry (a try that times out under
    // load answers 20).
    bool WriterQuiet() {
        for (int tick = 0; tick < kTicks; ++tick) {
            server.Ring().ClearLog();
            // The tick under way may have begun before the log was cleared: two.
            (void)ticks.Until([] { return false; }, 2);
            if (StatusReadSeen() && WriteCodes().empty()) return true;
        }
        return false;
    }

    // Each write the subject was sent since the log was cleared, once, in order.
    std::vector<uint8_t> WriteCodes() {
        std::vector<uint8_t> codes;
        for (const sim::SimLogEntry& e : server.Ring().Log())
            if (e.request.size() > 3 && e.request[3] == subject_ && !(e.request[1] & 0x80) &&
                std::find(codes.begin(), codes.end(), e.request[1]) == codes.end())
                codes.push_back(e.request[1]);
        return codes;
    }

    // What the simulated devices hold against what the server shows, one line a
    // difference; empty when they agree.
    // `everythingSent`: the device must hold all the Send All sent it.
    std::string Disagreements(bool everythingSent) {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return "the network could not be read\n";
        std::string text;
        CSiltaNetworkLock lock(read);
        for (uint8_t id = 0; id < kDevices; ++id) {
            const CSiltaDevice* d = read.GetDevice(id);
            if (!d || !d->onlineFlag) text += "ID " + std::to_string(id + 1) + " is not online\n";
        }
        if (!text.empty()) return text;
        text += DevicesOffThePcSetup(server.Ring(), kDevices);
        const sim::SimDevice pc = server.Ring().Device(kPc);
        if (read.globalSetup.inputMap.entries != pc.input_map) text += "the server shows another input map\n";

        const CSiltaDevice& d = *read.GetDevice(kCarded);
        const sim::SimDevice held = server.Ring().Device(kCarded);
        const CSiltaModuleCode card = PortPairOf(held.ports, 0);
        if (d.modules[0] != card) text += "the server shows another card than the KW57E holds\n";
        const sim::SimDevice subject = server.Ring().Device(subject_);
        if (read.GetDevice(subject_)->clockSource != subject.clock_source)
            text += "the server shows another clock source than the device holds\n";
        if (everythingSent && (subject.clock_source != sentClock_ || card != kSentCard))
            text += "the device does not hold the clock source or the card sent\n";
        const int out = FirstPortOutput(d);
        const auto& routes = held.maps[0];
        if (card == kSentCard) {
            CSiltaChannelSource shown;
            d.GetSource(out, shown);
            const auto at = routes.find(uint16_t(OutputIndexOf(d, out)));
            if (shown != kSentRoute) text += "the server does not show the route sent for port 1 output 1\n";
            if (at == routes.end() || at->second == sim::SimDevice::kDefaultSource)
                text += "the KW57E does not hold the route sent for port 1 output 1\n";
            if (d.GetName(out) != kSentName) text += "the name sent for port 1 output 1 is not shown\n";
        } else if (out >= 0) {
            text += "the server shows an output card port the KW57E does not hold\n";
        }
        return text;
    }

    // No route was written by the sent card's channel numbers onto a card the device held
    // otherwise: every route write to it lands on an output of the card it holds now.
    std::string RoutesOffItsCards() {
        CSiltaNetwork read;
        if (!ReadServerNetwork(server.Port(), read)) return "the network could not be read\n";
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* d = read.GetDevice(kCarded);
        if (!d) return "no KW57E\n";
        std::string text;
        const sim::SimDevice held = server.Ring().Device(kCarded);
        for (const auto& [output, source] : held.maps[0])
            if (output >= d->GetOutputCount(0))
                text += "a route was written onto output " + std::to_string(output + 1) + ", which its cards lack\n";
        return text;
    }

    SimulatedServer server{kCardRing};
    TestClient admin{server.Port()};
    PollTicks ticks{server.Port()};

private:
    uint8_t subject_;
    uint8_t sentClock_ = 0;
};

// Every write the device is sent for this Send All: the Send All's own and the writer's
// that follow it, found on a ring where nothing fails.
inline std::vector<uint8_t> WritesOfTheSendAll(uint8_t subject, std::string& why) {
    FailedWriteRing ring(subject);
    if (!ring.Start()) {
        why = "the ring did not go online: " + ring.server.Stderr();
        return {};
    }
    ring.server.Ring().ClearLog();
    if (const uint8_t status = ring.SendAll(); status != 0) {
        why = "the Send All answered " + std::to_string(status) + ": " + ring.server.Stderr();
        return {};
    }
    if (!ring.ticks.Until([&] { return ring.Disagreements(true).empty(); }, kTicks)) {
        why = "with no fault: " + ring.Disagreements(true) + ring.server.Stderr();
        return {};
    }
    return ring.WriteCodes();
}

// Each write the device is sent, found by a run with no fault, missed in a run of its own.
inline void WalkEveryMissedWrite(const FailedWriteCase& c) {
    std::string why;
    const std::vector<uint8_t> codes = WritesOfTheSendAll(c.subject, why);
    ASSERT_FALSE(codes.empty()) << why;
    // The card, the clock, the system setup and the input map at least, and the route.
    ASSERT_GE(codes.size(), 5u);
    ASSERT_NE(std::find(codes.begin(), codes.end(), 0x60), codes.end());
    if (c.subject == kCarded) {
        ASSERT_NE(std::find(codes.begin(), codes.end(), kOutputMapWrite), codes.end());
    }

    for (const uint8_t code : codes) {
        std::string all;
        for (const uint8_t each : codes) all += " " + std::to_string(each);
        SCOPED_TRACE("the write of code " + std::to_string(code) + " goes unanswered (of the writes" + all + ")");
        FailedWriteRing ring(c.subject);
        ASSERT_TRUE(ring.Start()) << ring.server.Stderr();
        const auto startPorts = ring.server.Ring().Device(c.subject).ports;
        // Every try of the write goes unanswered: it fails once; the next is taken.
        ring.server.Ring().InjectFault(
            {.device = c.subject, .code = code, .kind = sim::SimFaultKind::NoAnswer, .times = 3});
        ASSERT_EQ(ring.SendAll(), 0) << ring.server.Stderr();

        if (c.after != After::AnswersAgain) {
            ring.server.Ring().ClearLog();
            ring.server.Ring().SetSilent(c.subject, true);
            // The poll sees it gone: a status read since, and the server shows it offline.
            ASSERT_TRUE(ring.ticks.Until([&] { return ring.StatusReadSeen() && !ring.ShownOnline(c.subject); },
                                         kTicks))
                << ring.server.Stderr();
            // Back with the card it began with, which is not the one sent.
            if (c.after == After::ReturnsWithOtherCards)
                ring.server.EditDevice(c.subject, [&](sim::SimDevice& d) { d.ports = startPorts; });
            ring.server.Ring().SetSilent(c.subject, false);
        }
        EXPECT_TRUE(ring.ticks.Until([&] { return ring.Disagreements(false).empty(); }, kTicks))
            << ring.Disagreements(false) << ring.server.Stderr();
        EXPECT_EQ(ring.RoutesOffItsCards(), "");

        // Server Offline, then Server Online: the ring comes online whole, as the server
        // showed it.
        EXPECT_TRUE(ring.WriterQuiet()) << ring.server.Stderr();
        ASSERT_EQ(ring.Offline(), 0) << ring.server.Stderr();
        EXPECT_EQ(ring.Online(), 0) << ring.server.Stderr();
        EXPECT_TRUE(ring.ticks.Until([&] { return ring.Disagreements(false).empty(); }, kTicks))
            << ring.Disagreements(false) << ring.server.Stderr();
        if (::testing::Test::HasFailure()) return;
    }
}


}  // namespace silta::test::failed_write_e2e
