// The J47 and J3 editors on a configuration row: the clock marks and tips, the checks of OK
// with their icons, and what OK stores (and what it leaves to the configuration dialog).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/j47/j47_model.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "tests/client/localsettings/logic/j47_editor_fixture.h"

namespace silta::test {
namespace {

// A planned row without master priority, MADI 1 In AES10-1991/56.
CSiltaLocalSettings J47Row(DeviceTypeCode type = 119) {
    // Built on the plain sample rather than J47Read, so the Tova rows are disabled and add nothing
    // to the input totals.
    CSiltaLocalSettings s = J47SampleRead(type);
    s.masterPriority = 0;
    s.madiStreams.entries[0] = {0, 56};
    return s;
}

// Works on a row in place: the model opens on it, Ok stores into it, and Cancel or a refused Ok
// leaves it as it was.
class J47Offline : public J47FamilyTest {
protected:
    // The row is taken by reference because Ok writes back to it, so it has to outlive the edit.
    // `inputCount` is the limit the input text counts against.
    void Open(CSiltaLocalSettings& row, int inputCount = 64) {
        model = MakeEditorModel(row.typeCode == 118 ? LsEditorKind::kJ3 : LsEditorKind::kJ47);
        model->OpenOffline(host, row, false, inputCount);
    }
};

TEST_F(J47Offline, BncWithoutMasterPriorityIsMarkedExplainedAndRefused) {
    CSiltaLocalSettings row = J47Row();
    const CSiltaLocalSettings before = row;
    Open(row);
    CLsList& clock = L(kLsIdClockSource);
    // BNC stays in the list and can be picked. The mark is there from the start, while the tip
    // appears once the marked item is selected.
    EXPECT_TRUE(clock.items[size_t(clock.IndexOfData(kClockBnc))].marked);
    EXPECT_TRUE(clock.tip.empty());
    Pick(kLsIdClockSource, kClockBnc);
    EXPECT_EQ(clock.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_FALSE(model->Ok());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, u"Clock source BNC is not compatible with not set master priority flag.");
    // Keeps the icon bits of the style, so the choice of buttons does not affect the check.
    EXPECT_EQ(host.messages[0].style & 0xF0, kLsIconWarning);
    EXPECT_EQ(row.clockSource, before.clockSource) << "nothing stored";
    // The refusal leaves the editor usable: another clock clears the tip and the same model then
    // accepts OK.
    Pick(kLsIdClockSource, 1);
    EXPECT_TRUE(clock.tip.empty());
    EXPECT_TRUE(model->Ok());
}

TEST_F(J47Offline, BncIsFineWithMasterPriority) {
    CSiltaLocalSettings row = J47Row();
    row.masterPriority = 1;
    row.clockSource = 2;
    Open(row);
    EXPECT_FALSE(L(kLsIdClockSource).SelectedMarked());
    EXPECT_TRUE(model->Ok());
    // OK on a row asks no overwrite question, unlike a Write to a device.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(J47Offline, SevenSixteenInRowsAreRefusedWithTheInformationIcon) {
    CSiltaLocalSettings row = J47Row();
    const CSiltaLocalSettings before = row;
    Open(row);
    // Seven rows of 16 inputs give 7 * 16 = 112 against the limit of 64. The device is picked
    // before the layout because it fills the layout list.
    for (int r = 0; r < 7; ++r) {
        Pick(j47::kIdRowDevice[size_t(r)], 7);
        Pick(j47::kIdRowLayout[size_t(r)], 0);
    }
    EXPECT_FALSE(model->Ok());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              u"Port Tova setup is restricted to 64 inputs.\n112 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(host.messages[0].style & 0xF0, kLsIconInformation);
    // The refusal comes before anything is stored, so the row keeps its old modules.
    EXPECT_EQ(row.modules, before.modules);
}

TEST_F(J47Offline, OkStoresTheRowsFieldsAndLeavesTheConfigurationsOwn) {
    CSiltaLocalSettings row = J47Row(118);
    row.globalSetup.system.audioChannels = 3;  // no split may touch these
    row.globalSetup.system.videoChannels = 0;
    row.globalSetup.system.systemEthernet = 1;
    row.rs485.ports[1] = {5, 0};
    // Entry 9 is beyond the eight streams a J3 edits, so OK must leave it as it is.
    row.madiStreams.entries[9] = {0, 16};
    Open(row);
    EXPECT_FALSE(model->Check(kLsIdSystemEthernet)->enabled) << "the configuration owns System Ethernet";
    EXPECT_FALSE(model->Check(kLsIdMasterPriority)->enabled);
    EXPECT_FALSE(L(kLsIdSampleRate).enabled);
    // The mode is picked while the port still has a channel, because disabling the channel closes
    // the mode list.
    Pick(kLsIdRs485Modes[1], 1);
    Pick(kLsIdRs485Channels[1], 255);
    // Stream 7 is MADI 4 Out. No count is picked, so the 64 stored below is the one the list
    // already showed.
    Pick(j47::kIdStandard[7], 1);
    model->UserCheck(kLsIdLocalEthernet, false);
    ASSERT_TRUE(model->Ok());
    // A row keeps RS422 on a disabled port, whereas a Write to a device resets the mode to 0.
    EXPECT_EQ(row.rs485.ports[1], (CSiltaRs485Port{255, 1})) << "the mode shown is kept";
    EXPECT_EQ(row.madiStreams.entries[7], (CSiltaStreamEntry{1, 64}));
    EXPECT_EQ(row.madiStreams.entries[9], (CSiltaStreamEntry{0, 16}));
    EXPECT_EQ(row.ethernet, 0);
    EXPECT_EQ(row.globalSetup.system.audioChannels, 3);
    EXPECT_EQ(row.globalSetup.system.videoChannels, 0);
    EXPECT_EQ(row.globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(row.masterPriority, 0);
}

TEST_F(J47Offline, UnknownEthernetModeOpensWithNoModeAndIsKept) {
    CSiltaLocalSettings row = J47Row();
    // No item of the mode list has this value, so nothing can be selected, and OK must not replace
    // it with a default.
    row.ethernetSetup.mode = 7;
    Open(row);
    EXPECT_FALSE(L(kLsIdEthernetMode).HasSelection());
    ASSERT_TRUE(model->Ok());
    EXPECT_EQ(row.ethernetSetup.mode, 7);
}

TEST_F(J47Offline, InputTextCountsAgainstTheRowsInputCount) {
    CSiltaLocalSettings row = J47Row();
    // The 32 passed here takes the place of the 64 that the row's own input map would give.
    Open(row, 32);
    // The total of 56 from MADI 1 In is over the limit; the text reports that and does not cap it.
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, u"Number of inputs restricted to 32, currently selected 56");
    Pick(kLsIdCatStandards[0], 1);
    Pick(kLsIdCatChannels[0], 16);
    // Cat 2 In adds its 16 channels to the 56, which gives 72.
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, u"Number of inputs restricted to 32, currently selected 72");
}

TEST_F(J47Offline, CancelLeavesTheRowAlone) {
    CSiltaLocalSettings row = J47Row();
    Open(row);
    // Disables the stream in the editor, so there is an edit for Cancel to drop.
    Pick(j47::kIdStandard[0], 255);
    EXPECT_TRUE(model->Cancel());
    EXPECT_EQ(row.madiStreams.entries[0], (CSiltaStreamEntry{0, 56}));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace silta::test

namespace silta::test {
namespace {

TEST_F(J47Offline, AutoAddressesUseTheRowsId) {
    CSiltaLocalSettings row = J47Row();  // ring ID 2, shown as "3"
    // Starts in another mode, so that picking mode 0 is a real change that derives the addresses.
    row.ethernetSetup.mode = 2;
    Open(row);
    Pick(kLsIdEthernetMode, 0);
    ASSERT_TRUE(model->Ok());
    // ID 2 gives 203 here and 3 in the fifth MAC byte, the same values the online editor derives
    // for that ID.
    EXPECT_EQ(row.ethernetSetup.address[2], 203);
    EXPECT_EQ(row.ethernetSetup.address[3], 200);
    EXPECT_EQ(row.ethernetSetup.mask[2], 0);
    EXPECT_EQ(row.ethernetSetup.mask[3], 0);
    EXPECT_EQ(row.ethernetSetup.mac[4], 3);
    EXPECT_EQ(row.ethernetSetup.mac[5], 0);
    EXPECT_EQ(row.ethernetSetup.mode, 0);
}

}  // namespace
}  // namespace silta::test
