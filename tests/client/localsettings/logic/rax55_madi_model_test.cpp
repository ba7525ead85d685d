// The Rax55 MADI models' editor, online: opening and its repairs, the MADI and TP rows, the
// "System" switch, the clock output, network mode, Paste and the record a Write sends.

#include <gtest/gtest.h>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/rax55/rax55_madi_model.h"
#include "tests/client/localsettings/logic/rax55_test_records.h"

namespace silta {
namespace {

using rax55test::MadiRecord;
using rax55test::Wire;

using Rax55MadiModelTest = rax55test::ModelFixture<CSiltaLsRax55MadiModel>;

// The tests load a settings record into the model, act on its controls as a person would, and
// check either the controls or the record that Write sends. Opening can already repair the record
// and report it in a line. Selections take effect at once, while typed phase text stays pending
// until something needs it, at the latest Write. Write checks the input budget before anything is
// sent. Module slot 7 has no row among the seven card rows, so its bytes must pass through
// opening, writing and pasting unchanged.
TEST_F(Rax55MadiModelTest, ListsAsOpened) {
    EXPECT_EQ(MakeEditorModel(LsEditorKind::kRax55MADI)->kind(), LsEditorKind::kRax55MADI);
    Open(MadiRecord());
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_EQ(model_.ids.items.size(), 25u);
    EXPECT_EQ(model_.ids.items.back().text, u"No ID");
    EXPECT_EQ(model_.cardRows.size(), 7u);
    EXPECT_EQ(model_.cardRows[0].module.items.size(), 18u);
    EXPECT_EQ(model_.cardRows[0].layout.SelectedData(), 1);  // 16AES keeps "16 Out"
    EXPECT_EQ(model_.cardRows[1].layout.SelectedData(), 3);
    EXPECT_FALSE(model_.cardRows[3].layout.enabled);
    EXPECT_EQ(model_.madi[6].channels.items.size(), 7u);      // AES10-1991: up to 56
    EXPECT_FALSE(model_.madi[7].channels.enabled);
    EXPECT_FALSE(model_.termination.enabled);
    EXPECT_TRUE(model_.phase.enabled);
    // MADI 1-4 In 8 + 24 + 40 + 56, "MADI Cat 2 In" 48 and the TP rows' 32.
    EXPECT_EQ(model_.inputLabel.text, u"Number of inputs restricted to 24, currently selected 208");
}

TEST_F(Rax55MadiModelTest, UntouchedWriteSendsTheRecordAsRead) {
    const CSiltaLocalSettings read = MadiRecord();
    Open(read);
    CSiltaLocalSettings expected = read;
    // The write recomputes the channel split of the system setup, so the expected record needs the
    // same call before the two are compared. Other fields must come out exactly as they were read.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(Wire(written), Wire(expected));
    EXPECT_EQ(written.modules[7], read.modules[7]);
    // The termination control is disabled on opening this record, yet its value still has to reach
    // the written record.
    EXPECT_EQ(written.termination, 1);
}

TEST_F(Rax55MadiModelTest, IdOutsideTheListIsChangedWithALine) {
    CSiltaLocalSettings read = MadiRecord();
    // The list has 25 entries with "No ID" at the end, which leaves 24 real IDs. 30 is none of
    // them, so opening falls back to 0 and counts that as a change before the person does
    // anything.
    read.id = 30;
    Open(read);
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text, u"Discrepancy between device ID and audio input map. Changing ID.");
    EXPECT_EQ(model_.ids.SelectedData(), 0);
    EXPECT_TRUE(model_.changed());

    host_.shown.clear();
    // 255 is the value behind "No ID", so it is a valid selection here and opening in network mode
    // shows no line.
    read.id = 255;
    Open(read, LsMode::kNetwork);
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_EQ(model_.ids.items[std::size_t(model_.ids.selected)].text, u"No ID");
}

TEST_F(Rax55MadiModelTest, UndefinedStreamsAndIdAreRepaired) {
    CSiltaLocalSettings read = MadiRecord();
    // Both bytes at 255 mean an undefined stream. Two such ports give one box that names them
    // both, and each falls back to a disabled stream (255) with a count of 64.
    read.madiStreams.entries[0] = {255, 255};
    read.madiStreams.entries[1] = {255, 255};
    Open(read);
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text, u"Undefined setup for ports MADI 1 IN, MADI 1 OUT found - using default values.");
    EXPECT_EQ(model_.madi[0].standard.SelectedData(), 255);
    EXPECT_EQ(model_.madi[0].channels.SelectedData(), 64);

    // With ID 255 the written setup is reset beyond the two undefined streams: stream 5 and module
    // row 0 come out at their defaults and the system switch is off. Slot 7 is still kept.
    read.id = 255;
    Open(read);
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.madiStreams.entries[5], (CSiltaStreamEntry{255, 64}));
    EXPECT_EQ(written.modules[0], (CSiltaModuleCode{254, 2}));
    EXPECT_EQ(written.modules[7], read.modules[7]);
    EXPECT_EQ(written.globalSetup.system.systemEthernet, 0);
}

TEST_F(Rax55MadiModelTest, TpRowKeepsItsLayoutWhereTheKindAllowsIt) {
    CSiltaLocalSettings read = MadiRecord();
    read.modules[2] = {0, 0};  // "Generic", "16 In"
    Open(read);
    CLsPortRow& row = model_.cardRows[2];
    // The layout survives a change of kind if the new kind offers it. Kind 3 has layout 0 and
    // keeps it; kind 6 offers three layouts without it and takes its default, 1.
    Choose(row.module, 3);
    EXPECT_EQ(row.layout.SelectedData(), 0);
    Choose(row.module, 6);
    EXPECT_EQ(row.layout.SelectedData(), 1);  // "16 In" not offered: the default
    EXPECT_EQ(row.layout.items.size(), 3u);
    Choose(row.module, 16);
    EXPECT_EQ(row.layout.SelectedData(), 7);
    // Kind 0 can show layout 7, so the layout just picked up from kind 16 carries over, not the 0
    // the row was opened with.
    Choose(row.module, 0);
    EXPECT_EQ(row.layout.SelectedData(), 7);  // remembered
    EXPECT_EQ(row.module.IndexOfData(1), -1);  // the rows offer the kinds from 3 on
    Choose(row.module, 13);
    EXPECT_EQ(row.layout.SelectedData(), 1);  // the kind's default
}

TEST_F(Rax55MadiModelTest, StreamCountsFollowTheStandard) {
    Open(MadiRecord());
    CLsMadiRow& in2 = model_.madi[2];  // AES10-1991, 24
    Choose(in2.channels, 56);
    // Standard 1 goes up to 64, so a count of 56 stays valid and 64 becomes available.
    Choose(in2.standard, 1);
    EXPECT_EQ(in2.channels.SelectedData(), 56);
    EXPECT_GE(in2.channels.IndexOfData(64), 0);
    Choose(in2.channels, 64);
    // Standard 0 ends at 56. The chosen 64 is no longer offered, so the count drops to 56, and
    // that is what gets written.
    Choose(in2.standard, 0);
    EXPECT_EQ(in2.channels.SelectedData(), 56);
    EXPECT_EQ(WriteOnce().madiStreams.entries[2], (CSiltaStreamEntry{0, 56}));
}

TEST_F(Rax55MadiModelTest, BudgetCountsOnlyTheTpRows) {
    CSiltaLocalSettings read = MadiRecord();
    // A {7, 0} row brings 16 inputs and a {254, 2} row none, so five rows make 80 against the
    // limit of 64. This limit is separate from the 24 in the input label, which does not stop a
    // write.
    for (std::size_t r = 0; r < 5; ++r) read.modules[r] = {7, 0};
    read.modules[5] = read.modules[6] = {254, 2};
    Open(read);
    EXPECT_FALSE(model_.Write());
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text,
              u"Port Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(host_.shown[0].style, kLsOk | kLsIconInformation);
    // Emptying one row leaves 4 x 16 = 64. The limit itself is still accepted.
    Choose(model_.cardRows[0].module, 254);
    EXPECT_TRUE(model_.Write());  // 64 inputs, the MADI rows beside them not counted
}

TEST_F(Rax55MadiModelTest, SystemSwitchRecomputesTheSplitAtOnce) {
    CSiltaLocalSettings read = MadiRecord();
    read.videoA = 1;
    Open(read);
    model_.UserCheck(model_.systemEthernet.id, true);
    EXPECT_TRUE(model_.changed());
    // Read from the model before any write: the split has to follow the switch immediately, not
    // wait for Write.
    EXPECT_EQ(model_.settings().globalSetup.system.videoChannels, 8);
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(written.videoA, 1);  // no list shows it: written as read
}

TEST_F(Rax55MadiModelTest, ClockOutputChangeConvertsThePhaseAndMarksChanged) {
    CSiltaLocalSettings read = MadiRecord();
    // Half a frame on output 4, which has 525 lines. Output 5 has 625, so the same offset must be
    // listed as 0.5 x 625 = 312.5 lines.
    read.clockOutput = {4, 0.5, 0};
    Open(read);
    Choose(model_.clockOutput, 5);
    EXPECT_TRUE(model_.changed());
    EXPECT_EQ(model_.phase.items[1].text, u"312.5000 line");
    // Disabling the output drops the offset: the record gets 0 in unit 1, lines, not the half
    // frame.
    Choose(model_.clockOutput, 0);
    EXPECT_FALSE(model_.phase.enabled);
    EXPECT_EQ(WriteOnce().clockOutput, (CSiltaClockOutputSetup{0, 0.0, 1}));
}

TEST_F(Rax55MadiModelTest, PhaseTextStillBeingTypedIsWritten) {
    Open(MadiRecord());
    // Nothing confirms the text here. Write itself has to read it, giving 25 in unit 3, percent,
    // or the person's last entry would be lost.
    model_.UserEdit(model_.phase.id, u"25 %");
    EXPECT_EQ(WriteOnce().clockOutput, (CSiltaClockOutputSetup{4, 25.0, 3}));
}

TEST_F(Rax55MadiModelTest, NetworkModeLocksEveryRowAndTheClockSource) {
    Open(MadiRecord(), LsMode::kNetwork);
    for (const CLsMadiRow& row : model_.madi) {
        EXPECT_FALSE(row.standard.enabled);
        EXPECT_FALSE(row.channels.enabled);
    }
    EXPECT_FALSE(model_.cat[0].standard.enabled);
    EXPECT_FALSE(model_.cardRows[0].module.enabled);
    EXPECT_FALSE(model_.systemEthernet.enabled);
    EXPECT_FALSE(model_.masterPriority.visible);
    EXPECT_FALSE(model_.clockSource.enabled);
    // The clock output, phase, RS-485 and local Ethernet controls stay usable in network mode, so
    // the lock must not be applied to the whole window.
    EXPECT_TRUE(model_.clockOutput.enabled);
    EXPECT_TRUE(model_.phase.enabled);
    EXPECT_TRUE(model_.rs485.input.enabled);
    EXPECT_TRUE(model_.localEthernet.enabled);
}

TEST_F(Rax55MadiModelTest, PasteTakesStreamsRowsAndTheEmulationSetup) {
    CSiltaNetwork network;
    // The device must exist before GetDevice(9) is dereferenced below, hence the fatal assertion.
    ASSERT_TRUE(network.SetDevice(103, 9));
    CSiltaLocalSettings source = MadiRecord();
    source.id = 9;
    source.madiStreams.entries[4] = {1, 64};
    source.modules[0] = {13, 1};
    source.modules[7] = {0, 0};
    source.emulation.channelGroup = 3;
    source.emulation.map[0] = {4, 2};
    source.clockSource = 1;
    source.termination = 0;
    {
        // The lock covers just the change to the shared network and is released at the end of the
        // block, before the model opens on that network.
        CSiltaNetworkLock lock(network);
        static_cast<CSiltaLocalSettings&>(*network.GetDevice(9)) = source;
    }
    const CSiltaLocalSettings read = MadiRecord();
    Open(read, LsMode::kDevice, &network);
    // The scripted host answers the device choice with this ID, so it has to be set before Paste
    // asks.
    host_.chosen = 9;
    model_.Paste();
    EXPECT_TRUE(model_.changed());
    // Paste only fills the model, so the result is checked through a write. The ID comes over
    // along with the setup.
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.id, 9);
    EXPECT_EQ(written.madiStreams.entries[4], source.madiStreams.entries[4]);
    EXPECT_EQ(written.modules[0], source.modules[0]);
    EXPECT_EQ(written.modules[7], read.modules[7]);  // no row: kept
    EXPECT_EQ(written.emulation.channelGroup, 3);
    EXPECT_EQ(written.emulation.map[0], source.emulation.map[0]);
    EXPECT_EQ(written.clockSource, 1);
    EXPECT_EQ(written.termination, 0);
}

}  // namespace
}  // namespace silta
