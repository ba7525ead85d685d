// The scan of the ring against simulated rings on the in-process port: what each failure
// puts into the reply, the agreement rules, console channel groups and the request
// shapes the simulator saw.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/scan/scan_wire.h"
#include "server/devicelink/codecs/codec_system_setup.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/scanner/scanner.h"
#include "server/devicelink/scanner/scanner_light.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::ToHex;

// The tests parse a short text into a simulated ring, run a scanner against it through an
// in-process port, and judge the outcome from three sides: the status and data in `reply_`, the
// records in `state_`, and the requests in the ring's log. `Ring()` comes first in each test
// because it creates the ring and the port and points `params_` at them. Options such as a channel
// group table are set after it and before the scan. Tests that loop over cases build a new ring
// for each one and replace `reply_` themselves.
constexpr const char* kPcAlone = "0 5 auto 0064 00DD A01-0005 pc\n";
// IDs and positions in the ring coincide here, so a record index, a ring address and an index for
// `Edit` name the same device, except that the PC device is addressed as 255.
constexpr const char* kThree =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 6  auto 0010 00DD A01-0006\n"
    "2 61 auto 0020 00DD B02-0210 one-fibre\n";

class Scan : public ::testing::Test {
protected:
    // A second call starts from a new ring, port and scan state, but leaves `reply_` and the
    // optional fields of `params_` as the previous scan left them.
    void Ring(const std::string& text, PortKind kind = PortKind::Ethernet) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        port_ = test::MakeSimPort(*ring_, kind);
        InitNetworkScanState(state_);
        params_.state = &state_;
        // The link holds plain pointers, so it is rebuilt whenever the port is. Assigning a new
        // value to `reply_` later keeps its address, and the link still reaches it.
        params_.link = {port_.get(), &reply_, false};
    }

    bool RunScan() { return scanner_.Scan(params_); }

    // The scan state behind the status byte, as the client reads it.
    CSiltaNetworkScanState ReplyState() {
        // The checks here are EXPECTs because an ASSERT can't be used in a function that returns a
        // value.
        CSiltaDataBuffer b;
        const std::vector<uint8_t> data = test::DataOf(reply_);
        EXPECT_TRUE(b.WriteBytes(data));
        CSiltaNetworkScanState s;
        InitNetworkScanState(s);
        EXPECT_TRUE(ReadNetworkScanState(b, s));
        return s;
    }

    // Request codes (byte 1) sent to ring address `address`, in order.
    std::vector<uint8_t> CodesTo(uint8_t address) const {
        std::vector<uint8_t> codes;
        // The address is byte 3 of a request, so anything of three bytes or fewer is passed over
        // instead of being read past its end.
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 3 && e.request[3] == address) codes.push_back(e.request[1]);
        return codes;
    }

    // Members are destroyed in reverse order, so the port goes before the ring it was made on.
    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<CSiltaPortInProcess> port_;
    CSiltaBufferReport reply_{7};
    CSiltaNetworkScanState state_;
    ScanParameters params_;
    CSiltaNetworkScanner scanner_;
};

TEST_F(Scan, PcDeviceAloneGivesOnePresentRecordAndNoStatus) {
    Ring(kPcAlone);
    ASSERT_TRUE(RunScan());
    EXPECT_EQ(reply_.GetStatus(), 0);
    // A successful scan leaves just the header: the records reach the client through the reply
    // only when the scan fails.
    EXPECT_EQ(reply_.Length(), CSiltaBufferReport::kHeaderBytes);
    EXPECT_EQ(state_.pcDeviceId, 0);
    // Counting over all the records shows that no other ID was marked present by mistake.
    EXPECT_EQ(std::count_if(state_.records.begin(), state_.records.end(), [](auto& r) { return r.present; }), 1);
    EXPECT_EQ(state_.records[0].typeCode, 5);
    EXPECT_EQ(state_.records[0].firmwareRevision, 0x00DD);
    EXPECT_EQ(state_.records[0].hardwareRevision, 0x0064);
    EXPECT_EQ(state_.records[0].linkState, 2);
    // The PC device is asked at address 255: signature, ID, then the masks.
    const auto log = ring_->Log();
    ASSERT_GE(log.size(), 3u);
    // The first byte counts the bytes before the checksum, and the checksum is the low byte of
    // their sum: 04 + F0 + 00 + FF = 1F3, which gives F3.
    EXPECT_EQ(ToHex(log[0].request), "04 F0 00 FF F3");
    EXPECT_EQ(ToHex(log[1].request), "04 80 00 FF 83");
    EXPECT_EQ(ToHex(log[2].request), "04 F1 00 FF F4");
}

TEST_F(Scan, ThreeConsistentDevicesWithTheirLinksAndSettings) {
    Ring(kThree);
    ASSERT_TRUE(RunScan()) << int(reply_.GetStatus());
    for (uint8_t id : {0, 1, 2}) {
        EXPECT_TRUE(state_.records[id].present) << int(id);
        EXPECT_TRUE(IsScanRecordConsistent(state_.records[id])) << int(id);
    }
    EXPECT_EQ(state_.records[1].typeCode, 6);
    EXPECT_EQ(state_.records[2].typeCode, 61);
    EXPECT_EQ(state_.records[1].linkState, 2);
    EXPECT_EQ(state_.records[2].linkState, 1);  // one fibre
    // Ring devices: signature first, then system setup, input map, clock (in that order).
    const std::vector<uint8_t> codes = CodesTo(1);
    // The count is asserted first so that a scan that stopped early fails here instead of indexing
    // past the end.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[0], 0xF0);
    EXPECT_EQ(codes[1], 0xE0);
    EXPECT_EQ(codes[2], 0xE4);
    EXPECT_EQ(codes[3], 0x81);
    // The FX device's MADI CAT block is read.
    const std::vector<uint8_t> fx = CodesTo(2);
    // Only the presence of the request is checked, not its place among the others.
    EXPECT_NE(std::find(fx.begin(), fx.end(), 0x87), fx.end());
}

// IDs 0 and 2 hold the same setup and ID 1 a changed one, so a disagreement has to land on ID 1
// alone. A difference in the flags or the free channels must not count as one.
TEST_F(Scan, SystemSetupAgreesOnlyOnItsSharedBytes) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(CSiltaSystemSetup&);
        bool agrees;
    };
    const Case cases[] = {
        {"a flag byte", [](CSiltaSystemSetup& s) { s.flags[2] ^= 1; }, true},
        {"free channels", [](CSiltaSystemSetup& s) { s.freeChannels = 9; }, true},
        {"sample rate", [](CSiltaSystemSetup& s) { s.sampleRate = 3; }, false},
        {"audio channels", [](CSiltaSystemSetup& s) { s.audioChannels = 16; }, false},
    };
    for (const Case& c : cases) {
        Ring(kThree);
        CSiltaSystemSetup base;
        CSiltaSystemSetup changed = base;
        c.change(changed);
        std::array<uint8_t, 16> a{}, b{};
        // The devices hold the setup as encoded bytes, so both versions go through the codec
        // before they are put into the ring.
        EncodeSystemSetup(base, a);
        EncodeSystemSetup(changed, b);
        for (size_t i : {0u, 2u}) ring_->Edit(i, [&](sim::SimDevice& d) { d.system_setup = a; });
        ring_->Edit(1, [&](sim::SimDevice& d) { d.system_setup = b; });
        // The last two cases both expect status 4, so a reply kept from the third could make the
        // fourth pass on an old status.
        reply_ = CSiltaBufferReport(7);
        const bool ok = RunScan();
        EXPECT_EQ(ok, c.agrees) << c.what;
        EXPECT_EQ(state_.records[1].systemSetupAgrees, c.agrees ? 1 : 0) << c.what;
        if (!c.agrees) {
            EXPECT_EQ(reply_.GetStatus(), 4) << c.what;
            const CSiltaNetworkScanState told = ReplyState();
            EXPECT_EQ(told.pcDeviceId, 0);
            EXPECT_EQ(told.records[1].systemSetupAgrees, 0) << c.what;
            // ID 2 comes after the device that disagrees, so its 1 shows that the scan went on
            // comparing after the first mismatch.
            EXPECT_EQ(told.records[2].systemSetupAgrees, 1) << c.what;
        }
    }
}

TEST_F(Scan, InputMapDifferenceReportsStatus4) {
    Ring(std::string(kThree));
    // One differing entry is enough to make the whole map disagree.
    ring_->Edit(2, [](sim::SimDevice& d) { d.input_map[3] = 7; });
    ASSERT_FALSE(RunScan());
    EXPECT_EQ(reply_.GetStatus(), 4);
    EXPECT_EQ(ReplyState().records[2].inputMapAgrees, 0);
}

TEST_F(Scan, TwoDevicesOnOneConsoleChannelGroupConflict) {
    // Both devices start on group 0, the second number of `console=1/0`.
    Ring("0 5 auto 0064 00DD A01-0005 pc console=1/0\n"
         "1 6 auto 0001 00DD A01-0006 console=1/0\n");
    ASSERT_FALSE(RunScan());
    EXPECT_EQ(reply_.GetStatus(), 4);
    // The device scanned first keeps the group, and the later one on the same group is marked.
    EXPECT_EQ(state_.records[0].channelGroupAgrees, 1);
    EXPECT_EQ(state_.records[1].channelGroupAgrees, 0);
    EXPECT_EQ(ReplyState().records[1].channelGroupAgrees, 0);
}

TEST_F(Scan, ChannelGroupTableMovesEachDeviceFirst) {
    Ring("0 5 auto 0064 00DD A01-0005 pc console=1/0\n"
         "1 6 auto 0001 00DD A01-0006 console=1/0\n");
    // Without the table this ring fails, as in the test above. The entries that neither device
    // uses hold 255, both here and in the table the scanner reports back.
    const ChannelGroupTable table{1, 0, 255, 255};  // ID 1 on group 0, ID 0 on group 1
    params_.channelGroups = &table;
    ASSERT_TRUE(RunScan()) << int(reply_.GetStatus());
    EXPECT_EQ(state_.records[0].emulation.channelGroup, 1);
    EXPECT_EQ(state_.records[1].emulation.channelGroup, 0);
    EXPECT_EQ(scanner_.ChannelGroupsFound(), (ChannelGroupTable{1, 0, 255, 255}));
    // Only the device that had to move was sent its corrected setup.
    const std::vector<uint8_t> pc = CodesTo(255), other = CodesTo(1);
    // Both devices start on group 0, so ID 0 needs one write to reach group 1 and ID 1 is already
    // where the table wants it.
    EXPECT_EQ(std::count(pc.begin(), pc.end(), 0x0A), 1);
    EXPECT_EQ(std::count(other.begin(), other.end(), 0x0A), 0);
    // The simulated devices are checked as well as the records, which shows that the move reached
    // the hardware side.
    EXPECT_EQ(ring_->Device(0).EmulationChannelGroup(), 1);
    EXPECT_EQ(ring_->Device(1).EmulationChannelGroup(), 0);
}

TEST_F(Scan, RingDeviceWithUnsupportedFirmwareIsNotAskedForSettings) {
    Ring("0 5 auto 0064 00DD A01-0005 pc\n"
         "1 6 auto 0001 00DC A01-0006\n");
    ASSERT_FALSE(RunScan());
    EXPECT_EQ(reply_.GetStatus(), 4);
    // Comparing the whole list proves that nothing followed the signature request.
    EXPECT_EQ(CodesTo(1), std::vector<uint8_t>{0xF0});
    const CSiltaNetworkScanState told = ReplyState();
    // The refused device still has its revision in the reply, so the client can tell which
    // firmware was found.
    EXPECT_EQ(told.records[1].firmwareRevision, 0x00DC);
}

// One row per way the PC device can fail, with the reply data the client reads.
TEST_F(Scan, PcDeviceFailuresCarryTheirStatusAndData) {
    struct Case {
        const char* what;
        std::string ring;
        PortKind kind;
        uint8_t status;
        std::vector<uint8_t> data;
    };
    const std::string unknown = "0 5 150/0/0 0064 00DD A01-0005 pc mismatch\n";
    // Only the firmware failure carries data, the revision with its high byte first: 01DE becomes
    // 01 DE. A silent device gives 12 on Ethernet and USB but 13 on RS232.
    const Case cases[] = {
        {"firmware", "0 5 auto 0064 01DE A01-0005 pc\n", PortKind::Ethernet, 5, {0x01, 0xDE}},
        {"unknown product", unknown, PortKind::Ethernet, 6, {}},
        {"no ID", "- 5 auto 0064 00DD A01-0005 pc\n", PortKind::Ethernet, 7, {}},
        {"silent on Ethernet", "0 5 auto 0064 00DD A01-0005 pc silent\n", PortKind::Ethernet, 12, {}},
        {"silent on USB", "0 5 auto 0064 00DD A01-0005 pc silent\n", PortKind::Usb, 12, {}},
        {"silent on RS232", "0 5 auto 0064 00DD A01-0005 pc silent\n", PortKind::Com, 13, {}},
        // In console emulation the device hears nothing at 57600 baud.
        {"console emulation on RS232", "0 5 auto 0064 00DD A01-0005 pc console\n", PortKind::Com, 13, {}},
    };
    for (const Case& c : cases) {
        Ring(c.ring, c.kind);
        reply_ = CSiltaBufferReport(7);
        EXPECT_FALSE(RunScan()) << c.what;
        EXPECT_EQ(reply_.GetStatus(), c.status) << c.what;
        // Comparing as hex text makes a failure print readable bytes, and an empty reply compares
        // as an empty string.
        EXPECT_EQ(ToHex(test::DataOf(reply_)), ToHex(c.data)) << c.what;
    }
}

TEST_F(Scan, FailedInstructionOfARingDeviceNamesItWithStatus9) {
    Ring(kThree);
    // The fault is tied to one code, so ID 1 still answers the signature and system setup requests
    // that come before the input map.
    ring_->InjectFault({.device = 1, .code = 0xE4, .kind = sim::SimFaultKind::NoAnswer});
    ASSERT_FALSE(RunScan());
    EXPECT_EQ(reply_.GetStatus(), 9);
    EXPECT_EQ(ToHex(test::DataOf(reply_)), "16 01");  // AudioInputMapRead (22), ID 1
}

TEST_F(Scan, GivenSetupAndMapAreWrittenInsteadOfCompared) {
    Ring(kThree);
    // This difference would end the scan with status 4 if the maps were compared. The value 2
    // written below differs from it, so a device that was skipped would show.
    ring_->Edit(1, [](sim::SimDevice& d) { d.input_map[0] = 9; });
    CSiltaAudioInputMap map;
    map.entries[0] = 2;
    params_.inputMapToWrite = &map;
    ASSERT_TRUE(RunScan()) << int(reply_.GetStatus());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ring_->Device(i).input_map[0], 2) << i;
    // The record has to hold the written map, not the 9 the device had before.
    EXPECT_EQ(state_.records[1].globalSetup.inputMap, map);
}

TEST_F(Scan, SkipSettingsLeavesSystemSetupEmulationAndEthernetUnread) {
    // This is the ring whose two devices conflict over group 0. With the settings skipped, the
    // emulation is not read, so the conflict goes unnoticed and the scan succeeds.
    Ring("0 5 auto 0064 00DD A01-0005 pc console=1/0\n"
         "1 6 auto 0001 00DD A01-0006 console=1/0\n");
    params_.skipSettings = 1;
    ASSERT_TRUE(RunScan()) << int(reply_.GetStatus());
    const std::vector<uint8_t> codes = CodesTo(1);
    for (uint8_t code : {0xE0, 0x8A, 0x86}) EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 0) << int(code);
}

TEST_F(Scan, LightScanAsksOnlyWhoIsThere) {
    Ring(kThree);
    CSiltaNetworkScannerA light;
    ASSERT_TRUE(light.Scan(params_)) << int(reply_.GetStatus());
    EXPECT_EQ(CodesTo(1), std::vector<uint8_t>{0xF0});
    EXPECT_EQ(CodesTo(2), std::vector<uint8_t>{0xF0});
    const std::vector<uint8_t> pc = CodesTo(255);
    // The PC device gets the same three opening requests as in a full scan: signature, ID, masks.
    EXPECT_EQ(pc, (std::vector<uint8_t>{0xF0, 0x80, 0xF1}));
}

TEST_F(Scan, LightScanReportsAFailedSignatureAsTheInstruction) {
    Ring("0 5 auto 0064 00DD A01-0005 pc silent\n", PortKind::Com);
    CSiltaNetworkScannerA light;
    ASSERT_FALSE(light.Scan(params_));
    // A full scan reports the same silent device on RS232 as status 13. The light scan names the
    // failed instruction instead, with the PC device given by its address: FF is 255.
    EXPECT_EQ(reply_.GetStatus(), 9);
    EXPECT_EQ(ToHex(test::DataOf(reply_)), "01 FF");
}

}  // namespace
}  // namespace silta
