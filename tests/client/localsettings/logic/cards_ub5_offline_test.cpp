/*
 * Edits a UB5 configuration row through the editor model with no device behind it. A test shapes
 * the row first, because OpenOffline reads it, then acts through Choose and UserCheck, and Ok
 * either stores the choices in that same row or refuses with a message. Clashing values are marked
 * and given a tip at opening instead of being repaired, so the row stays as planned until an Ok
 * succeeds. The scripted host gathers the messages in order, which lets a test tell a refusal from
 * a silent opening.
 */
#include <gtest/gtest.h>

#include "client/localsettings/logic/cards/ub5_model.h"
#include "tests/client/localsettings/logic/cards_fixture.h"

namespace silta {
namespace {

using cards_test::Choose;
using cards_test::ItemData;
using cards_test::MarkedData;
using cards_test::ScriptedLsHost;

// A configuration row of a UB5 at 96 kHz with an 8-channel card, 3 SUB cards, master
// priority set: nothing refused.
CSiltaLocalSettings Ub5Row() {
    // The constructor takes the device type code, and 15 is the one used for a UB5 throughout.
    CSiltaLocalSettings s(15);
    s.id = 6;
    s.globalSetup.system.sampleRate = 3;
    s.masterPriority = 1;
    s.clockSource = 2;
    s.consoleCard = {.kind = 3, .number = 3};
    // Pair 0 is the slot transmit row and pair 2 the front panel one, where channel 255 means
    // "Disabled". Pairs 1 and 3 are not edited here, so an OK must carry them through unchanged.
    s.rs485.ports = {{{.channel = 8, .mode = 1}, {.channel = 17, .mode = 0}, {.channel = 255, .mode = 0},
                      {.channel = 30, .mode = 0}}};
    s.ethernet = 0;
    return s;
}

class Ub5Offline : public testing::Test {
protected:
    // The input count becomes the limit in the budget text. Changes to the row belong before this
    // call.
    void Open(int inputCount = 40) { model.OpenOffline(host, row, false, inputCount); }
    CSiltaLocalSettings row = Ub5Row();
    CSiltaLsUb5Model model;
    ScriptedLsHost host;
};

TEST_F(Ub5Offline, HighRateMarksTheSixteenChannelCardsAndTheHighSubCounts) {
    row.consoleCard = {.kind = 0, .number = 1};
    Open();
    // The marks follow the 96 kHz limit and not the channel count alone: card 1 is marked although
    // it is an 8-channel card.
    EXPECT_EQ(MarkedData(model.cards), (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(model.cards.tip, u"Card ID 'MY16-AT emulation' is not available for 96 kHz sample rate.");
    EXPECT_EQ(ItemData(model.subCards).size(), 4u);
    EXPECT_FALSE(model.Ok());
    // The list holds one text, so the opening itself said nothing and only the refused Ok spoke.
    EXPECT_EQ(host.Texts(), std::vector<std::u16string>{u"'MY16-AT emulation' card ID is not compatible with 96 kHz sample rate."});
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconWarning);

    // An 8-channel card: eight counts, 4 and up marked, no card tip.
    Choose(model, model.cards, 3);
    EXPECT_TRUE(model.cards.tip.empty());
    EXPECT_EQ(ItemData(model.subCards).size(), 8u);
    EXPECT_EQ(MarkedData(model.subCards), (std::vector<uint8_t>{4, 5, 6, 7}));
    // The count of 1 survives the rebuilding of the list from four entries to eight.
    EXPECT_EQ(model.subCards.SelectedData(), 1);
}

TEST_F(Ub5Offline, FiveSubCardsAtNinetySixAreRefusedThreeAreStored) {
    row.consoleCard.number = 5;
    Open();
    EXPECT_EQ(model.subCards.tip, u"4-7 number of SUB-cards is not available for 96 kHz sample rate.");
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(host.Texts(), std::vector<std::u16string>{u"For 96 kHz sample rate number of SUB cannot exceed 3."});
    Choose(model, model.subCards, 3);
    EXPECT_TRUE(model.subCards.tip.empty());
    // The card itself counts as well as its SUB cards: 8 channels * (3 + 1) = 32, within the 40
    // given at opening.
    EXPECT_EQ(model.budget.text, u"Number of inputs restricted to 40, currently selected 32");
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.consoleCard.number, 3);
}

TEST_F(Ub5Offline, FromSlotWithoutMasterPriorityIsMarkedTippedAndRefused) {
    row.masterPriority = 0;
    Open();
    EXPECT_EQ(MarkedData(model.clock), std::vector<uint8_t>{2});
    EXPECT_EQ(model.clock.tip, u"Clock source 'From slot' is not available if 'Master priority' flag is not set.");
    // The box is locked while "From slot" stands, so the conflict is resolved by choosing another
    // clock.
    EXPECT_FALSE(model.masterPriority.enabled);
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(host.Texts(),
              std::vector<std::u16string>{u"Clock source 'From slot' is not compatible with not set master priority flag."});
    Choose(model, model.clock, 1);
    EXPECT_TRUE(model.clock.tip.empty());
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.clockSource, 1);
}

// Values the lists cannot show stay in the row: none is selected, Cancel leaves them, an
// untouched OK stores them as planned, and a high SUB-card count at 96 kHz is still refused.
TEST_F(Ub5Offline, ValuesTheListsCannotShowAreKeptShownAsNone) {
    row.clockSource = 0;
    row.globalSetup.system.sampleRate = 255;
    // Card 0 offers the counts 0 to 3, so 6 has no entry to select.
    row.consoleCard = {.kind = 0, .number = 6};
    // Ok writes into the row itself, so the comparison needs a copy taken beforehand.
    const CSiltaLocalSettings planned = row;
    Open();
    EXPECT_EQ(row.clockSource, 0);
    EXPECT_EQ(row.globalSetup.system.sampleRate, 255);
    EXPECT_EQ(row.consoleCard.number, 6);
    EXPECT_FALSE(model.clock.HasSelection());
    EXPECT_FALSE(model.rates.HasSelection());
    EXPECT_FALSE(model.subCards.HasSelection());
    EXPECT_TRUE(host.shown.empty());
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(row.clockSource, planned.clockSource);
    EXPECT_EQ(row.globalSetup, planned.globalSetup);
    EXPECT_EQ(row.consoleCard, planned.consoleCard);

    row = Ub5Row();
    // 9 lies beyond even the eight counts 0 to 7. The check must therefore use the count held in
    // the row, since there is no selection to test.
    row.consoleCard.number = 9;
    Open();
    EXPECT_FALSE(model.subCards.HasSelection());
    EXPECT_FALSE(model.Ok()) << "9 SUB cards at 96 kHz";
    EXPECT_EQ(row.consoleCard.number, 9);
}

TEST_F(Ub5Offline, OkStoresOnlyTheEditableFields) {
    const CSiltaLocalSettings before = row;
    Open();
    EXPECT_FALSE(model.rates.enabled);
    EXPECT_FALSE(model.systemEthernet.enabled);
    EXPECT_FALSE(model.ids.enabled);
    // The slot row is on a channel: its port list may change; the front panel row is not.
    EXPECT_TRUE(model.ha.slotTransmitPort.enabled);
    EXPECT_FALSE(model.ha.panelTransmitPort.enabled);
    Choose(model, model.ha.slotTransmitPort, 0);
    // Leaving "Disabled" unlocks the port list of this row.
    Choose(model, model.ha.panelTransmit, 14);
    EXPECT_TRUE(model.ha.panelTransmitPort.enabled);
    // Choosing the input after the transmit rows lets its filter run over them; input 0 leaves
    // channels 8 and 14 in place.
    Choose(model, model.ha.input, 0);
    model.UserCheck(model.localEthernet.id, true);
    Choose(model, model.cards, 4);
    ASSERT_TRUE(model.Ok());

    CSiltaLocalSettings expected = before;
    expected.rs485.input = 0;
    expected.rs485.ports[0] = {.channel = 8, .mode = 0};
    // The pair was planned as (255, 0), yet the newly picked channel is stored with port 1.
    expected.rs485.ports[2] = {.channel = 14, .mode = 1};
    expected.ethernet = 1;
    // Only the kind changes: cards 3 and 4 both offer a count of 3, so the number stays.
    expected.consoleCard.kind = 4;
    EXPECT_EQ(row.rs485, expected.rs485);
    EXPECT_EQ(row.ethernet, expected.ethernet);
    EXPECT_EQ(row.consoleCard, expected.consoleCard);
    EXPECT_EQ(row.globalSetup, expected.globalSetup);
    EXPECT_EQ(row.masterPriority, expected.masterPriority);
    EXPECT_EQ(row.id, expected.id);
    EXPECT_EQ(row.clockSource, expected.clockSource);
}

// An untouched OK keeps both HA remote pairs as planned: a row on a channel shows and keeps
// its "RS485" port, and a "Disabled" row keeps the port it was planned with.
TEST_F(Ub5Offline, UntouchedOkKeepsTheHaRemotePairsAsPlanned) {
    for (const CSiltaRs485Port slot : {CSiltaRs485Port{8, 0}, CSiltaRs485Port{8, 1}, CSiltaRs485Port{255, 0},
                                       CSiltaRs485Port{255, 1}}) {
        SCOPED_TRACE(testing::Message() << "slot pair " << int(slot.channel) << ", " << int(slot.mode));
        row = Ub5Row();
        row.rs485.ports[0] = slot;
        const CSiltaRs485Setup before = row.rs485;
        // A new model for each pair keeps selections of the previous round out of this one.
        CSiltaLsUb5Model fresh;
        fresh.OpenOffline(host, row, false, 40);
        EXPECT_EQ(fresh.ha.slotTransmit.SelectedData(), slot.channel);
        // For a "Disabled" row the port shown may differ from the one stored, so only the stored
        // pair is compared below.
        if (slot.channel != 255) {
            EXPECT_EQ(fresh.ha.slotTransmitPort.SelectedData(), slot.mode);
        }
        ASSERT_TRUE(fresh.Ok());
        EXPECT_EQ(row.rs485, before);  // pair 2 is (255, 0)
    }
    EXPECT_TRUE(host.shown.empty());
}

TEST_F(Ub5Offline, CancelLeavesTheRowAsOpened) {
    const CSiltaLocalSettings before = row;
    Open();
    // Cancel is simply the absence of Ok: the edits live in the model and must not reach the row.
    Choose(model, model.cards, 4);
    Choose(model, model.ha.slotTransmit, 255);
    EXPECT_EQ(row.consoleCard, before.consoleCard);
    EXPECT_EQ(row.rs485, before.rs485);
}

}  // namespace
}  // namespace silta
