/*
 * Runs the UB5 editor model against a device record, in device and in network mode. OpenOnline
 * loads the record, and in device mode replaces values the lists cannot hold, with a message and
 * the changed flag set. Choices then ripple between controls: the card limits the rates, card and
 * rate limit the SUB-card counts, and the remote input limits the transmit channels. Write hands
 * the resulting settings to the scripted host, and Paste first pulls values from another device of
 * a configuration. Messages and writes pile up in the host, so a test that looks at one step needs
 * a new host, a cleared list or an exact count.
 */
#include <gtest/gtest.h>

#include <thread>

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/cards/ub5_model.h"
#include "model/network/network.h"
#include "tests/client/localsettings/logic/cards_fixture.h"

namespace silta {
namespace {

using cards_test::Choose;
using cards_test::ItemData;
using cards_test::OpenOnline;
using cards_test::ScriptedLsHost;

// A UB5 that opens without any repair: ID 3, 48 kHz, "MY8-AT emulation" with 2 SUB cards,
// clock "Int", both transmit rows on channels, distinctive pairs 1 and 3.
CSiltaLocalSettings Ub5Record() {
    CSiltaLocalSettings s(15);
    // IDs are stored from zero, so 2 is ID 3.
    s.id = 2;
    s.globalSetup.system.sampleRate = 1;
    s.globalSetup.system.systemEthernet = 0;
    s.globalSetup.system.serialChannels = 8;
    // The entry at the record's own ID sets its input limit in units of eight: 3 gives the 24 seen
    // in the budget text. ID data 5 has no entry set, which gives 0.
    s.globalSetup.inputMap.entries[2] = 3;
    s.clockSource = 1;
    s.consoleCard = {.kind = 1, .number = 2};
    s.rs485.input = 255;
    s.rs485.ports = {{{.channel = 8, .mode = 1}, {.channel = 17, .mode = 0}, {.channel = 12, .mode = 1},
                      {.channel = 30, .mode = 0}}};
    s.ethernet = 1;
    // Write names its target by this number, which the host reports back as the point.
    s.serialNumber = {'U', 5, 1, 2};
    return s;
}

class Ub5Model : public testing::Test {
protected:
    void Open(const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice, CSiltaNetwork* configuration = nullptr) {
        OpenOnline(model, host, s, mode, configuration);
    }
    CSiltaLsUb5Model model;
    ScriptedLsHost host;
};

TEST_F(Ub5Model, UndefinedIdTakesTheCardDefaultsAndDisablesTheSlotTransmit) {
    CSiltaLocalSettings s = Ub5Record();
    s.id = 255;
    // Five SUB cards at 96 kHz would not fit the list either, but the defaults replace the whole
    // set first, so the ID line remains the only message.
    s.consoleCard = {.kind = 3, .number = 5};
    s.clockSource = 2;
    s.globalSetup.system.sampleRate = 3;
    s.globalSetup.system.systemEthernet = 1;
    Open(s);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].text, u"Undefined ID found - using default values.");
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(model.ids.SelectedData(), 0);
    EXPECT_EQ(model.cards.SelectedData(), 0);
    EXPECT_EQ(model.rates.SelectedData(), 1);
    EXPECT_EQ(model.clock.SelectedData(), 1);
    EXPECT_EQ(model.subCards.SelectedData(), 0);
    EXPECT_FALSE(model.localEthernet.checked);
    EXPECT_FALSE(model.systemEthernet.checked);
    // The record had channel 8 here, so the default really switches the row off.
    EXPECT_EQ(model.ha.slotTransmit.SelectedData(), 255);

    ASSERT_TRUE(model.Write());
    const CSiltaLocalSettings& w = host.written.at(0).settings;
    // Only the channel turns to 255; the pair goes out with port 1, as it was read.
    EXPECT_EQ(w.rs485.ports[0], (CSiltaRs485Port{.channel = 255, .mode = 1}));
    EXPECT_EQ(w.consoleCard, (CSiltaConsoleCard{.kind = 0, .number = 0}));
}

TEST_F(Ub5Model, RepairsAtOpeningEachWithItsLine) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, which keeps the table
        // simple.
        void (*change)(CSiltaLocalSettings&);
        std::u16string line;
    };
    const Case cases[] = {
        {"card", [](CSiltaLocalSettings& s) { s.consoleCard.kind = 9; },
         u"Undefined card ID value found. Using default value."},
        {"sub cards at 96 kHz", [](CSiltaLocalSettings& s) {
             // At 96 kHz an 8-channel card offers the counts 0 to 3, so 7 has no entry.
             s.consoleCard = {.kind = 3, .number = 7};
             s.globalSetup.system.sampleRate = 3;
         },
         u"Undefined number of SUB-card found. Using default value."},
        {"rate beyond the card", [](CSiltaLocalSettings& s) { s.globalSetup.system.sampleRate = 3; },
         u"Unsupportable sample rate value found. Using default value."},
        {"clock", [](CSiltaLocalSettings& s) { s.clockSource = 0; },
         u"Undefined clock source value found. Using default value."},
        {"from slot without master priority", [](CSiltaLocalSettings& s) { s.clockSource = 2; },
         u"Discrepancy between master priority and clock source. Setting master priority."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model and host for each case make the exact comparison below mean one repair and
        // one line. The repaired value must also fit the rest of the record, or a second line
        // would follow: the default card, for example, still accepts 2 SUB cards at 48 kHz.
        CSiltaLsUb5Model m;
        ScriptedLsHost h;
        CSiltaLocalSettings s = Ub5Record();
        c.change(s);
        OpenOnline(m, h, s);
        ASSERT_EQ(h.Texts(), std::vector<std::u16string>{c.line});
        EXPECT_TRUE(m.changed());
    }
    // The last case leaves master priority checked and locked.
    CSiltaLocalSettings s = Ub5Record();
    // The record leaves master priority unset, so this clock alone creates the discrepancy that
    // opening resolves by checking the box.
    s.clockSource = 2;
    Open(s);
    EXPECT_TRUE(model.masterPriority.checked);
    EXPECT_FALSE(model.masterPriority.enabled);
}

TEST_F(Ub5Model, CardChangeCutsTheRatesAndGivesTheNoticeOnlyWhenTheCardChanges) {
    CSiltaLocalSettings s = Ub5Record();
    s.consoleCard = {.kind = 3, .number = 1};
    s.globalSetup.system.sampleRate = 3;
    Open(s);
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(model.changed());
    EXPECT_EQ(ItemData(model.subCards).size(), 4u);

    Choose(model, model.cards, 0);
    EXPECT_EQ(ItemData(model.rates), (std::vector<uint8_t>{0, 1}));
    // Rate 3 is gone from the list and the selection falls to 1. The single text below shows that
    // this cut has no message of its own.
    EXPECT_EQ(model.rates.SelectedData(), 1);
    ASSERT_EQ(host.Texts(), std::vector<std::u16string>{kCardIdNotice});
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconInformation);
    EXPECT_TRUE(model.changed());

    // Choosing the card already selected must not repeat the notice, so the count stays at 1.
    Choose(model, model.cards, 0);
    EXPECT_EQ(host.shown.size(), 1u);
    // An 8-channel card at 48 kHz offers eight SUB-card counts again.
    Choose(model, model.cards, 4);
    EXPECT_EQ(ItemData(model.subCards).size(), 8u);
    EXPECT_EQ(host.shown.size(), 2u);
}

TEST_F(Ub5Model, RateChangeResizesTheSubCardsAndTheBudgetFollows) {
    CSiltaLocalSettings s = Ub5Record();
    s.consoleCard = {.kind = 3, .number = 6};
    Open(s);
    // The card and its 6 SUB cards give 8 * (6 + 1) = 56. Exceeding the limit of 24 is only
    // displayed here; the count is not reduced.
    EXPECT_EQ(model.budget.text, u"Number of inputs restricted to 24, currently selected 56");
    Choose(model, model.rates, 3);
    EXPECT_EQ(ItemData(model.subCards).size(), 4u);
    // A count of 6 is missing from the shortened list 0 to 3, so the selection drops to 0, not to
    // the nearest count 3. That leaves 8 * (0 + 1) = 8 inputs.
    EXPECT_EQ(model.subCards.SelectedData(), 0);
    EXPECT_EQ(model.budget.text, u"Number of inputs restricted to 24, currently selected 8");
    Choose(model, model.ids, 5);
    EXPECT_EQ(model.budget.text, u"Number of inputs restricted to 0, currently selected 8");
}

TEST_F(Ub5Model, SevenSubCardsOfAnEightChannelCardSelectSixtyFour) {
    CSiltaLocalSettings s = Ub5Record();
    s.consoleCard = {.kind = 1, .number = 7};
    Open(s);
    // The highest count gives 8 * (7 + 1) = 64.
    EXPECT_EQ(model.budget.text, u"Number of inputs restricted to 24, currently selected 64");
}

TEST_F(Ub5Model, FromSlotLocksMasterPriorityAndIntUnlocksItChecked) {
    Open(Ub5Record());
    Choose(model, model.clock, 2);
    EXPECT_TRUE(model.masterPriority.checked);
    EXPECT_FALSE(model.masterPriority.enabled);
    // Going back to "Int" releases the lock but does not restore the unchecked state the box had
    // before.
    Choose(model, model.clock, 1);
    EXPECT_TRUE(model.masterPriority.checked);
    EXPECT_TRUE(model.masterPriority.enabled);
}

TEST_F(Ub5Model, RemoteInputFiltersTheTransmitRowsAndShowsTheReceiveRows) {
    Open(Ub5Record());
    // With the input at 255 there is no channel to receive on, so both receive rows are empty.
    EXPECT_EQ(model.ha.slotReceive.selected, -1);
    EXPECT_EQ(model.ha.panelReceive.selected, -1);
    EXPECT_EQ(model.ha.slotTransmitPort.SelectedData(), 1);
    // Online the port list is locked even for a row on a channel, unlike offline.
    EXPECT_FALSE(model.ha.slotTransmitPort.enabled);

    // Transmit data counts from 0 and receive data from 1. Input 2 starts at 4 * 2 = 8, so the
    // slot receives on 9 and the front panel two further on, on 11. Each transmit row loses just
    // the channel its own receive row takes: the slot still offers 10.
    Choose(model, model.ha.input, 2);  // "Channel 9-12": slot loses data 8, front panel data 10
    EXPECT_EQ(model.ha.slotTransmit.IndexOfData(8), -1);
    EXPECT_GE(model.ha.slotTransmit.IndexOfData(10), 0);
    EXPECT_EQ(model.ha.panelTransmit.IndexOfData(10), -1);
    // The slot was on the removed channel 8 and falls back to "Disabled", while the front panel's
    // 12 is still offered and stays.
    EXPECT_EQ(model.ha.slotTransmit.SelectedData(), 255);
    EXPECT_EQ(model.ha.panelTransmit.SelectedData(), 12);
    EXPECT_EQ(model.ha.slotReceive.SelectedData(), 9);
    EXPECT_EQ(model.ha.panelReceive.SelectedData(), 11);
    EXPECT_FALSE(model.ha.slotReceive.enabled);
}

TEST_F(Ub5Model, RemoteInputListFollowsTheSerialChannelAllowance) {
    CSiltaLocalSettings s = Ub5Record();
    s.globalSetup.system.serialChannels = 4;
    Open(s);
    // An allowance of 4 leaves the inputs from 4 upward and "Disabled". The record's usual 8 also
    // offers lower ones, such as the 2 chosen in the test above.
    EXPECT_EQ(ItemData(model.ha.input), (std::vector<uint8_t>{4, 5, 6, 7, 255}));
}

TEST_F(Ub5Model, WriteStoresTheFamilyFieldsAndKeepsPairsOneAndThree) {
    const CSiltaLocalSettings read = Ub5Record();
    Open(read);
    Choose(model, model.ha.slotTransmit, 255);
    Choose(model, model.ha.panelTransmit, 20);
    // Chosen after the transmit rows so that its filter runs over them; channel 20 is not among
    // those it removes.
    Choose(model, model.ha.input, 7);
    Choose(model, model.cards, 3);
    host.shown.clear();
    model.UserCheck(model.localEthernet.id, false);
    model.UserCheck(model.systemEthernet.id, true);
    ASSERT_TRUE(model.Write());
    ASSERT_EQ(host.written.size(), 1u);
    EXPECT_EQ(host.written[0].mode, LsMode::kDevice);
    EXPECT_EQ(host.written[0].point, read.serialNumber);

    CSiltaLocalSettings expected = read;
    // Switching the row off changes the channel only, and the port held in the pair stays 1.
    expected.rs485.ports[0] = {.channel = 255, .mode = 1};
    expected.rs485.ports[2] = {.channel = 20, .mode = 1};
    expected.rs485.input = 7;
    // The record's 2 SUB cards also fit the new card, so the number is carried over.
    expected.consoleCard = {.kind = 3, .number = 2};
    expected.ethernet = 0;
    expected.globalSetup.system.systemEthernet = 1;
    // Clicking System Ethernet redistributes the channels of the system setup. The expected record
    // must go through the same split, after its flag is set, before the whole global setup can be
    // compared.
    AllocateSystemSetupChannels(expected.globalSetup.system);
    const CSiltaLocalSettings& w = host.written[0].settings;
    EXPECT_EQ(w.rs485, expected.rs485);
    EXPECT_EQ(w.consoleCard, expected.consoleCard);
    EXPECT_EQ(w.ethernet, expected.ethernet);
    EXPECT_EQ(w.globalSetup, expected.globalSetup);
    EXPECT_EQ(w.id, read.id);
    EXPECT_EQ(w.clockSource, read.clockSource);
    EXPECT_EQ(w.masterPriority, read.masterPriority);
    EXPECT_EQ(w.emulation, read.emulation);
    // A successful Write makes the sent state the new baseline, so nothing counts as changed.
    EXPECT_FALSE(model.changed());
}

// The port lists are locked online: a row on a channel shows the port the pair holds, and a
// Write sends it, in both modes; a channel the person picks keeps that port too.
TEST_F(Ub5Model, TransmitRowsShowAndWriteTheHeldPort) {
    for (LsMode mode : {LsMode::kDevice, LsMode::kNetwork}) {
        SCOPED_TRACE(mode == LsMode::kDevice ? "device" : "network");
        CSiltaLocalSettings read = Ub5Record();
        // The two rows hold different ports, so a swapped pair or a fixed port would show up.
        read.rs485.ports[0] = {.channel = 8, .mode = 0};
        read.rs485.ports[2] = {.channel = 12, .mode = 1};
        CSiltaLsUb5Model ub5;
        ScriptedLsHost quiet;
        OpenOnline(ub5, quiet, read, mode);
        EXPECT_TRUE(quiet.shown.empty());
        EXPECT_FALSE(ub5.changed());
        EXPECT_EQ(ub5.ha.slotTransmitPort.SelectedData(), 0);
        EXPECT_EQ(ub5.ha.panelTransmitPort.SelectedData(), 1);
        ASSERT_TRUE(ub5.Write());
        EXPECT_EQ(quiet.written.at(0).settings.rs485, read.rs485);

        // Without this, at(0) below would still find the first write.
        quiet.written.clear();
        Choose(ub5, ub5.ha.slotTransmit, 9);
        ASSERT_TRUE(ub5.Write());
        // The new channel 9 goes out with the 0 held by the pair, not with a default port.
        EXPECT_EQ(quiet.written.at(0).settings.rs485.ports[0], (CSiltaRs485Port{.channel = 9, .mode = 0}));
    }
}

TEST_F(Ub5Model, NetworkModeLeavesOnlyTheFieldsANetworkWriteCarries) {
    CSiltaLocalSettings s = Ub5Record();
    s.id = 255;  // no repair in network mode
    s.clockSource = 7;
    // In device mode the values set here would each bring a repair; here they must leave the lists
    // without a selection and the model unchanged.
    s.consoleCard = {.kind = 9, .number = 9};
    Open(s, LsMode::kNetwork);
    // None of these goes out with a network write: shown as read, nothing to repair.
    EXPECT_EQ(host.Texts(), std::vector<std::u16string>{});
    EXPECT_FALSE(model.changed());
    EXPECT_FALSE(model.clock.HasSelection());
    EXPECT_FALSE(model.cards.HasSelection());
    EXPECT_FALSE(model.subCards.HasSelection());
    EXPECT_EQ(ItemData(model.ids).size(), 24u);
    EXPECT_FALSE(model.masterPriority.visible);
    // The controls have different types, so the list is spelled out as pointers to their common
    // base.
    for (const CLsControl* c : std::initializer_list<const CLsControl*>{&model.cards, &model.ids, &model.rates,
                                                                      &model.clock, &model.subCards,
                                                                      &model.systemEthernet})
        EXPECT_FALSE(c->enabled) << c->id;
    for (const CLsControl* c :
         std::initializer_list<const CLsControl*>{&model.localEthernet, &model.ha.input, &model.ha.slotTransmit,
                                                  &model.ha.panelTransmit})
        EXPECT_TRUE(c->enabled) << c->id;
    EXPECT_EQ(model.title(), u"Network local settings");
}

TEST_F(Ub5Model, DevicePasteTakesTheCardWithItsNoticeAndTheEmulationSetup) {
    CSiltaNetwork configuration;
    ASSERT_TRUE(configuration.SetDevice(15, 4));
    {
        CSiltaLocalSettings& source = *configuration.GetDevice(4);
        source.consoleCard = {.kind = 4, .number = 5};
        source.globalSetup.system.sampleRate = 0;
        source.clockSource = 2;
        // Deliberately at odds with the "From slot" clock above, to make the Paste repair it.
        source.masterPriority = 0;
        source.rs485.input = 1;
        source.rs485.ports[0] = {.channel = 20, .mode = 0};
        source.emulation.channelGroup = 2;
    }
    Open(Ub5Record(), LsMode::kDevice, &configuration);
    ASSERT_TRUE(model.pasteButton.enabled);
    // Paste asks the host which device to copy from, so the answer must be in place before the
    // call.
    host.chosen = 4;
    // The notice comes after the copy let go of the configuration: another thread can lock it.
    bool lockedWhileShown = false;
    host.onMessage = [&] {
        // The attempt has to come from a second thread: the thread that runs Paste cannot find out
        // by try_lock whether it holds the mutex itself. The join makes the result readable
        // without a race.
        std::thread other([&] {
            if (configuration.Mutex().try_lock()) {
                configuration.Mutex().unlock();
            } else {
                lockedWhileShown = true;
            }
        });
        other.join();
    };
    model.Paste();
    EXPECT_FALSE(lockedWhileShown);
    EXPECT_EQ(host.offered, std::vector<uint8_t>{4});
    // The pasted master priority off under "From slot" is named at the Paste, as opening names it.
    EXPECT_EQ(host.Texts(),
              (std::vector<std::u16string>{
                  kCardIdNotice, u"Discrepancy between master priority and clock source. Setting master priority."}));
    EXPECT_EQ(model.cards.SelectedData(), 4);
    EXPECT_EQ(model.rates.SelectedData(), 0);
    EXPECT_EQ(model.subCards.SelectedData(), 5);
    EXPECT_EQ(model.clock.SelectedData(), 2);
    EXPECT_TRUE(model.masterPriority.checked);
    EXPECT_EQ(model.ha.input.SelectedData(), 1);
    EXPECT_EQ(model.ha.slotTransmit.SelectedData(), 20);
    // The Paste takes the source's ID as well, moving the selection from 2 to 4.
    EXPECT_EQ(model.ids.SelectedData(), 4);
    EXPECT_TRUE(model.changed());
    ASSERT_TRUE(model.Write());
    // The repaired value is written, not the 0 held by the source.
    EXPECT_EQ(host.written.at(0).settings.masterPriority, 1);
    // The emulation setup has no control checked here; it travels with the Paste, and the flag
    // below tells the host to send it.
    EXPECT_EQ(host.written.at(0).settings.emulation.channelGroup, 2);
    EXPECT_TRUE(host.written.at(0).withEmulation);
    EXPECT_EQ(host.written.at(0).settings.rs485.ports[0], (CSiltaRs485Port{.channel = 20, .mode = 0}));
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// A pasted "Disabled" transmit row shows the port a fresh open of what is written shows
// ("RS422"), whatever port its pair held.
TEST_F(Ub5Model, DevicePasteOfADisabledTransmitRowShowsThePortAFreshOpenShows) {
    // Both stored ports are tried, since the one shown must not depend on them.
    for (const uint8_t heldMode : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(heldMode));
        CSiltaNetwork configuration;
        ASSERT_TRUE(configuration.SetDevice(15, 4));
        {
            CSiltaLocalSettings& source = *configuration.GetDevice(4);
            // The same card as in the record keeps the card notice out of this test.
            source.consoleCard = Ub5Record().consoleCard;
            source.clockSource = 1;
            source.rs485.ports[0] = {.channel = 255, .mode = heldMode};
        }
        CSiltaLsUb5Model pasted;
        ScriptedLsHost pasteHost;
        OpenOnline(pasted, pasteHost, Ub5Record(), LsMode::kDevice, &configuration);
        pasteHost.chosen = 4;
        pasted.Paste();
        ASSERT_EQ(pasted.ha.slotTransmit.SelectedData(), 255);
        // Taken before the Write, so it is what the person sees right after the Paste.
        const uint8_t shown = pasted.ha.slotTransmitPort.SelectedData();
        ASSERT_TRUE(pasted.Write());
        CSiltaLsUb5Model fresh;
        ScriptedLsHost freshHost;
        // Opening the written settings in a separate model gives the reference, free of anything
        // the Paste left behind.
        OpenOnline(fresh, freshHost, pasteHost.written.at(0).settings, LsMode::kDevice);
        EXPECT_EQ(shown, fresh.ha.slotTransmitPort.SelectedData());
    }
}

// A source whose master priority already goes with "From slot" gives no such line.
TEST_F(Ub5Model, DevicePasteOfFromSlotWithMasterPriorityNamesNothing) {
    CSiltaNetwork configuration;
    ASSERT_TRUE(configuration.SetDevice(15, 4));
    {
        CSiltaLocalSettings& source = *configuration.GetDevice(4);
        // With the card equal to the record's, no card notice can hide in the empty message list
        // expected below.
        source.consoleCard = Ub5Record().consoleCard;
        source.clockSource = 2;
        source.masterPriority = 1;
    }
    Open(Ub5Record(), LsMode::kDevice, &configuration);
    host.chosen = 4;
    model.Paste();
    EXPECT_TRUE(host.Texts().empty());
    EXPECT_TRUE(model.masterPriority.checked);
}

TEST(Ub5NetworkPaste, TakesOnlyTheRemoteRowsAndGivesNoNotice) {
    CSiltaNetwork configuration;
    ASSERT_TRUE(configuration.SetDevice(15, 2));
    {
        CSiltaLocalSettings& source = *configuration.GetDevice(2);
        // Card and Local Ethernet differ from the record on purpose: if the Paste took them, the
        // last two expectations would fail.
        source.consoleCard = {.kind = 4, .number = 1};
        source.ethernet = 0;
        source.rs485.input = 3;
        source.rs485.ports[2] = {.channel = 22, .mode = 1};
    }
    CSiltaLsUb5Model model;
    ScriptedLsHost host;
    OpenOnline(model, host, Ub5Record(), LsMode::kNetwork, &configuration);
    ASSERT_TRUE(model.pasteButton.enabled);
    model.Paste();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(model.ha.input.SelectedData(), 3);
    EXPECT_EQ(model.ha.panelTransmit.SelectedData(), 22);
    // Input 3 gives the slot channel 4 * 3 + 1 = 13, so the receive rows are refreshed by a Paste
    // as by a choice.
    EXPECT_EQ(model.ha.slotReceive.SelectedData(), 13);
    EXPECT_EQ(model.cards.SelectedData(), 1);
    EXPECT_TRUE(model.localEthernet.checked);
}

}  // namespace
}  // namespace silta
