// From a scan to the server's configuration: what becomes of devices found and missing,
// the shapes of the channel reads, the network lock left free during transfers, and the
// verifier's reaction to presence and link changes between polls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "model/factory/device_factory.h"
#include "platform/log.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/reader/verifier.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/sim/lib/sim_signature.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::ToHex;

constexpr const char* kTwo =
    "0 5 auto 0064 00DD A01-0005 pc\n"
    "1 6 auto 0001 00DD A01-0006\n";

// A type the simulator can name whose analog channels need two requests.
DeviceTypeCode TypeWithTwoAnalogRequests() {
    for (int t = 0; t <= kLastModelType; ++t) {
        auto device = CreateDevice(DeviceTypeCode(t));
        if (device && sim::SignatureOfType(uint8_t(t)) && AnalogBlocks(*device).size() == 2)
            return DeviceTypeCode(t);
    }
    return kNoDeviceType;
}

class Read : public ::testing::Test {
protected:
    void Ring(const std::string& text) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        port_ = test::MakeSimPort(*ring_, PortKind::Ethernet);
        InitNetworkScanState(state_);
        params_.state = &state_;
        params_.link = {port_.get(), &reply_, false};
        params_.configuration = &config_;
    }

    std::vector<std::vector<uint8_t>> RequestsWithCode(uint8_t code) const {
        std::vector<std::vector<uint8_t>> out;
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 1 && e.request[1] == code) out.push_back(e.request);
        return out;
    }

    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<CSiltaPortInProcess> port_;
    CSiltaBufferReport reply_{7};
    CSiltaNetworkScanState state_;
    CSiltaNetwork config_;
    ScanParameters params_;
    CSiltaNetworkVerifier reader_;
};

TEST_F(Read, DevicesFoundBecomeOnlineDevicesOfTheConfiguration) {
    Ring(kTwo);
    ring_->Edit(1, [](sim::SimDevice& d) { d.input_map[1] = 1; });
    ring_->Edit(0, [](sim::SimDevice& d) { d.input_map[1] = 1; });
    ASSERT_TRUE(reader_.ScanAndRead(params_)) << int(reply_.GetStatus());
    EXPECT_EQ(config_.GetDeviceCount(), 2u);
    EXPECT_EQ(config_.pcDeviceId, 0);
    EXPECT_EQ(config_.globalSetup.inputMap.entries[1], 1);
    const CSiltaDevice* d = config_.GetDevice(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->typeCode, 6);
    EXPECT_EQ(d->onlineFlag, 1);
    EXPECT_EQ(d->alertFlag, 0);
    EXPECT_EQ(d->firmwareRevision, 0x00DD);
    EXPECT_EQ(d->hardwareRevision, 0x0001);
    EXPECT_EQ(d->globalSetup.inputMap.entries[1], 1);
}

// AbsentDevices: configured devices at IDs 5 and 7 that the ring does not have.
TEST_F(Read, AbsentDevicesAreReportedKeptOrDiscarded) {
    struct Case {
        uint8_t choice;
        bool ok;
        uint8_t status;
        std::string data;
        uint32_t devices;
    };
    const Case cases[] = {
        {kAbsentAsk, false, 33, "02 05 07", 2},
        {kAbsentKeep, true, 0, "", 4},
        {kAbsentDiscard, true, 0, "", 2},
    };
    for (const Case& c : cases) {
        Ring(kTwo);
        config_.DeleteDevices();
        ASSERT_TRUE(config_.SetDevice(5, 5));
        ASSERT_TRUE(config_.SetDevice(6, 7));
        config_.GetDevice(5)->linkState = 2;
        reply_ = CSiltaBufferReport(7);
        params_.absentDevices = c.choice;
        EXPECT_EQ(reader_.ScanAndRead(params_), c.ok) << int(c.choice);
        EXPECT_EQ(reply_.GetStatus(), c.status) << int(c.choice);
        EXPECT_EQ(ToHex(test::DataOf(reply_)), c.data) << int(c.choice);
        EXPECT_EQ(config_.GetDeviceCount(), c.devices) << int(c.choice);
        if (c.choice == kAbsentAsk) {
            EXPECT_EQ(config_.GetDevice(0), nullptr) << "configuration unchanged";
        }
        if (c.choice == kAbsentKeep) {
            const CSiltaDevice* kept = config_.GetDevice(5);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->onlineFlag, 0);
            EXPECT_EQ(kept->alertFlag, 0);
            EXPECT_EQ(kept->linkState, 0);
        }
    }
}

TEST_F(Read, DeviceThatCannotBeBuiltGivesStatus3) {
    // A signature that names a generic card family whose first port names no model.
    std::string signature;
    for (int p = 0; p < 256 && signature.empty(); ++p)
        for (int k = 0; k < 256 && signature.empty(); ++k)
            if (DecodeSignatureType(uint8_t(p), uint8_t(k), 255) == kGenericZ4RTpType)
                signature = std::to_string(p) + "/" + std::to_string(k) + "/255";
    ASSERT_FALSE(signature.empty());
    Ring("0 5 auto 0064 00DD A01-0005 pc\n1 201 " + signature + " 0001 00DD A01-0006 mismatch\n");
    ASSERT_FALSE(reader_.ScanAndRead(params_));
    EXPECT_EQ(reply_.GetStatus(), 3);
    EXPECT_EQ(test::DataOf(reply_).size(), 0u);
}

TEST_F(Read, AnalogSettingsAreReadIn64AndTheRest) {
    const DeviceTypeCode type = TypeWithTwoAnalogRequests();
    if (type == kNoDeviceType) GTEST_SKIP() << "no model with more than 64 analog channels";
    Ring("0 5 auto 0064 00DD A01-0005 pc\n3 " + std::to_string(type) + " auto 0001 00DD A01-0006\n");
    ring_->Edit(1, [](sim::SimDevice& d) { d.analog[0] = 0x85; });
    ASSERT_TRUE(reader_.ScanAndRead(params_)) << int(reply_.GetStatus());
    const auto reads = RequestsWithCode(0x90);
    std::vector<std::vector<uint8_t>> toDevice;
    std::copy_if(reads.begin(), reads.end(), std::back_inserter(toDevice), [](auto& r) { return r[3] == 3; });
    ASSERT_EQ(toDevice.size(), 2u);
    auto first = CreateDevice(type);
    const uint16_t start = AnalogBlocks(*first)[0].firstChannel;
    const size_t total = AnalogChannels(*first).size();
    // 8-byte request: first channel (with the analog flag 0x40 in its high byte), n.
    EXPECT_EQ(toDevice[0][4], 0x40 | (start >> 8));
    EXPECT_EQ(toDevice[0][5], start & 0xFF);
    EXPECT_EQ(toDevice[0][6], 64);
    EXPECT_EQ(((toDevice[1][4] & 0x3F) << 8 | toDevice[1][5]), start + 64);
    EXPECT_EQ(toDevice[1][6], total - 64);
}

TEST_F(Read, MadiOutputMapsStartAt64PerStream) {
    // Sixteen stream entries, every stream in use.
    Ring("0 5 auto 0064 00DD A01-0005 pc\n4 119 auto 0030 00DD C03-1234 "
         "special=0001000300050007000900110013001500170019002100230025002700290031\n");
    ASSERT_TRUE(reader_.ScanAndRead(params_)) << int(reply_.GetStatus());
    std::vector<int> starts;
    for (const auto& r : RequestsWithCode(0xA0))
        if (r[3] == 4) starts.push_back(r[4] << 8 | r[5]);
    ASSERT_FALSE(starts.empty());
    for (int s : starts) EXPECT_EQ(s % 32, 0) << s;
    // Every stream's block starts on its own 64-channel boundary.
    EXPECT_NE(std::find(starts.begin(), starts.end(), 0), starts.end());
    EXPECT_NE(std::find(starts.begin(), starts.end(), 64), starts.end());
}

// While a device transfer waits, the configuration's lock is free: a client command is
// never held up behind the ring.
TEST_F(Read, NetworkLockIsFreeDuringDeviceTransfers) {
    Ring(kTwo);
    ring_->InjectFault({.device = 1, .code = 0x90, .kind = sim::SimFaultKind::Hold, .times = 1});
    auto done = std::async(std::launch::async, [&] { return reader_.ScanAndRead(params_); });
    ASSERT_TRUE(ring_->WaitForHeld(1, std::chrono::seconds(10)));
    {
        std::unique_lock lock(config_.Mutex(), std::try_to_lock);
        EXPECT_TRUE(lock.owns_lock());
        // A command may even change the device meanwhile; the read still finishes.
        if (lock.owns_lock()) config_.GetDevice(1)->SetName(u"renamed");
    }
    ring_->ReleaseHeld();
    EXPECT_TRUE(done.get());
    EXPECT_EQ(config_.GetDevice(1)->GetDeviceName(), u"renamed");
}

// A whole read (Start, a reconnection) keeps what is still pending for a device, gains,
// audio routes and video routes alike, whether one channel or the whole block is marked;
// every value nobody changed is the device's.
TEST_F(Read, AWholeReadKeepsThePendingChangesAudioAndVideoAlike) {
    const struct {
        const char* what;
        bool whole;
    } cases[] = {{"channels marked", false}, {"whole blocks marked", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ring("0 5  auto 0064 00DD A01-0005 pc ports=0D550B00FFFFFFFFFFFFFFFFFFFFFFFF\n"
             "1 69 auto 0010 00DD A01-0006\n");
        ASSERT_TRUE(reader_.ScanAndRead(params_)) << int(reply_.GetStatus());
        CSiltaDevice* audio = config_.GetDevice(0);
        CSiltaDevice* video = config_.GetDevice(1);
        ASSERT_TRUE(audio && video);
        const int input = audio->InputToChannel(0), other = audio->InputToChannel(1);
        const int output = audio->OutputToChannel(0);
        constexpr int kVideoOutput = 40;
        const CSiltaChannelSource route{0, 3};
        audio->SetGain(input, 9);
        audio->SetGain(other, 9);
        audio->SetSource(output, route);
        ASSERT_TRUE(video->Video().SetSource(kVideoOutput, 5));
        if (c.whole) {
            audio->dirtyWord = kDirtyAnalog | kDirtyAnalog2 | kDirtyOutputMaps;
            video->dirtyWord = kDirtyVideoMap;
        } else {
            audio->SetFlags(input, kChannelFlagGainPad);
            audio->SetFlags(output, kChannelFlagSource);
            ASSERT_TRUE(video->Video().SetFlags(kVideoOutput, kVideoFlagSource));
        }
        // The devices hold other values on every one of those channels.
        ring_->Edit(0, [&](sim::SimDevice& d) {
            for (const ChannelBlock& b : AnalogBlocks(*audio))
                for (size_t i = 0; i < b.channels.size(); ++i)
                    d.analog[uint16_t(b.firstChannel + i)] = EncodeAnalogSetting(
                        {.connectorKind = audio->GetConnectorKind(b.channels[i]), .input = 1, .gain = 2});
            d.maps[0][0] = 0x0001;
        });
        ring_->Edit(1, [](sim::SimDevice& d) { d.video_map[0] = 7; });
        ASSERT_TRUE(reader_.ReadOnlineDevices(params_)) << int(reply_.GetStatus());

        EXPECT_EQ(audio->GetGain(input), 9);
        EXPECT_EQ(audio->GetGain(other), c.whole ? 9 : 2);
        CSiltaChannelSource held;
        audio->GetSource(output, held);
        EXPECT_EQ(held, route);
        EXPECT_EQ(video->Video().GetSource(kVideoOutput), 5);
        if (c.whole) {
            EXPECT_EQ(audio->dirtyWord, kDirtyAnalog | kDirtyAnalog2 | kDirtyOutputMaps);
            EXPECT_EQ(video->dirtyWord, kDirtyVideoMap);
        } else {
            EXPECT_EQ(audio->GetFlags(input), kChannelFlagGainPad);
            EXPECT_EQ(audio->GetFlags(output), kChannelFlagSource);
            EXPECT_EQ(video->Video().GetFlags(kVideoOutput), kVideoFlagSource);
        }
    }
}

// ---- The verifier between polls.

class Verify : public Read {
protected:
    void Online(const std::string& text) {
        Ring(text);
        ASSERT_TRUE(reader_.ScanAndRead(params_)) << int(reply_.GetStatus());
        reader_.SetRunning(true);
        ASSERT_TRUE(reader_.PollStatus(params_));  // previous := current
    }
    void Poll() {
        ASSERT_TRUE(reader_.PollStatus(params_));
        reader_.ApplyPresenceChanges(params_);
        reader_.ApplyLinkChanges(params_);
    }
};

TEST_F(Verify, DeviceThatVanishesGoesOfflineWithAlertAndComesBack) {
    Online("0 5 auto 0064 00DD A01-0005 pc\n1 6 auto 0001 00DD A01-0006\n2 6 auto 0001 00DD A01-0007\n");
    ring_->SetSilent(2, true);
    Poll();
    EXPECT_EQ(config_.GetDevice(2)->onlineFlag, 0);
    EXPECT_EQ(config_.GetDevice(2)->alertFlag, 1);
    EXPECT_EQ(config_.GetDevice(1)->onlineFlag, 1);

    ring_->SetSilent(2, false);
    ring_->ClearLog();
    Poll();
    const CSiltaDevice* d = config_.GetDevice(2);
    EXPECT_EQ(d->onlineFlag, 1);
    EXPECT_EQ(d->alertFlag, 0);
    EXPECT_EQ(d->settingsReread, 1);
    // The returning device is scanned (signature first), the others are not.
    std::vector<uint8_t> targets;
    for (const auto& e : ring_->Log()) targets.push_back(e.request[3]);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), 1), 0);
    EXPECT_GT(std::count(targets.begin(), targets.end(), 2), 1);
}

TEST_F(Verify, DeviceJoiningOnlineIsGivenTheNetworksInputMap) {
    Online(kTwo);
    ring_->SetSilent(1, true);
    Poll();
    CSiltaAudioInputMap map;
    map.entries[0] = 3;
    params_.inputMapToWrite = &map;
    ring_->Edit(1, [](sim::SimDevice& d) { d.input_map[0] = 9; });
    ring_->SetSilent(1, false);
    Poll();
    EXPECT_EQ(ring_->Device(1).input_map[0], 3);
    EXPECT_EQ(config_.GetDevice(1)->onlineFlag, 1);
}

// Changes made while a device was away (one channel's gain edited, or a whole-network
// merge) stay in the configuration, still pending for the writer, when it joins; every
// other value is what the device holds.
TEST_F(Verify, ADeviceThatJoinsKeepsTheChangesPendingForIt) {
    const struct {
        const char* what;
        uint16_t dirty;
        uint8_t flag;
        int8_t second;  // channel 1: the merge's gain or the device's
    } cases[] = {
        {"a channel edited", 0, kChannelFlagGainPad, 3},
        {"the whole device merged", kDirtyAnalog | kDirtyAnalog2, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Online("0 5 auto 0064 00DD A01-0005 pc\n1 30 auto 0001 00DD A01-0006\n");
        ring_->SetSilent(1, true);
        Poll();
        CSiltaDevice* d = config_.GetDevice(1);
        ASSERT_TRUE(d && !d->onlineFlag);
        d->SetGain(0, 5);
        d->SetGain(1, 7);
        d->dirtyWord = c.dirty;
        d->ClearFlags(0, 0xFF);
        d->SetFlags(0, c.flag);
        const auto held = [&](int ch, int8_t gain) {
            return EncodeAnalogSetting({.connectorKind = d->GetConnectorKind(ch), .input = 1, .gain = gain});
        };
        ring_->Edit(1, [&](sim::SimDevice& device) {
            device.analog[0] = held(0, 2);
            device.analog[1] = held(1, 3);
        });
        ring_->SetSilent(1, false);
        Poll();
        ASSERT_EQ(d, config_.GetDevice(1));
        EXPECT_EQ(d->onlineFlag, 1);
        EXPECT_EQ(d->GetGain(0), 5);
        EXPECT_EQ(d->GetGain(1), c.second);
        EXPECT_EQ(d->dirtyWord, c.dirty);
        EXPECT_EQ(d->GetFlags(0), c.flag);
    }
}

// A KW57E comes back with an output card where its mic card was: what waited for the
// mic inputs it no longer has is dropped (the device's values and no name take their
// place); what waited for the first port's first output goes to that output, now on the
// card's first channel; what waited for the other card's channels still waits, as a
// mark on each channel when the whole block was marked (a Send's merge).
TEST_F(Verify, ADeviceBackWithAnotherCardKeepsOnlyTheChangesForChannelsItStillHas) {
    constexpr int kMic = 0, kFormerOutput = 8, kLine = 16, kOutput = 24;
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole blocks marked" : "channels marked");
        Online("0 5 auto 0064 00DD A01-0005 pc\n1 6 auto 0001 00DD A01-0006 ports=02500150FFFFFFFFFFFFFFFFFFFFFFFF\n");
        ring_->SetSilent(1, true);
        Poll();
        CSiltaDevice* d = config_.GetDevice(1);
        ASSERT_TRUE(d && !d->onlineFlag && d->IsInput(kMic) && !d->IsInput(kFormerOutput));
        d->SetGain(kMic, 12);
        d->SetName(kMic, u"Away2");
        d->SetGain(kLine, 20);
        d->SetSource(kOutput, {0, 3});
        d->SetSource(kFormerOutput, {0, 4});
        if (whole) {
            d->dirtyWord = kDirtyAnalog | kDirtyAnalog2 | kDirtyOutputMaps;
        } else {
            for (int ch : {kMic, kLine}) d->SetFlags(ch, kChannelFlagGainPad);
            for (int ch : {kOutput, kFormerOutput}) d->SetFlags(ch, kChannelFlagSource);
        }
        ring_->Edit(1, [](sim::SimDevice& device) {
            device.ports[1] = 0xF5;  // the first port's card: eight outputs
            device.analog[0] = EncodeAnalogSetting({.connectorKind = 2, .input = 0, .gain = -9});
        });
        ring_->SetSilent(1, false);
        Poll();
        ASSERT_EQ(d, config_.GetDevice(1));
        EXPECT_EQ(d->onlineFlag, 1);
        EXPECT_FALSE(d->IsInput(kMic));
        EXPECT_EQ(d->GetIndexInGroup(kMic), 0);  // the first port's first output now
        EXPECT_EQ(d->GetName(kMic), u"");
        CSiltaChannelSource moved;
        d->GetSource(kMic, moved);
        EXPECT_EQ(moved, (CSiltaChannelSource{0, 4}));
        if (whole) {
            EXPECT_EQ(d->GetFlags(kMic) & kChannelFlagSource, kChannelFlagSource);
        } else {
            EXPECT_EQ(d->GetGain(kMic), -9);
            EXPECT_EQ(d->GetFlags(kMic), kChannelFlagSource);
        }
        EXPECT_EQ(d->GetFlags(kFormerOutput), 0);
        EXPECT_EQ(d->GetGain(kLine), 20);
        EXPECT_EQ(d->GetFlags(kLine) & kChannelFlagGainPad, kChannelFlagGainPad);
        CSiltaChannelSource route;
        d->GetSource(kOutput, route);
        EXPECT_EQ(route, (CSiltaChannelSource{0, 3}));
        EXPECT_EQ(d->GetFlags(kOutput) & kChannelFlagSource, kChannelFlagSource);
        EXPECT_EQ(d->dirtyWord & (kDirtyAnalog | kDirtyAnalog2 | kDirtyOutputMaps), 0);
    }
}

// What waited for a device that comes back with another card, or as another type, and
// could not be written is named in the log: the device, the port and what.
TEST_F(Verify, WhatADeviceBackChangedCannotTakeIsLogged) {
    const struct {
        const char* what;
        std::function<void(sim::SimDevice&)> change;
        const char* said;
    } cases[] = {
        {"another card", [](sim::SimDevice& d) { d.ports[1] = 0xF5; }, "ID 2 is back on the ring with other cards"},
        {"another type",
         [](sim::SimDevice& d) {
             d.type = 30;
             d.signature = *sim::SignatureOfType(30);
         },
         "ID 2 is back on the ring as another type of device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<LogLevel, std::string>> lines;
        StartLog([&](LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
        Online("0 5 auto 0064 00DD A01-0005 pc\n1 6 auto 0001 00DD A01-0006 ports=02500150FFFFFFFFFFFFFFFFFFFFFFFF\n");
        ring_->SetSilent(1, true);
        Poll();
        CSiltaDevice* d = config_.GetDevice(1);
        ASSERT_TRUE(d && d->typeCode == 6);
        d->SetGain(0, 12);
        d->SetFlags(0, kChannelFlagGainPad);
        d->SetName(0, u"Away2");
        ring_->Edit(1, c.change);
        ring_->SetSilent(1, false);
        Poll();
        StartLog(LogWriter{});
        ASSERT_TRUE(config_.GetDevice(1) && config_.GetDevice(1)->onlineFlag);
        const auto said = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.second.find(c.said) != std::string::npos;
        });
        ASSERT_NE(said, lines.end());
        EXPECT_EQ(said->first, LogLevel::Warning);
        EXPECT_NE(said->second.find("port 1 input 1 (gain, name \"Away2\")"), std::string::npos) << said->second;
    }
}

TEST_F(Verify, FailedReadOfAReturningDeviceLeavesItOfflineForTheNextTry) {
    Online(kTwo);
    ring_->SetSilent(1, true);
    Poll();
    ring_->SetSilent(1, false);
    ring_->InjectFault({.device = 1, .code = 0x90, .kind = sim::SimFaultKind::NoAnswer});
    Poll();
    EXPECT_EQ(config_.GetDevice(1)->onlineFlag, 0);
    EXPECT_EQ(config_.GetDevice(1)->alertFlag, 1);
    EXPECT_EQ(state_.presentMask[1], 0);  // cleared, so the next poll sees it appear again
    ring_->ClearFaults();
    Poll();
    EXPECT_EQ(config_.GetDevice(1)->onlineFlag, 1);
}

TEST_F(Verify, SecondMaskChangeSetsLinkStateAndAlert) {
    Online(kTwo);
    ring_->Edit(1, [](sim::SimDevice& d) { d.one_fibre = true; });
    Poll();
    EXPECT_EQ(config_.GetDevice(1)->linkState, 1);
    EXPECT_EQ(config_.GetDevice(1)->alertFlag, 1);
    ring_->Edit(1, [](sim::SimDevice& d) { d.one_fibre = false; });
    Poll();
    EXPECT_EQ(config_.GetDevice(1)->linkState, 2);
    EXPECT_EQ(config_.GetDevice(1)->alertFlag, 0);
}

TEST_F(Verify, FailedStatusPollMarksEveryDeviceOffline) {
    Online(kTwo);
    ring_->SetSilent(0, true);
    EXPECT_FALSE(reader_.PollStatus(params_));
    for (uint8_t id : {0, 1}) {
        EXPECT_EQ(config_.GetDevice(id)->onlineFlag, 0);
        EXPECT_EQ(config_.GetDevice(id)->alertFlag, 1);
    }
}

}  // namespace
}  // namespace silta
