/*
 * Drives two editor models without widgets, against a scripted host that records each message
 * shown and each record written. A test opens the model on a record, picks list items as the
 * person would, and then looks at the model's controls or at what the host recorded. Opening must
 * come first, because it fills the lists the picks search and hands the model its host. The first
 * group varies one shared base record; the last test builds its own for the other model.
 */
#include <gtest/gtest.h>

#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/cards/u7rtp_model.h"
#include "client/localsettings/logic/cards/uf5_model.h"
#include "tests/client/localsettings/logic/cards_fixture.h"

namespace silta {
namespace {

using cards_test::Choose;
using cards_test::ItemData;
using cards_test::OpenOnline;
using cards_test::ScriptedLsHost;

using Texts = std::vector<std::u16string>;

// A base whose card, clock source and master priority need no repair, so a message at opening
// comes from the field a test changed. Parent 255 means none, and the MAC of nines makes derived
// bytes stand out.
CSiltaLocalSettings U7rtpRecord() {
    CSiltaLocalSettings s(66);
    s.id = 3;
    s.parentId = 255;
    s.masterPriority = 1;
    s.clockSource = 1;
    s.consoleCard = {.kind = 2, .number = 0};
    s.ethernetSetup = {.address = {192, 168, 1, 1}, .mask = {255, 255, 255, 0}, .mac = {9, 9, 9, 9, 9, 9}, .mode = 2};
    return s;
}

class U7rtpModel : public testing::Test {
protected:
    CSiltaLsU7rtpModel model;
    ScriptedLsHost host;
};

// The steps build on each other: each choice keeps the ID, parent and mode left by the one before.
TEST_F(U7rtpModel, AddressesFollowTheIdTheParentAndTheMode) {
    OpenOnline(model, host, U7rtpRecord());
    Choose(model, model.ethernet.mode, 1);  // ID data 3, no parent
    EXPECT_EQ(model.ethernet.bytes[3].text, u"87");
    // Without a parent the ID takes byte 12 as 3 + 1, and byte 13 is 0.
    EXPECT_EQ(model.ethernet.bytes[12].text, u"4");
    EXPECT_EQ(model.ethernet.bytes[13].text, u"0");
    Choose(model, model.parent, 5);
    EXPECT_EQ(model.ethernet.bytes[3].text, u"106");  // 3 + 5 x 8 + 63
    // With a parent, byte 12 becomes parent + 1 = 6 and the ID's 4 moves on to byte 13.
    EXPECT_EQ(model.ethernet.bytes[12].text, u"6");
    EXPECT_EQ(model.ethernet.bytes[13].text, u"4");
    Choose(model, model.ethernet.mode, 0);
    // Here the third byte is 201 + parent 5 and the fourth 201 + ID 3; picking ID 7 below makes
    // the fourth 208.
    EXPECT_EQ(model.ethernet.bytes[2].text, u"206");
    EXPECT_EQ(model.ethernet.bytes[3].text, u"204");
    EXPECT_TRUE(model.ethernet.bytes[2].readOnly);
    Choose(model, model.ids, 7);
    EXPECT_EQ(model.ethernet.bytes[3].text, u"208");
    EXPECT_EQ(model.ethernet.bytes[13].text, u"8");
    // Manual leaves the address as typed and derives only the MAC.
    model.UserEdit(model.ethernet.bytes[2].id, u"1");  // read-only under Auto 24x24
    Choose(model, model.ethernet.mode, 2);
    // Still 206: the edit made while the byte was locked was dropped, not held back until the mode
    // allowed it.
    EXPECT_EQ(model.ethernet.bytes[2].text, u"206");
    EXPECT_FALSE(model.ethernet.bytes[2].readOnly);
}

// ID 255 opens silently, with nothing selected and nothing changed. Write then stops with its one
// message, before the overwrite question is asked.
TEST_F(U7rtpModel, UndefinedIdIsNotRepairedAndWriteAsksForOne) {
    CSiltaLocalSettings s = U7rtpRecord();
    s.id = 255;
    OpenOnline(model, host, s);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(model.ids.HasSelection());
    EXPECT_FALSE(model.changed());
    EXPECT_FALSE(model.Write());
    EXPECT_EQ(host.Texts(), Texts{u"Set device ID"});
}

TEST_F(U7rtpModel, FromSlotWithoutMasterPriorityIsEnabledWithItsLine) {
    CSiltaLocalSettings s = U7rtpRecord();
    s.masterPriority = 0;
    s.clockSource = 2;
    s.consoleCard.kind = 8;
    OpenOnline(model, host, s);
    // Both repairs arrive in a single message, one line each, the card's first.
    EXPECT_EQ(host.Texts(), Texts{u"Undefined card ID value found. Using default value.\n"
                                  u"Inconsistent master priority value found. Enabling."});
    // The conflict is settled by ticking the flag; the box is then locked.
    EXPECT_TRUE(model.masterPriority.checked);
    EXPECT_FALSE(model.masterPriority.enabled);
}

TEST_F(U7rtpModel, WriteRunsNoSplitAndTakesTheCardAndParent) {
    const CSiltaLocalSettings read = U7rtpRecord();
    OpenOnline(model, host, read);
    Choose(model, model.cards, 3);
    EXPECT_EQ(host.Texts(), Texts{kCardIdNotice});
    EXPECT_EQ(ItemData(model.rates), (std::vector<uint8_t>{0, 1, 2, 3}));
    Choose(model, model.parent, 0);
    ASSERT_TRUE(model.Write());
    const CSiltaLocalSettings& w = host.written.at(0).settings;
    // Compared as a whole, since a channel split would show up somewhere in the global setup.
    EXPECT_EQ(w.globalSetup, read.globalSetup);
    EXPECT_EQ(w.consoleCard.kind, 3);
    EXPECT_EQ(w.parentId, 0);
    // Parent 0 is a real parent, unlike 255, so the bytes are 0 + 1 and ID 3 + 1.
    EXPECT_EQ(w.ethernetSetup.mac[4], 1);
    EXPECT_EQ(w.ethernetSetup.mac[5], 4);
}

TEST_F(U7rtpModel, NetworkModeLeavesNothingTheNetworkWriteDropsEditable) {
    OpenOnline(model, host, U7rtpRecord(), LsMode::kNetwork);
    EXPECT_FALSE(model.masterPriority.visible);
    for (const CLsControl* c : model.Controls()) {
        // Controls tied to no record field may stay enabled, and master priority is exempt because
        // it is hidden.
        if (c->field != LsField::kNone && c->field != LsField::kMasterPriority) {
            EXPECT_FALSE(c->enabled) << c->id;
        }
    }
}

TEST(Uf5Model, RepairsTheCardAndWritesItWithoutIdTestOrSplit) {
    CSiltaLsUf5Model model;
    ScriptedLsHost host;
    CSiltaLocalSettings s(16);
    s.consoleCard.kind = 9;
    s.globalSetup.system.audioChannels = 40;
    s.serialNumber = {'F', 1, 0, 7};
    OpenOnline(model, host, s);
    EXPECT_EQ(host.Texts(), Texts{u"Undefined card ID value found. Using default value."});
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_EQ(model.cards.SelectedData(), 0);
    // A repair counts as a change, because the device still holds the undefined card 9.
    EXPECT_TRUE(model.changed());
    EXPECT_FALSE(model.pasteButton.enabled);

    Choose(model, model.cards, 2);
    EXPECT_EQ(host.shown.size(), 1u);  // no notice on this card
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(host.Texts().back(), u"Overwrite existing settings?");
    const CSiltaLocalSettings& w = host.written.at(0).settings;
    EXPECT_EQ(w.consoleCard.kind, 2);
    EXPECT_EQ(w.globalSetup, s.globalSetup);
    // The record never had an ID and goes out with 255, where the U7RTP model would have stopped
    // to ask for one.
    EXPECT_EQ(w.id, 255);
    // The write is addressed to the serial number the record was opened with.
    EXPECT_EQ(host.written[0].point, s.serialNumber);
}

}  // namespace
}  // namespace silta
