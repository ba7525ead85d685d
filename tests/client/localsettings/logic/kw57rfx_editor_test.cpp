// The KW57R-FX editor online: repairs at opening, the port rules, the budget, the System
// Ethernet step, the record a write sends, network mode and Paste.

#include <gtest/gtest.h>

#include "model/device/device.h"
#include "tests/client/localsettings/logic/kw57rfx_test_support.h"

namespace silta::test {
namespace {

// Drives the editor model online through a scripted host: a test builds a record, opens the model
// on it, picks and checks as a person would, then compares the lists, the messages and the record
// that Write hands over. The host gathers messages in shown and sent records in written, and both
// grow through a test, so a test that acts in several rounds clears them in between. The base
// fixture opens without a network. The Paste fixture derives from it, puts one device into a
// network and sets config in SetUp, before any Open.
class Kw57RFxEditorTest : public ::testing::Test {
protected:
    // Reads config at the moment of the call, so a fixture with a network must set the pointer
    // before its test opens the model.
    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice) { model.Open(host, Kw57FxInputs(s, mode, config)); }
    // Call it only after an asserted successful Write: the EXPECT records a wrong count but does
    // not stop, and back() needs an element. The count of one also means that a test with two
    // writes has to clear host.written between them. The reference points into host.written and
    // lasts until that vector changes.
    const CSiltaLocalSettings& Written() {
        EXPECT_EQ(host.written.size(), 1u);
        return host.written.back().settings;
    }

    CSiltaLsKw57rfxModel model;
    ScriptedLsHost host;
    // Stays null outside the Paste tests, which point it at their own network.
    CSiltaNetwork* config = nullptr;
};

// The values set here differ from the defaults on purpose. An undefined ID discards the whole
// record, so none of them may show up in the lists, and the faults beside the ID add no message of
// their own.
TEST_F(Kw57RFxEditorTest, UndefinedIdOpensWithTheFamilyDefaults) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    s.id = 255;
    s.globalSetup.system.sampleRate = 3;
    s.clockSource = 2;
    s.globalSetup.system.systemEthernet = 1;
    s.rs485.input = 255;
    s.modules[5] = {7, 0};
    Open(s);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, u"Undefined ID found - using default values.");
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
    // A repair counts as an edit, since the editor no longer shows what the device holds.
    EXPECT_TRUE(model.changed());
    // IDs are stored from zero and shown from one, so the default ID 0 reads "1".
    EXPECT_EQ(Kw57FxSelectedText(model.ids), u"1");
    EXPECT_EQ(Kw57FxSelectedText(model.sampleRate), u"48 kHz");
    EXPECT_EQ(Kw57FxSelectedText(model.clock), u"Auto");
    EXPECT_FALSE(model.localEthernet.checked);
    EXPECT_FALSE(model.systemEthernet.checked);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Kw57FxSelectedText(model.rs485.channels[size_t(r)]), u"Disabled");
    EXPECT_EQ(Kw57FxSelectedText(model.video.in), u"Disabled");
    EXPECT_EQ(Kw57FxSelectedText(model.video.out), u"Disabled");
    for (int p = 0; p < 8; ++p) {
        const CLsPortRow& row = model.ports[size_t(p)];
        EXPECT_EQ(Kw57FxSelectedText(row.module), p < 4 ? u"Generic" : u"Disabled") << p;
        // The layout of a disabled port keeps its "8/8 Standard" selection and is only greyed, so
        // the text is the same for all eight ports while enabled differs.
        EXPECT_EQ(Kw57FxSelectedText(row.layout), u"8/8 Standard") << p;
        EXPECT_EQ(row.layout.enabled, p < 4) << p;
    }
    EXPECT_EQ(Kw57FxSelectedText(model.cat[0].standard), u"Disabled");
    EXPECT_FALSE(model.cat[1].channels.enabled);
}

TEST_F(Kw57RFxEditorTest, UndefinedPortsGiveOneLineInPortOrder) {
    CSiltaLocalSettings s = Kw57FxRecord(70);
    // One undefined byte is enough, either the kind or the layout. Port 6 is spoiled first and
    // port A second, to show that the message follows port order and not the order of discovery.
    s.modules[5].layout = 255;
    s.modules[0].kind = 255;
    s.globalSetup.system.sampleRate = 5;
    Open(s);
    ASSERT_EQ(host.shown.size(), 1u);
    // Ports A-D are named by letter and the later ones by number, hence "A, 6". All repairs share
    // one box, a line for each sort of repair.
    EXPECT_EQ(host.shown[0].text,
              u"Undefined setup for ports A, 6 found - using default values.\n"
              u"Unsupportable sample rate value found. Using default value.");
    EXPECT_EQ(Kw57FxSelectedText(model.ports[0].module), u"Generic");
    EXPECT_EQ(Kw57FxSelectedText(model.ports[5].module), u"Disabled");
    EXPECT_EQ(Kw57FxSelectedText(model.sampleRate), u"48 kHz");

    // A second model with its own host keeps the first message out of the count. One bad port
    // gives the singular "port C".
    CSiltaLsKw57rfxModel single;
    ScriptedLsHost quiet;
    CSiltaLocalSettings c = Kw57FxRecord(46);
    c.modules[2] = {255, 255};
    single.Open(quiet, Kw57FxInputs(c));
    ASSERT_EQ(quiet.shown.size(), 1u);
    EXPECT_EQ(quiet.shown[0].text, u"Undefined setup for port C found - using default values.");
}

// A TP port holding a "Generic" or "16AES" card goes back to "8/8 Standard" at a rebuild, but
// opens on its stored layout, which the list offers: an untouched Write keeps it. Ports A-D keep
// their layout. A layout the kind does not offer at all ("8/8 Reverse" of an "8Intercom" on a
// TP port) is named.
TEST_F(Kw57RFxEditorTest, TpPortsResetGenericLayoutsOnlyAtARebuild) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    s.modules[0] = {0, 0};
    s.modules[4] = {0, 0};
    // Kind 3 is "16AES" and layout 5 "8 In Reverse"; the next port gets "8Intercom" with layout 3,
    // "8/8 Reverse".
    s.modules[6] = {3, 5};
    s.modules[7] = {17, 3};
    Open(s);
    EXPECT_EQ(host.Texts(),
              (std::vector<std::u16string>{u"Unavailable I/O configuration found (TP - ID 8: 8/8 Reverse, using "
                                           u"\"8/8 Standard\")."}));
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(Kw57FxSelectedText(model.ports[0].layout), u"16 In");
    EXPECT_EQ(Kw57FxSelectedText(model.ports[4].layout), u"16 In");
    EXPECT_EQ(Kw57FxSelectedText(model.ports[6].layout), u"8 In Reverse");
    // "8Intercom" on a TP port offers layout 2 alone, so the stored 3 has nowhere to go and is the
    // one repair reported.
    EXPECT_EQ(Kw57FxItemData(model.ports[7].layout), (std::vector<uint8_t>{2}));
    Kw57FxPick(model, kLsIdPortKinds[6], 0);  // "Generic": the rebuild's "8/8 Standard"
    EXPECT_EQ(Kw57FxSelectedText(model.ports[6].layout), u"8/8 Standard");

    // A new kind keeps the selected layout as long as its own list has it. "8MicIn" and "8LineOut"
    // both offer layout 2 on ports A-D, so the selection survives both changes.
    Kw57FxPick(model, kLsIdPortKinds[1], 14);  // "8MicIn" on port B: remembered "8/8 Standard" stays
    EXPECT_EQ(Kw57FxSelectedText(model.ports[1].layout), u"8/8 Standard");
    Kw57FxPick(model, kLsIdPortKinds[1], 16);  // "8LineOut": still offered
    EXPECT_EQ(Kw57FxSelectedText(model.ports[1].layout), u"8/8 Standard");
    // Layout 6 is selected first so that the change to "16LineOut" has something to replace: the
    // selection falls to "16 Out", data 1.
    Kw57FxPick(model, kLsIdPortLayouts[1], 6);
    Kw57FxPick(model, kLsIdPortKinds[1], 13);  // "16LineOut"
    EXPECT_EQ(Kw57FxSelectedText(model.ports[1].layout), u"16 Out");
    EXPECT_TRUE(model.changed());

    // The card inputs now come to exactly 64, which is still accepted: 16 on port A, 0 on B, 8
    // each on C and D, 16 on port 5, 0 on 6 and 8 each on 7 and 8.
    ASSERT_TRUE(model.Write());
    // Port 5 was never rebuilt, so its stored "16 In" goes back unchanged, while port 7 carries
    // the layout that its rebuild chose.
    EXPECT_EQ(Written().modules[4], (CSiltaModuleCode{0, 0}));
    EXPECT_EQ(Written().modules[6], (CSiltaModuleCode{0, 2}));
    EXPECT_EQ(Written().modules[1], (CSiltaModuleCode{13, 1}));
}

TEST_F(Kw57RFxEditorTest, PortBudgetRefusesInputsThenOutputsAndCountsCardPortsOnly) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    // Kind 0 with layout 0 is "Generic" with "16 In", so four ports give 4 x 16 = 64 inputs, the
    // most that Write accepts.
    for (size_t p = 0; p < 4; ++p) s.modules[p] = {0, 0};
    s.madiCatStreams.entries[2] = {1, 64};
    Open(s);
    // This line adds the first Cat 2 stream to the cards, 64 + 64 = 128, and takes 48 from the
    // input map, 6 blocks of 8 channels. It only informs: Write goes by the card total and
    // succeeds although 128 exceeds 48.
    EXPECT_EQ(model.inputsInfo.text, u"Number of inputs restricted to 48, currently selected 128");
    ASSERT_TRUE(model.Write()) << "64 card inputs fit; the Cat 2 stream does not count";

    // The checks below expect a single message and no written record, so the traces of the
    // successful write must go first.
    host.written.clear();
    host.shown.clear();
    Kw57FxPick(model, kLsIdPortKinds[4], 7);  // "16MicIn": 80 inputs
    EXPECT_FALSE(model.Write());
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text,
              u"Port/Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_TRUE(host.written.empty());

    // Outputs are checked once the inputs fit.
    host.shown.clear();
    // Turning the four input ports into outputs brings the inputs down to 0, which lets the output
    // check speak: 5 x 16 = 80 outputs against 64.
    for (int p = 0; p < 5; ++p) Kw57FxPick(model, kLsIdPortKinds[size_t(p)], 13);  // "16LineOut" x5
    EXPECT_FALSE(model.Write());
    ASSERT_EQ(host.shown.size(), 1u);
    // Only the first sentence is compared; it is 44 characters long.
    EXPECT_EQ(host.shown[0].text.substr(0, 44), u"Port/Tova setup is restricted to 64 outputs.");
}

// The input line reads the map at the record's own rate, whatever the list shows.
TEST_F(Kw57RFxEditorTest, InputsLineFollowsIdAndRecordRate) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    s.globalSetup.system.sampleRate = 2;  // 88.2 kHz: 4 channels per block
    // The input map is indexed by ID: entry 2 holds 6 blocks from the shared record, entry 5 gets
    // 3. At 4 channels per block that makes 24 and then 12.
    s.globalSetup.inputMap.entries[5] = 3;
    Open(s);
    EXPECT_EQ(model.inputsInfo.text, u"Number of inputs restricted to 24, currently selected 64");
    // Picking another rate first shows that the list has no say: the 12 expected after the ID
    // change is still 3 x 4, at the record's rate.
    Kw57FxPick(model, kLsIdSampleRate, 0);
    Kw57FxPick(model, kLsIdList, 5);
    EXPECT_EQ(model.inputsInfo.text, u"Number of inputs restricted to 12, currently selected 64");
}

// The record starts with "Channel 1" in and "Channel 3" out. Checking System Ethernet leaves only
// "Channel 1", so the input survives and the output drops to "Disabled".
TEST_F(Kw57RFxEditorTest, SystemEthernetStepShrinksVideoAndRecomputesTheSplit) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    Open(s);
    EXPECT_EQ(Kw57FxItemData(model.video.out), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(Kw57FxSelectedText(model.video.out), u"Channel 3");
    model.UserCheck(kLsIdSystemEthernet, true);
    EXPECT_EQ(Kw57FxItemData(model.video.out), (std::vector<uint8_t>{0, 255}));
    EXPECT_EQ(Kw57FxSelectedText(model.video.out), u"Disabled");
    EXPECT_EQ(Kw57FxSelectedText(model.video.in), u"Channel 1");
    EXPECT_TRUE(model.changed());
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(Written().globalSetup.system.systemEthernet, 1);
    EXPECT_EQ(Written().videoB, 255);
    // The record came with 24 video channels. The write carries the recomputed split, with room
    // for one video channel of 8.
    EXPECT_EQ(Written().globalSetup.system.videoChannels, 8);
}

// The record names an RS485 input and gives port 1 a channel, yet with this flag 255 is the one
// entry left in the lists. The selection falls to "Disabled" and the mode box beside it is greyed.
TEST_F(Kw57RFxEditorTest, ConsoleControlLeavesNoVideoAndOnlyDisabledRs485) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    s.globalSetup.system.digicoControl = 1;
    Open(s);
    EXPECT_EQ(Kw57FxItemData(model.rs485.input), (std::vector<uint8_t>{255}));
    EXPECT_EQ(Kw57FxItemData(model.video.in), (std::vector<uint8_t>{255}));
    EXPECT_EQ(Kw57FxSelectedText(model.rs485.channels[0]), u"Disabled");
    EXPECT_FALSE(model.rs485.modes[0].enabled);
}

// One read, no edit, one write: only the split recomputes anything.
TEST_F(Kw57RFxEditorTest, UntouchedWriteSendsTheRecordAsRead) {
    const CSiltaLocalSettings s = Kw57FxRecord(46);
    Open(s);
    EXPECT_FALSE(model.changed());
    // Supplies the answer to the overwrite question, which Write asks before it sends.
    host.answers = {RunnerAnswer::kYes};
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(host.shown.back().text, u"Overwrite existing settings?");
    CSiltaLocalSettings expected = s;
    // The expected record gets its split from the same function, so the comparison tests that
    // Write applies it and touches nothing else in the setup.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& w = Written();
    EXPECT_EQ(w.globalSetup, expected.globalSetup);
    EXPECT_EQ(w.rs485, expected.rs485);
    EXPECT_EQ(w.modules, expected.modules);
    EXPECT_EQ(w.madiCatStreams, expected.madiCatStreams);
    EXPECT_EQ(w.ethernetSetup, expected.ethernetSetup);
    EXPECT_EQ(w.videoA, expected.videoA);
    EXPECT_EQ(w.videoB, expected.videoB);
    EXPECT_EQ(w.clockSource, 1);
    EXPECT_EQ(w.masterPriority, 1);
    EXPECT_EQ(w.termination, 1);
    EXPECT_EQ(w.srcMask, expected.srcMask);
    EXPECT_EQ(w.id, 2);
    // The pointer check must be an ASSERT because the next line dereferences it. In device mode
    // the write is addressed by the serial number of the record.
    ASSERT_TRUE(host.written[0].point);
    EXPECT_EQ(*host.written[0].point, s.serialNumber);
    EXPECT_FALSE(model.changed());
}

// The box numbers run on through the fields: 0-3 are the address, and 12 follows the ID. The
// record opens in mode 1, which locks the last address byte only.
TEST_F(Kw57RFxEditorTest, EthernetModesDeriveLockAndRefuseBadBytesBeforeAsking) {
    Open(Kw57FxRecord(46));
    EXPECT_TRUE(model.ethernet.bytes[3].readOnly);
    EXPECT_FALSE(model.ethernet.bytes[2].readOnly);
    Kw57FxPick(model, kLsIdEthernetMode, 0);
    EXPECT_EQ(model.ethernet.bytes[2].text, u"203");
    EXPECT_EQ(model.ethernet.bytes[3].text, u"200");
    EXPECT_EQ(model.ethernet.bytes[6].text, u"0");
    EXPECT_EQ(model.ethernet.bytes[12].text, u"3");
    EXPECT_EQ(model.ethernet.bytes[13].text, u"0");
    EXPECT_TRUE(model.ethernet.bytes[2].readOnly);
    Kw57FxPick(model, kLsIdEthernetMode, 2);
    // In mode 2 an ID change still moves box 12, from 3 to 10, but leaves the address alone: 203
    // is what gets written for ID 10 below.
    Kw57FxPick(model, kLsIdList, 9);
    EXPECT_EQ(model.ethernet.bytes[12].text, u"10");
    EXPECT_FALSE(model.ethernet.bytes[3].readOnly);
    model.UserEdit(kLsIdEthernetBytes[3], u"256");
    EXPECT_FALSE(model.Write());
    // The complete list is compared, so it also proves that no overwrite question came before the
    // refusal.
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Please enter an integer between 0 and 255."}));
    model.UserEdit(kLsIdEthernetBytes[3], u"17");
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(Written().ethernetSetup.address, (std::array<uint8_t, 4>{192, 168, 203, 17}));
    EXPECT_EQ(Written().ethernetSetup.mode, 2);
    EXPECT_EQ(Written().id, 9);
}

TEST_F(Kw57RFxEditorTest, MadiCatAes1991With64OpensWithoutCountAndWritesItAsRead) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    // Stream entries 2 and 3 belong to cat[0] and cat[1]. Standard 0 has no count of 64, so the
    // first pair cannot be shown; standard 1 has it, so the second opens normally.
    s.madiCatStreams.entries[2] = {0, 64};
    s.madiCatStreams.entries[3] = {1, 64};
    Open(s);
    EXPECT_FALSE(model.cat[0].channels.HasSelection());
    EXPECT_EQ(model.cat[0].channels.items.size(), 7u);
    // Changing the standard refills the count list, which drops 64 and selects 56. The first row
    // is left alone, with no selection, and must not lose its stored count.
    Kw57FxPick(model, kLsIdCatStandards[1], 0);
    EXPECT_EQ(Kw57FxSelectedText(model.cat[1].channels), u"56");
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(Written().madiCatStreams.entries[2], (CSiltaStreamEntry{0, 64})) << "untouched: as read";
    EXPECT_EQ(Written().madiCatStreams.entries[3], (CSiltaStreamEntry{0, 56}));
}

TEST_F(Kw57RFxEditorTest, NetworkModeLeavesRs485VideoAndLocalEthernet) {
    CSiltaLocalSettingsEditorModel::Inputs in = Kw57FxInputs(Kw57FxRecord(46), LsMode::kNetwork);
    // Differs from the serial number in the record, so the check on the written point can tell
    // which of the two addresses a network write.
    in.returnedPoint = CSiltaConnectionPoint{'E', 1, 0, 9};
    model.Open(host, in);
    EXPECT_EQ(model.title(), u"Network local settings");
    EXPECT_FALSE(model.masterPriority.visible);
    // The element type is spelled out because the controls have different classes, and a plain
    // braced list of their addresses would not deduce one.
    for (const CLsControl* c : std::initializer_list<const CLsControl*>{
             &model.ids, &model.sampleRate, &model.clock, &model.systemEthernet, &model.ports[0].module,
             &model.ports[7].layout, &model.cat[0].standard, &model.cat[1].channels, &model.ethernet.mode,
             &model.ethernet.bytes[0]})
        EXPECT_FALSE(c->enabled) << c->id;
    for (const CLsControl* c : std::initializer_list<const CLsControl*>{
             &model.rs485.input, &model.rs485.channels[0], &model.video.in, &model.video.out, &model.localEthernet})
        EXPECT_TRUE(c->enabled) << c->id;
    Kw57FxPick(model, kLsIdVideoIn, 1);
    model.UserCheck(kLsIdLocalEthernet, false);
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(host.written[0].mode, LsMode::kNetwork);
    EXPECT_EQ(*host.written[0].point, (CSiltaConnectionPoint{'E', 1, 0, 9}));
    EXPECT_EQ(Written().videoA, 1);
    EXPECT_EQ(Written().ethernet, 0);
}

class Kw57RFxPasteTest : public Kw57RFxEditorTest {
protected:
    void SetUp() override {
        config = &net;
        // The lock is held to the end of SetUp, so the device is filled under it and it is
        // released before a test calls Paste.
        CSiltaNetworkLock lock(net);
        // An ASSERT, since the next line dereferences the device stored under ID 6.
        ASSERT_TRUE(net.SetDevice(46, 6));
        CSiltaLocalSettings& d = *net.GetDevice(6);
        d.rs485.input = 255;
        // Values are chosen to differ from the record the tests open, so that a pasted field can
        // be told from one left alone.
        d.rs485.ports[1] = {20, 1};
        // Without System Ethernet, whose split leaves no "Channel 2" (a device default has it on).
        d.globalSetup.system.systemEthernet = 0;
        d.videoA = 1;
        d.clockSource = 0;
        d.modules[0] = {7, 0};
        d.modules[4] = {13, 1};
        d.madiCatStreams.entries[2] = {0, 48};
        d.ethernetSetup = {{10, 0, 0, 1}, {255, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, 2};
        d.globalSetup.system.sampleRate = 3;
    }
    CSiltaNetwork net;
};

TEST_F(Kw57RFxPasteTest, DeviceModeTakesPortsCatAndEthernet) {
    Open(Kw57FxRecord(46));
    ASSERT_TRUE(model.pasteButton.enabled);
    // Scripts the person's choice in the device picker: the device with ID 6, shown as "7".
    host.chosen = 6;
    model.Paste();
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(Kw57FxSelectedText(model.ids), u"7");
    EXPECT_EQ(Kw57FxSelectedText(model.rs485.channels[1]), u"Channel 21");
    EXPECT_TRUE(model.rs485.modes[1].enabled);
    EXPECT_EQ(Kw57FxSelectedText(model.video.in), u"Channel 2");
    EXPECT_EQ(Kw57FxSelectedText(model.clock), u"Auto");
    EXPECT_EQ(Kw57FxSelectedText(model.sampleRate), u"96 kHz");
    ASSERT_TRUE(model.Write());
    const CSiltaLocalSettings& w = Written();
    // The ID comes along with the paste, so the record is written with the ID of the source
    // device.
    EXPECT_EQ(w.id, 6);
    EXPECT_EQ(w.rs485.ports[1], (CSiltaRs485Port{20, 1}));
    EXPECT_EQ(w.modules[0], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(w.modules[4], (CSiltaModuleCode{13, 1}));
    EXPECT_EQ(w.madiCatStreams.entries[2], (CSiltaStreamEntry{0, 48}));
    EXPECT_EQ(w.ethernetSetup.mode, 2);
    EXPECT_EQ(w.ethernetSetup.address, (std::array<uint8_t, 4>{10, 0, 0, 1}));
}

TEST_F(Kw57RFxPasteTest, NetworkModeTakesOnlyRs485AndVideo) {
    CSiltaLocalSettings s = Kw57FxRecord(46);
    // No device is chosen in this test. The record carries ID 6 itself, the one under which the
    // network holds its device.
    s.id = 6;
    Open(s, LsMode::kNetwork);
    ASSERT_TRUE(model.pasteButton.enabled);
    model.Paste();
    EXPECT_EQ(Kw57FxSelectedText(model.rs485.input), u"Disabled");
    EXPECT_EQ(Kw57FxSelectedText(model.video.in), u"Channel 2");
    // The source has "Auto", port A with another kind and Ethernet mode 2. Clock, port and mode
    // must all keep the values of the opened record.
    EXPECT_EQ(Kw57FxSelectedText(model.clock), u"Int");
    EXPECT_EQ(Kw57FxSelectedText(model.ports[0].module), u"Generic");
    EXPECT_EQ(model.ethernet.mode.SelectedData(), 1);
}

}  // namespace
}  // namespace silta::test
