// Every one of the 54 instructions against the simulated ring over an in-process port:
// the request the ring logged, byte for byte (written by hand from the instruction
// table), and the record decoded from its reply. Writes are read back with their read.

#include <gtest/gtest.h>

#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

// An instruction for a whole settings record; the read tests leave the source empty and pass a
// target to Exchange instead.
DeviceInstruction SetInstr(uint8_t number, uint8_t id, DeviceSource source = {}) {
    DeviceInstruction in;
    in.number = number;
    in.deviceId = id;
    in.source = source;
    return in;
}

// An instruction for a run of channels. The count must match the items in the source, and a read
// needs a target with at least that many.
DeviceInstruction Block(uint8_t number, uint8_t id, uint16_t first, uint8_t count, DeviceSource source = {}) {
    DeviceInstruction in = SetInstr(number, id, source);
    in.firstChannel = first;
    in.count = count;
    return in;
}

// The ring: the device at index i has ring ID i. Types chosen for their layouts: 5 (four
// port pairs), 25 (card satellite: three pairs and the card ID), 32 (FX card: eight
// pairs), 61 (MADI CAT block with port pairs), 119 (16 MADI streams), 15 (card setup),
// 9 (MADI CAT streams only), 67 (HJ6 port).
constexpr DeviceTypeCode kTypes[] = {5, 25, 32, 61, 119, 15, 9, 67};

// Each test gets a new ring of eight devices, so changes made by one test do not reach the next. A
// typical test writes a record, compares the request bytes, reads the record back into a fresh
// object and compares the two.
class InstructionSet : public ::testing::Test {
protected:
    void SetUp() override {
        // Index and ring ID are the same here, so Edit(3) and an instruction for ID 3 reach the
        // same device until a test changes an ID.
        for (uint8_t id = 0; id < std::size(kTypes); ++id) {
            sim::SimDevice d = sim::SimDevice::Blank();
            d.id = id;
            d.type = kTypes[id];
            d.signature = *sim::SignatureOfType(kTypes[id]);
            ring_.AddDevice(d);
        }
        port_ = test::MakeSimPort(ring_);
    }

    // Runs the instruction (expecting success) and returns the request the ring saw.
    std::string Exchange(const DeviceInstruction& in, const DeviceTarget& target = {}) {
        // The log is emptied first, so that a single entry means this instruction succeeded on its
        // first try.
        ring_.ClearLog();
        CSiltaBufferReport reply(1);
        EXPECT_TRUE(RunInstruction({port_.get(), &reply, false}, in, target))
            << "instruction " << int(in.number) << ", status " << int(reply.GetStatus());
        const std::vector<sim::SimLogEntry> log = ring_.Log();
        // Any other number of exchanges returns a text that matches no request, so the caller's
        // comparison fails and prints the count.
        return log.size() == 1 ? ToHex(log[0].request) : "exchanges: " + std::to_string(log.size());
    }
    void Edit(size_t index, const std::function<void(sim::SimDevice&)>& edit) { ring_.Edit(index, edit); }

    // Declared before the port so that it is destroyed after it; the port is made from this ring.
    sim::SimRing ring_;
    std::unique_ptr<CSiltaPortInProcess> port_;
};

// ---- 1 to 5: identity.

TEST_F(InstructionSet, SignatureStatusAndIds) {
    Edit(3, [](sim::SimDevice& d) {
        // The two bytes differ, so a swapped byte order would show.
        d.hardware_revision = 0x0102;
        d.firmware_revision = 0x00DD;
        d.serial = {'B', 2, 1, 10};
        d.one_fibre = true;
    });
    DeviceSignature signature;
    // The shape of a plain read: 04 is the index of the checksum, F0 the command, 03 the device,
    // and 04 + F0 + 03 gives F7.
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceSignatureRead, 3), &signature), "04 F0 00 03 F7");
    EXPECT_EQ(signature.type, 61);
    EXPECT_EQ(signature.HardwareRevision(), 0x0102);
    EXPECT_EQ(signature.FirmwareRevision(), 0x00DD);
    EXPECT_EQ(signature.connectionPoint, (CSiltaConnectionPoint{'B', 2, 1, 10}));

    // The device now answers in the 14-byte form. The request does not change, so the length of
    // the reply has to tell the forms apart.
    Edit(0, [](sim::SimDevice& d) { d.short_signature = true; });
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceSignatureRead, 255), &signature), "04 F0 00 FF F3");
    EXPECT_EQ(signature.type, 5);

    DeviceStatusMasks masks;
    EXPECT_EQ(Exchange(SetInstr(kInstrStatusRead, 255), &masks), "04 F1 00 FF F4");
    // Eight devices are on the ring, so the first mask is filled for IDs 0 to 7 and empty up to
    // 23. In the second mask just device 3 appears, the one with one_fibre set, and its entry is
    // 8, that is 1 << 3, and not 1.
    for (size_t n = 0; n < 24; ++n) {
        EXPECT_EQ(masks.first[n], n < 8 ? 1u << n : 0u) << n;
        EXPECT_EQ(masks.second[n], n == 3 ? 8u : 0u) << n;  // the bit's own value
    }

    uint8_t id = 255;
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceIDRead, 255), &id), "04 80 00 FF 83");
    EXPECT_EQ(id, 0);
    // The ID given to this instruction is the new one; the frame itself is addressed to FF. The
    // new ID 09 is followed by its complement F6. The two always add up to FF, so the checksum is
    // 05 for any ID, as the write of 0 below shows.
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceIDWrite, 9)), "08 00 00 FF 09 F6 55 AA 05");
    // The ring still finds the device at index 0, although its ID is now 9.
    EXPECT_EQ(ring_.Device(0).id, 9);
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceIDRead, 255), &id), "04 80 00 FF 83");
    EXPECT_EQ(id, 9);
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceIDWrite, 0)), "08 00 00 FF 00 FF 55 AA 05");
}

TEST_F(InstructionSet, SpecialModeWriteTakesTheDeviceOutOfConsoleEmulation) {
    Edit(0, [](sim::SimDevice& d) { d.SetConsoleEmulation(2, 1); });
    // The console owns the line at 57600 baud: first the port is reopened at 38400 (here
    // a second port stands for it).
    auto slow = std::make_unique<CSiltaPortInProcess>(PortKind::Com, [this](std::span<const uint8_t> request) {
        return ring_.Transfer(request, sim::SimLink::Serial(sim::kSimConsoleBaud));
    });
    DeviceInstruction escape = SetInstr(kInstrSpecialModeWrite, 0);
    escape.param2 = 1;
    ring_.ClearLog();
    CSiltaBufferReport reply(1);
    ASSERT_TRUE(RunInstruction({slow.get(), &reply, false}, escape));
    ASSERT_EQ(ring_.Log().size(), 1u);
    // This exchange uses the complement form: without the length byte the sum is 01, and its
    // complement is FE. The answer 02 01 FE is built the same way.
    EXPECT_EQ(ToHex(ring_.Log()[0].request), "03 01 00 FE");
    EXPECT_EQ(ToHex(ring_.Log()[0].reply), "02 01 FE");
    EXPECT_FALSE(ring_.Device(0).InConsoleEmulation());
    uint8_t id = 255;
    EXPECT_EQ(Exchange(SetInstr(kInstrDeviceIDRead, 255), &id), "04 80 00 FF 83");
}

// ---- Fixed settings blocks.

TEST_F(InstructionSet, EmulationModeSetup) {
    // Twelve map bytes follow the device ID, the first one filled and the other eleven FF for
    // unused; the connection 02 and the channel group 01 come behind them. 0x14 is 20, the index
    // of the checksum.
    CSiltaEmulationModeSetup setup;
    setup.map[0] = {2, 1};
    setup.connection = 2;
    setup.channelGroup = 1;
    setup.gainOffset = -3;
    setup.managePhantom = 1;
    setup.managePad = 0;
    EXPECT_EQ(Exchange(SetInstr(kInstrEmulationModeSetupWrite, 1, &setup)),
              "14 0A 00 01 22 FF FF FF FF FF FF FF FF FF FF FF 02 01 63 00 9C");
    CSiltaEmulationModeSetup read;
    // The reply does not supply this flag, so the 0 set here must still be there after the read.
    read.memoryFlag = 0;
    EXPECT_EQ(Exchange(SetInstr(kInstrEmulationModeSetupRead, 1), &read), "04 8A 00 01 8F");
    CSiltaEmulationModeSetup expected = setup;
    // The brand has no byte of its own in the frame; the decoder works it out from the connection.
    expected.brand = 1;  // from connection 2
    expected.memoryFlag = 0;
    EXPECT_EQ(read, expected);
}

TEST_F(InstructionSet, ClockSourceRs485VideoEthernet) {
    CSiltaLocalSettings s(25);
    s.clockSource = 2;
    s.masterPriority = 1;
    s.termination = 1;
    DeviceInstruction clock = SetInstr(kInstrClockSourceWrite, 1, &s);
    clock.param1 = 1;  // clock target 1: selector 0
    // One byte holds three settings: 0x80 for the termination, 0x08 for the master priority and 2
    // for the source, together 8A.
    EXPECT_EQ(Exchange(clock), "05 01 00 01 8A 91");
    CSiltaLocalSettings r(25);
    EXPECT_EQ(Exchange(SetInstr(kInstrClockSourceRead, 1), &r), "04 81 00 01 86");
    EXPECT_EQ(r.clockSource, 2);
    EXPECT_EQ(r.masterPriority, 1);
    EXPECT_EQ(r.termination, 1);

    // Every source value a model holds: the request byte, what the device keeps and what
    // the read gives back. Only 1 and 2 travel; every other source goes out as 0.
    struct Case {
        uint8_t source;
        const char* request;
        uint8_t kept;
    };
    const Case cases[] = {
        {0, "05 01 00 01 08 0F", 0x08},  {1, "05 01 00 01 09 10", 0x09}, {2, "05 01 00 01 0A 11", 0x0A},
        {3, "05 01 00 01 08 0F", 0x08},  {4, "05 01 00 01 08 0F", 0x08}, {5, "05 01 00 01 08 0F", 0x08},
        {6, "05 01 00 01 08 0F", 0x08},  {7, "05 01 00 01 08 0F", 0x08}, {8, "05 01 00 01 08 0F", 0x08},
        {9, "05 01 00 01 08 0F", 0x08},  {10, "05 01 00 01 08 0F", 0x08}, {255, "05 01 00 01 08 0F", 0x08},
    };
    // The priority stays 1 and the termination is 0, so the kept byte is 0x08 plus the source that
    // travels: 08, 09 or 0A.
    for (const Case& c : cases) {
        s.clockSource = c.source;
        s.termination = 0;
        EXPECT_EQ(Exchange(clock), c.request) << int(c.source);
        EXPECT_EQ(ring_.Device(1).clock_source, c.kept) << int(c.source);
        CSiltaLocalSettings back(25);
        Exchange(SetInstr(kInstrClockSourceRead, 1), &back);
        // The low three bits are the source; the mask removes the priority bit 0x08.
        EXPECT_EQ(back.clockSource, c.kept & 0x07) << int(c.source);
        EXPECT_EQ(back.masterPriority, 1) << int(c.source);
        EXPECT_EQ(back.termination, 0) << int(c.source);
    }

    CSiltaRs485Setup rs;
    rs.input = 3;
    // A port whose second value is 0 goes out with bit 7 set, and with 1 it goes out plain: {5, 0}
    // is 85, {5, 1} is 05 and {0x1F, 0} is 9F. The value 255 stays FF and has to come back as
    // {255, 0}.
    rs.ports = {{{5, 0}, {5, 1}, {255, 0}, {0x1F, 0}}};
    EXPECT_EQ(Exchange(SetInstr(kInstrRS485SetupWrite, 1, &rs)), "09 03 00 01 03 85 05 FF 9F 38");
    CSiltaRs485Setup rsRead;
    EXPECT_EQ(Exchange(SetInstr(kInstrRS485SetupRead, 1), &rsRead), "04 83 00 01 88");
    EXPECT_EQ(rsRead, rs);

    s.videoA = 1;
    s.videoB = 7;  // no such assignment: goes as 255
    EXPECT_EQ(Exchange(SetInstr(kInstrVideoSetupWrite, 1, &s)), "06 04 00 01 01 FF 0B");
    EXPECT_EQ(Exchange(SetInstr(kInstrVideoSetupRead, 1), &r), "04 84 00 01 89");
    EXPECT_EQ(r.videoA, 1);
    EXPECT_EQ(r.videoB, 255);

    const uint8_t on = 1;
    // On is sent as 02 and not as 01; the read turns it back into 1.
    EXPECT_EQ(Exchange(SetInstr(kInstrEthernetSetupWrite, 1, &on)), "05 06 00 01 02 0E");
    uint8_t ethernet = 0;
    EXPECT_EQ(Exchange(SetInstr(kInstrEthernetSetupRead, 1), &ethernet), "04 86 00 01 8B");
    EXPECT_EQ(ethernet, 1);
}

TEST_F(InstructionSet, InputMapSystemSetupAndDistribution) {
    CSiltaAudioInputMap map;
    // The frame has one byte for each of the 24 ring IDs. Setting the first two and the last shows
    // both ends of the block, and 4 + 24 gives 1C, the index of the checksum.
    map.entries[0] = 2;
    map.entries[1] = 1;
    map.entries[23] = 3;
    EXPECT_EQ(Exchange(SetInstr(kInstrAudioInputMapWrite, 1, &map)),
              "1C 64 00 01 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 87");
    CSiltaAudioInputMap mapRead;
    EXPECT_EQ(Exchange(SetInstr(kInstrAudioInputMapRead, 1), &mapRead), "04 E4 00 01 E9");
    EXPECT_EQ(mapRead, map);

    CSiltaSystemSetup setup;
    setup.fibreSpeed = 1;
    setup.sampleRate = 3;
    // The flags are packed eight to a byte. Flags 9 and 11 are bits 1 and 3 of the second group,
    // which gives the 0A in the frame, while flag 0 makes a 01.
    setup.flags[0] = setup.flags[9] = setup.flags[11] = 1;
    setup.systemEthernet = 1;
    setup.digicoControl = 1;
    setup.audioChannels = 96;
    setup.videoChannels = 16;
    setup.serialChannels = 8;
    setup.freeChannels = 8;
    // The channel counts go out as plain numbers, 96 as 60 and 16 as 10. The sample rate 3 is
    // recoded, as no byte of the frame is 03, and the read has to restore it.
    EXPECT_EQ(Exchange(SetInstr(kInstrSystemSetupWrite, 1, &setup)),
              "14 60 00 01 01 01 0A 01 01 01 FF FF 60 10 08 FF FF FF FF 08 FE");
    CSiltaSystemSetup setupRead;
    EXPECT_EQ(Exchange(SetInstr(kInstrSystemSetupRead, 1), &setupRead), "04 E0 00 01 E5");
    EXPECT_EQ(setupRead, setup);

    const uint8_t distribution = 7;
    // The setting takes two bytes, the value 07 and a zero.
    EXPECT_EQ(Exchange(SetInstr(kInstrAudioInputDistributionWrite, 1, &distribution)), "06 24 00 01 07 00 32");
    uint8_t distributionRead = 0;
    EXPECT_EQ(Exchange(SetInstr(kInstrAudioInputDistributionRead, 1), &distributionRead), "04 A4 00 01 A9");
    EXPECT_EQ(distributionRead, 7);
}

TEST_F(InstructionSet, HealthRead) {
    Edit(1, [](sim::SimDevice& d) {
        // Frame bytes 4..51: link 1 (state, TX, RX, partner), link 2, unread bytes, the reading.
        const std::vector<uint8_t> bytes = Hex(
            "03 27 10 00 01 02  04 00 00 00 0A 1E  AA AA AA AA AA AA AA AA AA AA AA AA"
            "11 22 33 44 55 66 AA 77  BB BB BB BB BB BB BB BB BB BB BB BB BB BB BB BB");
        std::copy(bytes.begin(), bytes.end(), d.health.begin());
    });
    CSiltaHealth health;
    // Values that the reply does not carry. They are set beforehand to show that decoding leaves
    // them alone.
    health.links[2].partner = 9;
    health.readings[10] = 42;
    EXPECT_EQ(Exchange(SetInstr(kInstrHealthRead, 1), &health), "04 F9 00 01 FE");
    EXPECT_EQ(health.links[0].transceiver, 3);
    EXPECT_FLOAT_EQ(health.links[0].txPower, 0.0f);
    EXPECT_FLOAT_EQ(health.links[0].rxPower, -40.0f);
    EXPECT_EQ(health.links[0].partner, 2);
    EXPECT_EQ(health.links[1].transceiver, 4);
    // A raw 0 has no logarithm, so the fixed value -127 stands for no power.
    EXPECT_EQ(health.links[1].txPower, -127.0f);
    EXPECT_FLOAT_EQ(health.links[1].rxPower, -30.0f);
    EXPECT_EQ(health.links[1].partner, 255);  // 30 is no ring ID
    const uint8_t readings[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(health.readings[i], readings[i]) << i;
    EXPECT_EQ(health.links[2].partner, 9);  // untouched
    EXPECT_EQ(health.readings[10], 42);
}

TEST_F(InstructionSet, EthernetIpSetup) {
    CSiltaLocalSettings s(67);
    s.id = 7;
    s.parentId = 3;
    s.ethernetSetup.mode = 1;
    s.ethernetSetup.address = {192, 168, 0, 71};
    s.ethernetSetup.mask = {255, 255, 255, 0};
    s.ethernetSetup.mac = {0x26, 0x61, 0xE5, 0x00, 0x04, 0x08};
    // Address, mask and MAC are copied as they are, 71 as 47. Behind them come the device's own ID
    // 07 and the parent, sent one higher: 3 goes out as 04, which is the partner value the ring
    // keeps.
    EXPECT_EQ(Exchange(SetInstr(kInstrEthernetIPSetupWrite, 7, &s)),
              "16 0F 00 07 00 F9 C0 A8 00 47 FF FF FF 00 26 61 E5 00 04 08 07 04 54");
    EXPECT_EQ(ring_.Device(7).partner, 4);
    CSiltaEthernetSetup read;
    // Starts at a different mode, so the 1 compared below must come from the reply.
    read.mode = 2;
    // This read has one data byte more than a plain read, so byte 0 is 05.
    EXPECT_EQ(Exchange(SetInstr(kInstrEthernetIPSetupRead, 7), &read), "05 8F 00 07 01 9C");
    EXPECT_EQ(read, s.ethernetSetup);
}

TEST_F(InstructionSet, ClockSetupWithAndWithoutTheSrcMask) {
    CSiltaLocalSettings s(106);
    s.clockSource = 5;     // reference code 16
    s.masterPriority = 1;
    s.termination = 0;
    s.clockOutput = {4, 0.5, 0};  // NTSC, half a frame
    s.srcMask = 0x5A;
    DeviceInstruction write = SetInstr(kInstrClockSetupWrite, 1, &s);
    write.param1 = 1;
    write.param2 = 1;
    // Byte 4 says that the SRC mask is included, and 5A is the mask itself. 0C holds the priority
    // bit 08, reference source 5 goes out as 10 and NTSC also as 10. The phase 00 06 DF 92 is
    // 450450: half a frame is 262.5 lines, at 1716 steps a line.
    EXPECT_EQ(Exchange(write), "0D 09 00 01 01 0C 10 10 00 06 DF 92 5A 15");
    CSiltaLocalSettings r(106);
    DeviceInstruction read = SetInstr(kInstrClockSetupRead, 1);
    read.param2 = 1;
    EXPECT_EQ(Exchange(read, &r), "05 89 00 01 01 90");
    EXPECT_EQ(r.clockSource, 5);
    EXPECT_EQ(r.masterPriority, 1);
    EXPECT_EQ(r.termination, 0);
    EXPECT_EQ(r.clockOutput.kind, 4);
    // Half of the 525 lines of an NTSC frame; the 0.5 frame that was written does not come back in
    // its own unit.
    EXPECT_DOUBLE_EQ(r.clockOutput.phase, 262.5);  // always read back in lines
    EXPECT_EQ(r.clockOutput.unit, 1u);
    EXPECT_EQ(r.srcMask, 0x5A);

    // 1080i25 two and a half lines early, reference 8, clock target 2; no SRC mask.
    s.clockSource = 8;
    s.masterPriority = 0;
    s.termination = 1;
    s.clockOutput = {9, -2.5, 1};
    write.param1 = 2;
    write.param2 = 0;
    // Clock target 2 puts 01 into byte 2, and without the mask the frame is one byte shorter. 84
    // carries the termination bit 80. The phase keeps its sign in the top bit: 80 00 19 C8 is
    // minus 6600, and 6600 is 2.5 lines of 2640 steps.
    EXPECT_EQ(Exchange(write), "0C 09 01 01 00 84 29 39 80 00 19 C8 5E");
    read.param2 = 0;
    CSiltaLocalSettings r2(106);
    EXPECT_EQ(Exchange(read, &r2), "05 89 00 01 00 8F");
    EXPECT_EQ(r2.clockSource, 8);
    EXPECT_EQ(r2.termination, 1);
    EXPECT_EQ(r2.clockOutput.kind, 9);
    EXPECT_DOUBLE_EQ(r2.clockOutput.phase, -2.5);
    EXPECT_EQ(r2.srcMask, 255);  // not asked for

    // References 3 and 4 go out as they are and come back as none.
    s.clockSource = 3;
    // In the spaced hex text a byte takes three characters, so position 18 is byte 6, the
    // reference code.
    EXPECT_EQ(Exchange(write).substr(18, 2), "03");
    EXPECT_EQ(Exchange(read, &r2), "05 89 00 01 00 8F");
    EXPECT_EQ(r2.clockSource, 0);
}

// ---- Port blocks.

TEST_F(InstructionSet, PortSetupByTypeLayout) {
    // A port is a pair of bytes, the module code and a layout pattern. Some codes are translated,
    // 14 to 0F and 17 to 0E, and 254 becomes FF. Layout 1 is the pattern 55 and layout 2 is 50.
    // The places behind the four pairs are filled with FF.
    CSiltaLocalSettings kw(5);  // four pairs
    kw.modules[0] = {3, 2};
    kw.modules[1] = {14, 1};
    kw.modules[2] = {254, 2};
    kw.modules[3] = {17, 8};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupWrite, 0, &kw)),
              "14 05 00 00 03 50 0F 55 FF 50 0E FF FF FF FF FF FF FF FF FF 24");
    CSiltaLocalSettings kwRead(5);
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupRead, 0), &kwRead), "04 85 00 00 89");
    EXPECT_EQ(kwRead.modules[0], (CSiltaModuleCode{3, 2}));
    EXPECT_EQ(kwRead.modules[1], (CSiltaModuleCode{14, 1}));
    EXPECT_EQ(kwRead.modules[2], (CSiltaModuleCode{254, 2}));
    EXPECT_EQ(kwRead.modules[3], (CSiltaModuleCode{17, 254}));  // layout 8 has no pattern

    CSiltaLocalSettings card(25);  // card satellite: three pairs and the card ID
    card.modules[0] = {7, 4};
    card.modules[1] = {254, 254};
    card.modules[2] = {0, 1};
    // The card ID follows the three pairs, one higher than the parent: 3 is sent as 04.
    card.parentId = 3;
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupWrite, 1, &card)),
              "14 05 00 01 07 F0 FF FF 00 55 04 FF FF FF FF FF FF FF FF FF 5F");
    CSiltaLocalSettings cardRead(25);
    // The place of a fourth pair holds the card ID in this layout. The preset value shows that the
    // decoder does not take it for a module.
    cardRead.modules[3] = {9, 9};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupRead, 1), &cardRead), "04 85 00 01 8A");
    EXPECT_EQ(cardRead.modules[0], (CSiltaModuleCode{7, 4}));
    EXPECT_EQ(cardRead.modules[1], (CSiltaModuleCode{254, 254}));
    EXPECT_EQ(cardRead.modules[2], (CSiltaModuleCode{0, 1}));
    EXPECT_EQ(cardRead.modules[3], (CSiltaModuleCode{9, 9}));  // not carried
    EXPECT_EQ(cardRead.parentId, 3);

    CSiltaLocalSettings fx(32);  // FX card: eight pairs
    // Uses layouts 0 to 7 once each, so the frame shows all eight patterns in order: 00, 55, 50,
    // 05, F0, 0F, 5F, F5.
    for (uint8_t i = 0; i < 8; ++i) fx.modules[i] = {uint8_t(i + 1), i};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupWrite, 2, &fx)),
              "14 05 00 02 01 00 02 55 03 50 04 05 05 F0 06 0F 07 5F 08 F5 3C");
    CSiltaLocalSettings fxRead(32);
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupRead, 2), &fxRead), "04 85 00 02 8B");
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(fxRead.modules[i], fx.modules[i]) << i;
}

TEST_F(InstructionSet, PortSetupSpecialBlock) {
    CSiltaLocalSettings card(25);
    card.modules[0] = {7, 4};
    card.modules[1] = {254, 254};
    card.modules[2] = {0, 1};
    card.parentId = 3;
    // The block is the same as in the plain port setup of this card, with a 00 in front of it. The
    // frame is therefore one byte longer, 15 in place of 14, and the read request carries the same
    // 00.
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupSpecialWrite, 1, &card)),
              "15 0B 00 01 00 07 F0 FF FF 00 55 04 FF FF FF FF FF FF FF FF FF 66");
    CSiltaLocalSettings read(25);
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupSpecialRead, 1), &read), "05 8B 00 01 00 91");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(read.modules[i], card.modules[i]) << i;
    EXPECT_EQ(read.parentId, 3);
}

TEST_F(InstructionSet, MadiSetupAtDoubleRate) {
    CSiltaLocalSettings madi(9);
    madi.globalSetup.system.sampleRate = 3;  // the device counts half the channels
    const CSiltaStreamEntry entries[] = {{1, 16}, {0, 64}, {255, 64}, {2, 12}, {1, 8}, {0, 4}, {0, 7}, {1, 100}};
    for (size_t i = 0; i < 8; ++i) madi.madiStreams.entries[i] = entries[i];
    // At this rate the channel code is channels / 4 - 1: 16 gives 03, 64 gives 0F, 4 gives 00. The
    // counts 7 and 100 have no code of their own and go out as 07. The stream kind 2 is sent as
    // FF.
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADISetupWrite, 6, &madi)),
              "14 05 00 06 01 03 00 0F FF 0F FF 02 01 01 00 00 00 07 01 07 52");
    CSiltaLocalSettings read(9);
    read.globalSetup.system.sampleRate = 3;
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADISetupRead, 6), &read), "04 85 00 06 8F");
    // The differences from what was written come from the coding: 07 reads back as (7 + 1) * 4 =
    // 32 channels, and the kind FF as 255. The channel count 12 of the fourth entry survives
    // although its kind does not.
    const CSiltaStreamEntry back[] = {{1, 16}, {0, 64}, {255, 64}, {255, 12}, {1, 8}, {0, 4}, {0, 32}, {1, 32}};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(read.madiStreams.entries[i], back[i]) << i;
}

TEST_F(InstructionSet, CardSetupKind4ComesBackUndefined) {
    CSiltaLocalSettings ub(15);
    ub.consoleCard = {4, 2};
    ub.parentId = 2;
    // Kind 4 is sent as 05 with the second value 02 behind it. Four FF bytes later comes the
    // parent, 2 sent as 03.
    EXPECT_EQ(Exchange(SetInstr(kInstrCardSetupWrite, 5, &ub)),
              "14 05 00 05 05 02 FF FF FF FF 03 FF FF FF FF FF FF FF FF FF 1B");
    CSiltaLocalSettings read(15);
    EXPECT_EQ(Exchange(SetInstr(kInstrCardSetupRead, 5), &read), "04 85 00 05 8E");
    // The read has no kind for 05 and gives 255; the second value and the parent are not affected.
    EXPECT_EQ(read.consoleCard, (CSiltaConsoleCard{255, 2}));
    EXPECT_EQ(read.parentId, 2);
}

TEST_F(InstructionSet, MadiCatBlockByType) {
    // For this type the block starts with seven port pairs, then two FF bytes, and then streams 2
    // and 3. 64 channels are code 07 and 32 are 03, that is channels / 8 - 1 at the normal rate.
    CSiltaLocalSettings withPorts(61);
    withPorts.modules[0] = {1, 1};
    withPorts.modules[1] = {2, 2};
    for (size_t i = 2; i < 7; ++i) withPorts.modules[i] = {254, 254};
    withPorts.madiCatStreams.entries[2] = {1, 64};
    withPorts.madiCatStreams.entries[3] = {0, 32};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADICATSetupWrite, 3, &withPorts)),
              "24 07 00 03 01 55 02 50 FF FF FF FF FF FF FF FF FF FF FF FF 01 07 00 03"
              " FF FF FF FF FF FF FF FF FF FF FF FF C9");
    CSiltaLocalSettings read61(61);
    // Stream 0 has no place in this layout, so the value set here must survive the read.
    read61.madiCatStreams.entries[0] = {0, 8};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADICATSetupRead, 3), &read61), "04 87 00 03 8E");
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(read61.modules[i], withPorts.modules[i]) << i;
    EXPECT_EQ(read61.madiCatStreams.entries[2], (CSiltaStreamEntry{1, 64}));
    EXPECT_EQ(read61.madiCatStreams.entries[3], (CSiltaStreamEntry{0, 32}));
    EXPECT_EQ(read61.madiCatStreams.entries[0], (CSiltaStreamEntry{0, 8}));  // not carried

    // This type has no port pairs in the block: eight streams start right behind the device ID and
    // FF fills the rest. The counts 8 to 64 give the codes 00 to 07. The frame is as long as the
    // one for type 61.
    CSiltaLocalSettings streamsOnly(9);
    for (uint8_t i = 0; i < 8; ++i) streamsOnly.madiCatStreams.entries[i] = {uint8_t(i % 2), uint8_t(8 * (i + 1))};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADICATSetupWrite, 6, &streamsOnly)),
              "24 07 00 06 00 00 01 01 00 02 01 03 00 04 01 05 00 06 01 07"
              " FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 41");
    CSiltaLocalSettings read9(9);
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADICATSetupRead, 6), &read9), "04 87 00 06 91");
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(read9.madiCatStreams.entries[i], streamsOnly.madiCatStreams.entries[i]) << i;
}

TEST_F(InstructionSet, Hj6Port) {
    // The values are not sent in the order of the record: the last one, 2, goes first, then an FF,
    // then 16, 0, 32 and 16.
    const CSiltaAuxPortSetup aux{16, 0, 32, 16, 2};
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupHJ6Write, 7, &aux)),
              "14 05 00 07 02 FF 10 00 20 10 FF FF FF FF FF FF FF FF FF FF 57");
    CSiltaAuxPortSetup read;
    EXPECT_EQ(Exchange(SetInstr(kInstrPortSetupHJ6Read, 7), &read), "04 85 00 07 90");
    EXPECT_EQ(read, aux);
}

TEST_F(InstructionSet, SpecialMadiBlockSixteenOrEightStreams) {
    CSiltaLocalSettings j47(119);
    // The counts run from 8 to 128 channels, so the codes cover 00 to 0F.
    for (uint8_t i = 0; i < 16; ++i) j47.madiStreams.entries[i] = {1, uint8_t(8 * (i + 1))};
    // The 01 behind the device ID announces sixteen streams. One such byte and 32 stream bytes
    // behind the 4-byte head put the checksum at index 37, which is 25.
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADISetupSpecialWrite, 4, &j47)),
              "25 0B 00 04 01 01 00 01 01 01 02 01 03 01 04 01 05 01 06 01 07 01 08 01 09 01 0A 01 0B"
              " 01 0C 01 0D 01 0E 01 0F BD");
    CSiltaLocalSettings read(119);
    DeviceInstruction in = SetInstr(kInstrPortMADISetupSpecialRead, 4);
    // A read has no settings record to take the layout from, so the type is passed here: 119 asks
    // for the sixteen-stream block, 106 for the one with eight.
    in.param1 = 119;
    EXPECT_EQ(Exchange(in, &read), "05 8B 00 04 01 95");
    EXPECT_EQ(read.madiStreams, j47.madiStreams);
    EXPECT_EQ(ring_.Log()[0].reply.size(), 38u);

    CSiltaLocalSettings eight(106);
    for (size_t i = 0; i < 8; ++i) eight.madiStreams.entries[i] = {0, 64};
    // The layout follows type 106 of the settings and not the ring's device 0, which is of type 5.
    // The selector is 00, and eight streams put the checksum at index 21, or 15.
    EXPECT_EQ(Exchange(SetInstr(kInstrPortMADISetupSpecialWrite, 0, &eight)),
              "15 0B 00 00 00 00 07 00 07 00 07 00 07 00 07 00 07 00 07 00 07 58");
    CSiltaLocalSettings readEight(106);
    readEight.madiStreams.entries[8] = {1, 8};
    in = SetInstr(kInstrPortMADISetupSpecialRead, 0);
    in.param1 = 106;
    EXPECT_EQ(Exchange(in, &readEight), "05 8B 00 00 00 90");
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(readEight.madiStreams.entries[i], (CSiltaStreamEntry{0, 64})) << i;
    EXPECT_EQ(readEight.madiStreams.entries[8], (CSiltaStreamEntry{1, 8}));  // only 8 carried
}

// ---- Channel blocks.

TEST_F(InstructionSet, AnalogSettings) {
    AnalogChannelSetting items[3];
    items[0] = {3, 1, 1, 1, 20};
    items[1] = {5, 1, 0, 0, 20};
    items[2] = {5, 1, 1, 0, -10};
    // Channel blocks give the first channel in two bytes, here with the flag 40 in the high one,
    // and then one byte an item. A write sends no count; the read below adds 03. The gain of -10
    // goes out as the lowest step, C0.
    EXPECT_EQ(Exchange(Block(kInstrAnalogSettingWrite, 2, 0, 3, std::span<const AnalogChannelSetting>(items))),
              "09 10 00 02 40 00 CF 4B C0 35");
    // The first two members already hold what was written. The fourth member and the gain start
    // with other values, so these have to be decoded from the reply.
    AnalogChannelSetting read[3] = {{3, 1, 0, 0, 0}, {5, 1, 0, 1, 0}, {5, 1, 0, 1, 0}};
    EXPECT_EQ(Exchange(Block(kInstrAnalogSettingRead, 2, 0, 3), std::span<AnalogChannelSetting>(read)),
              "07 90 00 02 40 00 03 DC");
    EXPECT_EQ(read[0], (AnalogChannelSetting{3, 1, 1, 1, 20}));
    EXPECT_EQ(read[1], (AnalogChannelSetting{5, 1, 0, 0, 20}));
    EXPECT_EQ(read[2], (AnalogChannelSetting{5, 1, 1, 0, 6}));  // -10 is below the PAD-off range

    // A target with fewer items than the block is refused.
    CSiltaBufferReport reply(1);
    // The request is valid, but two items cannot take a block of three. That is status 8, as with
    // any target that does not fit.
    EXPECT_FALSE(RunInstruction({port_.get(), &reply, false}, Block(kInstrAnalogSettingRead, 2, 0, 3),
                                std::span<AnalogChannelSetting>(read, 2)));
    EXPECT_EQ(reply.GetStatus(), 8);
}

TEST_F(InstructionSet, AudioOutputMapsOfEveryGroup) {
    CSiltaGlobalSetup ring;
    ring.inputMap.entries[0] = 2;  // 48 kHz: 16 channels on ID 0, 8 on ID 1
    ring.inputMap.entries[1] = 1;
    // This has to come before the map writes: the codec needs the channel count of each ring ID to
    // turn an ID and a channel into one ring channel number and back.
    ASSERT_TRUE(SetCodecGlobalSetup(&ring));

    const CSiltaChannelSource main[] = {{0, 15}, {1, 3}, {255, 0xFFFF}};
    // Each source is a 16-bit ring channel. Channel 15 of ID 0 is 00 0F; channel 3 of ID 1 comes
    // after the 16 channels of ID 0, 16 + 3 = 19, which is 00 13; no source is FF FF.
    EXPECT_EQ(Exchange(Block(kInstrAudioOutputMapWrite, 2, 16, 3, std::span<const CSiltaChannelSource>(main))),
              "0C 20 00 02 00 10 00 0F 00 13 FF FF 5E");
    CSiltaChannelSource read[3];
    EXPECT_EQ(Exchange(Block(kInstrAudioOutputMapRead, 2, 16, 3), std::span<CSiltaChannelSource>(read)),
              "07 A0 00 02 00 10 03 BC");
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(read[i], main[i]) << i;

    const CSiltaChannelSource outside[] = {{1, 8}};  // beyond ID 1's channels: no source
    EXPECT_EQ(Exchange(Block(kInstrAudioOutputMapMADI2Write, 2, 0, 1, std::span<const CSiltaChannelSource>(outside))),
              "08 21 00 02 00 00 FF FF 29");
    // Filled with a valid source first, so that the result for no source must have been written by
    // the read.
    read[0] = {0, 0};
    EXPECT_EQ(Exchange(Block(kInstrAudioOutputMapMADI2Read, 2, 0, 1), std::span<CSiltaChannelSource>(read, 1)),
              "07 A1 00 02 00 00 01 AB");
    EXPECT_EQ(read[0], (CSiltaChannelSource{255, 0xFFFF}));

    const CSiltaChannelSource cat[] = {{0, 2}};
    for (uint8_t group : {uint8_t(0), uint8_t(1)}) {
        DeviceInstruction write = Block(kInstrAudioOutputMapMADICATWrite, 3, 5, 1, std::span<const CSiltaChannelSource>(cat));
        // The same instruction serves two groups, and this value selects the command: 22 or 23 for
        // the write, A2 or A3 for the read.
        write.param1 = group;
        EXPECT_EQ(Exchange(write), group ? "08 23 00 03 00 05 00 02 35" : "08 22 00 03 00 05 00 02 34");
        DeviceInstruction readIn = Block(kInstrAudioOutputMapMADICATRead, 3, 5, 1);
        readIn.param1 = group;
        read[0] = {};
        EXPECT_EQ(Exchange(readIn, std::span<CSiltaChannelSource>(read, 1)),
                  group ? "07 A3 00 03 00 05 01 B3" : "07 A2 00 03 00 05 01 B2");
        EXPECT_EQ(read[0], (CSiltaChannelSource{0, 2}));
    }
    // The two groups must end up in separate maps, which the read back through the same group
    // would not prove.
    EXPECT_EQ(ring_.Device(3).maps[2].at(5), 2);
    EXPECT_EQ(ring_.Device(3).maps[3].at(5), 2);
}

TEST_F(InstructionSet, LevelsOfEveryGroup) {
    // The raw levels are linear, with 230 as 0 dB. About half of that, 116, is -6; about a
    // quarter, 58, is -12; and 255 lies above it, at 1. A raw 0 gives the floor of -60.
    Edit(2, [](sim::SimDevice& d) {
        d.levels[0][4] = 0;
        d.levels[0][5] = 116;
        d.levels[0][6] = 255;
        d.levels[1][0] = 230;
        d.levels[1][1] = 1;
    });
    Edit(3, [](sim::SimDevice& d) {
        d.levels[2][0] = 58;
        d.levels[3][1] = 204;
    });
    int8_t levels[3] = {99, 99, 99};
    EXPECT_EQ(Exchange(Block(kInstrAudioLevelRead, 2, 4, 3), std::span<int8_t>(levels)), "07 C0 00 02 00 04 03 D0");
    EXPECT_EQ(levels[0], -60);
    EXPECT_EQ(levels[1], -6);
    EXPECT_EQ(levels[2], 1);
    EXPECT_EQ(Exchange(Block(kInstrAudioLevelMADI2Read, 2, 0, 2), std::span<int8_t>(levels)), "07 C1 00 02 00 00 02 CC");
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], -50);
    EXPECT_EQ(levels[2], 1);  // only n levels are written
    DeviceInstruction cat = Block(kInstrAudioLevelMADICATRead, 3, 0, 2);
    EXPECT_EQ(Exchange(cat, std::span<int8_t>(levels)), "07 C2 00 03 00 00 02 CE");
    EXPECT_EQ(levels[0], -12);
    // Switches the same read from the first MADI CAT group, command C2, to the second, C3.
    cat.param1 = 1;
    EXPECT_EQ(Exchange(cat, std::span<int8_t>(levels)), "07 C3 00 03 00 00 02 CF");
    // Nothing was set for this channel, so it reads as the floor.
    EXPECT_EQ(levels[0], -60);
    EXPECT_EQ(levels[1], -1);
}

TEST_F(InstructionSet, VideoStatusAndOutputMap) {
    Edit(4, [](sim::SimDevice& d) {
        // The last two bytes are the optical power, 27 10 being 10000 or 0 dB as in the health
        // read. The low nine bits of 1F 8F are 18F, or 399, and (5 * 399 + 4) >> 3 gives 249.
        d.video_status[0] = {0x1F, 0x8F, 0x27, 0x10};
        d.video_status[1] = {0x24, 0x33, 0x00, 0x00};
    });
    VideoStatusItem items[2];
    // The bytes add up to exactly 0x100, so the checksum is 00; a zero is valid there, though not
    // in byte 0.
    EXPECT_EQ(Exchange(Block(kInstrVideoStatusRead, 4, 0, 2), std::span<VideoStatusItem>(items)),
              "07 F3 00 04 00 00 02 00");
    EXPECT_EQ(items[0], (VideoStatusItem{0.0f, int16_t((5 * 399 + 4) >> 3), 0, 0, 1}));
    EXPECT_EQ(items[1], (VideoStatusItem{-127.0f, -1, 1, 255, 0}));

    const int32_t sources[] = {5, -1};
    EXPECT_EQ(Exchange(Block(kInstrVideoOutputMapWrite, 4, 40, 2, std::span<const int32_t>(sources))),
              "0A 30 00 04 00 28 00 05 FF FF 69");
    int32_t read[2] = {};
    EXPECT_EQ(Exchange(Block(kInstrVideoOutputMapRead, 4, 40, 2), std::span<int32_t>(read)), "07 B0 00 04 00 28 02 E5");
    EXPECT_EQ(read[0], 5);
    // The -1 was sent as FF FF. The read does not turn it back into -1 but returns 65535.
    EXPECT_EQ(read[1], 0xFFFF);  // a plain 16-bit number
}

// Every instruction number builds a frame the ring understands and gets its answer.
TEST_F(InstructionSet, EveryInstructionIsAnswered) {
    CSiltaLocalSettings settings(5);
    // The Ethernet IP write also checks the ID in the record, so it needs one that a device can
    // have.
    settings.id = 1;
    const CSiltaEmulationModeSetup emulation;
    const CSiltaRs485Setup rs485;
    const CSiltaAudioInputMap inputMap;
    const CSiltaSystemSetup system;
    const CSiltaAuxPortSetup aux;
    const uint8_t byte = 1;
    const AnalogChannelSetting analog[1]{};
    const CSiltaChannelSource sources[1]{};
    const int32_t video[1]{};
    int seen = 0;
    for (uint8_t n = kFirstInstruction; n <= kLastInstruction; ++n) {
        // For the ID write the ID is the new one: 0 is what the PC device already has, so the ring
        // stays as it was for the instructions that follow.
        DeviceInstruction in = Block(n, n == kInstrDeviceIDWrite ? 0 : 1, 0, 1);
        // A write accepts its own record type only, so those that do not take the local settings
        // get their source here. The rest share one settings object.
        switch (n) {
            case 7: in.source = &emulation; break;
            case 11: in.source = &rs485; break;
            case 23: in.source = &inputMap; break;
            case 38: in.source = &system; break;
            case 43: in.source = &aux; break;
            case 17: case 40: in.source = &byte; break;
            case 19: in.source = std::span<const AnalogChannelSetting>(analog); break;
            case 21: case 30: case 35: in.source = std::span<const CSiltaChannelSource>(sources); break;
            case 48: in.source = std::span<const int32_t>(video); break;
            default: in.source = &settings; break;
        }
        ring_.ClearLog();
        CSiltaBufferReport reply(1);
        const bool ok = RunInstruction({port_.get(), &reply, false}, in);
        // Reads without a target fail to decode (status 8) after a good exchange.
        const std::vector<sim::SimLogEntry> log = ring_.Log();
        // One entry also when the decoding fails, since such a failure is not tried again. The
        // assertion stops the test before the log is indexed.
        ASSERT_EQ(log.size(), 1u) << int(n);
        EXPECT_EQ(log[0].outcome, sim::SimOutcome::Answered) << int(n);
        EXPECT_EQ(reply.GetStatus(), ok ? 0 : 8) << int(n);
        ++seen;
    }
    // Guards the range itself: if the first or last instruction number moved, the loop would still
    // pass while covering a different set.
    EXPECT_EQ(seen, 54);
}

}  // namespace
}  // namespace silta
