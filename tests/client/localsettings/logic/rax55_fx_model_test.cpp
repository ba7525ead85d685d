// The Rax55 card models' editor, online: what it shows from one read, what it repairs, the
// rules of its rows and of the clock output, and the record a Write sends.

#include <gtest/gtest.h>

#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/rax55/rax55_fx_model.h"
#include "model/traits/video_sync_offset.h"
#include "tests/client/localsettings/logic/rax55_test_records.h"

namespace silta {
namespace {

using rax55test::FxRecord;
using rax55test::Wire;

// Keeps the items in list order, so the comparisons below check the order a list offers its values
// in as well as the values themselves.
std::vector<uint8_t> Rax55FxDataOf(const CLsList& list) {
    std::vector<uint8_t> data;
    for (const CLsItem& item : list.items) data.push_back(item.data);
    return data;
}

using Rax55FxModelTest = rax55test::ModelFixture<CSiltaLsRax55FxModel>;

// The other tests here drive the fixture's model_; this one goes through MakeEditorModel. The cast
// checks the concrete class, since kind() alone would not show which model the registry built.
TEST_F(Rax55FxModelTest, RegisteredForItsKind) {
    const auto model = MakeEditorModel(LsEditorKind::kRax55FX);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->kind(), LsEditorKind::kRax55FX);
    EXPECT_TRUE(dynamic_cast<CSiltaLsRax55FxModel*>(model.get()));
}

TEST_F(Rax55FxModelTest, ListsAsOpened) {
    Open(FxRecord());
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_FALSE(model_.changed());
    EXPECT_EQ(Rax55FxDataOf(model_.clockSource), (std::vector<uint8_t>{0, 1, 2, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Rax55FxDataOf(model_.clockOutput), (std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(model_.cardRows[0].module.items.size(), 18u);  // the model's own card adds the intercoms
    EXPECT_EQ(model_.cardRows[1].module.items.size(), 16u);
    EXPECT_FALSE(model_.cardRows[0].module.enabled);
    EXPECT_FALSE(model_.cardRows[0].layout.enabled);
    EXPECT_TRUE(model_.cardRows[1].module.enabled);
    EXPECT_FALSE(model_.cardRows[3].layout.enabled);          // a disabled card keeps its layout
    EXPECT_EQ(model_.cardRows[3].layout.SelectedData(), 3);
    EXPECT_FALSE(model_.termination.enabled);            // shown, never written
    EXPECT_TRUE(model_.phase.editable);
    EXPECT_EQ(model_.phase.editText, u"0.1235 line");
    // The phase box holds the same offset once per unit, and the selected entry is the unit in
    // force: entry 0 is frames, 1 lines and 4 degrees, as the tests below show. Lines are shown
    // with four decimals, frames with seven.
    EXPECT_EQ(model_.phase.selected, 1);
    // Rows at 16 + 8 + 8 + 8 inputs and the 48 of "MADI Cat 2 In"; the map grants ID 3 24.
    EXPECT_EQ(model_.inputLabel.text, u"Number of inputs restricted to 24, currently selected 88");
    EXPECT_EQ(model_.ethernet.bytes[2].text, u"203");     // stored bytes, not derived
    EXPECT_TRUE(model_.ethernet.bytes[2].readOnly);       // "Auto 24x24"
    EXPECT_FALSE(model_.ethernet.bytes[1].readOnly);
}

TEST_F(Rax55FxModelTest, UntouchedWriteSendsTheRecordAsRead) {
    const CSiltaLocalSettings read = FxRecord();
    Open(read);
    CSiltaLocalSettings expected = read;
    // The Write recalculates the channel split from the system settings, so the expected record
    // must go through the same allocation before the two can be compared.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    EXPECT_EQ(Wire(WriteOnce()), Wire(expected));
    EXPECT_FALSE(model_.changed());
}

TEST_F(Rax55FxModelTest, UndefinedIdAndCardsAreRepaired) {
    CSiltaLocalSettings read = FxRecord();
    read.id = 255;
    // Either half of a module code makes a card undefined: here row 1 has no kind, and row 3 has a
    // kind without a layout.
    read.modules[1] = {255, 0};
    read.modules[3] = {0, 255};
    Open(read);
    ASSERT_EQ(host_.shown.size(), 1u);
    // The ID defaults reset cards 1 to 3 before the undefined ones are looked for.
    EXPECT_EQ(host_.shown[0].text, u"Undefined ID found - using default values.");
    EXPECT_TRUE(model_.changed());
    EXPECT_EQ(model_.ids.SelectedData(), 0);
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.clockOutput.phase, 0.0);
    EXPECT_EQ(written.globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(written.modules[1], (CSiltaModuleCode{0, 0}));
    EXPECT_EQ(written.modules[2], (CSiltaModuleCode{0, 2}));
    // Row 0 is left out of the reset: it is the model's own card, whose lists are locked, so its
    // code goes back as read while rows 1 and 2 take defaults.
    EXPECT_EQ(written.modules[0], read.modules[0]);
    EXPECT_EQ(written.rs485.ports[0], (CSiltaRs485Port{255, 0}));

    host_.shown.clear();
    // With a usable ID the defaults no longer cover the cards, so the same two codes now reach the
    // check for undefined ports. Rows are named by letter from A, which makes rows 1 and 3 ports B
    // and D.
    read.id = 4;
    Open(read);
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text, u"Undefined setup for ports B, D found - using default values.");
}

TEST_F(Rax55FxModelTest, IdOutsideTheListStaysUnselectedWithoutALine) {
    CSiltaLocalSettings read = FxRecord();
    // Unlike 255, which is replaced by a default at opening, 30 is a value the list simply lacks.
    // The editor leaves the choice open, and the Write is refused until an ID is picked.
    read.id = 30;
    Open(read);
    EXPECT_TRUE(host_.shown.empty());
    EXPECT_FALSE(model_.ids.HasSelection());
    EXPECT_FALSE(model_.Write());
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text, u"Set device ID");
}

// One pick in a card row: the kind chosen, the layout codes its list must then offer, in order,
// and the layout that must end up selected.
struct Rax55FxRowCase {
    uint8_t kind;
    std::vector<uint8_t> layouts;
    int selected;  // layout data, -1 none
};

TEST_F(Rax55FxModelTest, CardKindTakesItsOwnLayout) {
    const Rax55FxRowCase cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}, 2}, {3, {0, 1, 2, 3, 4, 5, 6, 7}, 2}, {4, {0, 3, 5}, 0},
        {6, {1, 2, 6}, 1}, {9, {0}, 0}, {12, {2}, 2}, {13, {1}, 1}, {15, {4}, 4}, {16, {7}, 7},
    };
    Open(FxRecord());
    // The cases share one row without reopening, so each starts from the layout the case before it
    // left. Kind 4 follows a row at layout 2, which it does not offer, and lands on 0. The last
    // case leaves layout 7, which the check after the loop relies on.
    for (const Rax55FxRowCase& c : cases) {
        Choose(model_.cardRows[6].module, c.kind);
        EXPECT_EQ(Rax55FxDataOf(model_.cardRows[6].layout), c.layouts) << int(c.kind);
        EXPECT_EQ(model_.cardRows[6].layout.SelectedData(), c.selected) << int(c.kind);
        EXPECT_TRUE(model_.cardRows[6].layout.enabled);
    }
    Choose(model_.cardRows[6].module, 254);
    EXPECT_FALSE(model_.cardRows[6].layout.enabled);
    EXPECT_EQ(model_.cardRows[6].layout.SelectedData(), 7);  // the list is kept
    EXPECT_TRUE(model_.changed());
}

TEST_F(Rax55FxModelTest, BudgetCountsEveryRowTheModelsOwnToo) {
    CSiltaLocalSettings read = FxRecord();
    read.modules[0] = {0, 0};  // the model's own card at "16 In"
    for (std::size_t r = 1; r <= 7; ++r) read.modules[r] = {254, 2};
    // Five rows at "16 In", the model's own and rows 1 to 4, make 5 x 16 = 80 inputs. Rows 5 to 7
    // stay at 254, no card, and add nothing.
    for (std::size_t r = 1; r <= 4; ++r) read.modules[r] = {7, 0};
    Open(read);
    EXPECT_FALSE(model_.Write());
    ASSERT_EQ(host_.shown.size(), 1u);
    EXPECT_EQ(host_.shown[0].text,
              u"Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(host_.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_TRUE(host_.written.empty());

    // Kind 13 offers layout 1 alone, so picking the kind is enough to turn the row into outputs.
    // That leaves 80 - 16 = 64 inputs, exactly the limit, which the Write accepts.
    Choose(model_.cardRows[4].module, 13);  // 16 outputs in place of 16 inputs
    host_.shown.clear();
    EXPECT_TRUE(model_.Write());
}

TEST_F(Rax55FxModelTest, ClockOutputRuleConvertsAndDisables) {
    CSiltaLocalSettings read = FxRecord();
    read.clockOutput = {4, 0.5, 0};  // NTSC, half a frame
    Open(read);
    Choose(model_.clockOutput, 5);   // PAL/SECAM
    EXPECT_TRUE(model_.changed());
    // The offset is held in frames, so a new video standard changes its value in lines: half of
    // 625 lines is 312.5, where NTSC's 525 would give 262.5. The text in frames stays as it was.
    EXPECT_EQ(model_.phase.items[1].text, u"312.5000 line");
    EXPECT_EQ(model_.phase.editText, u"0.5000000 frame");
    EXPECT_TRUE(model_.phase.enabled);

    // Picking no output clears the offset and also moves its unit to lines, which is why the
    // record below ends in unit 1 although it was read in unit 0.
    Choose(model_.clockOutput, 0);
    EXPECT_FALSE(model_.phase.enabled);
    EXPECT_EQ(model_.phase.editText, u"0.0000 line");
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.clockOutput, (CSiltaClockOutputSetup{0, 0.0, 1}));
}

TEST_F(Rax55FxModelTest, DisabledOutputOpensWithItsStoredPhase) {
    CSiltaLocalSettings read = FxRecord();
    // The clearing belongs to the person's pick, not to opening. A record read with the output off
    // and a quarter frame stored must go back unchanged, or an untouched Write would alter the
    // device.
    read.clockOutput = {0, 0.25, 0};
    Open(read);
    EXPECT_FALSE(model_.phase.enabled);
    EXPECT_EQ(WriteOnce().clockOutput, read.clockOutput);
}

TEST_F(Rax55FxModelTest, PhaseTextStillBeingTypedIsWritten) {
    Open(FxRecord());
    // The text has a Unicode minus sign and a decimal comma, and both must be understood.
    // ParsePhaseText is not called here, so the Write itself has to read the pending text;
    // otherwise it would send the old phase.
    model_.UserEdit(model_.phase.id, u"\u22120,5 frame");
    EXPECT_TRUE(model_.changed());
    const CSiltaLocalSettings& written = WriteOnce();
    EXPECT_EQ(written.clockOutput.phase, -0.5);
    EXPECT_EQ(written.clockOutput.unit, 0u);
    EXPECT_EQ(model_.phase.editText, u"-0.5000000 frame");
}

// The device keeps the phase as ticks of the video clock and reads it back in lines: a phase
// written in frames is the same value, so neither the read after the write nor the next
// Write names it. A phase that really changed elsewhere meanwhile is named.
TEST_F(Rax55FxModelTest, APhaseWrittenInFramesIsComparedAsTheDeviceKeepsIt) {
    const CSiltaLocalSettings read = FxRecord();
    host_.device = read;
    // Plays a device that keeps the phase in lines whatever unit was sent: 0.25 frame of kind 4
    // becomes 0.25 x 525 = 131.25 lines.
    host_.keepsOnly = [](CSiltaLocalSettings& d) {
        CSiltaClockOutputSetup& c = d.clockOutput;
        c.phase = ConvertVideoSyncOffset(c.kind, c.phase, uint8_t(c.unit), kSyncUnitLines);
        c.unit = kSyncUnitLines;
    };
    Open(read);
    model_.UserEdit(model_.phase.id, u"0.25 frame");
    EXPECT_EQ(WriteOnce().clockOutput, (CSiltaClockOutputSetup{4, 0.25, 0}));
    EXPECT_EQ(host_.device->clockOutput, (CSiltaClockOutputSetup{4, 0.25, 0}));
    // Untouched since: as the device holds it.
    EXPECT_EQ(WriteOnce().clockOutput, (CSiltaClockOutputSetup{4, 131.25, 1}));
    // One overwrite question for each of the two Writes and nothing else: the change of unit was
    // not reported as a change made elsewhere.
    EXPECT_EQ(host_.Texts(), (std::vector<std::u16string>{u"Overwrite existing settings?", u"Overwrite existing settings?"}));

    host_.device->clockOutput = {4, 200, 1};
    model_.UserEdit(model_.phase.id, u"0.5 frame");
    // The answers are used in the order the questions come: Yes to overwriting, then Cancel to the
    // notice that the phase is no longer what was read. Cancelling there makes the Write fail.
    host_.answers = {RunnerAnswer::kYes, RunnerAnswer::kCancel};
    EXPECT_FALSE(model_.Write());
    // The first two messages are left from the earlier Writes, so this Write's overwrite question
    // is at index 2 and the notice at index 3.
    ASSERT_EQ(host_.shown.size(), 4u);
    EXPECT_NE(host_.shown[3].text.find(u"read them: clock output phase.\n"), std::u16string::npos);
}

TEST_F(Rax55FxModelTest, PhaseTextIsReadWhenTheBoxIsLeft) {
    Open(FxRecord());
    model_.UserEdit(model_.phase.id, u"abc");
    model_.ParsePhaseText();
    EXPECT_EQ(model_.phase.editText, u"0.1235 line");  // the value in force again
    // 90 of 360 degrees is a quarter frame. The typed unit becomes the selected one, and the other
    // entries are recalculated from the same offset, so picking lines afterwards sends 0.25 x 525
    // = 131.25.
    model_.UserEdit(model_.phase.id, u"90 deg");
    model_.ParsePhaseText();
    EXPECT_EQ(model_.phase.selected, 4);
    EXPECT_EQ(model_.phase.items[0].text, u"0.2500000 frame");
    model_.UserSelect(model_.phase.id, 1);
    EXPECT_EQ(WriteOnce().clockOutput, (CSiltaClockOutputSetup{4, 131.25, 1}));
}

TEST_F(Rax55FxModelTest, UnknownUnitIsWrittenBackWithItsOffset) {
    CSiltaLocalSettings read = FxRecord();
    // Unit 9 matches no entry of the phase box, so nothing is selected. The Write must then send
    // the stored offset and unit as they are instead of deriving them from the selection.
    read.clockOutput = {5, 77.5, 9};
    Open(read);
    EXPECT_EQ(model_.phase.selected, -1);
    EXPECT_EQ(WriteOnce().clockOutput, read.clockOutput);
}

TEST_F(Rax55FxModelTest, Rs485InputTakesOneChannelFromEachPort) {
    CSiltaLocalSettings read = FxRecord();
    read.rs485.input = 255;
    read.rs485.ports[0] = {4, 1};
    read.rs485.ports[1] = {6, 1};
    Open(read);
    Choose(model_.rs485.input, 1);  // "Channel 5-8"
    // The input's group covers channel codes 4 to 7, and each port loses the one at its own
    // position: port 0 loses 4, port 1 loses 5. Port 0 was on 4, so it falls back to 255 and its
    // mode is locked; port 1 was on 6 and keeps it.
    EXPECT_LT(model_.rs485.channels[0].IndexOfData(4), 0);
    EXPECT_LT(model_.rs485.channels[1].IndexOfData(5), 0);
    EXPECT_GE(model_.rs485.channels[1].IndexOfData(4), 0);
    EXPECT_EQ(model_.rs485.channels[0].SelectedData(), 255);  // fell back
    EXPECT_FALSE(model_.rs485.modes[0].enabled);
    EXPECT_EQ(model_.rs485.channels[1].SelectedData(), 6);
    EXPECT_TRUE(model_.rs485.modes[1].enabled);
}

TEST_F(Rax55FxModelTest, Rs485WithConsoleControlNeedsSystemEthernet) {
    CSiltaLocalSettings read = FxRecord();
    read.globalSetup.system.digicoControl = 1;
    read.globalSetup.system.systemEthernet = 0;
    Open(read);
    // 255 stands for no channel. With console control on and System Ethernet off it is the one
    // entry left, for the input and for the port lists alike.
    EXPECT_EQ(Rax55FxDataOf(model_.rs485.input), (std::vector<uint8_t>{255}));
    EXPECT_EQ(Rax55FxDataOf(model_.rs485.channels[2]), (std::vector<uint8_t>{255}));
}

TEST_F(Rax55FxModelTest, EthernetBytesFollowIdAndMode) {
    Open(FxRecord());
    Choose(model_.ids, 3);  // ring slot 3, shown as "4"
    Choose(model_.ethernet.mode, 1);
    EXPECT_EQ(model_.ethernet.bytes[3].text, u"87");
    EXPECT_EQ(model_.ethernet.bytes[12].text, u"4");
    EXPECT_EQ(model_.ethernet.bytes[13].text, u"0");
    EXPECT_FALSE(model_.ethernet.bytes[2].readOnly);
    Choose(model_.ethernet.mode, 0);
    // In mode 0 this byte follows the ID as 201 plus the ring slot: slot 3 gives 204 and slot 4
    // gives 205. It is therefore read-only here and is recalculated on a return to this mode as
    // well as on a new ID.
    EXPECT_EQ(model_.ethernet.bytes[2].text, u"204");
    EXPECT_EQ(model_.ethernet.bytes[3].text, u"200");
    EXPECT_TRUE(model_.ethernet.bytes[2].readOnly);
    Choose(model_.ids, 4);
    EXPECT_EQ(model_.ethernet.bytes[2].text, u"205");

    // A byte can hold out-of-range text while it is being edited; the Write does the range check
    // and sends nothing if it fails.
    model_.UserEdit(model_.ethernet.bytes[0].id, u"300");
    EXPECT_FALSE(model_.Write());
    EXPECT_EQ(host_.shown.back().text, u"Please enter an integer between 0 and 255.");
    EXPECT_TRUE(host_.written.empty());
}

TEST_F(Rax55FxModelTest, CatRowFollowsItsStandard) {
    Open(FxRecord());
    EXPECT_EQ(model_.cat[1].channels.SelectedData(), 64);
    Choose(model_.cat[1].standard, 0);
    // Standard 0 carries at most 56 channels, so the 64 selected before is no longer offered and
    // drops to 56.
    EXPECT_EQ(model_.cat[1].channels.SelectedData(), 56);
    EXPECT_EQ(model_.cat[1].channels.items.size(), 7u);
    Choose(model_.cat[1].standard, 255);
    EXPECT_FALSE(model_.cat[1].channels.enabled);
    EXPECT_EQ(model_.cat[1].channels.items.size(), 8u);
    // Turning the row off brings back the eight-entry list but not the earlier 64: the 56 stays
    // selected and is sent with the 255. Row 1 of these lists is stored in stream entry 3.
    EXPECT_EQ(WriteOnce().madiCatStreams.entries[3], (CSiltaStreamEntry{255, 56}));
}

TEST_F(Rax55FxModelTest, NetworkModeLeavesClockAndRs485Editable) {
    Open(FxRecord(), LsMode::kNetwork);
    for (const CLsControl* c : model_.Controls()) {
        const bool editable = c->field == LsField::kClockSource || c->field == LsField::kClockOutput ||
                              c->field == LsField::kRs485 || c->field == LsField::kLocalEthernet;
        if (c->id == model_.rs485.modes[1].id) continue;  // behind a disabled channel
        // Three kinds of control are left out of the comparison: those tied to no setting, the
        // termination box, which is locked in device mode too, and the master priority, which this
        // mode hides.
        if (c->field != LsField::kNone && c->id != model_.termination.id && c->id != model_.masterPriority.id) {
            EXPECT_EQ(c->enabled, editable) << "control " << c->id;
        }
    }
    EXPECT_FALSE(model_.masterPriority.visible);
    EXPECT_FALSE(model_.systemEthernet.enabled);
    EXPECT_EQ(model_.title(), u"Network local settings");
}

TEST_F(Rax55FxModelTest, PasteTakesTheSourcesValuesButNotItsOwnCard) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(104, 5));
    CSiltaLocalSettings source = FxRecord();
    source.id = 5;
    source.modules[0] = {18, 2};
    source.modules[1] = {13, 1};
    // The offset has more digits than the seven decimals a frame text shows. The exact comparison
    // after the Write therefore fails if Paste takes the value from the rounded text.
    source.clockOutput = {6, 0.000123456789, 0};
    source.clockSource = 1;
    source.rs485.input = 255;
    source.rs485.ports[0] = {4, 0};
    source.emulation.channelGroup = 1;
    {
        CSiltaNetworkLock lock(network);
        // The cast assigns just the settings part of the network's device object. The enclosing
        // braces release the lock before the editor is opened on this network.
        static_cast<CSiltaLocalSettings&>(*network.GetDevice(5)) = source;
    }
    const CSiltaLocalSettings read = FxRecord();
    model_.Open(host_, {read, LsMode::kDevice, &network, std::nullopt});
    EXPECT_TRUE(model_.pasteButton.enabled);
    host_.chosen = 5;
    model_.Paste();
    EXPECT_TRUE(model_.changed());
    const CSiltaLocalSettings& written = WriteOnce();
    // The source's ID comes along with its settings, so the Write goes out under slot 5 and not
    // under the ID that was read.
    EXPECT_EQ(written.id, 5);
    EXPECT_EQ(written.modules[0], read.modules[0]);
    EXPECT_EQ(written.modules[1], source.modules[1]);
    EXPECT_EQ(written.clockOutput, source.clockOutput);
    EXPECT_EQ(written.clockSource, 1);
    EXPECT_EQ(written.rs485.ports[0], source.rs485.ports[0]);
    EXPECT_EQ(written.emulation.channelGroup, read.emulation.channelGroup);  // not this family's to copy
}

}  // namespace
}  // namespace silta
