// Wire form of the network scan state, against bytes written by hand from the record
// table; and the init/reset rules of the scan records.
#include "model/scan/scan_wire.h"

#include <gtest/gtest.h>

#include <string>

#include "model/settings/system_setup_preset.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// Everything of a record after its type code (198 bytes).
const std::string kRecordBody =
    "02"                                                // link state: both fibre connections enabled
    "00 DD"                                             // firmware revision 2.21
    "01 02"                                             // hardware revision 2.58
    "11 12 10 1F 20 21 22 23"                           // system setup bytes 1 2 0 15 16 17 18 19
    "13 14 15 16 17 18 19 1A 1B 1C 1D 1E"               // flag bytes 3..14
    "30 31 32 33 34 35 36 37 38 39 3A 3B"               // audio input map
    "3C 3D 3E 3F 40 41 42 43 44 45 46 47"
    "02 03 04 FD 00 01"                                 // emulation: group, brand, connection, -3, phantom, PAD
    "00 00 01 01 02 02 03 03 04 04 05 05"               // emulation map
    "06 06 07 07 08 00 09 01 0A 02 0B 03"
    "00"                                                // Ethernet
    "A1 A2 A3"                                          // system-setup, input-map, channel-group agreement
    "61 62 63"                                          // clock source, master priority, termination
    "04 00 00 00 00 00 00 F8 3F 03 00 00 00"            // clock output: kind 4, phase 1.5, unit 3
    "80 C0 81 C1 82 C2 83 C3 84 C4 85 C5 86 C6 87 C7"   // port table
    "88 C8 89 C9 8A CA 8B CB 8C CC 8D CD 8E CE 8F CF"
    "00 08 01 09 00 0A 01 0B 00 0C 01 0D 00 0E 01 0F"   // MADI streams
    "00 10 01 11 00 12 01 13 00 14 01 15 00 16 01 17"
    "FF 30 FF 31 FF 32 FF 33 FF 34 FF 35 FF 36 FF 37"   // MADI CAT streams
    "FF 38 FF 39 FF 3A FF 3B FF 3C FF 3D FF 3E FF 3F"
    "02 05"                                             // console card
    "0F";                                               // SRC mask

// One type-code byte plus the 198 of the body gives a 199-byte record. The ID that precedes a
// record in a full state is not included; the tests add it themselves.
std::string Record(const char* typeHex) { return std::string(typeHex) + " " + kRecordBody; }

// Checks fields from across the record against literals from kRecordBody. The type code is left to
// the callers, since they vary it.
void ExpectBodyFields(const CSiltaDeviceScanRecord& r) {
    EXPECT_EQ(r.linkState, 2);
    // The revisions are sent high byte first, so 00 DD reads as 0x00DD = 221, meaning 2.21, and 01
    // 02 as 258, meaning 2.58.
    EXPECT_EQ(r.firmwareRevision, 0x00DD);
    EXPECT_EQ(r.hardwareRevision, 0x0102);
    // The wire has 11 12 10 here, setup bytes 1, 2, 0, so the Ethernet value comes third although
    // it is byte 0 of the setup.
    EXPECT_EQ(r.globalSetup.system.systemEthernet, 0x10);
    EXPECT_EQ(r.globalSetup.system.fibreSpeed, 0x11);
    EXPECT_EQ(r.globalSetup.system.sampleRate, 0x12);
    EXPECT_EQ(r.globalSetup.system.flags[0], 0x13);
    EXPECT_EQ(r.globalSetup.system.digicoControl, 0x1F);
    EXPECT_EQ(r.globalSetup.system.freeChannels, 0x23);
    // The map starts at 30 and rises by one, so entry 23 is 0x30 + 23 = 0x47. Checking the last
    // entry shows that the whole run was read in place.
    EXPECT_EQ(r.globalSetup.inputMap.entries[23], 0x47);
    EXPECT_EQ(r.emulation.channelGroup, 2);
    // FD is 253 unsigned, or 253 - 256 = -3 as a signed byte.
    EXPECT_EQ(r.emulation.gainOffset, -3);
    EXPECT_EQ(r.emulation.managePhantom, 0);
    EXPECT_EQ(r.emulation.managePad, 1);
    EXPECT_EQ(r.emulation.map[11], (CSiltaEmulationMapEntry{11, 3}));
    EXPECT_EQ(r.ethernet, 0);
    EXPECT_EQ(r.systemSetupAgrees, 0xA1);
    EXPECT_EQ(r.inputMapAgrees, 0xA2);
    EXPECT_EQ(r.channelGroupAgrees, 0xA3);
    EXPECT_EQ(r.clockSource, 0x61);
    EXPECT_EQ(r.termination, 0x63);
    // The phase is an eight-byte double, low byte first: 1.5 is 3FF8000000000000, sent as six zero
    // bytes, then F8 3F. Kind takes one byte and unit four.
    EXPECT_EQ(r.clockOutput, (CSiltaClockOutputSetup{4, 1.5, 3}));
    EXPECT_EQ(r.ports[0], (CSiltaModuleCode{0x80, 0xC0}));
    // Port i carries 80 + i and C0 + i, so the last pair, 8F CF, shows that all 16 were taken in
    // order.
    EXPECT_EQ(r.ports[15], (CSiltaModuleCode{0x8F, 0xCF}));
    EXPECT_EQ(r.madiStreams.entries[15], (CSiltaStreamEntry{1, 0x17}));
    EXPECT_EQ(r.madiCatStreams.entries[0], (CSiltaStreamEntry{255, 0x30}));
    EXPECT_EQ(r.consoleCard, (CSiltaConsoleCard{2, 5}));
    EXPECT_EQ(r.srcMask, 0x0F);
}

class ScanWire : public ::testing::Test {
protected:
    // The preset is reset before the state is initialised, so that anything the initialisation
    // takes from it is the same for each test, whatever ran before.
    void SetUp() override {
        ResetSystemSetupPresetForTesting();
        InitNetworkScanState(state);
    }
    CSiltaNetworkScanState state;
};

TEST_F(ScanWire, RecordReadsEachFieldFromItsOffsetAndWritesBack) {
    const auto golden = Hex(Record("2C"));
    // Checks the hand-written bytes themselves: 1 + 198 must match the size constant, or a
    // miscounted table would show up as a misleading read failure.
    ASSERT_EQ(golden.size(), kDeviceScanRecordWireSize);
    auto b = BufferOf(golden);
    CSiltaDeviceScanRecord r;
    InitDeviceScanRecord(r);
    ASSERT_TRUE(ReadDeviceScanRecord(b, r));
    EXPECT_EQ(b.Remaining(), 0u);
    EXPECT_EQ(r.typeCode, 0x2C);
    ExpectBodyFields(r);

    CSiltaDataBuffer out;
    ASSERT_TRUE(WriteDeviceScanRecord(out, r));
    // Compares all 199 bytes, which also covers the fields that ExpectBodyFields does not look at.
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));
}

TEST_F(ScanWire, EmptyStateIsTwoBytesAndLeavesEveryRecordAbsent) {
    CSiltaDataBuffer out;
    ASSERT_TRUE(WriteNetworkScanState(out, state));
    // The PC device ID, 255 when unset, then the record count. Absent records add no bytes.
    EXPECT_EQ(ToHex(out.Bytes()), "FF 00");

    // A device ID other than the initial 255 shows that the byte is really read.
    auto in = BufferOf(Hex("05 00"));
    ASSERT_TRUE(ReadNetworkScanState(in, state));
    EXPECT_EQ(state.pcDeviceId, 5);
    for (const auto& r : state.records) {
        EXPECT_EQ(r.present, 0);
        EXPECT_EQ(r.typeCode, 255);
    }
}

TEST_F(ScanWire, TwoRecordsLandAtTheirIdsOnly) {
    // PC device ID 3 and a count of 2, then each record after its ID: 3, and hex 11, which is 17.
    const auto golden = Hex("03 02  03 " + Record("05") + "  11 " + Record("2D"));
    auto in = BufferOf(golden);
    ASSERT_TRUE(ReadNetworkScanState(in, state));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(state.pcDeviceId, 3);
    for (int id = 0; id < 24; ++id) {
        const auto& r = state.records[id];
        // The bool is compared as 0 or 1, so present must be exactly 1 for these two IDs and 0 for
        // the rest.
        EXPECT_EQ(r.present, id == 3 || id == 17) << id;
        if (!r.present) {
            EXPECT_EQ(r.typeCode, 255) << id;
        }
    }
    EXPECT_EQ(state.records[3].typeCode, 5);
    EXPECT_EQ(state.records[17].typeCode, 0x2D);
    ExpectBodyFields(state.records[17]);
    EXPECT_EQ(state.presentMask, (std::array<uint8_t, 24>{})) << "masks do not travel";

    CSiltaDataBuffer out;
    ASSERT_TRUE(WriteNetworkScanState(out, state));
    // Records are stored by ID, not in order of arrival. The bytes come back the same because the
    // input already lists 3 before 17.
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));
}

TEST_F(ScanWire, FullStateHoldsAll24) {
    std::string hex = "00 18";
    for (int id = 0; id < 24; ++id) {
        const char digits[] = "0123456789ABCDEF";
        // Two hex digits from the high and low half of the ID: 23 gives digits 1 and 7, so "17".
        const std::string idHex{digits[id >> 4], digits[id & 15]};
        hex += " " + idHex + " " + Record(idHex.c_str());  // type code = ID, for telling them apart
    }
    const auto golden = Hex(hex);
    // Two header bytes, then 24 times an ID byte and a 199-byte record, 4802 in all.
    ASSERT_EQ(golden.size(), 2u + 24u * 200u);
    auto in = BufferOf(golden);
    ASSERT_TRUE(ReadNetworkScanState(in, state));
    for (int id = 0; id < 24; ++id) {
        EXPECT_EQ(state.records[id].present, 1);
        EXPECT_EQ(state.records[id].typeCode, id);
    }
    CSiltaDataBuffer out;
    ASSERT_TRUE(WriteNetworkScanState(out, state));
    EXPECT_EQ(ToHex(out.Bytes()), ToHex(golden));
}

TEST_F(ScanWire, IdAbove23IsRefusedAndEarlierRecordsStay) {
    // Hex 18 is 24, the first ID past the end of the table; 1E and FF lie further out.
    for (const char* badId : {"18", "1E", "FF"}) {
        // Starts afresh for each bad ID, so that record 4 must come from this read and not from
        // the round before.
        InitNetworkScanState(state);
        auto in = BufferOf(Hex("00 02  04 " + Record("07") + " " + badId + " " + Record("08")));
        EXPECT_FALSE(ReadNetworkScanState(in, state)) << badId;
        // A refused read is not rolled back: records read before the bad ID stay in the state. A
        // caller that gets false must not assume the state is unchanged.
        EXPECT_EQ(state.records[4].present, 1);
        EXPECT_EQ(state.records[4].typeCode, 7);
    }
    // Hex 17 is 23, the highest ID that is accepted, so the limit is tested from both sides.
    auto last = BufferOf(Hex("00 01  17 " + Record("09")));
    EXPECT_TRUE(ReadNetworkScanState(last, state));
    EXPECT_EQ(state.records[23].typeCode, 9);
}

TEST_F(ScanWire, EveryProperPrefixIsRefused) {
    // The count of 2 is what makes a cut right after the first record, at 2 + 200 = 202 bytes, a
    // refusal and not a shorter valid state.
    const auto golden = Hex("03 02  03 " + Record("05") + "  11 " + Record("2D"));
    const auto accepted = test::PrefixesAccepted(golden, [](CSiltaDataBuffer& b) {
        CSiltaNetworkScanState s;
        InitNetworkScanState(s);
        return ReadNetworkScanState(b, s);
    });
    // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(accepted.empty()) << "first accepted prefix: " << accepted.front();

    const auto record = Hex(Record("2C"));
    const auto acceptedRecord = test::PrefixesAccepted(record, [](CSiltaDataBuffer& b) {
        // The record is not initialised first, because the result of the read is all that is
        // looked at.
        CSiltaDeviceScanRecord r;
        return ReadDeviceScanRecord(b, r);
    });
    EXPECT_TRUE(acceptedRecord.empty()) << "first accepted prefix: " << acceptedRecord.front();
}

TEST_F(ScanWire, InitGivesAbsentRecordsWithTheFirstFourPortsUnset) {
    for (const auto& r : state.records) {
        EXPECT_EQ(r.typeCode, 255);
        EXPECT_EQ(r.present, 0);
        EXPECT_EQ(r.systemSetupAgrees, 1);
        EXPECT_EQ(r.scanValue1, -1);
        for (int p = 0; p < 16; ++p) {
            // Ports 0 to 3 start as 255, 255 and ports 4 to 15 as 0, 2. The reset test below
            // depends on the same split.
            EXPECT_EQ(r.ports[p], (p < 4 ? CSiltaModuleCode{255, 255} : CSiltaModuleCode{0, 2})) << p;
        }
        EXPECT_EQ(r.madiStreams, CSiltaStreamTable{});
        EXPECT_EQ(r.consoleCard, (CSiltaConsoleCard{255, 0}));
        EXPECT_EQ(r.srcMask, 255);
    }
    EXPECT_EQ(state.pcDeviceId, 255);
}

TEST_F(ScanWire, ResetClearsWhatTheScanFindsButKeepsTheSnapshot) {
    // Fills record 3 with values that differ from the initial ones, so that a cleared field can be
    // told from a kept one.
    auto in = BufferOf(Hex("03 01  03 " + Record("05")));
    ASSERT_TRUE(ReadNetworkScanState(in, state));
    // The masks, the scan values and the report are not part of the record's wire form, so they
    // are set by hand to something the reset has to undo.
    state.presentMask[3] = 1;
    state.oneLinkMask[3] = 1;
    // The reference is used again after the reset, which works because the reset changes the
    // records in place.
    auto& r = state.records[3];
    r.scanValue1 = 7;
    r.scanByte2 = 7;
    r.report.inputChannelCount = 16;

    ResetDeviceScanRecords(state);
    EXPECT_EQ(state.pcDeviceId, 255);
    EXPECT_EQ(state.presentMask[3], 0);
    EXPECT_EQ(state.oneLinkMask[3], 0);
    EXPECT_EQ(r.typeCode, 255);
    EXPECT_EQ(r.present, 0);
    EXPECT_EQ(r.linkState, 0);
    // The three agreement fields held A1, A2 and A3 from the read. Their cleared value is 1, not
    // 0, the same as after initialisation.
    EXPECT_EQ(r.systemSetupAgrees, 1);
    EXPECT_EQ(r.inputMapAgrees, 1);
    EXPECT_EQ(r.channelGroupAgrees, 1);
    EXPECT_EQ(r.scanValue1, -1);
    EXPECT_EQ(r.scanByte2, 0);
    EXPECT_EQ(r.report, CSiltaScanReportScratch{});
    // Port 3 held 83 C3 and is cleared; port 4 below keeps what was read. The reset touches the
    // first four ports and leaves the later ones alone.
    EXPECT_EQ(r.ports[3], (CSiltaModuleCode{255, 255}));
    EXPECT_EQ(r.ports[4], (CSiltaModuleCode{0x84, 0xC4})) << "snapshot kept";
    // From here on the values are those of kRecordBody. Code that runs after a reset can still
    // find them in a record marked absent, so present has to be checked before they are used as
    // current.
    EXPECT_EQ(r.firmwareRevision, 0x00DD);
    EXPECT_EQ(r.globalSetup.inputMap.entries[0], 0x30);
    EXPECT_EQ(r.clockOutput.kind, 4);
    EXPECT_EQ(r.srcMask, 0x0F);
}

}  // namespace
}  // namespace silta
