// The offline Send and Send All against simulated rings: the comparison with the scan,
// the RS232 emulation hazard, the write order and the stop at the first failure, all read
// from the simulator's frame log.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/scan/scan_wire.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"
#include "server/devicelink/writer/writer_steps.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::ToHex;

constexpr const char* kOfflineTwo =
    "0 5 auto 0064 00DD A01-0005 pc\n"
    "1 6 auto 0001 00DD A01-0006\n";

// Write codes (byte 1 of the request frame) of each step, from the instruction table.
uint8_t CodeOf(WriteStep step) {
    switch (step) {
        case WriteStep::InputMap: return 0x64;
        case WriteStep::Emulation: return 0x0A;
        case WriteStep::Rs485: return 0x03;
        case WriteStep::VideoSetup: return 0x04;
        case WriteStep::Ports: return 0x05;
        case WriteStep::Ethernet: return 0x06;
        case WriteStep::Madi: return 0x05;
        case WriteStep::MadiCat: return 0x07;
        case WriteStep::Card: return 0x05;
        case WriteStep::Clock: return 0x01;
        case WriteStep::Analog: return 0x10;
        case WriteStep::OutputMaps: return 0x20;
        case WriteStep::VideoMap: return 0x30;
    }
    return 0;
}

struct Write {
    uint8_t address;
    uint8_t code;
    friend bool operator==(const Write&, const Write&) = default;
};

std::string Text(const std::vector<Write>& writes) {
    std::string s;
    for (const Write& w : writes) s += std::to_string(w.address) + ":" + ToHex(std::vector<uint8_t>{w.code}) + " ";
    return s;
}

class Offline : public ::testing::Test {
protected:
    void Ring(const std::string& text, PortKind kind = PortKind::Ethernet) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        port_ = test::MakeSimPort(*ring_, kind);
        InitNetworkScanState(state_);
        params_.state = &state_;
        params_.link = {port_.get(), &reply_, false};
        // The sent network: what the ring holds now, as a client would have read it.
        CSiltaNetworkScanState scratch;
        InitNetworkScanState(scratch);
        CSiltaBufferReport ignored(7);
        CSiltaNetworkReader reader;
        ScanParameters read = params_;
        read.state = &scratch;
        read.link.reply = &ignored;
        read.configuration = &sent_;
        ASSERT_TRUE(reader.ScanAndRead(read)) << int(ignored.GetStatus());
        ring_->ClearLog();
    }

    // Every write request the ring saw (address, code), repeats of one step collapsed.
    std::vector<Write> Writes() const {
        std::vector<Write> out;
        for (const sim::SimLogEntry& e : ring_->Log()) {
            if (e.request.size() < 4 || (e.request[1] & 0x80)) continue;
            const Write w{e.request[3], e.request[1]};
            if (out.empty() || !(out.back() == w)) out.push_back(w);
        }
        return out;
    }

    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<CSiltaPortInProcess> port_;
    CSiltaBufferReport reply_{7};
    CSiltaNetworkScanState state_;
    CSiltaNetwork sent_;
    ScanParameters params_;
};

TEST_F(Offline, SendAllWritesEveryStepInOrderThenTheSystemSetups) {
    Ring(kOfflineTwo);
    sent_.GetDevice(1)->SetGain(0, 12);
    CSiltaNetworkWriterAllWS writer;
    ASSERT_TRUE(writer.ScanCompareAndWriteAll(params_, sent_, false)) << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);

    std::vector<Write> expected;
    for (uint8_t id : {0, 1}) {
        const CSiltaDevice& d = *sent_.GetDevice(id);
        for (WriteStep step : kOfflineWriteAllOrder) {
            if (!WriteStepApplies(step, d.typeCode)) continue;
            if (step == WriteStep::OutputMaps && d.GetOutputCount(0) == 0) continue;  // no outputs to map
            const Write w{id, CodeOf(step)};
            if (expected.empty() || !(expected.back() == w)) expected.push_back(w);
        }
    }
    expected.push_back({0, 0x60});
    expected.push_back({1, 0x60});
    EXPECT_EQ(Text(Writes()), Text(expected));
    // What was sent is what the device now holds.
    EXPECT_NE(ring_->Device(1).analog.count(0), 0u);
}

TEST_F(Offline, SendAllStopsAtTheFirstFailedInstruction) {
    Ring(kOfflineTwo);
    ring_->InjectFault({.device = 1, .code = 0x10, .kind = sim::SimFaultKind::NoAnswer});
    CSiltaNetworkWriterAllWS writer;
    ASSERT_FALSE(writer.ScanCompareAndWriteAll(params_, sent_, false));
    EXPECT_EQ(reply_.GetStatus(), 9);
    EXPECT_EQ(ToHex(test::DataOf(reply_)), "13 01");  // AnalogSettingWrite (19), ID 1
    const std::vector<Write> writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (Write{1, 0x10}));  // nothing after it, no system setup
    EXPECT_EQ(std::count(writes.begin(), writes.end(), Write{0, 0x60}), 0);
}

TEST_F(Offline, SendAllComparesTypesOnlyAndRefusesAnotherTypeEvenForced) {
    Ring(kOfflineTwo);
    // Another port layout passes the types-only comparison.
    sent_.GetDevice(1)->SetPortModule(0, {1, 0});
    CSiltaNetworkWriterAllWS writer;
    EXPECT_TRUE(writer.ScanCompareAndWriteAll(params_, sent_, false)) << int(reply_.GetStatus());

    // Another type is refused with status 34 and the scan state ...
    ASSERT_TRUE(sent_.SetDevice(7, 1));
    reply_ = CSiltaBufferReport(7);
    ring_->ClearLog();
    EXPECT_FALSE(writer.ScanCompareAndWriteAll(params_, sent_, false));
    EXPECT_EQ(reply_.GetStatus(), 34);
    EXPECT_TRUE(Writes().empty());
    CSiltaDataBuffer b;
    ASSERT_TRUE(b.WriteBytes(test::DataOf(reply_)));
    CSiltaNetworkScanState told;
    InitNetworkScanState(told);
    ASSERT_TRUE(ReadNetworkScanState(b, told));
    EXPECT_EQ(told.records[1].typeCode, 6);

    // ... and refused when forced too: the device would keep its own type, so a write
    // answered 0 would not leave it holding what was sent.
    reply_ = CSiltaBufferReport(7);
    ring_->ClearLog();
    EXPECT_FALSE(writer.ScanCompareAndWriteAll(params_, sent_, true));
    EXPECT_EQ(reply_.GetStatus(), 34);
    EXPECT_TRUE(Writes().empty()) << Text(Writes());
}

TEST_F(Offline, SendComparesWithTheScanWhereUndefinedPairsAgree) {
    Ring(kOfflineTwo);
    CSiltaNetworkWriter writer;
    // The ring's device 1 has no cards: its pairs are undefined, like this one.
    sent_.GetDevice(1)->SetPortModule(0, {CSiltaModuleCode::kNoCard, 3});
    EXPECT_TRUE(writer.ScanCompareAndWrite(params_, sent_, false)) << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);

    sent_.GetDevice(1)->SetPortModule(0, {1, 0});
    reply_ = CSiltaBufferReport(7);
    ring_->ClearLog();
    EXPECT_FALSE(writer.ScanCompareAndWrite(params_, sent_, false));
    EXPECT_EQ(reply_.GetStatus(), 2);
    EXPECT_GT(test::DataOf(reply_).size(), 2u);
    EXPECT_TRUE(Writes().empty());
}

TEST_F(Offline, SendWritesMapAndEmulationFirstThenChannels) {
    Ring(kOfflineTwo);
    CSiltaNetworkWriter writer;
    ASSERT_TRUE(writer.ScanCompareAndWrite(params_, sent_, false)) << int(reply_.GetStatus());
    const std::vector<Write> expected{{0, 0x64}, {0, 0x0A}, {1, 0x64}, {1, 0x0A}, {0, 0x10}, {1, 0x10}};
    EXPECT_EQ(Text(Writes()), Text(expected));
}

// A forced Send or Send All answers 0 only when every device sent now holds what was
// sent; otherwise it answers why (34, the scan state) and writes nothing. Each way a sent
// device can differ from the ring, applied to each device the ring holds and to each ID it
// lacks, through both writers.
TEST_F(Offline, AForcedWriteAnswersWhatTheDevicesHold) {
    using Differ = void (*)(CSiltaNetwork&, uint8_t);
    struct Way {
        const char* name;
        Differ apply;
        bool onTheRing;  // applied to the IDs the ring holds, else to those it lacks
    };
    const Way ways[] = {
        {"absent", [](CSiltaNetwork& n, uint8_t id) { ASSERT_TRUE(n.SetDevice(6, id)); }, false},
        {"another type", [](CSiltaNetwork& n, uint8_t id) { ASSERT_TRUE(n.SetDevice(7, id)); }, true},
        {"another card", [](CSiltaNetwork& n, uint8_t id) { n.GetDevice(id)->SetPortModule(0, {1, 0}); }, true},
    };
    using Write = bool (*)(ScanParameters&, const CSiltaNetwork&);
    const std::pair<const char*, Write> writers[] = {
        {"Send", [](ScanParameters& p, const CSiltaNetwork& n) { return CSiltaNetworkWriter().ScanCompareAndWrite(p, n, true); }},
        {"Send All",
         [](ScanParameters& p, const CSiltaNetwork& n) {
             return CSiltaNetworkWriterAllWS().ScanCompareAndWriteAll(p, n, true);
         }},
    };
    const sim::SimRingDescription layout = [] {
        sim::SimRingDescription d;
        std::string error;
        EXPECT_TRUE(sim::ParseRing(kOfflineTwo, d, error)) << error;
        return d;
    }();
    for (const auto& [request, write] : writers) {
        for (const Way& way : ways) {
            for (uint8_t id = 0; id < 4; ++id) {
                const bool onRing = std::ranges::any_of(layout.devices, [&](const auto& d) { return d.id == id; });
                if (onRing != way.onTheRing) continue;
                SCOPED_TRACE(std::string(request) + ", " + way.name + ", ID " + std::to_string(id));
                sent_.DeleteDevices();  // read afresh from the ring
                Ring(kOfflineTwo);
                way.apply(sent_, id);
                reply_ = CSiltaBufferReport(7);
                const bool answered = write(params_, sent_);
                EXPECT_EQ(answered, reply_.GetStatus() == 0);
                if (!answered) {
                    EXPECT_EQ(reply_.GetStatus(), 34);
                    EXPECT_TRUE(Writes().empty()) << "a refusal changed the ring: " << Text(Writes());
                    continue;
                }
                // What the ring holds now, read back.
                CSiltaNetwork held;
                CSiltaNetworkScanState scan;
                InitNetworkScanState(scan);
                CSiltaBufferReport ignored(7);
                ScanParameters read = params_;
                read.state = &scan;
                read.link.reply = &ignored;
                read.configuration = &held;
                ASSERT_TRUE(CSiltaNetworkReader().ScanAndRead(read)) << int(ignored.GetStatus());
                for (uint8_t d = 0; d < CSiltaNetwork::kSlotCount; ++d) {
                    const CSiltaDevice* mine = sent_.GetDevice(d);
                    if (!mine) continue;
                    const CSiltaDevice* there = held.GetDevice(d);
                    ASSERT_NE(there, nullptr) << "answered 0 with ID " << int(d) << " not written";
                    EXPECT_TRUE(DevicesMatch(*there, *mine)) << "ID " << int(d) << " does not hold what was sent";
                }
            }
        }
    }
}

// Writing a PC device set to console emulation of brand 1 over RS232 would cut the link.
TEST_F(Offline, EmulationHazardOnRs232RefusesBothSendsWithoutWriting) {
    struct Case {
        PortKind kind;
        bool refused;
    };
    for (const Case c : {Case{PortKind::Com, true}, Case{PortKind::Ethernet, false}}) {
        Ring(kOfflineTwo, c.kind);
        CSiltaEmulationModeSetup& e = sent_.GetDevice(0)->emulation;
        e.brand = 1;
        e.connection = 1;
        e.channelGroup = 0;
        CSiltaNetworkWriter send;
        CSiltaNetworkWriterAllWS sendAll;
        reply_ = CSiltaBufferReport(7);
        EXPECT_EQ(send.ScanCompareAndWrite(params_, sent_, false), !c.refused);
        EXPECT_EQ(reply_.GetStatus(), c.refused ? 35 : 0);
        reply_ = CSiltaBufferReport(7);
        EXPECT_EQ(sendAll.ScanCompareAndWriteAll(params_, sent_, true), !c.refused);
        EXPECT_EQ(reply_.GetStatus(), c.refused ? 35 : 0);
        if (c.refused) {
            EXPECT_TRUE(Writes().empty()) << Text(Writes());
        }
    }
}

}  // namespace
}  // namespace silta
