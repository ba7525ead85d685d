/*
 * Drives the editor model that serves both the KW8ME and KW9FE kinds through its public controls
 * and checks the lists, texts, messages and stored records that come out. A settings record goes
 * in through an open call, which may repair it and fills the controls; the tests then act by
 * control id and data value, as a user would. Online, Write hands a finished record to the
 * scripted host; offline, Ok stores into the row that the editor was opened on. Each editor
 * fixture carries its own host, so messages and written records from two editors in one test never
 * mix.
 */
#include "client/localsettings/logic/kw8me/kw8me_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/kw8_test_support.h"

namespace silta {
namespace {

// A KW8ME with a defined ID, defined MADI entries and room for every list.
CSiltaLocalSettings Kw8meRecord() {
    // Type 9 with ID 3. The tests start from this valid record and spoil or change just the fields
    // they are about, so a repair message can be traced to the test's own change.
    CSiltaLocalSettings s = test::Kw8Record(9, 3);
    // The input map is indexed by device ID, so entry 3 belongs to this record's ID. Four blocks
    // give the limit of 32 inputs that the budget test expects at 48 kHz, which is 8 inputs a
    // block. Changing the ID above without moving this entry would change that limit.
    s.globalSetup.inputMap.entries[3] = 4;
    // The entries run MADI 1 In, 1 Out, 2 In, 2 Out, so the inputs are entries 0 and 2. Each holds
    // a standard and a channel count.
    for (int i = 0; i < 4; ++i) s.madiStreams.entries[size_t(i)] = {1, 64};
    s.rs485.ports[0] = {4, 1};
    s.rs485.input = 255;
    s.videoA = 0;
    s.videoB = 255;
    return s;
}

std::vector<std::u16string> Kw8meTexts(const CLsList& list) {
    std::vector<std::u16string> texts;
    for (const CLsItem& item : list.items) texts.push_back(item.text);
    return texts;
}

// Member order matters: m is a reference into the object that model owns, so model has to be
// initialised first. The cast is unchecked and relies on the factory returning this class for the
// kind.
struct Kw8meEditor {
    test::Kw8Host host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(LsEditorKind::kKW8ME);
    CSiltaLsKw8meModel& m = static_cast<CSiltaLsKw8meModel&>(*model);

    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice, CSiltaNetwork* config = nullptr) {
        model->Open(host, {s, mode, config, std::nullopt});
    }
    // Picks by item data, not by position, so a test keeps working when filtering shortens a list.
    // The id has to name a list, and the value has to be on offer: IndexOfData gives -1 for one
    // that is not.
    void Select(int id, uint8_t data) { model->UserSelect(id, model->List(id)->IndexOfData(data)); }
};

TEST(Kw8meEditor, RegisteredForBothKindsWithTheirTypeTexts) {
    Kw8meEditor kw8;
    kw8.Open(Kw8meRecord());
    EXPECT_EQ(kw8.model->kind(), LsEditorKind::kKW8ME);
    EXPECT_EQ(kw8.m.typeText.text, u"KW8ME");

    // Built by hand because the fixture above is tied to the KW8ME kind. Both the editor kind and
    // the record's type code 17 are set to match.
    test::Kw8Host host;
    auto kw9 = MakeEditorModel(LsEditorKind::kKW9FE);
    ASSERT_EQ(kw9->kind(), LsEditorKind::kKW9FE);
    CSiltaLocalSettings s = Kw8meRecord();
    s.typeCode = 17;
    kw9->Open(host, {s, LsMode::kDevice, nullptr, std::nullopt});
    EXPECT_EQ(kw9->typeText.text, u"KW9FE");
}

TEST(Kw8meEditor, UndefinedIdAndMadiEntriesGiveTwoLinesAndTheirDefaults) {
    CSiltaLocalSettings s = Kw8meRecord();
    s.id = 255;
    s.ethernet = 1;
    s.clockSource = 2;
    s.masterPriority = 1;
    s.madiStreams.entries[1] = {255, 255};
    s.madiStreams.entries[2] = {255, 255};
    Kw8meEditor kw8;
    kw8.Open(s);
    // Both repairs arrive as two lines of a single message. The assert also stops the test before
    // an empty vector is indexed.
    ASSERT_EQ(kw8.host.messages.size(), 1u);
    EXPECT_EQ(kw8.host.messages[0],
              u"Undefined ID found - using default values.\n"
              u"Undefined setup for ports MADI 1 OUT, MADI 2 IN found - using default values.");
    EXPECT_TRUE(kw8.model->changed());
    EXPECT_EQ(kw8.m.ids.SelectedData(), 0);
    EXPECT_EQ(kw8.m.clockSource.SelectedData(), 0);
    EXPECT_TRUE(kw8.m.masterPriority.checked);  // kept
    // All four rows end at disabled with 64 channels, although entries 0 and 3 were read as a
    // valid {1, 64}.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kw8.m.madi[size_t(i)].standard.SelectedData(), 255);
        EXPECT_EQ(kw8.m.madi[size_t(i)].channels.SelectedData(), 64);
        EXPECT_FALSE(kw8.m.madi[size_t(i)].channels.enabled);
    }
    EXPECT_EQ(kw8.m.settings().ethernet, 0);  // the hidden Local Ethernet flag is cleared

    // Network mode repairs nothing: "No ID" is listed, the undefined rows show no count.
    Kw8meEditor net;
    net.Open(s, LsMode::kNetwork);
    EXPECT_TRUE(net.host.messages.empty());
    EXPECT_EQ(net.m.ids.SelectedData(), 255);
    // The undefined entry's count of 255 stays as read here, and no item matches it.
    EXPECT_FALSE(net.m.madi[1].channels.HasSelection());
}

// Opening a valid record has to leave the changed flag clear, or a user would seem to have edits
// before touching anything. The host answers Yes to whatever the write asks.
TEST(Kw8meEditor, FillingMarksNothingAndWriteWithoutEditsKeepsTheRecord) {
    const CSiltaLocalSettings read = Kw8meRecord();
    Kw8meEditor kw8;
    kw8.Open(read);
    EXPECT_FALSE(kw8.model->changed());
    EXPECT_TRUE(kw8.host.messages.empty());
    ASSERT_TRUE(kw8.model->Write());
    ASSERT_EQ(kw8.host.written.size(), 1u);
    CSiltaLocalSettings expected = read;
    // Write recomputes the channel split of the system setup, so the expected record goes through
    // the same function before the global setups are compared.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    EXPECT_EQ(kw8.host.written[0].rs485, expected.rs485);
    EXPECT_EQ(kw8.host.written[0].madiStreams, expected.madiStreams);
    EXPECT_EQ(kw8.host.written[0].globalSetup, expected.globalSetup);
    EXPECT_EQ(kw8.host.written[0].videoA, 0);
    EXPECT_EQ(kw8.host.written[0].modules, expected.modules);
    EXPECT_EQ(kw8.host.written[0].ethernetSetup, expected.ethernetSetup);
}

TEST(Kw8meEditor, WriteGathersTheEditedControls) {
    Kw8meEditor kw8;
    kw8.Open(Kw8meRecord());
    kw8.Select(kLsIdSampleRate, 3);
    kw8.Select(kLsIdClockSource, 1);
    kw8.model->UserCheck(kLsIdTermination, true);
    kw8.Select(kLsIdRs485Channels[0], 255);
    kw8.Select(kLsIdMadiStandards[2], 0);
    kw8.Select(kLsIdVideoIn, 255);
    kw8.Select(kLsIdVideoOut, 0);
    ASSERT_TRUE(kw8.model->Write());
    const CSiltaLocalSettings& w = kw8.host.written.at(0);
    EXPECT_EQ(w.globalSetup.system.sampleRate, 3);
    EXPECT_EQ(w.clockSource, 1);
    EXPECT_EQ(w.termination, 1);
    EXPECT_EQ(w.rs485.ports[0], (CSiltaRs485Port{255, 0}));  // a disabled pair drops its mode
    // Only the standard was edited. Moving from 1 to 0 also takes the count from 64 to 56, so {1,
    // 64} is written as {0, 56}.
    EXPECT_EQ(w.madiStreams.entries[2], (CSiltaStreamEntry{0, 56}));
    EXPECT_EQ(w.videoA, 255);
    EXPECT_EQ(w.videoB, 0);
    // A successful write clears the changed flag, so the edits above no longer count as pending.
    EXPECT_FALSE(kw8.model->changed());
}

TEST(Kw8meEditor, ConsoleControlWithoutSystemEthernetLeavesOnlyDisabled) {
    CSiltaLocalSettings s = Kw8meRecord();
    s.globalSetup.system.digicoControl = 1;
    Kw8meEditor kw8;
    kw8.Open(s);
    EXPECT_EQ(Kw8meTexts(kw8.m.video.in), std::vector<std::u16string>{u"Disabled"});
    EXPECT_EQ(Kw8meTexts(kw8.m.video.out), std::vector<std::u16string>{u"Disabled"});
    EXPECT_EQ(Kw8meTexts(kw8.m.rs485.input), std::vector<std::u16string>{u"Disabled"});
    // The read video channel did not fit: the opening's System Ethernet step cleared it.
    EXPECT_EQ(kw8.m.video.in.SelectedData(), 255);
}

// Input group g covers four channels from data value 4g, so group 1 covers 4 to 7. Port n loses
// only the value 4 + n. Port 1 held 4 and falls back to disabled with its mode locked, port 2 held
// 0 and is untouched, and port 3 keeps 7 because it loses only 6.
TEST(Kw8meEditor, InputGroupTakesItsChannelsFromThePorts) {
    CSiltaLocalSettings s = Kw8meRecord();
    s.rs485.ports = {CSiltaRs485Port{4, 1}, CSiltaRs485Port{0, 1}, CSiltaRs485Port{7, 1}, CSiltaRs485Port{255, 0}};
    Kw8meEditor kw8;
    kw8.Open(s);
    kw8.Select(kLsIdRs485Input, 1);  // "Channel 5-8"
    EXPECT_TRUE(kw8.model->changed());
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(kw8.m.rs485.channels[size_t(n)].IndexOfData(uint8_t(4 + n)), -1) << n;
    EXPECT_EQ(kw8.m.rs485.channels[0].SelectedData(), 255);  // channel 5 taken by the input
    EXPECT_FALSE(kw8.m.rs485.modes[0].enabled);
    EXPECT_EQ(kw8.m.rs485.channels[1].SelectedData(), 0);
    EXPECT_TRUE(kw8.m.rs485.modes[1].enabled);
    EXPECT_EQ(kw8.m.rs485.channels[2].SelectedData(), 7);  // "Channel 8" is taken from port 4 only
}

TEST(Kw8meEditor, InputGroupChangeMarksChangedWithoutFallback) {
    Kw8meEditor kw8;
    kw8.Open(Kw8meRecord());
    // Group 7 covers data values 28 to 31, so port 1 keeps channel value 4. The edit has to mark
    // the record changed by itself, not through a port falling back.
    kw8.Select(kLsIdRs485Input, 7);
    EXPECT_TRUE(kw8.model->changed());
    EXPECT_EQ(kw8.m.rs485.channels[0].SelectedData(), 4);
}

TEST(Kw8meEditor, MadiStandardRules) {
    CSiltaLocalSettings s = Kw8meRecord();
    // Standard 255 with a valid count is a disabled row, not an undefined one like {255, 255}, so
    // its count list starts locked and opens once a standard is picked.
    s.madiStreams.entries[3] = {255, 64};
    Kw8meEditor kw8;
    kw8.Open(s);
    kw8.Select(kLsIdMadiStandards[0], 0);  // AES10-2003 with 64 -> AES10-1991
    EXPECT_EQ(kw8.m.madi[0].channels.items.size(), 7u);
    EXPECT_EQ(kw8.m.madi[0].channels.SelectedData(), 56);
    // Disabling brings back the full list of 8 counts but does not restore the earlier 64: the
    // selection stays at 56.
    kw8.Select(kLsIdMadiStandards[0], 255);
    EXPECT_FALSE(kw8.m.madi[0].channels.enabled);
    EXPECT_EQ(kw8.m.madi[0].channels.items.size(), 8u);
    EXPECT_EQ(kw8.m.madi[0].channels.SelectedData(), 56);

    EXPECT_FALSE(kw8.m.madi[3].channels.enabled);
    kw8.Select(kLsIdMadiStandards[3], 1);
    EXPECT_TRUE(kw8.m.madi[3].channels.enabled);
}

TEST(Kw8meEditor, InputBudgetText) {
    Kw8meEditor kw8;
    kw8.Open(Kw8meRecord());
    // Map entry 4 blocks at 48 kHz; MADI 1 In and MADI 2 In at 64 each.
    EXPECT_EQ(kw8.m.budget.text, u"Number of inputs restricted to 32, currently selected 128");
    // Disabling MADI 2 In takes its 64 out of the sum, and the next step cuts MADI 1 In to 8, so
    // the text reports 8. The outputs stay at 64 and are not counted.
    kw8.Select(kLsIdMadiStandards[2], 255);
    kw8.Select(kLsIdMadiChannels[0], 8);
    EXPECT_EQ(kw8.m.budget.text, u"Number of inputs restricted to 32, currently selected 8");
    kw8.Select(kLsIdMadiStandards[0], 255);
    // With no ID there is no map entry to give a limit, so it reads 0; with both inputs disabled
    // as well, the text has no selected part.
    kw8.Select(kLsIdList, 255);  // "No ID"
    EXPECT_EQ(kw8.m.budget.text, u"Number of inputs restricted to 0");
}

TEST(Kw8meEditor, SystemEthernetStepSplitsTheRingAndRefiltersVideo) {
    CSiltaLocalSettings s = Kw8meRecord();
    s.videoA = 1;
    s.videoB = 0;
    Kw8meEditor kw8;
    kw8.Open(s);
    EXPECT_EQ(kw8.m.video.in.SelectedData(), 1);
    // Turning System Ethernet on redoes the split and leaves one video channel on offer. The input
    // held value 1 and falls back to 255, while the output held 0 and keeps it.
    kw8.model->UserCheck(kLsIdSystemEthernet, true);
    EXPECT_TRUE(kw8.model->changed());
    EXPECT_EQ(Kw8meTexts(kw8.m.video.in), (std::vector<std::u16string>{u"Channel 1", u"Disabled"}));
    EXPECT_EQ(kw8.m.video.in.SelectedData(), 255);
    EXPECT_EQ(kw8.m.video.out.SelectedData(), 0);
    ASSERT_TRUE(kw8.model->Write());
    EXPECT_EQ(kw8.host.written[0].globalSetup.system.systemEthernet, 1);
}

TEST(Kw8meEditor, NetworkModeLocksWhatRequest19DoesNotWrite) {
    Kw8meEditor kw8;
    kw8.Open(Kw8meRecord(), LsMode::kNetwork);
    EXPECT_EQ(kw8.model->title(), u"Network local settings");
    EXPECT_FALSE(kw8.m.masterPriority.visible);
    // Find reaches lists and check boxes alike, so one loop covers every kind of control. The
    // first and last MADI rows stand for the four.
    for (int id : {kLsIdList, kLsIdSampleRate, kLsIdClockSource, kLsIdTermination, kLsIdSystemEthernet,
                   kLsIdMadiStandards[0], kLsIdMadiStandards[3], kLsIdMadiChannels[0], kLsIdMadiChannels[3]})
        EXPECT_FALSE(kw8.model->Find(id)->enabled) << id;
    // These are the same two groups, RS485 and video, that a paste may change in this mode.
    for (int id : {kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdRs485Channels[3], kLsIdVideoIn, kLsIdVideoOut})
        EXPECT_TRUE(kw8.model->Find(id)->enabled) << id;
}

TEST(Kw8meEditor, PasteCopiesAllInDeviceModeAndOnlyRs485AndVideoInNetworkMode) {
    CSiltaNetwork config;
    // The configuration holds this one device, and the host's chooser takes the first candidate,
    // so the paste source is certain.
    ASSERT_TRUE(config.SetDevice(9, 3));
    CSiltaLocalSettings& src = *config.GetDevice(3);
    src.rs485.input = 2;
    src.rs485.ports[1] = {1, 1};
    // Without System Ethernet, whose split leaves no "Channel 3" (a device default has it on).
    src.globalSetup.system.systemEthernet = 0;
    src.videoB = 2;
    src.madiStreams.entries[0] = {0, 48};
    src.masterPriority = 1;
    src.emulation.channelGroup = 2;
    // The configuration has a global setup of its own beside the one in the device record, so it
    // is set separately.
    config.globalSetup = Kw8meRecord().globalSetup;

    Kw8meEditor dev;
    dev.Open(Kw8meRecord(), LsMode::kDevice, &config);
    EXPECT_TRUE(dev.m.pasteButton.enabled);
    dev.model->Paste();
    EXPECT_TRUE(dev.model->changed());
    EXPECT_EQ(dev.m.rs485.input.SelectedData(), 2);
    EXPECT_EQ(dev.m.rs485.channels[1].SelectedData(), 1);
    EXPECT_EQ(dev.m.video.out.SelectedData(), 2);
    EXPECT_EQ(dev.m.madi[0].standard.SelectedData(), 0);
    EXPECT_EQ(dev.m.madi[0].channels.SelectedData(), 48);
    EXPECT_TRUE(dev.m.masterPriority.checked);
    // Checked through the settings record because the paste carries this value along with the
    // fields that have controls.
    EXPECT_EQ(dev.m.settings().emulation.channelGroup, 2);

    Kw8meEditor net;
    net.Open(Kw8meRecord(), LsMode::kNetwork, &config);
    net.model->Paste();
    EXPECT_EQ(net.m.rs485.input.SelectedData(), 2);
    EXPECT_EQ(net.m.video.out.SelectedData(), 2);
    // The source has standard 0 here; 1 is the value the editor was opened with, which shows that
    // the paste left MADI alone.
    EXPECT_EQ(net.m.madi[0].standard.SelectedData(), 1);
    EXPECT_FALSE(net.m.masterPriority.checked);
}

// ---- Offline.

struct Kw8meOffline : test::Kw8OfflineEditor<CSiltaLsKw8meModel> {
    // The 24 is the input count handed to the offline open. It becomes the budget limit in place
    // of the 32 that the record's map entry gives online.
    explicit Kw8meOffline(const CSiltaLocalSettings& r, LsEditorKind kind = LsEditorKind::kKW8ME)
        : Kw8OfflineEditor(r, kind, 24) {}
};

// An incompatible choice can still be selected: it is marked in the list, gets a tip only while
// selected, and is refused by Ok. Item 2 is BNC, marked because the row has master priority off.
TEST(Kw8meOffline, ClockBncWithoutMasterPriorityIsMarkedTippedAndRefused) {
    CSiltaLocalSettings r = Kw8meRecord();
    r.clockSource = 1;
    Kw8meOffline kw8(r);
    EXPECT_TRUE(kw8.m->clockSource.items[2].marked);
    EXPECT_TRUE(kw8.m->clockSource.tip.empty());
    kw8.Select(kLsIdClockSource, 2);
    EXPECT_EQ(kw8.m->clockSource.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_FALSE(kw8.model->Ok());
    EXPECT_EQ(kw8.host.messages.back(), u"Clock source BNC is not compatible with not set master priority flag.");
    // A refused Ok leaves the row as it was, so the stored clock source is still 1.
    EXPECT_EQ(kw8.row.clockSource, 1);
    kw8.Select(kLsIdClockSource, 1);
    EXPECT_TRUE(kw8.m->clockSource.tip.empty());
    EXPECT_TRUE(kw8.model->Ok());
}

TEST(Kw8meOffline, VideoUnderSystemEthernetIsMarkedAndRefused) {
    CSiltaLocalSettings r = Kw8meRecord();
    r.globalSetup.system.systemEthernet = 1;
    r.globalSetup.system.videoChannels = 8;
    r.videoA = 0;
    Kw8meOffline kw8(r);
    // Data values count from 0 and the texts from 1, so the marked items 1 and 2 are the channels
    // 2 and 3 of the messages.
    for (const CLsList* list : {&kw8.m->video.in, &kw8.m->video.out}) {
        EXPECT_FALSE(list->items[0].marked);
        EXPECT_TRUE(list->items[1].marked);
        EXPECT_TRUE(list->items[2].marked);
    }
    kw8.Select(kLsIdVideoIn, 2);
    EXPECT_EQ(kw8.m->video.in.tip, u"For enabled System Ethernet video channels 2 and 3 are not available.");
    EXPECT_FALSE(kw8.model->Ok());
    EXPECT_EQ(kw8.host.messages.back(), u"Video channels 2 and 3 are disabled if System Ethernet is on.");
    kw8.Select(kLsIdVideoIn, 0);
    EXPECT_TRUE(kw8.m->video.in.tip.empty());
    EXPECT_TRUE(kw8.model->Ok());
}

TEST(Kw8meOffline, ListsFollowTheRowsSystemSetup) {
    CSiltaLocalSettings r = Kw8meRecord();
    // Four serial channels leave the four upper input groups, 17-20 to 29-32; the lower four are
    // not listed at all.
    r.globalSetup.system.serialChannels = 4;
    r.madiStreams.entries[1] = {255, 64};
    Kw8meOffline kw8(r);
    EXPECT_EQ(Kw8meTexts(kw8.m->rs485.input), (std::vector<std::u16string>{u"Channel 17-20", u"Channel 21-24",
                                                                         u"Channel 25-28", u"Channel 29-32",
                                                                         u"Disabled"}));
    EXPECT_FALSE(kw8.m->madi[1].channels.enabled);
    EXPECT_FALSE(kw8.m->sampleRate.enabled);
    EXPECT_FALSE(kw8.m->masterPriority.enabled);
    EXPECT_FALSE(kw8.m->systemEthernet.enabled);
    // The 24 comes from the fixture's input count, and 128 is 64 from each of the two MADI inputs.
    EXPECT_EQ(kw8.m->budget.text, u"Number of inputs restricted to 24, currently selected 128");
}

TEST(Kw8meOffline, OkStoresOnlyTheFamilysFields) {
    CSiltaLocalSettings r = Kw8meRecord();
    r.id = 5;
    r.masterPriority = 1;
    r.rs485.ports[3] = {255, 1};  // shown and kept as stored
    r.madiStreams.entries[3] = {0, 40};
    Kw8meOffline kw8(r);
    EXPECT_EQ(kw8.m->rs485.modes[3].SelectedData(), 1);
    kw8.Select(kLsIdMadiStandards[3], 255);  // offline "Disabled" only disables the count list
    // Online, disabling a row brings back 8 counts. Offline the list keeps the 7 of standard 0, so
    // the stored 40 stays selected and is saved as {255, 40}.
    EXPECT_EQ(kw8.m->madi[3].channels.items.size(), 7u);
    EXPECT_FALSE(kw8.m->madi[3].channels.enabled);
    kw8.model->UserCheck(kLsIdTermination, true);
    kw8.Select(kLsIdRs485Channels[0], 255);  // disabled: the shown RS422 stays
    kw8.Select(kLsIdMadiStandards[0], 0);
    kw8.Select(kLsIdVideoOut, 1);
    ASSERT_TRUE(kw8.model->Ok());
    // Starting from the row as opened makes the comparisons catch unwanted changes as well as
    // missing ones.
    CSiltaLocalSettings expected = r;
    expected.termination = 1;
    // The mode stays 1 here, whereas the online write turns a disabled port into {255, 0}.
    expected.rs485.ports[0] = {255, 1};
    expected.madiStreams.entries[0] = {0, 56};
    expected.videoB = 1;
    expected.madiStreams.entries[3] = {255, 40};
    EXPECT_EQ(kw8.row.rs485, expected.rs485);
    EXPECT_EQ(kw8.row.madiStreams, expected.madiStreams);
    // Unlike the online write test, the expected value is not put through the channel split: Ok
    // keeps the row's global setup as stored.
    EXPECT_EQ(kw8.row.globalSetup, expected.globalSetup);
    EXPECT_EQ(kw8.row.id, 5);
    EXPECT_EQ(kw8.row.masterPriority, 1);
    EXPECT_EQ(kw8.row.videoB, 1);
    EXPECT_EQ(kw8.row.termination, 1);
}

TEST(Kw8meOffline, Kw9feRowShowsItsTypeName) {
    CSiltaLocalSettings r = Kw8meRecord();
    r.typeCode = 17;
    Kw8meOffline kw9(r, LsEditorKind::kKW9FE);
    EXPECT_EQ(kw9.m->typeText.text, u"KW9FE");
    EXPECT_EQ(kw9.m->firmwareText.text, u"2.21");
}

}  // namespace
}  // namespace silta
