/*
 * Drives the editor model shared by the KW8MR-FX and the KW9FR-FX as a person would, and checks
 * what it shows, what it refuses and what it hands over to be stored. The tests build on one
 * prepared record, alter fields where needed, open a model on it and then act through control ids.
 * Device and network mode run against a recording host and send with Write; the offline tests at
 * the end work on a stored row and finish with Ok. Opening has to come first, because later
 * selections look their data up in lists that are filled by then.
 */
#include "client/localsettings/logic/kw8mrfx/kw8mrfx_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/localsettings/logic/family_registry.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/kw8_test_support.h"

namespace silta {
namespace {

// A KW8MR-FX with defined MADI and Tova setups and full RS485 and video budgets.
CSiltaLocalSettings Kw8mrfxRecord() {
    // 61 is the type code and 2 the ID. Expected values further down are derived from that ID,
    // such as the address byte 2 * 8 + 63, so a change here has to be carried through to them.
    CSiltaLocalSettings s = test::Kw8Record(61, 2);
    s.globalSetup.inputMap.entries[2] = 8;
    // Entries 0 to 3 are MADI 1 in, MADI 1 out, MADI 2 in and MADI 2 out, each as {standard,
    // channels}. Only the two in entries add to the number of inputs.
    for (int i = 0; i < 4; ++i) s.madiStreams.entries[size_t(i)] = {1, 32};
    s.madiCatStreams.entries[2] = {1, 16};
    // Standard 255 together with a defined channel count is a valid stored state: opening does not
    // report it, and an unchanged write sends it back as it is.
    s.madiCatStreams.entries[3] = {255, 64};
    // A port without a card still stores a layout. The 2 is there so that the unchanged write can
    // show it survives; ports 0 and 1 are overwritten just below.
    for (int p = 0; p < 7; ++p) s.modules[size_t(p)] = {CSiltaModuleCode::kNoCard, 2};
    s.modules[0] = {0, 0};     // Generic, 16 In
    s.modules[1] = {13, 1};    // 16LineOut, 16 Out
    s.ethernetSetup.mode = 0;
    s.ethernetSetup.address = {10, 0, 7, 9};
    return s;
}

// Opens a model on a record and offers shortcuts for a person's choices. The host is declared
// before the model, so it is destroyed after it; the model keeps using the host after Open.
struct Kw8mrfxEditor {
    test::Kw8Host host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    CSiltaLsKw8mrfxModel* m = nullptr;

    explicit Kw8mrfxEditor(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice,
                           LsEditorKind kind = LsEditorKind::kKW8MRFX) {
        model = MakeEditorModel(kind);
        // The cast is unchecked, so this helper may only be given the kinds for which the factory
        // builds this class, which are KW8MRFX and KW9FRFX.
        m = static_cast<CSiltaLsKw8mrfxModel*>(model.get());
        model->Open(host, {s, mode, nullptr, std::nullopt});
    }
    // UserSelect takes a position in the list, so the data is translated first. The id has to
    // belong to a list of the open model, as the result of List is used without a check.
    void Select(int id, uint8_t data) { model->UserSelect(id, model->List(id)->IndexOfData(data)); }
    // The kind has to be chosen before the layout: it decides which layouts the second list
    // offers, so a layout looked up earlier could be absent or be replaced afterwards.
    void SetPort(int p, uint8_t kind, uint8_t layout) {
        Select(m->ports[size_t(p)].module.id, kind);
        Select(m->ports[size_t(p)].layout.id, layout);
    }
};

// Keeps the order of display, so comparing the result checks the order of the items as well as
// their presence.
std::vector<uint8_t> Kw8mrfxData(const CLsList& list) {
    std::vector<uint8_t> data;
    for (const CLsItem& item : list.items) data.push_back(item.data);
    return data;
}

TEST(Kw8mrfxEditor, RegisteredForBothKindsWithTheTypeName) {
    Kw8mrfxEditor kw8(Kw8mrfxRecord());
    EXPECT_EQ(kw8.model->kind(), LsEditorKind::kKW8MRFX);
    EXPECT_EQ(kw8.m->typeText.text, u"KW8MR-FX");
    CSiltaLocalSettings s = Kw8mrfxRecord();
    s.typeCode = 62;
    Kw8mrfxEditor kw9(s, LsMode::kDevice, LsEditorKind::kKW9FRFX);
    EXPECT_EQ(kw9.model->kind(), LsEditorKind::kKW9FRFX);
    EXPECT_EQ(kw9.m->typeText.text, u"KW9FR-FX");
    EXPECT_EQ(kw9.m->ids.items.size(), 24u);  // no "No ID"
}

// The ID's defaults cover the MADI rows too: the one line says so, and no second line
// names rows undefined as read.
TEST(Kw8mrfxEditor, UndefinedIdAndMadiShowOneLine) {
    CSiltaLocalSettings s = Kw8mrfxRecord();
    s.id = 255;
    for (int i = 0; i < 4; ++i) s.madiStreams.entries[size_t(i)] = {255, 255};
    // Cat entry 2 is well defined here, yet the loop below expects 255 and 64 in its row too: the
    // ID repair replaces the whole record, not just the undefined entries.
    s.madiCatStreams.entries[2] = {0, 8};
    Kw8mrfxEditor kw8(s);
    ASSERT_EQ(kw8.host.messages.size(), 1u);
    EXPECT_EQ(kw8.host.messages[0], u"Undefined ID found - using default values.");
    EXPECT_EQ(kw8.host.styles[0], kLsOk | kLsIconInformation);
    for (const CLsMadiRow& row : kw8.m->madi) {
        EXPECT_EQ(row.standard.SelectedData(), 255);
        EXPECT_EQ(row.channels.SelectedData(), 64);
    }
    // The cards stored for ports 0 and 1 are gone as well, and without a card the layout list is
    // disabled.
    for (const CLsPortRow& row : kw8.m->ports) {
        EXPECT_EQ(row.module.SelectedData(), CSiltaModuleCode::kNoCard);
        EXPECT_FALSE(row.layout.enabled);
    }
    EXPECT_FALSE(kw8.m->localEthernet.checked);
}

// Without the ID repair, MADI rows undefined as read are named.
TEST(Kw8mrfxEditor, UndefinedMadiRowsOfADeviceWithAnIdAreNamed) {
    CSiltaLocalSettings s = Kw8mrfxRecord();
    // Index 1 is MADI 1 OUT and index 2 is MADI 2 IN, and the message names them in that order.
    // Cat entry 3 has standard 255 too but 64 channels, so it is not named.
    s.madiStreams.entries[1] = s.madiStreams.entries[2] = {255, 255};
    Kw8mrfxEditor kw8(s);
    ASSERT_EQ(kw8.host.messages.size(), 1u);
    EXPECT_EQ(kw8.host.messages[0], u"Undefined setup for ports MADI 1 OUT, MADI 2 IN found - using default values.");
    EXPECT_EQ(kw8.m->madi[1].channels.SelectedData(), 64);
    EXPECT_EQ(kw8.m->madi[2].channels.SelectedData(), 64);
}

// Which layouts each kind offers and which is then selected, from "8 Out Reverse" remembered.
TEST(Kw8mrfxEditor, LayoutTableByModuleKind) {
    struct Case {
        uint8_t kind;
        std::vector<uint8_t> offered;
        uint8_t fromOutReverse;
    };
    // The remembered layout 7 stays selected where the kind offers it, as for kinds 0, 3 and 16.
    // Otherwise the first offered one is taken: kind 6 offers 1, 2 and 6, so it falls to 1.
    const Case cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}, 7}, {3, {0, 1, 2, 3, 4, 5, 6, 7}, 7}, {4, {0, 3, 5}, 0},
        {5, {0, 3, 5}, 0},                {6, {1, 2, 6}, 1},                {7, {0}, 0},
        {11, {0}, 0},                     {10, {2}, 2},                     {18, {2}, 2},
        {13, {1}, 1},                     {14, {4}, 4},                     {16, {7}, 7},
    };
    for (const Case& c : cases) {
        CSiltaLocalSettings s = Kw8mrfxRecord();
        s.modules[3] = {0, 7};
        // A new editor for each case, so that a layout chosen under one kind cannot be remembered
        // into the next.
        Kw8mrfxEditor kw8(s);
        kw8.Select(kLsIdPortKinds[3], c.kind);
        const CLsPortRow& row = kw8.m->ports[3];
        EXPECT_EQ(Kw8mrfxData(row.layout), c.offered) << int(c.kind);
        EXPECT_EQ(row.layout.SelectedData(), c.fromOutReverse) << int(c.kind);
        EXPECT_TRUE(row.layout.enabled);
    }
    // A stored layout the kind does not offer opens on the kind's own.
    CSiltaLocalSettings s = Kw8mrfxRecord();
    s.modules[4] = {14, 99};
    Kw8mrfxEditor kw8(s);
    EXPECT_EQ(kw8.m->ports[4].layout.SelectedData(), 4);
    // A kind the list does not offer opens without a kind and with "16 In".
    s.modules[4] = {1, 2};
    Kw8mrfxEditor unknown(s);
    EXPECT_FALSE(unknown.m->ports[4].module.HasSelection());
    // The stored layout 2 is not carried over: without a known kind the list holds nothing but 0.
    EXPECT_EQ(Kw8mrfxData(unknown.m->ports[4].layout), std::vector<uint8_t>{0});
}

TEST(Kw8mrfxEditor, TovaBudgetRefusesTheWriteWithTheInformationIcon) {
    Kw8mrfxEditor kw8(Kw8mrfxRecord());
    // This also replaces the output card on port 1, so the four ports give 4 * 16 = 64 inputs. The
    // limit itself is still allowed; the fifth port makes it 80.
    for (int p = 0; p < 4; ++p) kw8.SetPort(p, 7, 0);
    EXPECT_TRUE(kw8.model->Write());  // four at "16 In": 64
    kw8.SetPort(4, 7, 0);
    // Drops whatever the successful write left behind, so the count below covers the refusal
    // alone.
    kw8.host.messages.clear();
    kw8.host.styles.clear();
    EXPECT_FALSE(kw8.model->Write());
    ASSERT_EQ(kw8.host.messages.size(), 1u);
    EXPECT_EQ(kw8.host.messages[0],
              u"Port Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
              u"Please, change the setup the number of inputs is in range.");
    EXPECT_EQ(kw8.host.styles[0], kLsOk | kLsIconInformation);
    kw8.Select(kLsIdPortKinds[4], CSiltaModuleCode::kNoCard);  // a disabled port counts nothing
    EXPECT_FALSE(kw8.m->ports[4].layout.enabled);
    EXPECT_TRUE(kw8.model->Write());
    // The layout is 0 and not the record's 2, because "16 In" was the last one chosen on this port
    // before the card was removed.
    EXPECT_EQ(kw8.host.written.back().modules[4], (CSiltaModuleCode{CSiltaModuleCode::kNoCard, 0}));
}

TEST(Kw8mrfxEditor, InputsInfoCountsMadiInsCat2InAndTovaInputs) {
    // Port 1 holds an output layout and adds nothing. Being over the limit here is only
    // information: the same record at 96 inputs can still be written, unlike one that breaks the
    // Tova budget.
    Kw8mrfxEditor kw8(Kw8mrfxRecord());
    // 64 at 48 kHz; MADI 1 In 32 + MADI 2 In 32 + Cat 2 In 16 + port 1 16.
    EXPECT_EQ(kw8.m->budget.text, u"Number of inputs restricted to 64, currently selected 96");
    // Standard 255 takes the 16 Cat inputs out, leaving 80. Layout 2 on port 1 then counts 8
    // inputs instead of 16, which gives 72.
    kw8.Select(kLsIdCatStandards[0], 255);
    kw8.SetPort(0, 0, 2);
    EXPECT_EQ(kw8.m->budget.text, u"Number of inputs restricted to 64, currently selected 72");
}

TEST(Kw8mrfxEditor, MadiAndCatRowsFollowTheirStandard) {
    CSiltaLocalSettings s = Kw8mrfxRecord();
    s.madiCatStreams.entries[3] = {1, 64};
    Kw8mrfxEditor kw8(s);
    // The second Cat row is row 5 of the model, after the four MADI rows and the first Cat row.
    // Standard 0 ends at 56 channels, so the 64 selected before cannot stay and falls to 56.
    kw8.Select(kLsIdCatStandards[1], 0);
    EXPECT_EQ(kw8.m->madi[5].channels.SelectedData(), 56);
    EXPECT_EQ(kw8.m->madi[5].channels.items.size(), 7u);
    ASSERT_TRUE(kw8.model->Write());
    EXPECT_EQ(kw8.host.written[0].madiCatStreams.entries[3], (CSiltaStreamEntry{0, 56}));
    EXPECT_EQ(kw8.host.written[0].madiCatStreams.entries[2], (CSiltaStreamEntry{1, 16}));
}

TEST(Kw8mrfxEditor, EthernetModesDeriveFromTheIdAndLock) {
    Kw8mrfxEditor kw8(Kw8mrfxRecord());
    // Bytes 0 to 3 are the address, 4 to 7 the mask and 8 to 13 the MAC. The reference stays in
    // use across the selections, so it shows each derived value as it changes.
    const auto& b = kw8.m->ethernet.bytes;
    EXPECT_TRUE(b[2].readOnly);
    EXPECT_TRUE(b[3].readOnly);
    kw8.Select(kLsIdList, 5);  // "Auto 24x24" with ID "6"
    EXPECT_EQ(b[2].text, u"206");
    EXPECT_EQ(b[3].text, u"200");
    EXPECT_EQ(b[12].text, u"6");
    EXPECT_EQ(b[13].text, u"0");
    EXPECT_EQ(b[6].text, u"0");
    kw8.Select(kLsIdEthernetMode, 2);  // "Manual": typed bytes stay, all four editable
    EXPECT_FALSE(b[2].readOnly);
    EXPECT_FALSE(b[3].readOnly);
    kw8.model->UserEdit(kLsIdEthernetBytes[2], u"77");
    kw8.Select(kLsIdEthernetMode, 1);  // "Auto 24x8": address byte 4 derived, byte 3 kept
    EXPECT_EQ(b[2].text, u"77");
    // Derived from the selected ID as 5 * 8 + 63 = 103. Byte 3 keeps the typed 77 because this
    // mode leaves it to the person.
    EXPECT_EQ(b[3].text, u"103");
    EXPECT_FALSE(b[2].readOnly);
    EXPECT_TRUE(b[3].readOnly);
    ASSERT_TRUE(kw8.model->Write());
    const CSiltaEthernetSetup& e = kw8.host.written[0].ethernetSetup;
    EXPECT_EQ(e.mode, 1);
    EXPECT_EQ(e.address, (std::array<uint8_t, 4>{10, 0, 77, 103}));
}

TEST(Kw8mrfxEditor, BadByteStopsTheWriteBeforeTheQuestion) {
    Kw8mrfxEditor kw8(Kw8mrfxRecord());
    kw8.Select(kLsIdEthernetMode, 2);
    kw8.model->UserEdit(kLsIdEthernetBytes[1], u"300");
    EXPECT_FALSE(kw8.model->Write());
    // Comparing the whole list proves that the range message was the only box, so no confirmation
    // was asked for a record that cannot be sent.
    EXPECT_EQ(kw8.host.messages, std::vector<std::u16string>{u"Please enter an integer between 0 and 255."});
    EXPECT_EQ(kw8.model->TakeFocusRequest(), kLsIdEthernetBytes[1]);
    EXPECT_TRUE(kw8.host.written.empty());
}

TEST(Kw8mrfxEditor, NetworkModeKeepsOnlyWhatRequest19Writes) {
    Kw8mrfxEditor kw8(Kw8mrfxRecord(), LsMode::kNetwork);
    EXPECT_FALSE(kw8.m->masterPriority.visible);
    for (int id :
         {kLsIdList, kLsIdSampleRate, kLsIdClockSource, kLsIdTermination, kLsIdSystemEthernet, kLsIdMadiStandards[0],
          kLsIdMadiChannels[3], kLsIdPortKinds[0], kLsIdPortLayouts[6], kLsIdEthernetMode, kLsIdEthernetBytes[0],
          kLsIdEthernetBytes[13]})
        EXPECT_FALSE(kw8.model->Find(id)->enabled) << id;
    // The Cat rows stay editable although the MADI rows above are disabled. The second Cat channel
    // list is in neither group; its row opens with standard 255.
    for (int id : {kLsIdLocalEthernet, kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdVideoIn, kLsIdVideoOut,
                   kLsIdCatStandards[0], kLsIdCatChannels[0], kLsIdCatStandards[1]})
        EXPECT_TRUE(kw8.model->Find(id)->enabled) << id;
}

TEST(Kw8mrfxEditor, WriteFromOneReadChangesOnlyTheSplit) {
    const CSiltaLocalSettings read = Kw8mrfxRecord();
    Kw8mrfxEditor kw8(read);
    EXPECT_FALSE(kw8.model->changed());
    ASSERT_TRUE(kw8.model->Write());
    CSiltaLocalSettings expected = read;
    // A write recomputes the channel split even when nothing was edited, so the expectation has to
    // go through the same function before the global setups are compared.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& w = kw8.host.written[0];
    EXPECT_EQ(w.globalSetup, expected.globalSetup);
    EXPECT_EQ(w.rs485, expected.rs485);
    EXPECT_EQ(w.madiStreams, expected.madiStreams);
    EXPECT_EQ(w.madiCatStreams, expected.madiCatStreams);
    EXPECT_EQ(w.modules, expected.modules);
    EXPECT_EQ(w.ethernetSetup, expected.ethernetSetup);
    EXPECT_EQ(w.ethernet, expected.ethernet);
}

TEST(Kw8mrfxEditor, DevicePasteTakesPortsAndEthernet) {
    CSiltaNetwork config;
    ASSERT_TRUE(config.SetDevice(61, 2));
    // A reference into the configuration, so the lines below edit the device that Paste will read.
    // SetDevice has to fill the slot first.
    CSiltaLocalSettings& src = *config.GetDevice(2);
    src.modules[6] = {6, 6};
    src.madiCatStreams.entries[2] = {0, 24};
    src.ethernetSetup.mode = 2;
    // The MAC starts at byte 8, so this value appears in byte 10, as the decimal text 66.
    src.ethernetSetup.mac[2] = 0x42;
    src.ethernet = 0;
    config.globalSetup = Kw8mrfxRecord().globalSetup;
    test::Kw8Host host;
    auto model = MakeEditorModel(LsEditorKind::kKW8MRFX);
    auto& m = static_cast<CSiltaLsKw8mrfxModel&>(*model);
    model->Open(host, {Kw8mrfxRecord(), LsMode::kDevice, &config, std::nullopt});
    model->Paste();
    EXPECT_EQ(m.ports[6].module.SelectedData(), 6);
    EXPECT_EQ(m.ports[6].layout.SelectedData(), 6);
    EXPECT_EQ(m.madi[4].standard.SelectedData(), 0);
    EXPECT_EQ(m.madi[4].channels.SelectedData(), 24);
    EXPECT_EQ(m.ethernet.mode.SelectedData(), 2);
    EXPECT_EQ(m.ethernet.bytes[10].text, u"66");
    EXPECT_FALSE(m.localEthernet.checked);
    EXPECT_FALSE(m.ethernet.bytes[3].readOnly);
}

// ---- Offline.

struct Kw8mrfxOffline : test::Kw8OfflineEditor<CSiltaLsKw8mrfxModel> {
    explicit Kw8mrfxOffline(const CSiltaLocalSettings& r, LsEditorKind kind = LsEditorKind::kKW8MRFX)
        : Kw8OfflineEditor(r, kind, 40) {}
};

TEST(Kw8mrfxOffline, ChecksInOrderWithTheirIcons) {
    CSiltaLocalSettings r = Kw8mrfxRecord();
    r.clockSource = 2;
    r.globalSetup.system.systemEthernet = 1;
    r.globalSetup.system.videoChannels = 8;
    r.videoB = 1;
    // Three refusals are prepared at once: a BNC clock without master priority, video that clashes
    // with System Ethernet, and five Tova ports with 5 * 16 = 80 inputs.
    for (int p = 0; p < 5; ++p) r.modules[size_t(p)] = {7, 0};
    Kw8mrfxOffline kw8(r);
    EXPECT_TRUE(kw8.m->clockSource.items[2].marked);
    EXPECT_FALSE(kw8.m->clockSource.tip.empty());
    EXPECT_TRUE(kw8.m->video.out.items[1].marked);
    EXPECT_TRUE(kw8.m->video.out.tip.empty());  // video tips come with a change of the list
    kw8.Select(kLsIdVideoOut, 2);
    EXPECT_EQ(kw8.m->video.out.tip, u"For enabled System Ethernet video channels 2 and 3 are not available.");

    const std::u16string budget =
        u"Port Tova setup is restricted to 64 inputs.\n80 inputs is selected in total.\n"
        u"Please, change the setup the number of inputs is in range.";
    struct Step {
        int id;
        uint8_t data;
        std::u16string refusal;
        uint32_t icon;
    };
    const Step steps[] = {
        {0, 0, u"Clock source BNC is not compatible with not set master priority flag.", kLsIconWarning},
        {kLsIdClockSource, 1, u"Video channels 2 and 3 are disabled if System Ethernet is on.", kLsIconWarning},
        {kLsIdVideoOut, 0, budget, kLsIconInformation},
    };
    // Each step clears the refusal before it and expects the next one, which proves the order of
    // the checks. The first step has id 0 and tries Ok on the record as opened.
    for (const Step& step : steps) {
        if (step.id) kw8.Select(step.id, step.data);
        EXPECT_FALSE(kw8.model->Ok());
        EXPECT_EQ(kw8.host.messages.back(), step.refusal);
        EXPECT_EQ(kw8.host.styles.back(), kLsOk | step.icon);
    }
    // The list already shows clock source 1 by now, but the row receives values only from an Ok
    // that passes all checks.
    EXPECT_EQ(kw8.row.clockSource, 2);  // nothing stored while refused
    kw8.Select(kLsIdPortKinds[4], CSiltaModuleCode::kNoCard);
    EXPECT_TRUE(kw8.model->Ok());
}

TEST(Kw8mrfxOffline, OkStoresTheFamilyFieldsButNotTheConfigurationsOwn) {
    CSiltaLocalSettings r = Kw8mrfxRecord();
    r.masterPriority = 1;
    r.rs485.ports[2] = {9, 1};
    Kw8mrfxOffline kw8(r, LsEditorKind::kKW9FRFX);
    EXPECT_EQ(kw8.m->typeText.text, u"KW9FR-FX");
    EXPECT_FALSE(kw8.m->sampleRate.enabled);
    EXPECT_FALSE(kw8.m->systemEthernet.enabled);
    // The selected total is the same 96 as in device mode, but the limit shown offline is 40
    // instead of 64.
    EXPECT_EQ(kw8.m->budget.text, u"Number of inputs restricted to 40, currently selected 96");
    kw8.model->UserCheck(kLsIdLocalEthernet, false);
    kw8.Select(kLsIdRs485Channels[2], 255);  // "Disabled" keeps the shown RS422
    kw8.Select(kLsIdPortKinds[1], 6);
    kw8.Select(kLsIdEthernetMode, 1);
    ASSERT_TRUE(kw8.model->Ok());
    CSiltaLocalSettings expected = r;
    expected.ethernet = 0;
    expected.rs485.ports[2] = {255, 1};
    // Kind 6 offers layout 1, so the layout remembered from the previous card stays.
    expected.modules[1] = {6, 1};
    expected.ethernetSetup.mode = 1;
    // With ID 2 this gives 16 + 63 = 79. The first three address bytes keep their stored values in
    // this mode.
    expected.ethernetSetup.address[3] = 2 * 8 + 63;
    expected.ethernetSetup.mac[4] = 3;
    expected.ethernetSetup.mac[5] = 0;
    expected.ethernetSetup.mask[3] = 0;
    EXPECT_EQ(kw8.row.ethernet, 0);
    EXPECT_EQ(kw8.row.rs485, expected.rs485);
    EXPECT_EQ(kw8.row.modules, expected.modules);
    EXPECT_EQ(kw8.row.ethernetSetup, expected.ethernetSetup);
    // The global setup belongs to the whole configuration, so Ok leaves it exactly as it was,
    // without the new channel split a device write makes.
    EXPECT_EQ(kw8.row.globalSetup, r.globalSetup);
    EXPECT_EQ(kw8.row.id, r.id);
    EXPECT_EQ(kw8.row.masterPriority, 1);
}

}  // namespace
}  // namespace silta
