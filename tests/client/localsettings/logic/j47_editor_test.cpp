// The J47 and J3 editors online: repairs at opening, the MADI stream lists, the Tova rows and
// their budget, the input text, RS485 filters, network mode, Paste and the record a Write
// sends.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/j47/j47_model.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "tests/client/localsettings/logic/j47_editor_fixture.h"

namespace silta::test {
namespace {

// Drives the online editors for type codes 119 and 118 by control id and checks what the lists
// show, what the host is told and which record reaches it. A test adjusts a sample read, opens it,
// makes its picks and calls Write, which hands a record to the scripted host; the host's default
// Yes settles the overwrite question. Open comes first, because it builds the model that the picks
// and lookups use. The host keeps its messages and writes across a second Open, so a test that
// opens repeatedly and counts messages resets it. Whole records are compared as serialised bytes.
std::vector<uint8_t> J47Wire(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// The selection is tested before indexing, so a list with nothing selected yields a text of its
// own instead of reading outside the items.
std::u16string J47Shown(const CLsList& list) {
    return list.HasSelection() ? list.items[size_t(list.selected)].text : u"<none>";
}

// The sample read with MADI 1 Out AES10-1991/56, Cat 2 both AES10-2003/32, one Generic 8/8
// Tova row and RS485 port 1 on channel 10.
CSiltaLocalSettings J47Read(DeviceTypeCode type = 119) {
    CSiltaLocalSettings s = J47SampleRead(type);
    // Stream entries alternate In and Out per port, so entry 2n is the In of MADI n+1 and entry
    // 2n+1 its Out. Each holds a standard (0 is AES10-1991, 1 AES10-2003, 255 disabled) and a
    // channel count.
    s.madiStreams.entries[1] = {0, 56};
    // Entries 2 and 3 are the two directions of Cat 2. The Cat controls are numbered from 0, so
    // control k edits entry k + 2.
    s.madiCatStreams.entries[2] = {1, 32};
    s.madiCatStreams.entries[3] = {1, 32};
    s.modules[0] = {0, 2};
    // Channels are stored from zero, so 9 is shown as "Channel 10". The second value is the mode:
    // 0 is RS485, 1 is RS422.
    s.rs485.ports[0] = {9, 1};
    return s;
}

// Both device types are expected to be served by the same model class; only the editor kind asked
// of the factory differs.
class J47Editor : public J47FamilyTest {
protected:
    // Replaces the previous model, so list references taken before a second Open must not be used
    // after it.
    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice, CSiltaNetwork* configuration = nullptr) {
        // Type 118 selects the J3 editor and every other type code the J47 one.
        model = MakeEditorModel(s.typeCode == 118 ? LsEditorKind::kJ3 : LsEditorKind::kJ47);
        j47 = dynamic_cast<CSiltaLsJ47Model*>(model.get());
        ASSERT_NE(j47, nullptr);
        model->Open(host, {s, mode, configuration, std::nullopt});
    }
    // The device goes first because it decides which layouts are offered, and Pick fails on a
    // layout that is not in the list. Kind 254 is a disabled row whose layout list is closed, so
    // its layout value is ignored.
    void SetRow(int r, uint8_t kind, uint8_t layout) {
        Pick(j47::kIdRowDevice[size_t(r)], kind);
        if (kind != 254) Pick(j47::kIdRowLayout[size_t(r)], layout);
    }

    // Not owned: it points into `model` and is renewed by each Open.
    CSiltaLsJ47Model* j47 = nullptr;
};

TEST_F(J47Editor, UndefinedIdTakesTheFamilyDefaults) {
    CSiltaLocalSettings s = J47Read();
    // An ID of 255 at opening resets far more than the ID: the clock, streams, Tova rows, RS485
    // ports and local Ethernet set below all fall back too.
    s.id = 255;
    s.clockSource = 2;
    s.ethernet = 1;
    // Each input value covers four channels, so 7 stands for 7 * 4 + 1 = 29 up to 32.
    s.rs485.input = 7;
    s.modules[0] = {3, 1};
    Open(s);
    EXPECT_EQ(model->repairText(), u"Undefined ID found - using default values.");
    // IDs are shown one higher than stored, so the default "1" is ID 0.
    EXPECT_EQ(J47Shown(L(kLsIdList)), u"1");
    EXPECT_EQ(J47Shown(L(kLsIdClockSource)), u"Auto");
    EXPECT_EQ(J47Shown(L(j47::kIdStandard[0])), u"Disabled");
    // A disabled stream still shows a count; the list is closed, not emptied.
    EXPECT_EQ(J47Shown(L(j47::kIdChannels[0])), u"64");
    EXPECT_FALSE(L(j47::kIdChannels[0]).enabled);
    EXPECT_EQ(J47Shown(L(kLsIdCatStandards[1])), u"Disabled");
    EXPECT_EQ(J47Shown(L(j47::kIdRowDevice[0])), u"Disabled");
    EXPECT_FALSE(L(j47::kIdRowLayout[0]).enabled);
    EXPECT_EQ(J47Shown(L(kLsIdRs485Channels[0])), u"Disabled");
    EXPECT_FALSE(model->Check(kLsIdLocalEthernet)->checked);
    EXPECT_EQ(J47Shown(L(kLsIdRs485Input)), u"Channel 29-32") << "the RS485 input keeps its value";
}

TEST_F(J47Editor, UndefinedStreamsAreNamedOnOneLine) {
    CSiltaLocalSettings s = J47Read();
    s.madiStreams.entries[1] = {255, 255};
    // Entry 15 = 2 * 7 + 1, hence MADI 8 OUT in the text.
    s.madiStreams.entries[15] = {255, 255};
    s.madiCatStreams.entries[2] = {255, 255};  // Cat 2 streams have no such repair
    Open(s);
    EXPECT_EQ(model->repairText(),
              u"Undefined setup for ports MADI 1 OUT, MADI 8 OUT found - using default values.");
    EXPECT_EQ(J47Shown(L(j47::kIdStandard[15])), u"Disabled");
    EXPECT_EQ(J47Shown(L(j47::kIdChannels[15])), u"64");
    // A repair counts as a change even though nobody has touched a control.
    EXPECT_TRUE(model->changed());
}

TEST_F(J47Editor, J3NeverShowsRepairsOrWritesTheUpperEntries) {
    CSiltaLocalSettings s = J47Read(118);
    // Entry 7 = 2 * 3 + 1 is MADI 4 OUT, the last stream the J3 edits. Entry 9 is just as
    // undefined but lies beyond its eight entries, so it must not be named.
    s.madiStreams.entries[7] = {255, 255};
    s.madiStreams.entries[9] = {255, 255};
    s.madiStreams.entries[12] = {0, 8};
    Open(s);
    EXPECT_EQ(model->repairText(), u"Undefined setup for port MADI 4 OUT found - using default values.");
    // Asks the model directly, because L() would report a missing control as a failure.
    EXPECT_EQ(model->List(j47::kIdStandard[8]), nullptr);
    EXPECT_EQ(model->List(j47::kIdChannels[15]), nullptr);
    ASSERT_TRUE(model->Write());
    const CSiltaStreamTable& written = host.written.at(0).madiStreams;
    // The repaired stream is written as disabled with 64 channels, not as the 255/255 that was
    // read.
    EXPECT_EQ(written.entries[7], (CSiltaStreamEntry{255, 64}));
    // The upper eight entries pass through as read, the undefined entry 9 included.
    for (int k = 8; k < 16; ++k) EXPECT_EQ(written.entries[size_t(k)], s.madiStreams.entries[size_t(k)]) << k;
}

TEST_F(J47Editor, StandardDecidesTheChannelCounts) {
    Open(J47Read());
    const int standard = j47::kIdStandard[0], channels = j47::kIdChannels[0];
    // The stream was read as AES10-2003 with 64 channels, a count this standard does not offer, so
    // the selection drops to 56.
    Pick(standard, 0);
    EXPECT_EQ(J47Shown(L(channels)), u"56") << "64 is beyond AES10-1991";
    EXPECT_EQ(L(channels).items.size(), 7u);
    Pick(standard, 1);
    // Returning to AES10-2003 offers 64 again but keeps 56; the earlier count is not remembered.
    EXPECT_EQ(J47Shown(L(channels)), u"56");
    EXPECT_EQ(L(channels).items.size(), 8u);
    Pick(channels, 48);
    // Disabling closes the channel list without clearing it, and the count of 48 is still written.
    Pick(standard, 255);
    EXPECT_FALSE(L(channels).enabled);
    EXPECT_EQ(J47Shown(L(channels)), u"48");
    ASSERT_TRUE(model->Write());
    EXPECT_EQ(host.written.at(0).madiStreams.entries[0], (CSiltaStreamEntry{255, 48}));
}

TEST_F(J47Editor, StoredAes1991With64ChannelsOpensWithoutACountAndWritesItAsRead) {
    CSiltaLocalSettings s = J47Read();
    s.madiStreams.entries[2] = {0, 64};
    Open(s);
    // A stored count outside the standard's list is left unselected at opening, whereas a change
    // of standard by the user picks 56. Leaving it unselected lets Write return the 64 as read.
    EXPECT_EQ(J47Shown(L(j47::kIdChannels[2])), u"<none>");
    EXPECT_TRUE(L(j47::kIdChannels[2]).enabled);
    ASSERT_TRUE(model->Write());
    EXPECT_EQ(host.written.at(0).madiStreams.entries[2], (CSiltaStreamEntry{0, 64}));
}

TEST_F(J47Editor, TovaRowsKeepTheirLayoutWhenOfferedElseTheFallback) {
    Open(J47Read());
    const int device = j47::kIdRowDevice[0], layout = j47::kIdRowLayout[0];
    Pick(layout, 3);  // "8/8 Reverse"
    struct Step {
        uint8_t kind;
        const char16_t* shown;
        size_t offered;
    };
    // The steps run in order, each starting from the layout the last one left. Kind 4 offers "8/8
    // Reverse" and keeps it, kind 6 does not and falls back to "16 Out", and kind 16 has only "8
    // Out Reverse". Kind 0 offers that among its eight, so it stays; kind 254 keeps the last
    // layout but closes the list.
    const Step steps[] = {{4, u"8/8 Reverse", 3}, {6, u"16 Out", 3}, {16, u"8 Out Reverse", 1},
                          {0, u"8 Out Reverse", 8}, {17, u"8/8 Standard", 1}, {254, u"8/8 Standard", 1}};
    for (const Step& st : steps) {
        Pick(device, st.kind);
        EXPECT_EQ(J47Shown(L(layout)), st.shown) << int(st.kind);
        EXPECT_EQ(L(layout).items.size(), st.offered) << int(st.kind);
        EXPECT_EQ(L(layout).enabled, st.kind != 254);
    }
}

// Rows are applied from the first Tova row on; rows beyond the list keep what the sample read gave
// them, which is disabled.
struct J47BudgetCase {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> rows;  // kind, layout
    const char16_t* message;                         // none: written
};

// The limit of 64 is inclusive and is checked separately for inputs and outputs. Four 16 In rows
// give 64 and pass, a fifth gives 80. Five 8/8 rows and two 16 In rows give 5 * 8 + 2 * 16 = 72
// inputs, and four 16 Out rows with one 8/8 row give 4 * 16 + 8 = 72 outputs.
const J47BudgetCase kJ47Budget[] = {
    {"four 16 In rows fill the group", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, nullptr},
    {"a fifth 16 In row",
     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
     u"Port Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
     u"Please, change the setup the number of inputs is in range."},
    {"five 8/8 rows and two 16 In",
     {{0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {7, 0}, {7, 0}},
     u"Port Tova setup is restricted to 64 inputs.\n72 inputs is selected in total.\n"
     u"Please, change the setup the number of inputs is in range."},
    {"outputs",
     {{13, 1}, {13, 1}, {13, 1}, {13, 1}, {12, 2}},
     u"Port Tova setup is restricted to 64 outputs.\n72 outputs is selected in total.\n"
     u"Please, change the setup the number of outputs is in range."},
    {"disabled rows count nothing", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, 0}, {254, 0}}, nullptr},
};

TEST_F(J47Editor, TovaBudgetStopsTheWriteWithAnInformationBox) {
    for (const J47BudgetCase& c : kJ47Budget) {
        SCOPED_TRACE(c.name);
        // Clears the messages and writes of the previous case, since the checks below look at the
        // first message and at the count.
        host = J47HostFake{};
        Open(J47Read());
        for (size_t r = 0; r < c.rows.size(); ++r) SetRow(int(r), c.rows[r].first, c.rows[r].second);
        const bool written = model->Write();
        EXPECT_EQ(written, c.message == nullptr);
        ASSERT_FALSE(host.messages.empty());
        if (c.message) {
            // The budget is checked before the overwrite question, so a refusal shows one box and
            // nothing more.
            ASSERT_EQ(host.messages.size(), 1u) << "no question after the refusal";
            EXPECT_EQ(host.messages[0].text, c.message);
            EXPECT_EQ(host.messages[0].style, kLsIconInformation);
        } else {
            EXPECT_EQ(host.messages[0].text, u"Overwrite existing settings?");
        }
    }
}

TEST_F(J47Editor, InputTextAddsWhatTheSetupSelects) {
    CSiltaLocalSettings s = J47Read();
    // This and the next two lines remove the inputs the sample selects, so the text starts without
    // its "currently selected" part.
    s.madiStreams.entries[0] = {255, 64};
    s.madiCatStreams.entries[2] = {255, 32};
    s.modules[0] = {254, 2};
    Open(s);
    const std::u16string base = u"Number of inputs restricted to 64";
    // The limit is the 8 blocks mapped to ID 2, at 8 inputs each.
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, base);
    Pick(j47::kIdStandard[2], 0);
    Pick(j47::kIdChannels[2], 56);
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, base + u", currently selected 56");
    Pick(j47::kIdStandard[1], 1);  // an Out stream adds nothing
    // Cat 2 In still holds the 32 channels read with it, so enabling it adds 32. With 56 from MADI
    // 2 In and 16 from the Tova row below, the total is 104.
    Pick(kLsIdCatStandards[0], 1);
    SetRow(3, 11, 0);
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, base + u", currently selected 104");
    // The input map is indexed by ID, so a new ID changes the limit at once while the selected
    // total stays.
    Pick(kLsIdList, 5);  // ID 6 has no blocks
    EXPECT_EQ(model->Text(kLsIdInputsInfo)->text, u"Number of inputs restricted to 0, currently selected 104");
}

TEST_F(J47Editor, Rs485InputTakesItsChannelFromEachPort) {
    CSiltaLocalSettings s = J47Read();
    // Stored channel 5 lies in the block 4 to 7 that the input takes below; port 1 on channel 9
    // lies outside it and must survive.
    s.rs485.ports[1] = {5, 1};
    Open(s);
    // Shows that opening alone marks nothing, so the change seen later comes from the pick.
    ASSERT_FALSE(model->changed());
    Pick(kLsIdRs485Input, 1);  // "Channel 5-8"
    for (int p = 0; p < 4; ++p) {
        const CLsList& ch = L(kLsIdRs485Channels[size_t(p)]);
        // Each port is probed for a different one of the four taken channels: port 1 for stored
        // channel 4, port 4 for stored channel 7.
        EXPECT_LT(ch.IndexOfData(uint8_t(4 + p)), 0) << p;
        EXPECT_EQ(ch.items.size(), 32u) << p;
    }
    EXPECT_EQ(J47Shown(L(kLsIdRs485Channels[1])), u"Disabled") << "port 2 used channel 6";
    EXPECT_FALSE(L(kLsIdRs485Modes[1]).enabled);
    EXPECT_EQ(J47Shown(L(kLsIdRs485Channels[0])), u"Channel 10");
    EXPECT_TRUE(model->changed());
    ASSERT_TRUE(model->Write());
    EXPECT_EQ(host.written.at(0).rs485.ports[1], (CSiltaRs485Port{255, 0})) << "a disabled port is written as RS485";
    EXPECT_EQ(host.written.at(0).rs485.input, 1);
}

TEST_F(J47Editor, ConsoleControlLeavesOnlyTheSystemEthernetChannels) {
    for (uint8_t systemEthernet : {0, 1}) {
        CSiltaLocalSettings s = J47Read();
        s.globalSetup.system.digicoControl = 1;
        s.globalSetup.system.systemEthernet = systemEthernet;
        s.globalSetup.system.audioChannels = 48;
        // Port 1's channel 10 would be outside the lists under console control, so the port starts
        // disabled.
        s.rs485.ports[0] = {255, 0};
        Open(s);
        const CLsList& input = L(kLsIdRs485Input);
        const CLsList& port = L(kLsIdRs485Channels[0]);
        if (!systemEthernet) {
            // Without System Ethernet no channel is left and each list is down to a single item.
            EXPECT_EQ(input.items.size(), 1u);
            EXPECT_EQ(port.items.size(), 1u);
        } else {
            // One block of four channels is added to that single item: 1 + 1 items for the input
            // and 4 + 1 for a port.
            ASSERT_EQ(input.items.size(), 2u);
            EXPECT_EQ(input.items[0].text, u"Channel 25-28");
            ASSERT_EQ(port.items.size(), 5u);
            EXPECT_EQ(port.items[0].text, u"Channel 25");
            EXPECT_EQ(port.items[3].text, u"Channel 28");
        }
    }
}

TEST_F(J47Editor, WriteSendsOnlyTheEditorsFieldsAfterTheSplit) {
    CSiltaLocalSettings read = J47Read();
    // The values from here to the modules line are not changed by a pick, so they must come back
    // in the written record as read.
    read.videoA = 1;
    read.parentId = 7;
    read.srcMask = 5;
    read.madiCatStreams.entries[5] = {0, 8};
    read.modules[9] = {3, 0};
    Open(read);
    Pick(kLsIdList, 4);
    Pick(kLsIdClockSource, 2);
    Pick(j47::kIdStandard[3], 1);
    Pick(j47::kIdChannels[3], 24);
    // Control 1 edits Cat entry 3, the Out side; its standard stays as read.
    Pick(kLsIdCatChannels[1], 8);
    SetRow(2, 14, 4);
    Pick(kLsIdRs485Modes[0], 0);
    model->UserCheck(kLsIdLocalEthernet, false);
    ASSERT_TRUE(model->Write());
    ASSERT_EQ(host.written.size(), 1u);

    // Starts from the read and applies just the picks, so an unexpected change in another
    // serialised field shows up.
    CSiltaLocalSettings expected = read;
    expected.id = 4;
    expected.clockSource = 2;
    expected.madiStreams.entries[3] = {1, 24};
    expected.madiCatStreams.entries[3] = {1, 8};
    expected.modules[2] = {14, 4};
    expected.rs485.ports[0] = {9, 0};
    expected.ethernet = 0;
    // The opening normalises what the ring has no room for, but not the video channel: the
    // editor has no list for it.
    expected.ethernetSetup = host.written[0].ethernetSetup;  // derived from the new ID
    // Comparing bytes covers all that the wire format carries. The Ethernet setup was copied from
    // the written record and so plays no part here; AddressesFollowTheIdAlone checks its derived
    // bytes.
    EXPECT_EQ(J47Wire(host.written[0]), J47Wire(expected));
}

TEST_F(J47Editor, NetworkModeLeavesRs485AndLocalEditable) {
    Open(J47Read(), LsMode::kNetwork);
    // Collects controls that are open, visible and bound to a settings field, so a control that
    // becomes editable in this mode by mistake fails the test.
    std::vector<int> editable;
    for (const CLsControl* c : model->Controls())
        if (c->enabled && c->visible && c->field != LsField::kNone) editable.push_back(c->id);
    // Only port 1 has a channel, so only its mode list is open.
    const std::vector<int> expected = {kLsIdRs485Input,      kLsIdRs485Channels[0], kLsIdRs485Modes[0],
                                       kLsIdRs485Channels[1], kLsIdRs485Channels[2], kLsIdRs485Channels[3],
                                       kLsIdLocalEthernet};
    // Compared as sets, because the order of the controls does not matter.
    EXPECT_EQ(std::set<int>(editable.begin(), editable.end()), std::set<int>(expected.begin(), expected.end()));
    EXPECT_FALSE(model->Check(kLsIdMasterPriority)->visible);
}

// The configuration's device differs from the sample read in the fields it sets, so each pasted
// value can be told from one that stayed.
class J47Paste : public J47Editor {
protected:
    void SetUp() override {
        // The device must exist before the next line dereferences it.
        ASSERT_TRUE(configuration.SetDevice(119, 2));
        CSiltaDevice& d = *configuration.GetDevice(2);
        d.rs485.input = 0;
        d.rs485.ports[2] = {30, 1};
        d.masterPriority = 0;
        d.clockSource = 0;
        d.madiStreams.entries[4] = {0, 40};
        d.modules[1] = {13, 1};
        d.emulation.channelGroup = 2;
    }
    CSiltaNetwork configuration;
};

TEST_F(J47Paste, NetworkModeTakesOnlyRs485) {
    Open(J47Read(), LsMode::kNetwork, &configuration);
    ASSERT_TRUE(model->pasteButton.enabled);
    model->Paste();
    EXPECT_EQ(J47Shown(L(kLsIdRs485Input)), u"Channel 1-4");
    EXPECT_EQ(J47Shown(L(kLsIdRs485Channels[2])), u"Channel 31");
    EXPECT_EQ(J47Shown(L(kLsIdRs485Modes[2])), u"RS422");
    EXPECT_TRUE(L(kLsIdRs485Modes[2]).enabled);
    // The configuration has this stream enabled and the clock on Auto; the values still shown are
    // those of the read, so neither was pasted.
    EXPECT_EQ(J47Shown(L(j47::kIdStandard[4])), u"Disabled");
    EXPECT_EQ(J47Shown(L(kLsIdClockSource)), u"Int");
    EXPECT_TRUE(model->changed());
    ASSERT_TRUE(model->Write());
    // The emulation setup has no list to look at, so the written record is the place to see that
    // it was left out.
    EXPECT_NE(host.written.at(0).emulation.channelGroup, 2);
}

TEST_F(J47Paste, DeviceModeTakesTheRestAndTheEmulationSetup) {
    CSiltaLocalSettings s = J47Read();
    // An ID other than the configured device's 2, so that taking over the ID is visible.
    s.id = 5;
    Open(s, LsMode::kDevice, &configuration);
    // Paste asks the host which device to take, so the answer has to be set before the call.
    host.chosen = 2;
    model->Paste();
    EXPECT_EQ(J47Shown(L(kLsIdList)), u"3");
    EXPECT_EQ(J47Shown(L(kLsIdClockSource)), u"Auto");
    EXPECT_FALSE(model->Check(kLsIdMasterPriority)->checked);
    EXPECT_EQ(J47Shown(L(j47::kIdStandard[4])), u"AES10-1991 (56/28 channels)");
    EXPECT_EQ(J47Shown(L(j47::kIdChannels[4])), u"40");
    EXPECT_EQ(J47Shown(L(j47::kIdRowDevice[1])), u"16LineOut");
    EXPECT_EQ(J47Shown(L(j47::kIdRowLayout[1])), u"16 Out");
    ASSERT_TRUE(model->Write());
    EXPECT_EQ(host.written.at(0).emulation.channelGroup, 2);
}

}  // namespace
}  // namespace silta::test

namespace silta::test {
namespace {

struct J47AddressCase {
    uint8_t mode;
    uint8_t id;
    std::vector<std::u16string> bytes;  // IP 3, IP 4, mask 3, mask 4, MAC 5, MAC 6
};

// Mode 0 sets the last two bytes of address, mask and MAC, so ID 2, shown as 3, gives 203 and MAC
// byte 3. Mode 1 leaves the third address and mask bytes at 9, and mode 2 leaves address and mask
// alone. In these cases MAC 5 equals the ID plus one as a byte: 23 gives 24 and 255 wraps to 0.
const J47AddressCase kJ47Addresses[] = {
    {0, 2, {u"203", u"200", u"0", u"0", u"3", u"0"}},
    {1, 23, {u"9", u"247", u"9", u"0", u"24", u"0"}},
    {1, 255, {u"9", u"55", u"9", u"0", u"0", u"0"}},  // "No ID"
    {2, 4, {u"9", u"9", u"9", u"9", u"5", u"0"}},
};

TEST_F(J47Editor, AddressesFollowTheIdAlone) {
    CSiltaLocalSettings s = J47Read();
    s.parentId = 6;  // an FX unit's addresses never take a parent
    // The 9s are markers: a byte that still reads 9 afterwards was not derived.
    s.ethernetSetup.address = {10, 0, 9, 9};
    s.ethernetSetup.mask = {255, 255, 9, 9};
    s.ethernetSetup.mac = {1, 2, 3, 4, 9, 9};
    for (const J47AddressCase& c : kJ47Addresses) {
        // Folds mode and ID into one number for the failure trace, so 1023 is mode 1 with ID 23.
        SCOPED_TRACE(int(c.mode) * 1000 + c.id);
        // Reopens for each case so that the markers are back and no derived byte carries over.
        Open(s);
        Pick(kLsIdEthernetMode, c.mode);
        Pick(kLsIdList, c.id);
        EXPECT_EQ(Bytes(kLsIdEthernetBytes, {2, 3, 6, 7, 12, 13}), c.bytes);
    }
}

}  // namespace
}  // namespace silta::test
