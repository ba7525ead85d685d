/*
 * Checks the rows and answers behind several choice dialogs of the runner: found devices,
 * conflicting system setups and input maps, and channel allocation. Plain records go in, and
 * sorted or formatted text rows come out, together with the preselected item. Other cases cover
 * when a found device is refused, the state of the remember box and the packing of the allocation
 * answer.
 */
#include "client/core/dialogs/runner_choice_rows.h"

#include <gtest/gtest.h>

#include "client/core/runner/runner_mode.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// The connection point can be left out by tests that do not look at the serial.
CSiltaFoundDevice Found(uint8_t status, DeviceTypeCode type, uint8_t slot, CSiltaConnectionPoint point = {}) {
    return {status, type, slot, point};
}

TEST(FoundDeviceRows, RingNodesFirstThenByIdByteAndUnknownTexts) {
    // Guards the assumptions of the test, so a change to the type traits fails here and not as a
    // puzzling row order.
    ASSERT_TRUE(IsRingNodeType(9));
    ASSERT_TRUE(IsRingNodeType(5));
    ASSERT_FALSE(IsRingNodeType(18));
    const std::vector<CSiltaFoundDevice> devices{Found(0, 9, 4, {'A', 7, 1, 3}), Found(0, 18, 1, {'B', 12, 0, 42}),
                                                 Found(1, 5, 2, {'C', 1, 0, 1})};
    const auto rows = GetFoundDeviceRows(devices);
    ASSERT_EQ(rows.size(), 3u);
    // The status-1 record reads "Unknown", yet its type and ID byte place it first.
    EXPECT_EQ(rows[0].index, 2u);
    EXPECT_EQ(rows[0].number, u"1");
    EXPECT_EQ(rows[0].id, u"Unknown");
    EXPECT_EQ(rows[0].type, u"Unknown");
    EXPECT_EQ(rows[0].serial, u"Unknown");
    EXPECT_EQ(rows[0].status, u"Not responding");
    EXPECT_EQ(rows[1].index, 0u);
    EXPECT_EQ(rows[1].number, u"2");
    // The shown ID is the ID byte plus one, so 4 reads as 5.
    EXPECT_EQ(rows[1].id, u"5");
    EXPECT_EQ(rows[1].type, GetDeviceTypeName(9));
    EXPECT_EQ(rows[1].serial, u"A07-0203");
    EXPECT_EQ(rows[1].status, u"Ok");
    EXPECT_EQ(rows[2].index, 1u);
    EXPECT_EQ(rows[2].number, u"3");
    EXPECT_EQ(rows[2].id, u"2");
    EXPECT_EQ(rows[2].type, GetDeviceTypeName(18));
    EXPECT_EQ(rows[2].serial, u"B12-0042");
}

TEST(FoundDeviceRows, UnknownRowsStillSortByTheirIdByte) {
    // All three are ring nodes of type 9, so the ID byte alone decides: 3, 5, 7 puts the inputs in
    // the order 1, 2, 0.
    const auto rows = GetFoundDeviceRows({Found(2, 9, 7), Found(3, 9, 3), Found(0, 9, 5)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].index, 1u);  // status 3 shows its texts
    EXPECT_EQ(rows[0].id, u"4");
    EXPECT_EQ(rows[0].status, u"Not reachable");
    EXPECT_EQ(rows[1].index, 2u);
    EXPECT_EQ(rows[2].index, 0u);
    EXPECT_EQ(rows[2].id, u"Unknown");
    EXPECT_EQ(rows[2].status, u"Not available");
    EXPECT_EQ(GetFoundDeviceStatusName(9), u"Undefined");
}

TEST(FoundDeviceRows, Refusals) {
    // The table below relies on type 18 lacking emulation settings and type 9 having them.
    ASSERT_FALSE(HasEmulationModeSettings(18));
    ASSERT_TRUE(HasEmulationModeSettings(9));
    struct Case {
        int mode;
        CSiltaFoundDevice device;
        std::u16string text;  // empty: accepted
        uint32_t style;
    };
    const std::u16string noEmulation = std::u16string(GetDeviceTypeName(18)) + u" device does not support any emulation mode";
    // Availability depends on the status, in whatever mode is tried. Missing emulation settings
    // matter only in kRunnerEmulationRead: the same type 18 device is accepted in the other two
    // modes.
    for (const Case& c : std::vector<Case>{
             {kRunnerOrdinary, Found(1, 9, 0), u"Device is not available", 48},
             {kRunnerEmulationRead, Found(3, 9, 0), u"Device is not available", 48},
             {kRunnerEmulationRead, Found(0, 18, 0), noEmulation, 64},
             {kRunnerOrdinary, Found(0, 18, 0), u"", 0},
             {kRunnerSettingsRead, Found(0, 18, 0), u"", 0},
             {kRunnerEmulationRead, Found(0, 9, 0), u"", 0},
         }) {
        const auto refusal = GetFoundDeviceRefusal(c.mode, c.device);
        EXPECT_EQ(refusal.has_value(), !c.text.empty()) << c.mode;
        // EXPECT does not stop the test, so the value is read only when there is one.
        if (refusal) {
            EXPECT_EQ(refusal->text, c.text);
            EXPECT_EQ(refusal->style, c.style);
        }
    }
}

TEST(FoundDeviceRows, RememberBox) {
    // With a false first argument both states are off. With true, the second is off only for
    // kRunnerSettingsRead.
    EXPECT_EQ(GetRememberBoxState(false, kRunnerOrdinary), (CSiltaRememberBoxState{false, false}));
    EXPECT_EQ(GetRememberBoxState(false, kRunnerSettingsRead), (CSiltaRememberBoxState{false, false}));
    EXPECT_EQ(GetRememberBoxState(true, kRunnerOrdinary), (CSiltaRememberBoxState{true, true}));
    EXPECT_EQ(GetRememberBoxState(true, kRunnerEmulationRead), (CSiltaRememberBoxState{true, true}));
    EXPECT_EQ(GetRememberBoxState(true, kRunnerSettingsRead), (CSiltaRememberBoxState{true, false}));
}

TEST(ConflictRows, SystemSetupTexts) {
    CSiltaSystemSetup a;
    a.fibreSpeed = 1;
    a.sampleRate = 3;
    a.audioChannels = 5;
    a.systemEthernet = 0;
    a.digicoControl = 1;
    // Fields not set here keep their defaults, which show as "On" for systemEthernet and "Off" for
    // digicoControl in the second row.
    CSiltaSystemSetup b;
    b.fibreSpeed = 7;
    b.sampleRate = 9;  // undefined: counted as single rate
    b.audioChannels = 2;
    CSiltaSystemSetup c;
    c.sampleRate = 5;
    c.audioChannels = 3;
    const auto rows = GetSystemSetupRows({{u"ID 1 - X", a}, {u"ID 2 - Y", b}, {u"Software generator", c}});
    ASSERT_EQ(rows.size(), 3u);
    // The channel text is the stored block count times the channels per block: 5 × 4 = 20 at 96
    // kHz, 2 × 8 = 16 at single rate, 3 × 2 = 6 at 192 kHz.
    EXPECT_EQ(rows[0], (CSiltaConflictRow{u"1", u"ID 1 - X", u"2 Gb", u"96 kHz", u"20", u"Off", u"On"}));
    EXPECT_EQ(rows[1], (CSiltaConflictRow{u"2", u"ID 2 - Y", u"Undefined", u"Undefined", u"16", u"On", u"Off"}));
    EXPECT_EQ(rows[2], (CSiltaConflictRow{u"3", u"Software generator", u"1 Gb", u"192 kHz", u"6", u"On", u"Off"}));
}

TEST(ConflictRows, InputMapTextsAndPreselection) {
    CSiltaAudioInputMapCandidate first{u"ID 1 - X", 0, {}, {}};
    first.map.entries[0] = 2;
    first.map.entries[23] = 1;
    first.system.sampleRate = 2;  // 4 channels a block
    CSiltaAudioInputMapCandidate second{u"ID 2 - Y", 0, {}, {}};
    CSiltaAudioInputMapCandidate third{u"Software generator", 1, {}, {}};
    third.map.entries[1] = 1;
    const auto rows = GetInputMapRows({first, second, third});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], u"1");
    EXPECT_EQ(rows[0][2], u"No");
    // Entries are turned from blocks into channels at the candidate's own rate: 2 × 4 = 8 at the
    // front and 1 × 4 = 4 at the end. The third candidate keeps the default rate, so its single
    // block counts 8.
    EXPECT_EQ(rows[0][3], u"{8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}");
    EXPECT_EQ(rows[2][2], u"Yes");
    EXPECT_EQ(rows[2][3].substr(0, 7), u"{0, 8, ");
    // The candidate marked "Yes" wins. Without one the first is taken, and an empty list also
    // gives 0, so callers cannot read 0 as proof of a candidate.
    EXPECT_EQ(GetPreselectedInputMap({first, second, third}), 2u);
    EXPECT_EQ(GetPreselectedInputMap({first, second}), 0u);
    EXPECT_EQ(GetPreselectedInputMap({}), 0u);
}

TEST(AllocateChannels, FirstClaimantPreselectedAndDuplicatesFound) {
    CSiltaMultiEmulationTable table;
    // Both entries claim the first channel, so both are offered for it, while the owner list gives
    // it to slot 2. 255 stands for no owner.
    table.entries = {{2, 9, 0, 1}, {5, 18, 0, 9}};
    table.owners = {2, 255, 255, 255};
    const auto items = GetAllocationItems(table);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, u"None");
    EXPECT_EQ(items[0].slot, 255);
    EXPECT_EQ(items[1].text, u"ID 3 - " + std::u16string(GetDeviceTypeName(9)) + u" - Yamaha on channel 1");
    EXPECT_EQ(items[2].text, u"ID 6 - " + std::u16string(GetDeviceTypeName(18)) + u" - Unknown on channel 1");
    // The selection holds item positions, not slots: owner 2 is item 1, and 255 is the "None" item
    // at 0.
    EXPECT_EQ(GetAllocationSelection(table, items), (std::array<int, 4>{1, 0, 0, 0}));

    // 255 may repeat, since several channels can go without an owner; only a repeated real slot is
    // a duplicate.
    EXPECT_FALSE(HasDuplicateAllocation({2, 5, 255, 255}));
    EXPECT_FALSE(HasDuplicateAllocation({255, 255, 255, 255}));
    EXPECT_TRUE(HasDuplicateAllocation({2, 2, 255, 255}));
    EXPECT_TRUE(HasDuplicateAllocation({255, 5, 255, 5}));
    // One byte per channel with the first lowest: 2 gives 0x02, 5 gives 0x05 in the next byte, and
    // the two unowned channels give 0xFF each.
    EXPECT_EQ(PackAllocationAnswer({2, 5, 255, 255}), 0xFFFF0502u);
}

}  // namespace
}  // namespace silta
