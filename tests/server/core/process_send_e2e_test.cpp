// The real server program on a simulated ring: a Send All while a kept device is off the
// ring (its values and the ring's setup reach it when it returns), a device back with a
// setup of its own, and Sends of a dual-mic PAD switch, checked on the devices as well as
// in the server's network.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "model/protocol/server_frame.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/server_process_reads.h"
#include "tests/support/server_process.h"

namespace silta::test::send_e2e {

inline bool Read(uint16_t port, CSiltaNetwork& network) { return ReadServerNetwork(port, network); }
using Ticks = PollTicks;

bool GoOnline(TestClient& admin, bool keepAbsent) {
    SetServerOnlineRequest request{Auth(kAdministrator)};
    if (keepAbsent) request.absentDevices = 1;  // keep: a configured device that is off stays
    const uint8_t status = StatusOf(admin.Ask(RequestBody(34, request)));
    if (status != 0) ADD_FAILURE() << "Server Online answered " << int(status);
    return status == 0;
}

// What the simulated device holds for `ch`, read with the connector kind the model gives
// it; gain -128 when nothing was ever written.
AnalogChannelSetting DeviceHolds(SimulatedServer& server, uint8_t slot, int ch, int8_t connectorKind) {
    AnalogChannelSetting held{.connectorKind = connectorKind, .input = 1, .gain = -128};
    const auto& analog = server.Ring().Device(slot).analog;
    if (const auto at = analog.find(uint16_t(ch)); at != analog.end()) DecodeAnalogSetting(at->second, held);
    return held;
}

bool WritesTo(SimulatedServer& server, uint8_t slot) {
    for (const sim::SimLogEntry& e : server.Ring().Log())
        if (e.request.size() > 3 && e.request[3] == slot && !(e.request[1] & 0x80)) return true;
    return false;
}

// ---- Send All with a device off the ring.

// The PC device KW57 at ID 1, a Q2R-8LineIn at ID 2 switched off until the test switches
// it on, and a Q2R-8LineIn at ID 3 behind it.
constexpr const char* kSecondOffRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006 silent\n"
    "2 30 auto 0011 00DD A01-0007\n";

// The server online with the ring's three devices configured and ID 2 off and kept.
class SecondOffOnline {
protected:
    void StartOnline() {
        ASSERT_NE(server.Port(), 0);
        CSiltaNetwork plan;
        {
            CSiltaNetworkLock lock(plan);
            ASSERT_TRUE(plan.SetDevice(5, 0) && plan.SetDevice(30, 1) && plan.SetDevice(30, 2));
        }
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &plan}))),
                  uint8_t(ServerStatus::ConfigurationOnlyUpdated));
        ASSERT_TRUE(ticks.Online());
        ASSERT_TRUE(GoOnline(admin, true));
    }

    SimulatedServer server{kSecondOffRing};
    TestClient admin{server.Port()};
    Ticks ticks{server.Port()};
};

class ProcessSendAll : public ::testing::Test, public SecondOffOnline {};

// Online with ID 2 off and kept, an Administrator's Send All gives ID 2 In 1 a name and
// +15 dB (and another clock) and ID 3 In 1 +12 dB: the answer is success, the log names
// ID 2, ID 3 is written at once and nothing is sent to ID 2; when ID 2 returns it gets its
// +15 dB, and the server holds what was sent for both, with ID 2's own clock throughout.
TEST_F(ProcessSendAll, ADeviceOffTheRingTakesItsValuesWhenItReturns) {
    constexpr uint8_t kOff = 1, kBehind = 2;
    constexpr int kIn1 = 0;
    StartOnline();
    if (HasFatalFailure()) return;

    CSiltaNetwork network;
    ASSERT_TRUE(Read(server.Port(), network));
    int8_t kind = 0;
    uint8_t heldClock = 0;
    const uint8_t ownClock = server.Ring().Device(kOff).clock_source;
    {
        CSiltaNetworkLock lock(network);
        CSiltaDevice* off = network.GetDevice(kOff);
        ASSERT_TRUE(off && !off->onlineFlag);
        heldClock = off->clockSource;
        off->clockSource = uint8_t(heldClock == 2 ? 1 : 2);  // a local setting: not held until written
        off->SetGain(kIn1, 15);
        off->SetName(kIn1, u"PlanId2");
        network.GetDevice(kBehind)->SetGain(kIn1, 12);
        kind = off->GetConnectorKind(kIn1);
    }
    server.Ring().ClearLog();
    const auto answer = admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network}));
    ASSERT_EQ(StatusOf(answer), 0) << server.Stderr();
    EXPECT_NE(server.Stderr().find("not on the ring: ID 2"), std::string::npos) << server.Stderr();
    EXPECT_FALSE(WritesTo(server, kOff));
    EXPECT_TRUE(WritesTo(server, kBehind));
    EXPECT_TRUE(ticks.Until([&] { return DeviceHolds(server, kBehind, kIn1, kind).gain == 12; }))
        << "the device on the ring was not written";

    // Back on the ring, the device's own clock is held: the Send All wrote none to it.
    const auto holdsSent = [&](bool back) {
        CSiltaNetwork read;
        if (!Read(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        const CSiltaDevice* off = read.GetDevice(kOff);
        const CSiltaDevice* behind = read.GetDevice(kBehind);
        return off && behind && (off->onlineFlag != 0) == back && off->GetGain(kIn1) == 15 &&
               off->GetName(kIn1) == u"PlanId2" && behind->GetGain(kIn1) == 12 &&
               off->clockSource == (back ? ownClock : heldClock);
    };
    EXPECT_TRUE(holdsSent(false));
    server.Ring().SetSilent(kOff, false);
    EXPECT_TRUE(ticks.Until([&] { return DeviceHolds(server, kOff, kIn1, kind).gain == 15; }))
        << "the returning device never got its gain";
    EXPECT_TRUE(ticks.Until([&] { return holdsSent(true); }));
    EXPECT_EQ(DeviceHolds(server, kBehind, kIn1, kind).gain, 12);
    EXPECT_EQ(server.Ring().Device(kOff).clock_source, ownClock);
}

// The ring's system setup, which every device must share, changed by a Send All while ID 2
// is off the ring (the ring's starting setup is not the one the server works out), reaches
// ID 2 when it is next found: whether it returns
// while online, or across a server Stop and Start before or after it returns. The ring
// then agrees: Server Online succeeds and every device is online.
enum class Return { WhileOnline, AfterStopStart, WhileStopped };

struct ReturnCase {
    const char* name;
    Return when;
};

class ProcessSendAllSetup : public ::testing::TestWithParam<ReturnCase>, public SecondOffOnline {};

TEST_P(ProcessSendAllSetup, TheRingsSetupReachesTheReturningDevice) {
    constexpr uint8_t kOff = 1, kBehind = 2;
    StartOnline();
    if (HasFatalFailure()) return;

    CSiltaNetwork network;
    ASSERT_TRUE(Read(server.Port(), network));
    const auto setupBefore = server.Ring().Device(0).system_setup;
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &network}))), 0)
        << server.Stderr();
    // The ring's setup did change: otherwise nothing here would need to reach ID 2.
    ASSERT_NE(server.Ring().Device(0).system_setup, setupBefore);
    ASSERT_NE(server.Ring().Device(kOff).system_setup, server.Ring().Device(0).system_setup);

    const auto allOnline = [&] {
        CSiltaNetwork read;
        if (!Read(server.Port(), read)) return false;
        CSiltaNetworkLock lock(read);
        for (uint8_t id : {uint8_t(0), kOff, kBehind})
            if (!read.GetDevice(id) || !read.GetDevice(id)->onlineFlag) return false;
        return true;
    };
    const auto stop = [&] {
        return StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))) == 0;
    };
    switch (GetParam().when) {
    case Return::WhileOnline:
        server.Ring().SetSilent(kOff, false);
        ASSERT_TRUE(ticks.Until(allOnline)) << server.Stderr();
        ASSERT_TRUE(stop());
        ASSERT_TRUE(GoOnline(admin, true)) << server.Stderr();
        break;
    case Return::AfterStopStart:
        ASSERT_TRUE(stop());
        ASSERT_TRUE(GoOnline(admin, true)) << server.Stderr();
        server.Ring().SetSilent(kOff, false);
        break;
    case Return::WhileStopped:
        ASSERT_TRUE(stop());
        server.Ring().SetSilent(kOff, false);
        ASSERT_TRUE(GoOnline(admin, true)) << server.Stderr();
        break;
    }
    EXPECT_TRUE(ticks.Until(allOnline)) << server.Stderr();
    EXPECT_EQ(server.Ring().Device(kOff).system_setup, server.Ring().Device(0).system_setup);
    EXPECT_EQ(server.Ring().Device(kOff).input_map, server.Ring().Device(0).input_map);
    EXPECT_EQ(server.Ring().Device(kBehind).system_setup, server.Ring().Device(0).system_setup);
}

const ReturnCase kReturnCases[] = {
    {"ReturnsWhileOnline", Return::WhileOnline},
    {"ReturnsAfterStopStart", Return::AfterStopStart},
    {"ReturnsWhileStopped", Return::WhileStopped},
};

INSTANTIATE_TEST_SUITE_P(Returns, ProcessSendAllSetup, ::testing::ValuesIn(kReturnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A device that returns with a system setup of its own is kept offline; the log says which
// and why, at its join and at the Start that refuses the ring.
class ProcessRingSetup : public ::testing::Test, public SecondOffOnline {};

TEST_F(ProcessRingSetup, ADeviceWithAnotherSetupIsSaidToBeKeptOffline) {
    constexpr uint8_t kOff = 1;
    StartOnline();
    if (HasFatalFailure()) return;
    server.EditDevice(kOff, [](sim::SimDevice& d) { d.system_setup[4] ^= 1; });  // System Ethernet
    server.Ring().SetSilent(kOff, false);
    const std::string said = "ID 2 is on the ring but kept offline: its system setup differs from the ring's";
    const auto count = [&] {
        const std::string log = server.Stderr();
        size_t n = 0;
        for (size_t at = log.find(said); at != std::string::npos; at = log.find(said, at + 1)) ++n;
        return n;
    };
    EXPECT_TRUE(ticks.Until([&] { return count() == 1; })) << server.Stderr();
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, SetServerOfflineRequest{Auth(kAdministrator)}))), 0);
    SetServerOnlineRequest online{Auth(kAdministrator)};
    online.absentDevices = 1;
    EXPECT_EQ(StatusOf(admin.Ask(RequestBody(34, online))), uint8_t(ServerStatus::SetupDisagrees));
    // The line is written before the reply, but reaches this test through the program's
    // standard error on a thread of its own: wait for it.
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (count() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(count(), 2u) << server.Stderr();
}

// ---- A dual-mic PAD switch through a Send.

struct DualMicRing {
    const char* name;
    const char* ring;  // the dual-mic device at ID 2
};

const DualMicRing kDualMicRings[] = {
    {"KW57 with Z4R-8DualMic",
     "0 5  auto 0064 00DD A01-0005 pc\n"
     "1 5  auto 0010 00DD A01-0006 ports=0800FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"},
    {"Z4R-FX-8DualMic",
     "0 5  auto 0064 00DD A01-0005 pc\n"
     "1 33 auto 0010 00DD A01-0006\n"},
};

constexpr uint8_t kMic = 1;

// The first channel of the dual-mic device whose PAD switches another's, and that partner.
std::pair<int, int> Partners(CSiltaDevice& d) {
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        for (int p = 0; p < channels; ++p) d.SetPad(p, 0);
        d.SetPad(ch, 1);
        for (int p = 0; p < channels; ++p)
            if (p != ch && d.GetPad(p) == 1) return {ch, p};
    }
    return {-1, -1};
}

// A network as the server holds it with the partners at (`gain`, PAD `pad`) as a client's
// document holds them after the user switched the PAD of the first: the client moved both.
bool PlanPad(uint16_t port, std::pair<int, int> partners, int8_t gain, uint8_t pad, CSiltaNetwork& network) {
    if (!Read(port, network)) return false;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* d = network.GetDevice(kMic);
    if (!d) return false;
    d->SetPad(partners.first, pad);  // the partner's gain follows, as in the client
    d->SetGain(partners.first, gain);
    d->SetGain(partners.second, gain);
    return true;
}

// The dual-mic device's partners as the server read them from the ring, and their
// connector kind.
bool ReadPartners(uint16_t port, std::pair<int, int>& partners, int8_t& kind) {
    CSiltaNetwork network;
    if (!Read(port, network)) return false;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* d = network.GetDevice(kMic);
    if (!d) return false;
    partners = Partners(*d);
    kind = partners.first >= 0 ? int8_t(d->GetConnectorKind(partners.first)) : int8_t(0);
    return partners.first >= 0;
}

bool DeviceHoldsPad(SimulatedServer& server, int8_t kind, int ch, int8_t gain, uint8_t pad) {
    const AnalogChannelSetting held = DeviceHolds(server, kMic, ch, kind);
    return held.gain == gain && held.pad == pad;
}

// Both partners in the server's network, as a NetworkRead gives them.
void ExpectServerHolds(uint16_t port, std::pair<int, int> partners, int8_t gain, uint8_t pad) {
    CSiltaNetwork read;
    ASSERT_TRUE(Read(port, read));
    CSiltaNetworkLock lock(read);
    const CSiltaDevice* d = read.GetDevice(kMic);
    ASSERT_TRUE(d);
    for (const int ch : {partners.first, partners.second}) {
        EXPECT_EQ(d->GetGain(ch), gain) << "channel " << ch << (ch == partners.second ? ", the partner" : "");
        EXPECT_EQ(d->GetPad(ch), pad) << "channel " << ch;
    }
}

class ProcessDualMicSend : public ::testing::TestWithParam<DualMicRing> {};

// PAD on at +20 dB on both partners, then the user switches it off (the document holds
// +35 dB on both) and sends: online as an Administrator, both the devices and the server
// hold +35 dB; offline as a User with every right on the device, the server does.
TEST_P(ProcessDualMicSend, ThePartnersGainMovesOnce) {
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online, Administrator" : "offline, User");
        SimulatedServer server(GetParam().ring);
        ASSERT_NE(server.Port(), 0);
        TestClient admin(server.Port());
        const CSiltaUserAccount user = RightsAccount(u"mics", 1u << kMic);
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), user}))), 0);
        Ticks ticks(server.Port());
        ASSERT_TRUE(ticks.Online());
        ASSERT_TRUE(GoOnline(admin, false));  // the configuration is read from the ring

        std::pair<int, int> partners;
        int8_t kind = 0;
        ASSERT_TRUE(ReadPartners(server.Port(), partners, kind)) << "no dual-mic partners";
        const auto deviceHolds = [&](int ch, int8_t gain, uint8_t pad) {
            return DeviceHoldsPad(server, kind, ch, gain, pad);
        };
        CSiltaNetwork padOn;
        ASSERT_TRUE(PlanPad(server.Port(), partners, 20, 1, padOn));
        ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &padOn}))), 0);
        ASSERT_TRUE(ticks.Until([&] { return deviceHolds(partners.first, 20, 1) && deviceHolds(partners.second, 20, 1); }));

        if (!online) {
            ASSERT_EQ(StatusOf(admin.Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))), 0);
        }
        CSiltaNetwork padOff;
        ASSERT_TRUE(PlanPad(server.Port(), partners, 35, 0, padOff));
        {
            CSiltaNetworkLock lock(padOff);
            ASSERT_EQ(padOff.GetDevice(kMic)->GetGain(partners.second), 35);
        }
        TestClient sender(server.Port());
        const CSiltaUser& who = online ? kAdministrator : user.user;
        const auto answer = sender.Ask(RequestBody(7, NetworkWriteRequest{Auth(who), 0, &padOff}));
        ASSERT_EQ(StatusOf(answer), online ? 0 : uint8_t(ServerStatus::ConfigurationOnlyUpdated)) << server.Stderr();

        ExpectServerHolds(server.Port(), partners, 35, 0);
        if (online) {
            EXPECT_TRUE(ticks.Until([&] { return deviceHolds(partners.first, 35, 0) && deviceHolds(partners.second, 35, 0); }))
                << "the device holds " << int(DeviceHolds(server, kMic, partners.second, kind).gain);
        }
    }
}

// Online, PAD on at +20 dB on both partners; a client switches the first one's PAD off as
// a page does, with one gain write of that channel at +35 dB, then its phantom power on:
// the server moves the partner as the client does, and both channels are written to the
// device, so the device, the server and the next poll agree.
TEST_P(ProcessDualMicSend, ASwitchOnlineReachesBothPartners) {
    SimulatedServer server(GetParam().ring);
    ASSERT_NE(server.Port(), 0);
    TestClient admin(server.Port());
    Ticks ticks(server.Port());
    ASSERT_TRUE(ticks.Online());
    ASSERT_TRUE(GoOnline(admin, false));
    std::pair<int, int> partners;
    int8_t kind = 0;
    ASSERT_TRUE(ReadPartners(server.Port(), partners, kind)) << "no dual-mic partners";
    CSiltaNetwork padOn;
    ASSERT_TRUE(PlanPad(server.Port(), partners, 20, 1, padOn));
    ASSERT_EQ(StatusOf(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &padOn}))), 0);
    const auto deviceHolds = [&](int ch, int8_t gain, uint8_t pad) {
        return DeviceHoldsPad(server, kind, ch, gain, pad);
    };
    ASSERT_TRUE(ticks.Until([&] { return deviceHolds(partners.first, 20, 1) && deviceHolds(partners.second, 20, 1); }));

    TestClient editor(server.Port());
    ASSERT_EQ(StatusOf(editor.Ask(RequestBody(2, SetModeOnlineRequest{Auth(kAdministrator)}))), 0);
    ASSERT_TRUE(editor.Send(RequestBody(10, GainWriteMessage{kMic, uint32_t(partners.first), 35, 0})));
    EXPECT_TRUE(ticks.Until([&] { return deviceHolds(partners.first, 35, 0) && deviceHolds(partners.second, 35, 0); }))
        << "the partner on the device holds " << int(DeviceHolds(server, kMic, partners.second, kind).gain);
    // A few frames more, polls among them: what they read back is what the server holds.
    int frames = 0;
    ASSERT_TRUE(ticks.Until([&] { return frames++ >= 3; }));
    ExpectServerHolds(server.Port(), partners, 35, 0);

    ASSERT_TRUE(editor.Send(RequestBody(31, PhantomWriteMessage{kMic, uint32_t(partners.first), 1})));
    const auto phantomOn = [&](int ch) { return DeviceHolds(server, kMic, ch, kind).phantom == 1; };
    EXPECT_TRUE(ticks.Until([&] { return phantomOn(partners.first) && phantomOn(partners.second); }))
        << "the partner's phantom power on the device: " << phantomOn(partners.second);
    frames = 0;
    ASSERT_TRUE(ticks.Until([&] { return frames++ >= 3; }));
    CSiltaNetwork read;
    ASSERT_TRUE(Read(server.Port(), read));
    CSiltaNetworkLock lock(read);
    ASSERT_TRUE(read.GetDevice(kMic));
    EXPECT_EQ(read.GetDevice(kMic)->GetPhantom(partners.first), 1);
    EXPECT_EQ(read.GetDevice(kMic)->GetPhantom(partners.second), 1);
}

INSTANTIATE_TEST_SUITE_P(DualMics, ProcessDualMicSend, ::testing::ValuesIn(kDualMicRings),
                         [](const auto& info) { return std::string(info.index == 0 ? "KW57Card" : "FX"); });

}  // namespace silta::test::send_e2e
