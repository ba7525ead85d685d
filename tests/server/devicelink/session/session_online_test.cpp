// The online session against the simulated ring over an in-process port: reconnection
// when the PC device falls silent and returns, the writer's race with a change made while
// it sends, the poll's respect for changes not yet sent, and Stop with a device that no
// longer answers. Races are set up with the simulator's held replies, never with sleeps;
// waits are for conditions (with a generous limit), never for time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/network/network.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/session/online_session.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/online_write.h"

namespace silta {
namespace {

using namespace std::chrono_literals;

// PC device KW57 at ID 1, a Q2R-8LineIn at ID 2, a KW57E at ID 3.
constexpr const char* kRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";
constexpr size_t kPcIndex = 0;
constexpr size_t kSatelliteIndex = 1;
constexpr uint8_t kSatelliteId = 1;

constexpr uint8_t kAnalogWriteCode = 0x10;
constexpr uint8_t kAnalogReadCode = 0x90;
constexpr uint8_t kInputMapWriteCode = 0x64;

// Counts the session's "network changed" calls and lets a test wait for a condition
// that a tick makes true.
class Receiver : public IUpdateReceiver {
public:
    void NetworkChanged() override {
        {
            std::lock_guard lock(mutex_);
            ++changes_;
        }
        cv_.notify_all();
    }
    void SaveConfiguration() override { ++saves; }
    void DeviceKeptOffline(const CSiltaNetworkScanState&) override { ++keptOffline; }
    void RingRefused(CSiltaBufferReport& reply) override {
        refusedStatus = reply.GetStatus();
        ++refusals;
    }

    int Changes() const { return changes_.load(); }
    // True once `done` holds; checked at every notification (and now and then, for
    // conditions a tick does not announce).
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        std::unique_lock lock(mutex_);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            cv_.wait_for(lock, 20ms);
        }
        return true;
    }
    bool WaitForTicks(int more) {
        const int target = Changes() + more;
        return WaitFor([&] { return changes_.load() >= target; });
    }

    std::atomic<int> saves{0};
    std::atomic<int> keptOffline{0};
    std::atomic<int> refusals{0};
    std::atomic<uint8_t> refusedStatus{0};

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<int> changes_{0};
};

class OnlineSession : public ::testing::Test {
protected:
    // The ring and the number of devices on it.
    virtual const char* RingText() const { return kRing; }
    virtual size_t RingDevices() const { return 3; }

    void SetUp() override {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(RingText(), description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        holder_.InstallPort(test::MakeSimPort(*ring_, PortKind::Com));
        session_ = std::make_unique<CSiltaPSessionOnline>(holder_, SessionTimerLimits{.minReconnectionPeriod = 1});
        session_->SetUpdateReceiver(&receiver_);
    }

    void TearDown() override {
        ring_->ReleaseHeld();
        if (session_) (void)session_->Stop();
    }

    // A client's online write of `client` as an Administrator, through the session's port.
    OnlineWriteParameters ClientWrite(const CSiltaNetwork& client, CSiltaBufferReport& reply) {
        return test::AdministratorOnlineWrite(client, network_, reply, holder_);
    }

    // Goes online; a long period keeps the poll thread asleep unless a test wants ticks.
    void GoOnline(uint32_t updatePeriod = 3600000) {
        session_->SetUpdatePeriod(updatePeriod);
        CSiltaBufferReport reply(34);
        SessionStartParameters params;
        params.configuration = &network_;
        params.reply = &reply;
        ASSERT_TRUE(session_->Start(params)) << "status " << int(reply.GetStatus());
        ASSERT_EQ(network_.GetDeviceCount(), RingDevices());
    }

    // The first analog channel of the device in `slot` (number 0 in the analog
    // instructions), an input whose encoding is gain + 6 for gains up to 10 with PAD
    // off... as long as PAD stays 1 and phantom 0.
    int FirstAnalogChannel(uint8_t slot) {
        CSiltaNetworkLock lock(network_);
        const std::vector<int> channels = AnalogChannels(*network_.GetDevice(slot));
        return channels.empty() ? -1 : channels.front();
    }

    void SetGainDirty(uint8_t slot, int ch, int8_t gain) {
        CSiltaNetworkLock lock(network_);
        CSiltaDevice* device = network_.GetDevice(slot);
        device->SetPhantom(ch, 0);
        device->SetPad(ch, 1);
        device->SetGain(ch, gain);
        device->SetFlags(ch, kChannelFlagGainPad);
    }

    // The line drops, then comes back with the rescan held at `code`'s reply from the
    // device at `index`.
    void HoldTheRescanAt(size_t index, uint8_t code) {
        ring_->SetSilent(kPcIndex, true);
        ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
        ring_->InjectFault({.device = index, .code = code, .kind = sim::SimFaultKind::Hold, .times = 1});
        ring_->SetSilent(kPcIndex, false);
        ASSERT_TRUE(ring_->WaitForHeld(1, 20s));
    }

    // An Administrator's Send of the configuration with entry 1 of the input map moved on,
    // answered 0; `sent` is the entry's new value.
    void SendAnotherMap(uint8_t& sent) {
        CSiltaNetwork client;
        {
            CSiltaNetworkLock lock(network_);
            CSiltaNetworkLock own(client);
            ASSERT_TRUE(CopyTo(network_, client));
            sent = client.globalSetup.inputMap.entries[1] = uint8_t(client.globalSetup.inputMap.entries[1] + 1);
        }
        CSiltaBufferReport reply(7);
        ASSERT_TRUE(CSiltaNetworkWriter::WriteNetwork(ClientWrite(client, reply))) << int(reply.GetStatus());
        ASSERT_EQ(reply.GetStatus(), 0);
    }

    std::vector<std::vector<uint8_t>> Requests(uint8_t code, uint8_t address) const {
        std::vector<std::vector<uint8_t>> out;
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 3 && e.request[1] == code && e.request[3] == address) out.push_back(e.request);
        return out;
    }

    std::unique_ptr<sim::SimRing> ring_;
    InterfacePortHolder holder_;
    CSiltaNetwork network_;
    Receiver receiver_;
    std::unique_ptr<CSiltaPSessionOnline> session_;
};

TEST(SessionDevicesPerTick, EachDeviceAboutEveryThreeSeconds) {
    struct Case {
        uint32_t period, devices, expected;
    };
    const Case cases[] = {{200, 24, 2}, {200, 1, 1}, {1000, 24, 8}, {25, 24, 1}, {1000, 3, 1}, {500, 12, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CSiltaPSessionOnline::DevicesPerTick(c.period, c.devices), c.expected)
            << c.period << " ms, " << c.devices << " devices";
}

TEST(SessionTimer, ReconnectionPeriodOutsideTheRangeIsRefused) {
    InterfacePortHolder holder;
    CSiltaPSessionOnline session(holder);
    EXPECT_FALSE(session.SetReconnectionPeriod(4999));
    EXPECT_FALSE(session.SetReconnectionPeriod(300001));
    EXPECT_EQ(session.GetReconnectionPeriod(), 60000u);
    EXPECT_TRUE(session.SetReconnectionPeriod(5000));
    EXPECT_EQ(session.GetReconnectionPeriod(), 5000u);
}

TEST_F(OnlineSession, RotatingPicksCoverEveryDevice) {
    GoOnline();
    session_->SetUpdatePeriod(1000);  // (1000 x 3 + 1500) / 3000 = 1 a tick
    std::vector<uint8_t> seen;
    for (int i = 0; i < 6; ++i) {
        const std::vector<uint8_t> picks = session_->ChooseDevicesToPoll();
        ASSERT_EQ(picks.size(), 1u);
        seen.push_back(picks[0]);
    }
    EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 0, 1, 2, 0}));
}

TEST_F(OnlineSession, StartTakesTheConfigurationOnlineAndStopTakesItOffline) {
    GoOnline();
    EXPECT_TRUE(session_->IsOnline());
    EXPECT_TRUE(holder_.IsSessionOpen());
    {
        CSiltaNetworkLock lock(network_);
        EXPECT_EQ(network_.online, 1);
        EXPECT_EQ(network_.interfaceKind, uint8_t(PortKind::Com));
        EXPECT_EQ(network_.GetDevice(kSatelliteId)->onlineFlag, 1);
    }
    CSiltaBufferReport reply(35);
    EXPECT_TRUE(session_->Stop(&reply));
    EXPECT_EQ(reply.GetStatus(), 0);
    EXPECT_EQ(receiver_.saves.load(), 1);
    EXPECT_FALSE(holder_.IsSessionOpen());
    CSiltaNetworkLock lock(network_);
    EXPECT_EQ(network_.online, 0);
    EXPECT_EQ(network_.GetDevice(kSatelliteId)->onlineFlag, 0);
}

TEST_F(OnlineSession, ReconnectsAfterThePcDeviceFallsSilentAndReturns) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    GoOnline(5);
    ASSERT_TRUE(receiver_.WaitForTicks(2));

    ring_->SetSilent(kPcIndex, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
    EXPECT_FALSE(session_->IsWriterEnabled());
    {
        CSiltaNetworkLock lock(network_);
        for (uint8_t id = 0; id < 3; ++id) {
            EXPECT_EQ(network_.GetDevice(id)->onlineFlag, 0) << int(id);
            EXPECT_EQ(network_.GetDevice(id)->alertFlag, 1) << int(id);
        }
        network_.structureChanged = 0;
    }

    // While the ring is missing nothing is written, whatever is marked.
    const int ch = FirstAnalogChannel(kSatelliteId);
    ASSERT_GE(ch, 0);
    ring_->ClearLog();
    SetGainDirty(kSatelliteId, ch, 4);
    session_->ChangeEvent().Set();
    // A few reconnection attempts: each asks the port's device for its signature.
    ASSERT_TRUE(receiver_.WaitFor([&] { return Requests(0xF0, 0xFF).size() >= 3 * 3; }));
    EXPECT_TRUE(Requests(kAnalogWriteCode, kSatelliteId).empty());
    EXPECT_TRUE(session_->IsReconnectionMode());

    ring_->SetSilent(kPcIndex, false);
    ASSERT_TRUE(receiver_.WaitFor([&] { return !session_->IsReconnectionMode(); }));
    ASSERT_TRUE(receiver_.WaitForTicks(1));
    EXPECT_TRUE(session_->IsWriterEnabled());
    EXPECT_TRUE(session_->IsRunning());
    // The rescan gave every device the network's audio input map.
    for (uint8_t address : {uint8_t(0xFF), uint8_t(1), uint8_t(2)})
        EXPECT_FALSE(Requests(kInputMapWriteCode, address).empty()) << int(address);
    CSiltaNetworkLock lock(network_);
    for (uint8_t id = 0; id < 3; ++id) EXPECT_EQ(network_.GetDevice(id)->onlineFlag, 1) << int(id);
}

TEST_F(OnlineSession, ChangeDuringTheWriterSendIsSentAgainWithTheFinalValueLast) {
    GoOnline();
    const int ch = FirstAnalogChannel(kSatelliteId);
    ASSERT_GE(ch, 0);
    ring_->ClearLog();
    ring_->InjectFault({.device = kSatelliteIndex, .code = kAnalogWriteCode, .kind = sim::SimFaultKind::Hold, .times = 1});

    SetGainDirty(kSatelliteId, ch, 4);
    session_->ChangeEvent().Set();
    ASSERT_TRUE(ring_->WaitForHeld(1, 20s));  // the writer is inside the transfer
    SetGainDirty(kSatelliteId, ch, 8);        // the client moves the gain again
    session_->ChangeEvent().Set();
    ring_->ReleaseHeld();

    ASSERT_TRUE(receiver_.WaitFor([&] { return Requests(kAnalogWriteCode, kSatelliteId).size() >= 2; }));
    ASSERT_TRUE(receiver_.WaitFor([&] {
        CSiltaNetworkLock lock(network_);
        return (network_.GetDevice(kSatelliteId)->GetFlags(ch) & kChannelFlagGainPad) == 0;
    }));
    const auto writes = Requests(kAnalogWriteCode, kSatelliteId);
    ASSERT_EQ(writes.size(), 2u);
    // n + 6 = 7, code, selector, address, first channel 0 with the block flag, one value:
    // gain + 6 (PAD 1, phantom off).
    EXPECT_EQ(std::vector<uint8_t>(writes[0].begin(), writes[0].begin() + 7),
              (std::vector<uint8_t>{0x07, 0x10, 0x00, 0x01, 0x40, 0x00, 0x0A}));
    EXPECT_EQ(std::vector<uint8_t>(writes[1].begin(), writes[1].begin() + 7),
              (std::vector<uint8_t>{0x07, 0x10, 0x00, 0x01, 0x40, 0x00, 0x0E}));
}

TEST_F(OnlineSession, PollKeepsAPendingChangeAgainstTheDevicesOlderValue) {
    // The device holds gain 12 (0x12 - 6) on its first two analog channels.
    ring_->Edit(kSatelliteIndex, [](sim::SimDevice& d) {
        d.analog[0] = 0x12;
        d.analog[1] = 0x12;
    });
    GoOnline();
    const int ch = FirstAnalogChannel(kSatelliteId);
    int other = -1;
    {
        CSiltaNetworkLock lock(network_);
        const std::vector<int> channels = AnalogChannels(*network_.GetDevice(kSatelliteId));
        ASSERT_GE(channels.size(), 2u);
        other = channels[1];
        ASSERT_EQ(network_.GetDevice(kSatelliteId)->GetGain(other), 12);
    }
    // The device's values move on; the poll's read of them is held in flight.
    ring_->Edit(kSatelliteIndex, [](sim::SimDevice& d) {
        d.analog[0] = 0x0C;  // gain 6
        d.analog[1] = 0x0C;
    });
    ring_->InjectFault({.device = kSatelliteIndex, .code = kAnalogReadCode, .kind = sim::SimFaultKind::Hold, .times = 1});
    session_->SetUpdatePeriod(1000);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());  // ticks every 1000 ms from now
    ASSERT_TRUE(ring_->WaitForHeld(1, 20s));

    // A client's change that the writer has not sent yet (no change event).
    SetGainDirty(kSatelliteId, ch, 2);
    const int before = receiver_.Changes();
    ring_->ReleaseHeld();
    ASSERT_TRUE(receiver_.WaitFor([&] { return receiver_.Changes() > before; }));

    CSiltaNetworkLock lock(network_);
    const CSiltaDevice* device = network_.GetDevice(kSatelliteId);
    EXPECT_EQ(device->GetGain(ch), 2);  // the pending change stands
    EXPECT_NE(device->GetFlags(ch) & kChannelFlagGainPad, 0);
    EXPECT_EQ(device->GetGain(other), 6);  // nothing pending: the device's value is taken
    EXPECT_EQ(device->analogChanged, 1);
}

// A value the device changed on its own is marked for the clients until an update has
// carried it (nothing here sends one): the device's later polls, which find nothing new,
// leave the mark. A changed output, which the short update form does not carry, asks for
// the full form.
TEST_F(OnlineSession, APollsChangeStaysMarkedUntilAnUpdateCarriesIt) {
    GoOnline();
    {
        CSiltaNetworkLock lock(network_);
        for (uint8_t id = 0; id < 3; ++id) {
            network_.GetDevice(id)->analogChanged = 0;
            network_.GetDevice(id)->settingsReread = 0;
        }
    }
    constexpr int kOutput = 8;  // the PC device's first output
    const int input = FirstAnalogChannel(kSatelliteId);
    ASSERT_GE(input, 0);
    ring_->Edit(kPcIndex, [](sim::SimDevice& d) { d.analog[kOutput] = 0x02; });  // +4 dB
    ring_->Edit(kSatelliteIndex, [](sim::SimDevice& d) { d.analog[0] = 0x10; });  // +10 dB
    session_->SetUpdatePeriod(5);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());
    const auto polled = [&](uint8_t id, int ch, int gain) {
        CSiltaNetworkLock lock(network_);
        return network_.GetDevice(id)->GetGain(ch) == gain;
    };
    ASSERT_TRUE(receiver_.WaitFor([&] { return polled(0, kOutput, 4) && polled(kSatelliteId, input, 10); }));
    // One device a tick: six more ticks poll each device again at least once.
    ASSERT_TRUE(receiver_.WaitForTicks(6));
    CSiltaNetworkLock lock(network_);
    EXPECT_EQ(network_.GetDevice(0)->analogChanged, 1);
    EXPECT_EQ(network_.GetDevice(0)->settingsReread, 1);
    EXPECT_EQ(network_.GetDevice(kSatelliteId)->analogChanged, 1);
    EXPECT_EQ(network_.GetDevice(kSatelliteId)->settingsReread, 0);  // its inputs go in the short form
    EXPECT_EQ(network_.GetDevice(2)->analogChanged, 0);
}

// A second KW57 in place of the KW57E: an output with a gain on a device that is not the
// PC device.
class OnlineSessionTwoKw57 : public OnlineSession {
protected:
    const char* RingText() const override {
        return "0 5  auto 0064 00DD A01-0005 pc\n"
               "1 30 auto 0010 00DD A01-0006\n"
               "2 5  auto 0011 00DD A01-0007\n";
    }
};

// The same mark through a tick in which another device leaves: the update, held back
// until then as a slow client holds it, still carries the output gain. (A join replaces
// the devices, which sends every device in the full form anyway.)
TEST_F(OnlineSessionTwoKw57, APollsFullFormMarkOutlivesALeaveBeforeTheUpdate) {
    constexpr uint8_t kChanged = 2;  // its first output goes in the full form only
    constexpr uint8_t kLeaving = kSatelliteId;
    GoOnline();
    constexpr int kOutput = 8;     // an output, number 8 in the analog instructions too
    CSiltaNetwork client;  // what an online client holds, updated only by what it is sent
    {
        CSiltaNetworkLock lock(network_);
        CSiltaNetworkLock own(client);
        for (uint8_t id = 0; id < 3; ++id) network_.GetDevice(id)->settingsReread = 0;
        ASSERT_TRUE(CopyTo(network_, client));
        ASSERT_FALSE(network_.GetDevice(kChanged)->IsInput(kOutput));
        ASSERT_NE(network_.GetDevice(kChanged)->GetGain(kOutput), 4);
    }
    const auto holds = [](CSiltaNetwork& n, uint8_t id, auto&& test) {
        CSiltaNetworkLock lock(n);
        const CSiltaDevice* d = n.GetDevice(id);
        return d && test(*d);
    };
    ring_->Edit(kChanged, [](sim::SimDevice& d) { d.analog[kOutput] = 0x02; });  // +4 dB
    session_->SetUpdatePeriod(5);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());
    ASSERT_TRUE(receiver_.WaitFor([&] { return holds(network_, kChanged, [](auto& d) { return d.GetGain(kOutput) == 4; }); }));
    ring_->SetSilent(kLeaving, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return holds(network_, kLeaving, [](auto& d) { return !d.onlineFlag; }); }));

    // The update built only now reaches the client.
    CSiltaDataBuffer update;
    {
        CSiltaNetworkLock lock(network_);
        EXPECT_EQ(network_.GetDevice(kChanged)->settingsReread, 1);
        ASSERT_TRUE(network_.WriteUpdateBlock(update));
    }
    CSiltaNetworkLock lock(client);
    ASSERT_TRUE(client.ReadUpdate(update));
    EXPECT_EQ(client.GetDevice(kChanged)->GetGain(kOutput), 4);
}

TEST_F(OnlineSession, StopWithAnUnreachableDirtyDeviceStillGoesOffline) {
    GoOnline();
    const int ch = FirstAnalogChannel(kSatelliteId);
    ASSERT_GE(ch, 0);
    ring_->InjectFault({.device = kSatelliteIndex, .kind = sim::SimFaultKind::NoAnswer});
    SetGainDirty(kSatelliteId, ch, 4);  // marked, never sent: no change event

    CSiltaBufferReport reply(35);
    EXPECT_FALSE(session_->Stop(&reply));
    EXPECT_EQ(reply.GetStatus(), 20);
    EXPECT_FALSE(session_->IsOnline());
    EXPECT_FALSE(holder_.IsSessionOpen());
    EXPECT_FALSE(Requests(kAnalogWriteCode, kSatelliteId).empty());  // the flush tried
    CSiltaNetworkLock lock(network_);
    EXPECT_EQ(network_.online, 0);
}

// A device that takes no write while the status poll still shows it (it has just left):
// each pass tries it once and leaves the port to the poll, rather than spending every
// try's time-out on each of its marked channels; once it answers, every one is sent.
TEST_F(OnlineSession, AWriterPassStopsAtTheFirstWriteADeviceDoesNotTake) {
    GoOnline();  // the poll stays asleep: nothing notices the device
    std::vector<int> channels;
    {
        CSiltaNetworkLock lock(network_);
        channels = AnalogChannels(*network_.GetDevice(kSatelliteId));
    }
    ASSERT_GE(channels.size(), 4u);
    ring_->InjectFault({.device = kSatelliteIndex, .code = kAnalogWriteCode, .kind = sim::SimFaultKind::NoAnswer});
    ring_->ClearLog();
    for (int ch : channels) SetGainDirty(kSatelliteId, ch, 4);
    session_->ChangeEvent().Set();

    // Two passes' worth of tries (three a write).
    ASSERT_TRUE(receiver_.WaitFor([&] { return Requests(kAnalogWriteCode, kSatelliteId).size() >= 6; }));
    for (const std::vector<uint8_t>& write : Requests(kAnalogWriteCode, kSatelliteId))
        EXPECT_EQ(write[5], 0x00) << "a pass went on to analog channel " << int(write[5]) << " after a failed write";

    ring_->ClearFaults();
    session_->ChangeEvent().Set();
    ASSERT_TRUE(receiver_.WaitFor([&] {
        CSiltaNetworkLock lock(network_);
        const CSiltaDevice* device = network_.GetDevice(kSatelliteId);
        for (int ch : channels)
            if (device->GetFlags(ch) & kChannelFlagGainPad) return false;
        return true;
    }));
    for (size_t i = 0; i < channels.size(); ++i)
        EXPECT_EQ(ring_->Device(kSatelliteIndex).analog.at(uint16_t(i)), 0x0A) << "analog channel " << i;
}

// The port falls silent with changes marked for two devices: the writer's first failed
// send ends its pass, so the poll gets the port, finds the ring gone and stops the writer
// before it spends every try on the other device too.
TEST_F(OnlineSession, AFailedSendEndsThePassSoThePollFindsASilentPort) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    GoOnline();  // the poll asleep until the writer is inside its pass
    for (uint8_t id : {kSatelliteId, uint8_t(2)}) SetGainDirty(id, FirstAnalogChannel(id), 4);
    ring_->SetSilent(kPcIndex, true);
    ring_->ClearLog();
    session_->ChangeEvent().Set();
    ASSERT_TRUE(receiver_.WaitFor([&] { return !Requests(kAnalogWriteCode, kSatelliteId).empty(); }));
    session_->SetUpdatePeriod(5);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());
    ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
    EXPECT_TRUE(Requests(kAnalogWriteCode, 2).empty()) << "the pass went on to the next device";
    // Once the ring is back, both changes are sent.
    ring_->SetSilent(kPcIndex, false);
    // A flag stays clear only once its send went through.
    const auto written = [&](uint8_t id) {
        CSiltaNetworkLock lock(network_);
        return !Requests(kAnalogWriteCode, id).empty() &&
               !(network_.GetDevice(id)->GetFlags(FirstAnalogChannel(id)) & kChannelFlagGainPad);
    };
    ASSERT_TRUE(receiver_.WaitFor([&] { return !session_->IsReconnectionMode() && written(kSatelliteId) && written(2); }));
    EXPECT_EQ(ring_->Device(kSatelliteIndex).analog.at(0), 0x0A);
}

// A device away while a Send All changed the ring's system setup returns holding the old
// one: the setup that waits for it is written, whether it joins while the session runs
// (since the last scan, or with the server started again meanwhile) or is found again
// when the silent port comes back. Compared only once nothing waits for it any more, so
// a later write by the session's writer cannot hide behind an early look.
TEST_F(OnlineSession, ADeviceBackWithAnOlderSystemSetupIsGivenTheRingsAndComesOnline) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    constexpr size_t kAudioByte = 8;  // the ring channels given to audio, as the devices hold it
    constexpr uint8_t kSentAudio = 40;
    enum class While { Online, Restarted, PortSilent };
    for (const While meanwhile : {While::Online, While::Restarted, While::PortSilent}) {
        SCOPED_TRACE(meanwhile == While::Online ? "joins while online"
                     : meanwhile == While::Restarted ? "joins after a restart"
                                                     : "back with the port");
        for (size_t index : {kPcIndex, kSatelliteIndex, size_t(2)})
            ring_->Edit(index, [&](sim::SimDevice& d) { d.system_setup[kAudioByte] = 0; });
        const auto online = [&](uint8_t id) {
            CSiltaNetworkLock lock(network_);
            return network_.GetDevice(id)->onlineFlag != 0;
        };
        GoOnline(5);
        ring_->SetSilent(kSatelliteIndex, true);
        ASSERT_TRUE(receiver_.WaitFor([&] { return !online(kSatelliteId); }));

        // The Send All writes the devices on the ring; the same setup waits for the one away.
        CSiltaNetwork client;
        {
            CSiltaNetworkLock lock(network_);
            CSiltaNetworkLock own(client);
            ASSERT_TRUE(CopyTo(network_, client));
            client.globalSetup.system.audioChannels = kSentAudio;
        }
        CSiltaBufferReport reply(40);
        ASSERT_TRUE(CSiltaNetworkWriterAllWS::WriteAll(ClientWrite(client, reply))) << int(reply.GetStatus());
        ASSERT_EQ(reply.GetStatus(), 0);
        ASSERT_EQ(ring_->Device(kPcIndex).system_setup[kAudioByte], kSentAudio);
        {
            CSiltaNetworkLock lock(network_);
            ASSERT_EQ(network_.GetDevice(kSatelliteId)->globalSetupWaiting, 1);
        }

        if (meanwhile == While::PortSilent) {
            ring_->SetSilent(kPcIndex, true);
            ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
        }
        if (meanwhile == While::Restarted) {
            ASSERT_TRUE(session_->Stop());
            GoOnline(5);
            ASSERT_FALSE(online(kSatelliteId));
        }

        ring_->SetSilent(kPcIndex, false);
        ring_->SetSilent(kSatelliteIndex, false);
        ASSERT_TRUE(receiver_.WaitFor([&] {
            if (!online(kSatelliteId) || !online(0) || !online(2)) return false;
            CSiltaNetworkLock lock(network_);
            return network_.GetDevice(kSatelliteId)->globalSetupWaiting == 0;
        }));
        EXPECT_EQ(ring_->Device(kPcIndex).system_setup[kAudioByte], kSentAudio);
        EXPECT_EQ(ring_->Device(kSatelliteIndex).system_setup, ring_->Device(kPcIndex).system_setup);
        EXPECT_EQ(ring_->Device(2).system_setup, ring_->Device(kPcIndex).system_setup);
        ASSERT_TRUE(session_->Stop());
    }
}

// The line drops while ID 3 is kept offline for a system setup of its own: the rescan
// once the ring answers again keeps ID 3 offline (the consoles told again, its setup left
// as it holds it) and brings the others back, instead of refusing the whole ring forever.
TEST_F(OnlineSession, AReconnectionKeepsADeviceKeptOfflineOffAndBringsTheOthersBack) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    constexpr size_t kAudioByte = 8;
    GoOnline(5);
    const auto online = [&](uint8_t id) {
        CSiltaNetworkLock lock(network_);
        return network_.GetDevice(id) && network_.GetDevice(id)->onlineFlag != 0;
    };
    ring_->SetSilent(2, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return !online(2); }));
    ring_->Edit(2, [&](sim::SimDevice& d) { d.system_setup[kAudioByte] = uint8_t(d.system_setup[kAudioByte] + 8); });
    const auto own = ring_->Device(2).system_setup;
    ring_->SetSilent(2, false);
    ASSERT_TRUE(receiver_.WaitFor([&] { return receiver_.keptOffline.load() == 1; }));

    ring_->SetSilent(kPcIndex, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
    ring_->SetSilent(kPcIndex, false);
    ASSERT_TRUE(
        receiver_.WaitFor([&] { return !session_->IsReconnectionMode() && online(0) && online(kSatelliteId); }));
    ASSERT_TRUE(receiver_.WaitForTicks(2));
    EXPECT_FALSE(online(2));
    EXPECT_EQ(receiver_.keptOffline.load(), 2);
    EXPECT_EQ(ring_->Device(2).system_setup, own);
    EXPECT_NE(ring_->Device(kPcIndex).system_setup, own);
}

// The ring answers again through a device the server cannot speak to: the consoles are
// told once, with Server Online's status, however many periods it stays; once the ring's
// own device is back the ring comes back online.
TEST_F(OnlineSession, ARingThatCannotComeBackIsToldOnceAndReturnsWhenItCan) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    GoOnline(5);
    ring_->SetSilent(kPcIndex, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
    const uint16_t own = ring_->Device(kPcIndex).firmware_revision;
    ring_->Edit(kPcIndex, [](sim::SimDevice& d) { d.firmware_revision = 0x00DC; });
    ring_->ClearLog();
    ring_->SetSilent(kPcIndex, false);
    // Several rescans: each asks the port's device for its signature.
    ASSERT_TRUE(receiver_.WaitFor([&] { return Requests(0xF0, 0xFF).size() >= 4; }));
    EXPECT_EQ(receiver_.refusals.load(), 1);
    EXPECT_EQ(receiver_.refusedStatus.load(), uint8_t(ServerStatus::PcSignatureFailed));
    EXPECT_TRUE(session_->IsReconnectionMode());

    ring_->Edit(kPcIndex, [own](sim::SimDevice& d) { d.firmware_revision = own; });
    ASSERT_TRUE(receiver_.WaitFor([&] { return !session_->IsReconnectionMode(); }));
    EXPECT_EQ(receiver_.refusals.load(), 1);
    CSiltaNetworkLock lock(network_);
    for (uint8_t id = 0; id < 3; ++id) EXPECT_EQ(network_.GetDevice(id)->onlineFlag, 1) << int(id);
}

// Server Online with a chosen system setup while ID 3 is away: the setup waits for it,
// so when it returns holding the old one it is given the chosen one and comes online.
TEST_F(OnlineSession, AChosenSetupWaitsForADeviceAwayAtServerOnline) {
    GoOnline(5);
    ASSERT_TRUE(session_->Stop());
    ring_->SetSilent(2, true);
    CSiltaSystemSetup chosen;
    {
        CSiltaNetworkLock lock(network_);
        chosen = network_.globalSetup.system;
    }
    chosen.audioChannels = uint8_t(chosen.audioChannels == 16 ? 24 : 16);
    CSiltaBufferReport reply(34);
    SessionStartParameters params;
    params.configuration = &network_;
    params.reply = &reply;
    params.systemSetupToWrite = &chosen;
    ASSERT_TRUE(session_->Start(params)) << "status " << int(reply.GetStatus());
    const auto held = ring_->Device(kPcIndex).system_setup;
    ASSERT_NE(ring_->Device(2).system_setup, held);

    ring_->SetSilent(2, false);
    ASSERT_TRUE(receiver_.WaitFor([&] {
        CSiltaNetworkLock lock(network_);
        return network_.GetDevice(2)->onlineFlag == 1 || receiver_.keptOffline.load() > 0;
    }));
    EXPECT_EQ(receiver_.keptOffline.load(), 0);
    EXPECT_EQ(ring_->Device(2).system_setup, held);
}

// A Send that changes the input map while the rescan waits on a device's reply (before
// the PC device was given the map, or after): the ring's map stays the Send's in the
// configuration, in the codecs that number routes and, once the writer gave it to those
// the rescan wrote first, on every device.
TEST_F(OnlineSession, ASendWhileTheRescanWaitsOnADeviceKeepsItsMap) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    constexpr uint8_t kSystemSetupReadCode = 0xE0;
    constexpr uint8_t kSignatureReadCode = 0xF0;
    struct Case {
        const char* named;
        size_t device;
        uint8_t code;
    };
    const Case cases[] = {{"held before the PC device's map", kPcIndex, kSystemSetupReadCode},
                          {"held after the PC device's map", kSatelliteIndex, kSignatureReadCode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        GoOnline(5);
        ASSERT_NO_FATAL_FAILURE(HoldTheRescanAt(c.device, c.code));
        uint8_t sent = 0;
        ASSERT_NO_FATAL_FAILURE(SendAnotherMap(sent));
        ring_->ReleaseHeld();

        const auto settled = [&] {
            CSiltaNetworkLock lock(network_);
            for (uint8_t id = 0; id < 3; ++id) {
                const CSiltaDevice* d = network_.GetDevice(id);
                if (!d->onlineFlag || d->globalSetupWaiting) return false;
            }
            return !session_->IsReconnectionMode();
        };
        ASSERT_TRUE(receiver_.WaitFor(settled));
        for (size_t index : {kPcIndex, kSatelliteIndex, size_t(2)})
            EXPECT_EQ(ring_->Device(index).input_map[1], sent) << "device " << index;
        EXPECT_EQ(GetCodecGlobalSetup().inputMap.entries[1], sent);
        {
            CSiltaNetworkLock lock(network_);
            EXPECT_EQ(network_.globalSetup.inputMap.entries[1], sent);
        }
        ring_->ClearFaults();
        ASSERT_TRUE(session_->Stop());
    }
}

// The same Send, then a stop (Server Offline, or the program's) while the writer is
// inside its first pass, giving the PC device the ring's map: the stop's flush gives it
// to the device the rescan wrote before the Send, which answers, so nothing waits and no
// later scan finds the ring split between two maps; also when ID 1 does not take a gain
// change the flush writes to it before it reaches the others.
TEST_F(OnlineSession, AStopDuringTheWritersPassAfterTheRescanStillGivesEveryDeviceTheMap) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    constexpr uint8_t kSignatureReadCode = 0xF0;
    constexpr uint8_t kSystemSetupWriteCode = 0x60;
    struct Case {
        const char* name;
        bool programEnds;
        bool analogRefused;
    };
    for (const Case& c : {Case{"Server Offline", false, false}, Case{"the program stops", true, false},
                          Case{"Server Offline, ID 1 refuses a gain", false, true}}) {
        SCOPED_TRACE(c.name);
        GoOnline(5);
        // The rescan has given the PC device the map it began with and waits on ID 2.
        ASSERT_NO_FATAL_FAILURE(HoldTheRescanAt(kSatelliteIndex, kSignatureReadCode));
        uint8_t sent = 0;
        ASSERT_NO_FATAL_FAILURE(SendAnotherMap(sent));
        // The writer's first write (the ring's setup to the PC device) is held.
        ring_->InjectFault(
            {.device = kPcIndex, .code = kSystemSetupWriteCode, .kind = sim::SimFaultKind::Hold, .times = 1});
        ring_->ReleaseHeld();
        ASSERT_TRUE(receiver_.WaitFor([&] { return !session_->IsReconnectionMode(); }));
        ASSERT_TRUE(ring_->WaitForHeld(1, 20s));
        if (c.analogRefused) {
            constexpr uint8_t kPcId = 0;
            SetGainDirty(kPcId, FirstAnalogChannel(kPcId), 5);
            ring_->InjectFault({.device = kPcIndex, .code = kAnalogWriteCode, .kind = sim::SimFaultKind::NoAnswer});
        }

        bool stopped = false;
        std::thread stop([&] { stopped = session_->Stop(nullptr, c.programEnds); });
        // The stop has ended the writer's pass before the PC device answers.
        const bool stopping = receiver_.WaitFor([&] { return !session_->IsWriterEnabled(); });
        ring_->ReleaseHeld();
        stop.join();
        ring_->ClearFaults();
        ASSERT_TRUE(stopping);
        // A change a device did not take fails the stop.
        EXPECT_EQ(stopped, !c.analogRefused);
        for (size_t index : {kPcIndex, kSatelliteIndex, size_t(2)})
            EXPECT_EQ(ring_->Device(index).input_map[1], sent) << "device " << index;
        CSiltaNetworkLock lock(network_);
        for (uint8_t id = 0; id < 3; ++id)
            EXPECT_FALSE(network_.GetDevice(id)->globalSetupWaiting) << "ID " << id + 1 << " still waits";
    }
}

// The ring of the fixture with a 16-output card in the KW57E's first port.
class OnlineSessionWithOutputs : public OnlineSession {
protected:
    const char* RingText() const override {
        return "0 5  auto 0064 00DD A01-0005 pc\n"
               "1 30 auto 0010 00DD A01-0006\n"
               "2 6  auto 0011 00DD A01-0007 ports=0D55FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";
    }
};

// A Send All that arrives while the rescan waits on a device's reply: every route it
// writes is numbered through its own map (not the one the rescan found), the devices end
// with its map, and a later outage's rescan keeps it.
TEST_F(OnlineSessionWithOutputs, ASendAllDuringTheRescanKeepsItsMapAndNumbersRoutesThroughIt) {
    ASSERT_TRUE(session_->SetReconnectionPeriod(5));
    constexpr uint8_t kSignatureReadCode = 0xF0;
    constexpr uint8_t kRouted = 2;
    GoOnline(5);
    const auto settled = [&] {
        CSiltaNetworkLock lock(network_);
        for (uint8_t id = 0; id < 3; ++id) {
            const CSiltaDevice* d = network_.GetDevice(id);
            if (!d->onlineFlag || d->globalSetupWaiting) return false;
        }
        // The routes written (the PC device, which has no outputs, keeps its mark).
        return !session_->IsReconnectionMode() && network_.GetDevice(kRouted)->GetAllFlags() == 0;
    };
    ASSERT_NO_FATAL_FAILURE(HoldTheRescanAt(kSatelliteIndex, kSignatureReadCode));

    // A route from ID 3, whose number moves with ID 2's entry of the map.
    CSiltaNetwork client;
    uint8_t sent = 0;
    {
        CSiltaNetworkLock lock(network_);
        CSiltaNetworkLock own(client);
        ASSERT_TRUE(CopyTo(network_, client));
        CSiltaAudioInputMap& map = client.globalSetup.inputMap;
        map.entries[0] = map.entries[2] = 1;
        sent = map.entries[1] = uint8_t(network_.globalSetup.inputMap.entries[1] + 1);
        CSiltaDevice& d = *client.GetDevice(kRouted);
        ASSERT_GT(d.GetOutputCount(0), 0u);
        d.SetSource(d.OutputToChannel(0), CSiltaChannelSource{.device = 2, .channel = 0});
    }
    CSiltaBufferReport reply(40);
    bool written = false;
    std::atomic<bool> sending{false};
    std::thread sendAll([&] {
        sending = true;
        written = CSiltaNetworkWriterAllWS::WriteAll(ClientWrite(client, reply));
    });
    // The Send All is under way (it waits for the port the rescan holds) before the
    // rescan goes on.
    ASSERT_TRUE(receiver_.WaitFor([&] { return sending.load(); }));
    ring_->ReleaseHeld();
    sendAll.join();
    ASSERT_TRUE(written) << int(reply.GetStatus());
    session_->ChangeEvent().Set();

    // The configuration, the codecs and the devices hold the Send All's map, and every
    // route a device holds decodes through it to the source the configuration shows.
    const auto agree = [&] {
        CSiltaNetworkLock lock(network_);
        EXPECT_EQ(network_.globalSetup.inputMap.entries[1], sent);
        EXPECT_EQ(GetCodecGlobalSetup().inputMap, network_.globalSetup.inputMap);
        for (uint8_t id = 0; id < 3; ++id) {
            const sim::SimDevice held = ring_->Device(id);
            EXPECT_EQ(held.input_map[1], sent) << "device " << int(id);
            const CSiltaDevice& d = *network_.GetDevice(id);
            for (uint32_t n = 0; n < d.GetOutputCount(0); ++n) {
                const auto at = held.maps[0].find(uint16_t(n));
                const uint16_t number = at == held.maps[0].end() ? sim::SimDevice::kDefaultSource : at->second;
                CSiltaChannelSource shown;
                d.GetSource(d.OutputToChannel(int(n)), shown);
                EXPECT_EQ(DecodeRingChannel(network_.globalSetup, number), shown)
                    << "device " << int(id) << " output " << n;
            }
        }
        CSiltaChannelSource shown;
        network_.GetDevice(kRouted)->GetSource(network_.GetDevice(kRouted)->OutputToChannel(0), shown);
        EXPECT_EQ(shown, (CSiltaChannelSource{.device = 2, .channel = 0}));
    };
    ASSERT_TRUE(receiver_.WaitFor(settled));
    {
        SCOPED_TRACE("after the Send All");
        agree();
    }
    ring_->SetSilent(kPcIndex, true);
    ASSERT_TRUE(receiver_.WaitFor([&] { return session_->IsReconnectionMode(); }));
    ring_->SetSilent(kPcIndex, false);
    ASSERT_TRUE(receiver_.WaitFor(settled));
    SCOPED_TRACE("after a later outage");
    agree();
}

// What Stop wrote to a device no longer waits: the next start takes what the device then
// holds (its panel moved the gain meanwhile). What Stop could not write still waits: the
// next start keeps it and the writer sends it.
TEST_F(OnlineSession, AChangeStopCouldNotWriteWaitsForTheNextStart) {
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "written at Stop" : "the device silent at Stop");
        GoOnline();
        const int ch = FirstAnalogChannel(kSatelliteId);
        ASSERT_GE(ch, 0);
        if (!reachable) ring_->InjectFault({.device = kSatelliteIndex, .kind = sim::SimFaultKind::NoAnswer});
        SetGainDirty(kSatelliteId, ch, 4);  // marked, never sent: no change event
        EXPECT_EQ(session_->Stop(), reachable);
        ring_->ClearFaults();
        ring_->Edit(kSatelliteIndex, [](sim::SimDevice& d) { d.analog[0] = 0x0D; });  // gain 7
        GoOnline();
        {
            CSiltaNetworkLock lock(network_);
            EXPECT_EQ(network_.GetDevice(kSatelliteId)->GetGain(ch), reachable ? 7 : 4);
        }
        if (!reachable) {
            EXPECT_TRUE(receiver_.WaitFor([&] { return ring_->Device(kSatelliteIndex).analog[0] == 0x0A; }));
        }
        ASSERT_TRUE(session_->Stop());
    }
}

// The PC device and a Z4-16In box, whose channels are its one card's.
class OnlineSessionWithZ4 : public OnlineSession {
protected:
    const char* RingText() const override {
        return "0 5  auto 0064 00DD A01-0005 pc\n"
               "1 10 auto 0010 00DD A01-0006\n";
    }
    size_t RingDevices() const override { return 2; }
};

// A client's whole-network write that changes a Z4 box's gain: the writer sends it, the
// dirty word clears, and the next poll of the box reads back what was written.
TEST_F(OnlineSessionWithZ4, AWholeNetworkWriteReachesTheBoxAndSurvivesThePoll) {
    constexpr uint8_t kBox = 1;
    constexpr int kChannel = 3;
    GoOnline();
    CSiltaNetwork client;
    {
        CSiltaNetworkLock lock(network_);
        CSiltaNetworkLock own(client);
        ASSERT_TRUE(CopyTo(network_, client));
        client.GetDevice(kBox)->SetGain(kChannel, 20);
    }
    ring_->ClearLog();
    CSiltaBufferReport reply(7);
    ASSERT_TRUE(CSiltaNetworkWriter::WriteNetwork(ClientWrite(client, reply))) << int(reply.GetStatus());
    session_->ChangeEvent().Set();

    const auto deviceGain = [&] {
        const auto analog = ring_->Device(kBox).analog;
        const auto at = analog.find(kChannel);
        if (at == analog.end()) return -128;
        AnalogChannelSetting held{.connectorKind = 1, .input = 1};
        DecodeAnalogSetting(at->second, held);
        return int(held.gain);
    };
    const auto clean = [&] {
        CSiltaNetworkLock lock(network_);
        return (network_.GetDevice(kBox)->GetAllFlags() & 0x50) == 0;
    };
    ASSERT_TRUE(receiver_.WaitFor([&] { return deviceGain() == 20 && clean(); }));
    EXPECT_FALSE(Requests(kAnalogWriteCode, kBox).empty());
    // Every tick polls one of the two devices: four ticks read the box at least once.
    session_->SetUpdatePeriod(5);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());
    ASSERT_TRUE(receiver_.WaitForTicks(4));
    ASSERT_TRUE(receiver_.WaitFor([&] { return !Requests(kAnalogReadCode, kBox).empty(); }));
    CSiltaNetworkLock lock(network_);
    EXPECT_EQ(network_.GetDevice(kBox)->GetGain(kChannel), 20);
    EXPECT_EQ(network_.GetDevice(kBox)->dirtyWord & 0x50, 0);
}

// The PC device and a Canal44, whose video status the poll reads.
class OnlineSessionWithVideo : public OnlineSession {
protected:
    const char* RingText() const override {
        return "0 5  auto 0064 00DD A01-0005 pc\n"
               "1 69 auto 0010 00DD A01-0006\n";
    }
    size_t RingDevices() const override { return 2; }
};

// As for the analog values: a video status the device changed stays marked until an
// update has carried it, whatever the later polls find.
TEST_F(OnlineSessionWithVideo, APollsVideoChangeStaysMarkedUntilAnUpdateCarriesIt) {
    constexpr uint8_t kCanal = 1;
    GoOnline();
    float before = 0;
    {
        CSiltaNetworkLock lock(network_);
        network_.GetDevice(kCanal)->videoChanged = 0;
        before = network_.GetDevice(kCanal)->Video().GetLevel(0);
    }
    ring_->Edit(kCanal, [](sim::SimDevice& d) { d.video_status[0] = {0x40, 0x20, 0x01, 0x01}; });
    session_->SetUpdatePeriod(5);
    ASSERT_TRUE(session_->ApplyUpdatePeriod());
    ASSERT_TRUE(receiver_.WaitFor([&] {
        CSiltaNetworkLock lock(network_);
        return network_.GetDevice(kCanal)->Video().GetLevel(0) != before;
    }));
    ASSERT_TRUE(receiver_.WaitForTicks(4));  // the Canal44 is read again at least once
    CSiltaNetworkLock lock(network_);
    EXPECT_EQ(network_.GetDevice(kCanal)->videoChanged, 1);
}

}  // namespace
}  // namespace silta
