// The software twins of the generic and Z4R editors: marks, tips and refusals on OK, and
// what OK stores into the configuration row.

#include <gtest/gtest.h>

#include "client/localsettings/logic/generic/generic_model.h"
#include "client/localsettings/logic/z4r/z4r_model.h"
#include "model/settings/system_setup.h"
#include "tests/client/localsettings/logic/gen_z4r_host.h"

namespace silta {
namespace {

using gen_z4r_test::CGenZ4rHost;
using silta::ItemData;
using silta::ItemTexts;

// Exercises the editors that work on a configuration row instead of a device. OffEditor keeps the
// row and opens the model on it; selections stay in the model until Ok, which either shows a
// warning and leaves the row alone or stores the fields that belong to the type. Choices that
// would be refused stay in the lists, marked, and a tip appears once one is selected. The tests
// read marks and tips first, then the host's messages, then e.row.
CSiltaLocalSettings off_Row(DeviceTypeCode type) { return gen_z4r_test::GenZ4rRecord(type, 2); }

std::vector<bool> off_Marks(const CLsList& list) {
    std::vector<bool> marks;
    for (const CLsItem& item : list.items) marks.push_back(item.marked);
    return marks;
}

template <class Model>
struct OffEditor : gen_z4r_test::GenZ4rEditor<Model> {
    // row is the copy that Ok writes to, so the caller's r keeps the earlier values. this-> is
    // required because m and host live in a base that depends on Model, where plain names are not
    // looked up.
    explicit OffEditor(CSiltaLocalSettings r, bool tova = false, int inputs = 0) : row(std::move(r)) {
        this->m.OpenOffline(this->host, row, tova, inputs);
    }
    CSiltaLocalSettings row;
};

TEST(GenOffline, BncWithoutMasterPriorityIsMarkedTippedAndRefused) {
    CSiltaLocalSettings r = off_Row(6);
    r.masterPriority = 0;
    r.clockSource = 1;
    OffEditor<CSiltaLsGenericModel> e(r);
    // Marks follow list order, so the third entry, BNC, is the marked one. It is marked although 1
    // is selected, while the tip stays empty until BNC is picked.
    EXPECT_EQ(off_Marks(e.m.clock), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(e.m.clock.tip, u"");
    EXPECT_EQ(e.m.firmwareText.text, u"2.21");
    EXPECT_EQ(e.m.title(), u"Software local settings");
    e.Select(e.m.clock, 2);
    EXPECT_EQ(e.m.clock.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_FALSE(e.m.Ok());
    EXPECT_EQ(e.host.messages.back(), u"Clock source BNC is not compatible with not set master priority flag.");
    EXPECT_EQ(e.host.styles.back(), kLsOk | kLsIconWarning);
    EXPECT_EQ(e.row.clockSource, 1);  // nothing stored
    e.Select(e.m.clock, 1);
    EXPECT_EQ(e.m.clock.tip, u"");
    EXPECT_TRUE(e.m.Ok());
}

TEST(GenOffline, VideoChoicesTheRingCannotCarryAreMarkedAndRefused) {
    CSiltaLocalSettings r = off_Row(0);
    r.globalSetup.system.systemEthernet = 1;
    r.globalSetup.system.videoChannels = 8;
    r.videoA = 1;
    OffEditor<CSiltaLsGenericModel> e(r);
    EXPECT_EQ(ItemTexts(e.m.video.in),
              (std::vector<std::u16string>{u"Channel 1", u"Channel 2", u"Channel 3", u"Disabled"}));
    // A budget of 8 carries the first channel, but System Ethernet rules out the second and third.
    // videoA = 1 is the second, so the editor opens on a value that OK refuses; opening does not
    // repair it.
    EXPECT_EQ(off_Marks(e.m.video.in), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(e.m.video.in.tip, u"For enabled System Ethernet video channels 2 and 3 are not available.");
    EXPECT_FALSE(e.m.video.out.enabled);
    EXPECT_FALSE(e.m.Ok());
    EXPECT_EQ(e.host.messages.back(), u"Video channels 2 and 3 are disabled if System Ethernet is on.");
    e.Select(e.m.video.in, 0);
    EXPECT_EQ(e.m.video.in.tip, u"");
    EXPECT_TRUE(e.m.Ok());
    EXPECT_EQ(e.row.videoA, 0);
}

TEST(GenOffline, ConsoleControlRefusesEveryVideoChannelButDisabled) {
    CSiltaLocalSettings r = off_Row(5);
    r.globalSetup.system.digicoControl = 1;
    r.videoA = 255;
    r.videoB = 2;
    OffEditor<CSiltaLsGenericModel> e(r);
    EXPECT_EQ(off_Marks(e.m.video.out), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(e.m.video.out.tip, u"Video channel is not available.");
    EXPECT_FALSE(e.m.Ok());
    EXPECT_EQ(e.host.messages.back(), u"Selected video channel is not available.");
    e.Select(e.m.video.out, 255);
    EXPECT_TRUE(e.m.Ok());
}

TEST(GenOffline, VideoAIsCheckedBeforeB) {
    CSiltaLocalSettings r = off_Row(5);
    r.globalSetup.system.systemEthernet = 1;
    r.globalSetup.system.videoChannels = 0;
    r.videoA = 0;  // refused: the budget is spent
    r.videoB = 1;  // refused: System Ethernet
    OffEditor<CSiltaLsGenericModel> e(r);
    EXPECT_FALSE(e.m.Ok());
    // back() is the last message. It carries A's reason, the spent budget; had B been checked
    // first, or A not ended the check, the System Ethernet text could stand here.
    EXPECT_EQ(e.host.messages.back(), u"Selected video channel is not available.");
}

// The counts are leading rows: an RS485 row below its count must take the edit, and rows from a
// count on must stay as they were. Z4, with 0 and 2, stores no RS485 row but the module codes of
// ports 0 and 1.
struct OffStoreCase {
    const char* name;
    DeviceTypeCode type;
    int rs485Rows;   // RS485 assignments stored
    int portRows;    // module codes stored
};

class GenOfflineStore : public testing::TestWithParam<OffStoreCase> {};

// Every editable control changed, then OK: only the fields of the type's store set change,
// and never the ID, master priority, sample rate or System Ethernet.
TEST_P(GenOfflineStore, StoresItsFieldsByType) {
    const OffStoreCase& c = GetParam();
    CSiltaLocalSettings r = off_Row(c.type);
    // Rules out the BNC refusal, whatever clock source the row holds.
    r.masterPriority = 1;
    // Starting off Disabled makes the switch to 254 below a real change.
    for (CSiltaModuleCode& code : r.modules) code = CSiltaModuleCode{0, 2};
    if (c.type >= 10 && c.type <= 14) r.modules[1] = CSiltaModuleCode{1, 1};  // a Z4 port B on "16 Out"
    OffEditor<CSiltaLsGenericModel> e(r);
    for (int i = 0; i < 4; ++i) {
        CLsList& channels = e.m.rs485.channels[size_t(i)];
        if (channels.enabled) e.Select(channels, uint8_t(16 + i));
        CLsList& kinds = e.m.ports[size_t(i)].module;
        // A kind list without 254 has no Disabled to switch to. Where port 0's list is like that,
        // the layout of port 1 is changed after the loop instead, so that Ok has a port edit to
        // store.
        if (kinds.enabled && kinds.IndexOfData(254) >= 0) e.Select(kinds, 254);
    }
    if (e.m.ports[0].module.enabled && e.m.ports[0].module.IndexOfData(254) < 0)
        e.Select(e.m.ports[1].layout, e.m.ports[1].layout.items.back().data);
    // Taken after the edits and right before Ok, so the differences counted below are the ones Ok
    // made.
    const CSiltaLocalSettings before = e.row;
    ASSERT_TRUE(e.m.Ok());
    for (int i = 0; i < 4; ++i) {
        const bool stored = i < c.rs485Rows;
        // A row the type does not store must still read 255: Kw57 gives 16, 17, 18, 19 and Tn6a
        // gives 16, 17, 255, 255.
        EXPECT_EQ(e.row.rs485.ports[size_t(i)].channel, stored ? 16 + i : 255) << "RS485 row " << i;
    }
    int changedPorts = 0;
    for (int i = 0; i < 4; ++i) changedPorts += e.row.modules[size_t(i)] != before.modules[size_t(i)];
    // Compares yes or no and not the number, because a type may store more ports than were edited
    // above.
    EXPECT_EQ(changedPorts > 0, c.portRows > 0);
    for (int i = c.portRows; i < 16; ++i) EXPECT_EQ(e.row.modules[size_t(i)], before.modules[size_t(i)]);
    EXPECT_EQ(e.row.id, before.id);
    EXPECT_EQ(e.row.masterPriority, before.masterPriority);
    EXPECT_EQ(e.row.globalSetup, before.globalSetup);
}

INSTANTIATE_TEST_SUITE_P(Cases, GenOfflineStore,
                         testing::Values(OffStoreCase{"Tn6a", 0, 2, 0}, OffStoreCase{"Kw57", 5, 4, 4},
                                         OffStoreCase{"Kw1ne", 8, 4, 0}, OffStoreCase{"Z4", 12, 0, 2},
                                         OffStoreCase{"Hj6Tp", 67, 2, 0}),
                         [](const testing::TestParamInfo<OffStoreCase>& info) { return info.param.name; });

TEST(GenOffline, InputsInfoUsesTheIdsReservedInputs) {
    CSiltaLocalSettings r = off_Row(5);
    r.modules[0] = CSiltaModuleCode{0, 0};
    r.modules[1] = CSiltaModuleCode{0, 0};
    r.modules[2] = CSiltaModuleCode{0, 2};
    r.modules[3] = CSiltaModuleCode{254, 2};
    // The limit is the argument 32 here, while the online editor takes it from the input map. The
    // ports count 16 + 16 + 8 + 0 = 40: layout 0 has 16 inputs, layout 2 has 8, and 254 is
    // Disabled.
    OffEditor<CSiltaLsGenericModel> e(r, false, 32);
    EXPECT_EQ(e.m.inputsInfo.text, u"Number of inputs restricted to 32, currently selected 40");
}

TEST(GenOffline, UntouchedOkKeepsTheRowAndTheOwnedFieldsAreShownOnly) {
    CSiltaLocalSettings r = off_Row(6);
    // Needed for clock source 2; without master priority OK would be refused.
    r.masterPriority = 1;
    r.clockSource = 2;
    r.rs485.ports[3] = CSiltaRs485Port{31, 1};
    r.modules[1] = CSiltaModuleCode{5, 3};  // a kind the list lacks stays as stored
    r.videoB = 0;
    OffEditor<CSiltaLsGenericModel> e(r);
    EXPECT_FALSE(e.m.ids.enabled);
    EXPECT_EQ(ItemTexts(e.m.ids), (std::vector<std::u16string>{u"3"}));
    EXPECT_FALSE(e.m.masterPriority.enabled);
    EXPECT_FALSE(e.m.sampleRate.enabled);
    EXPECT_FALSE(e.m.systemEthernet.enabled);
    EXPECT_EQ(e.m.sampleRate.items.size(), 6u);
    // Ok must not simply store what the lists show: port 1 holds a kind its list does not offer,
    // and {5, 3} would be lost.
    ASSERT_TRUE(e.m.Ok());
    EXPECT_EQ(e.row.clockSource, r.clockSource);
    EXPECT_EQ(e.row.rs485, r.rs485);
    EXPECT_EQ(e.row.modules, r.modules);
    EXPECT_EQ(e.row.videoA, r.videoA);
    EXPECT_EQ(e.row.videoB, r.videoB);
    EXPECT_FALSE(e.m.changed());
}

// ---- Z4R twin.

TEST(Z4rOffline, TovaConfigurationSwitchesMasterPriorityParentAndAesLists) {
    CSiltaLocalSettings r = off_Row(20);  // Z4R-8MicIn/8LineIn
    r.modules[1] = CSiltaModuleCode{9, 1};
    r.modules[2] = CSiltaModuleCode{9, 1};
    // Without Tova both AES lists hold the one kind 9, the parent can be chosen and master
    // priority is hidden. With it the lists become Generic and Disabled, the parent locks and
    // master priority is shown but cannot be edited.
    OffEditor<CSiltaLsZ4rModel> plain(r, false);
    EXPECT_EQ(ItemTexts(plain.m.portKinds[1]), (std::vector<std::u16string>{u"8MicIn/8LineIn"}));
    EXPECT_EQ(ItemTexts(plain.m.portKinds[2]), (std::vector<std::u16string>{u"8MicIn/8LineIn"}));
    EXPECT_EQ(plain.m.portKinds[2].SelectedData(), 9);
    EXPECT_TRUE(plain.m.parent.enabled);
    EXPECT_FALSE(plain.m.masterPriority.visible);

    r.masterPriority = 1;
    r.modules[1] = CSiltaModuleCode{0, 1};
    r.modules[2] = CSiltaModuleCode{254, 2};
    OffEditor<CSiltaLsZ4rModel> tova(r, true);
    EXPECT_EQ(ItemTexts(tova.m.portKinds[1]), (std::vector<std::u16string>{u"Generic", u"Disabled"}));
    EXPECT_EQ(ItemTexts(tova.m.portKinds[2]), (std::vector<std::u16string>{u"Generic", u"Disabled"}));
    EXPECT_FALSE(tova.m.parent.enabled);
    EXPECT_TRUE(tova.m.masterPriority.visible);
    EXPECT_TRUE(tova.m.masterPriority.checked);
    EXPECT_FALSE(tova.m.masterPriority.enabled);
}

TEST(Z4rOffline, SixteenAesOutsideTovaShowsEmptyAesListsAndKeepsItsKinds) {
    CSiltaLocalSettings r = off_Row(25);
    r.modules[1] = CSiltaModuleCode{3, 0};
    r.modules[2] = CSiltaModuleCode{254, 2};
    OffEditor<CSiltaLsZ4rModel> e(r, false);
    // Empty lists have no selection to store, so Ok has to leave both module codes as the row
    // holds them.
    EXPECT_TRUE(e.m.portKinds[1].items.empty());
    EXPECT_TRUE(e.m.portKinds[2].items.empty());
    EXPECT_TRUE(e.m.portLayouts[0].enabled);  // 25-28 choose the card row's layout
    ASSERT_TRUE(e.m.Ok());
    EXPECT_EQ(e.row.modules[1], (CSiltaModuleCode{3, 0}));
    EXPECT_EQ(e.row.modules[2], (CSiltaModuleCode{254, 2}));
}

TEST(Z4rOffline, ParentChangeDerivesAddressesFromTheRowsIdAndOkStoresThem) {
    CSiltaLocalSettings r = off_Row(18);
    r.parentId = 255;
    r.ethernetSetup.mode = 0;
    r.masterPriority = 1;
    r.globalSetup.system.sampleRate = 3;
    OffEditor<CSiltaLsZ4rModel> e(r, false);
    EXPECT_FALSE(e.m.portLayouts[0].enabled);
    e.Select(e.m.parent, 4);
    // The third and fourth IP bytes are 201 + parent and 201 + ID: parent 4 gives 205, the row's
    // ID 2 gives 203. The last two MAC bytes are parent + 1 and ID + 1, so 5 and 3. The bytes run
    // IP 0-3, mask 4-7, MAC 8-13, which makes byte 13 mac[5].
    EXPECT_EQ(e.m.ethernet.bytes[2].text, u"205");
    EXPECT_EQ(e.m.ethernet.bytes[3].text, u"203");
    EXPECT_EQ(e.m.ethernet.bytes[12].text, u"5");
    EXPECT_EQ(e.m.ethernet.bytes[13].text, u"3");
    e.Select(e.m.clock, 2);
    ASSERT_TRUE(e.m.Ok());
    EXPECT_EQ(e.row.parentId, 4);
    EXPECT_EQ(e.row.clockSource, 2);
    EXPECT_EQ(e.row.ethernetSetup.address[2], 205);
    EXPECT_EQ(e.row.ethernetSetup.mac[5], 3);
    EXPECT_EQ(e.row.id, 2);
    EXPECT_EQ(e.row.masterPriority, 1);
    EXPECT_EQ(e.row.globalSetup, r.globalSetup);
}

TEST(Z4rOffline, BadEthernetByteRefusesOk) {
    OffEditor<CSiltaLsZ4rModel> e(off_Row(18), false);
    const CSiltaLocalSettings before = e.row;
    // Byte 5 is the second mask byte. The edit is taken as typed and judged in Ok before the
    // Ethernet setup is stored, so the whole setup keeps its values.
    e.m.UserEdit(e.m.ethernet.bytes[5].id, u"300");
    EXPECT_FALSE(e.m.Ok());
    EXPECT_EQ(e.host.messages.back(), u"Please enter an integer between 0 and 255.");
    EXPECT_EQ(e.row.ethernetSetup, before.ethernetSetup);
}

}  // namespace
}  // namespace silta
