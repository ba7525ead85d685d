// Construction, copying, setters, the system-setup preset and the input-map lookup of
// the local settings record.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "model/settings/connection_point.h"
#include "model/settings/local_settings.h"
#include "model/settings/revision.h"
#include "model/settings/system_setup.h"
#include "model/settings/system_setup_preset.h"

namespace silta {
namespace {

// The preset is process-wide and feeds newly built records, so it is cleared on both sides of each
// test. Otherwise the test that sets one would change the defaults seen by the others.
class SettingsRecords : public ::testing::Test {
protected:
    void SetUp() override { ResetSystemSetupPresetForTesting(); }
    void TearDown() override { ResetSystemSetupPresetForTesting(); }
};

// An entry counts blocks, and the sample rate sets the block size: 8 channels for rates 0 and 1, 4
// for 2 and 3, 2 for 4 and 5. Rates beyond 5 fall back to 8. Entry 3 therefore reads as 24, 12 or
// 6 channels.
TEST_F(SettingsRecords, InputMapEntryScalesBySampleRateClass) {
    CSiltaGlobalSetup g;
    g.inputMap.entries[3] = 3;
    g.inputMap.entries[23] = 255;
    const struct {
        uint8_t sampleRate;
        uint16_t channels;
    } cases[] = {{0, 24}, {1, 24}, {2, 12}, {3, 12}, {4, 6}, {5, 6}, {6, 24}, {255, 24}};
    for (const auto& c : cases) {
        g.system.sampleRate = c.sampleRate;
        EXPECT_EQ(GetAudioInputMapEntry(g, 3), c.channels) << int(c.sampleRate);
    }
    g.system.sampleRate = 1;
    EXPECT_EQ(GetAudioInputMapEntry(g, 23), 2040) << "no byte wrap";
    // The map has 24 entries, so ID 24 is the first one past the end and reads as 0.
    EXPECT_EQ(GetAudioInputMapEntry(g, 24), 0);
    EXPECT_EQ(GetAudioInputMapEntry(g, 255), 0);
}

// The reverse of the lookup, rounding up: 6 channels at rate 3 need two blocks of 4, and 17 at
// rate 1 need three blocks of 8. 2048 at rate 1 would be 256 blocks, so it is held at 255.
TEST_F(SettingsRecords, InputMapEntryStoresWholeBlocksBySampleRate) {
    const struct {
        uint8_t sampleRate;
        uint32_t channels;
        uint8_t blocks;
    } cases[] = {
        {1, 0, 0},     {1, 16, 2},   {1, 48, 6},    {3, 16, 4},   {5, 16, 8},
        {1, 4, 1},     {1, 17, 3},   {3, 6, 2},     {4, 3, 2},    // a part block gets a whole one
        {1, 2040, 255}, {1, 2048, 255}, {5, 100000, 255},           // never wraps the byte
    };
    for (const auto& c : cases) {
        CSiltaGlobalSetup g;
        g.system.sampleRate = c.sampleRate;
        SetAudioInputMapEntry(g, 7, c.channels);
        EXPECT_EQ(g.inputMap.entries[7], c.blocks) << int(c.sampleRate) << " " << c.channels;
        // The request is met only up to 255 blocks. For 100000 channels at rate 5 the limit is 255
        // * 2 = 510, and that is what the entry must reach.
        const uint32_t most = 255u * GetAudioInputBlockChannels(c.sampleRate);
        EXPECT_GE(GetAudioInputMapEntry(g, 7), std::min(c.channels, most)) << "never fewer than asked";
    }
    CSiltaGlobalSetup g;
    // Comparing the whole setup also catches a write that lands in a neighbouring field.
    const CSiltaGlobalSetup before = g;
    SetAudioInputMapEntry(g, 24, 64);
    SetAudioInputMapEntry(g, 255, 64);
    EXPECT_EQ(g, before) << "an ID beyond the ring changes nothing";
}

TEST_F(SettingsRecords, CopiesLookUpWithTheirOwnSampleRate) {
    CSiltaLocalSettings source(5);
    source.globalSetup.inputMap.entries[3] = 3;

    CSiltaLocalSettings copied(source);
    CSiltaLocalSettings assigned(7);
    assigned = source;
    // Changed after both copies were made. The source now reads 3 * 2 = 6, while the copies keep
    // the constructed rate 1 and read 3 * 8 = 24, so a lookup tied to the source's rate would
    // show.
    source.globalSetup.system.sampleRate = 5;

    EXPECT_EQ(GetAudioInputMapEntry(source.globalSetup, 3), 6);
    EXPECT_EQ(GetAudioInputMapEntry(copied.globalSetup, 3), 24);
    EXPECT_EQ(GetAudioInputMapEntry(assigned.globalSetup, 3), 24);

    assigned.globalSetup.system.sampleRate = 3;
    EXPECT_EQ(GetAudioInputMapEntry(assigned.globalSetup, 3), 12);
    EXPECT_EQ(GetAudioInputMapEntry(copied.globalSetup, 3), 24);
}

TEST_F(SettingsRecords, ConstructorDefaults) {
    const CSiltaLocalSettings none;
    EXPECT_EQ(none.typeCode, 255);
    const CSiltaLocalSettings s(9);
    EXPECT_EQ(s.typeCode, 9);
    // Holds only while no preset is set, which the fixture ensures.
    EXPECT_EQ(s.globalSetup.system, CSiltaSystemSetup{});
    EXPECT_EQ(s.auxPort, (CSiltaAuxPortSetup{0, 0, 0, 0, 0})) << "HJ6-TP port starts zeroed";
    EXPECT_EQ(s.emulation.memoryFlag, 1);
}

// The module array has 16 elements but SetPortModule accepts only 0 to 7, while both stream
// setters accept 0 to 15. Indexes 8 and 15 tell the two limits apart.
TEST_F(SettingsRecords, SettersIgnoreIndexesOutOfRange) {
    const CSiltaModuleCode card{4, 1};
    const CSiltaStreamEntry stream{1, 16};
    const struct {
        int index;
        bool portStored, streamStored;
    } cases[] = {{-1, false, false}, {0, true, true}, {7, true, true}, {8, false, true}, {15, false, true}, {16, false, false}};
    for (const auto& c : cases) {
        CSiltaLocalSettings s(5);
        const CSiltaLocalSettings before = s;
        s.SetPortModule(c.index, card);
        s.SetMadiStream(c.index, stream);
        s.SetMadiCatStream(c.index, stream);
        // Looks at all 16 elements, so a write to the wrong slot fails as well as a missing one.
        // The card and stream values differ from the constructed ones, which makes a store
        // visible.
        for (int i = 0; i < 16; ++i) {
            const bool here = i == c.index;
            EXPECT_EQ(s.modules[i], here && c.portStored ? card : before.modules[i]) << c.index << " port " << i;
            EXPECT_EQ(s.madiStreams.entries[i], here && c.streamStored ? stream : before.madiStreams.entries[i]);
            EXPECT_EQ(s.madiCatStreams.entries[i], here && c.streamStored ? stream : before.madiCatStreams.entries[i]);
        }
    }
    CSiltaLocalSettings s(5);
    s.SetConsoleCard({2, 3});
    s.SetDeviceId(17);
    EXPECT_EQ(s.consoleCard, (CSiltaConsoleCard{2, 3}));
    EXPECT_EQ(s.id, 17);
}

// A derived record deleted through the base must run its own destructor.
struct CountingSettings : CSiltaLocalSettings {
    // Inside the initializer the parameter hides the member, so the reference binds to the
    // caller's counter, which must outlive the record.
    explicit CountingSettings(int& destroyed) : destroyed(destroyed) {}
    ~CountingSettings() override { ++destroyed; }
    int& destroyed;
};

TEST_F(SettingsRecords, DeletingThroughTheBaseRunsTheDerivedDestructor) {
    static_assert(std::has_virtual_destructor_v<CSiltaLocalSettings>);
    int destroyed = 0;
    // The base type is spelled out on purpose: with auto the pointer would delete a
    // CountingSettings directly and not go through the base.
    std::unique_ptr<CSiltaLocalSettings> p = std::make_unique<CountingSettings>(destroyed);
    p.reset();
    EXPECT_EQ(destroyed, 1);
}

// The bytes 0x77 stand in positions that reach no expected field, so a reader that is off by one
// would pick them up.
TEST_F(SettingsRecords, PresetDrivesNewSystemSetups) {
    const SystemSetupPresetBytes preset = {
        1,     // fibre speed
        3,     // sample rate
        0xFA,  // flag word high byte: bits 9 and 11 (bits 12..15 have no flag byte)
        0x81,  // flag word low byte: bits 0 and 7
        0,     // System Ethernet
        1,     // console control
        0x77, 0x77,
        100, 16, 4,  // audio, video, serial
        0x77, 0x77, 0x77, 0x77,
        9,  // free
    };
    ASSERT_TRUE(SetSystemSetupPreset(preset));

    CSiltaSystemSetup expected;
    expected.fibreSpeed = 1;
    expected.sampleRate = 3;
    expected.systemEthernet = 0;
    expected.digicoControl = 1;
    expected.audioChannels = 100;
    expected.videoChannels = 16;
    expected.serialChannels = 4;
    expected.freeChannels = 9;
    // The index is the bit number: word 0xFA81 has bits 0, 7, 9 and 11 set among the lower twelve.
    // Bits 12 to 15 are lost, so the word reads back as 0x0A81.
    expected.flags = {1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1};

    CSiltaSystemSetup s;
    InitSystemSetup(s);
    EXPECT_EQ(s, expected);
    EXPECT_EQ(CSiltaLocalSettings(5).globalSetup.system, expected);
    EXPECT_EQ(GetSystemSetupFlagWord(s), 0x0A81);

    // The second call is refused and leaves the first preset in force.
    EXPECT_FALSE(SetSystemSetupPreset({})) << "set once";
    EXPECT_EQ(GetSystemSetupPreset(), preset);

    ResetSystemSetupPresetForTesting();
    // The same object still holds the preset values, so this also shows that initialising
    // overwrites them.
    InitSystemSetup(s);
    EXPECT_EQ(s, CSiltaSystemSetup{});
}

// Padding sets a minimum width only: 7 becomes 07 but 123 is kept whole. A revision is a 16-bit
// number of hundredths, high byte first: bytes 1 and 44 give 256 + 44 = 300, shown as 3.00.
TEST_F(SettingsRecords, SerialNumberAndRevisionTexts) {
    EXPECT_EQ(FormatConnectionPoint({'A', 7, 10, 34}), u"A07-2034");
    EXPECT_EQ(FormatConnectionPoint({'Z', 123, 0, 5}), u"Z123-0005");
    EXPECT_EQ(FormatRevision(RevisionFromBytes(0, 221)), u"2.21");
    EXPECT_EQ(FormatRevision(RevisionFromBytes(1, 44)), u"3.00");
    EXPECT_EQ(FormatRevision(5), u"0.05");
    EXPECT_EQ(FormatRevision(0xFFFF), u"655.35");
}

}  // namespace
}  // namespace silta
