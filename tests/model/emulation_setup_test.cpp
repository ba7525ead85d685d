// The emulation-mode setup: which bytes count as a difference, and its 30-byte wire form.
#include <gtest/gtest.h>

#include "model/settings/emulation_mode_setup.h"
#include "model/settings/settings_wire.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

// A change to memory byte `index` of the setup.
void ChangeByte(CSiltaEmulationModeSetup& e, int index) {
    // The 12 map entries take two bytes each, device at even indexes and bank at odd ones, so
    // index 23 is the bank of entry 11. Flipping a bit changes the byte whatever it held.
    if (index < 24) {
        auto& entry = e.map[index / 2];
        (index % 2 ? entry.bank : entry.device) ^= 0x01;
        return;
    }
    // These are fixed values, not flips, so each must differ from what InitEmulationModeSetup
    // sets. If a default became equal to one, that byte would no longer count as changed.
    switch (index) {
        case 24: e.channelGroup = 2; break;
        case 25: e.brand = 3; break;
        case 26: e.connection = 4; break;
        case 27: e.gainOffset = -15; break;
        case 28: e.managePhantom = 0; break;
        case 29: e.managePad = 0; break;
        case 30: e.memoryFlag = 0; break;
    }
}

// Indexes 0 to 29 are the wire bytes and 30 is the memory flag. Comparing in both orders shows
// that the result does not depend on which setup comes first.
TEST(EmulationModeSetupDiffers, EveryWireByteCountsAndTheMemoryFlagDoesNot) {
    CSiltaEmulationModeSetup base;
    InitEmulationModeSetup(base);
    EXPECT_FALSE(EmulationModeSetupDiffers(base, base));
    for (int index = 0; index <= 30; ++index) {
        CSiltaEmulationModeSetup changed = base;
        ChangeByte(changed, index);
        EXPECT_EQ(EmulationModeSetupDiffers(base, changed), index != 30) << "byte " << index;
        EXPECT_EQ(EmulationModeSetupDiffers(changed, base), index != 30) << "byte " << index;
    }
}

TEST(EmulationModeSetupWire, PhantomTravelsBeforePadAndTheMemoryFlagStaysHome) {
    CSiltaEmulationModeSetup e;
    e.channelGroup = 1;
    e.brand = 2;
    e.connection = 3;
    e.gainOffset = -2;
    // Phantom and PAD get different values, so swapping them on the wire would change the golden
    // bytes.
    e.managePhantom = 0;
    e.managePad = 1;
    e.memoryFlag = 0;
    // Setting only the first and last entries pins both ends of the map; those between go out as
    // FF 00.
    e.map[0] = {5, 6};
    e.map[11] = {23, 7};

    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteEmulationModeSetup(b, e));
    const char* golden =
        "01 02 03 FE 00 01"                   // group, brand, connection, offset -2, phantom, PAD
        "05 06 FF 00 FF 00 FF 00 FF 00 FF 00"  // entries 0..5
        "FF 00 FF 00 FF 00 FF 00 FF 00 17 07"; // entries 6..11
    EXPECT_EQ(test::ToHex(b.Bytes()), test::ToHex(test::Hex(golden)));

    auto in = test::BufferOf(test::Hex(golden));
    CSiltaEmulationModeSetup read;
    ASSERT_TRUE(ReadEmulationModeSetup(in, read));
    // Holds although the memory flags are 1 and 0, since the comparison ignores that field.
    EXPECT_FALSE(EmulationModeSetupDiffers(read, e));
    EXPECT_EQ(read.memoryFlag, 1) << "not carried, so the reader leaves it";
}

}  // namespace
}  // namespace silta
