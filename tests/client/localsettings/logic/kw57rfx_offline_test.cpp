// The offline twins of the KW57R-FX family: marks, tips and refusals at OK in their order,
// the layout variant of the KW57R-FX twin, and what OK stores into the row.

#include <gtest/gtest.h>

#include "tests/client/localsettings/logic/kw57rfx_test_support.h"

namespace silta::test {
namespace {

// Opens the offline twins on a configuration row and checks what they mark, explain, refuse and
// store. Unlike the online editor, which removes choices that do not fit, a twin leaves them in
// the list with a mark and explains a marked one by a tip once it is selected. Ok then runs its
// checks and stops at the first refusal, leaving the row as it was; when all pass, it writes into
// the row given at opening. That row must therefore outlive the model. The tests read both the
// host's messages and the row itself.
class Kw57RFxOfflineTest : public ::testing::Test {
protected:
    ScriptedLsHost host;
};

TEST_F(Kw57RFxOfflineTest, ClockBncIsMarkedExplainedAndRefusedByTheKw57Twin) {
    CSiltaLocalSettings row = Kw57FxRecord(46);
    row.masterPriority = 0;
    CSiltaLsKw57rfxModel model;
    model.OpenOffline(host, row, false, 32);
    EXPECT_EQ(model.title(), u"Software local settings");
    EXPECT_TRUE(model.clock.items[2].marked);
    // The mark belongs to the entry, the tip to the selection. The row opens on "Int", so BNC is
    // marked while there is nothing to explain yet.
    EXPECT_TRUE(model.clock.tip.empty());
    Kw57FxPick(model, kLsIdClockSource, 2);
    EXPECT_EQ(model.clock.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_FALSE(model.Ok());
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{u"Clock source BNC is not compatible with not set master priority flag."}));
    // The refused Ok must not store the selected 2; the row still holds the 1 it was opened with.
    EXPECT_EQ(row.clockSource, 1);
    Kw57FxPick(model, kLsIdClockSource, 0);
    EXPECT_TRUE(model.clock.tip.empty());
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(row.clockSource, 0);
}

// With System Ethernet on only "Channel 1" fits; "Out" explains only that case.
TEST_F(Kw57RFxOfflineTest, VideoMarksTipsAndRefusalsOutBeforeIn) {
    CSiltaLocalSettings row = Kw57FxRecord(46);
    row.globalSetup.system.systemEthernet = 1;
    row.globalSetup.system.videoChannels = 8;
    row.videoA = 0;
    row.videoB = 0;
    CSiltaLsKw57rfxModel model;
    model.OpenOffline(host, row, false, 0);
    // All three channels stay on offer, although the online editor would cut this list to {0,
    // 255}.
    EXPECT_EQ(Kw57FxItemData(model.video.in), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_FALSE(model.video.in.items[0].marked);
    EXPECT_TRUE(model.video.in.items[1].marked);
    EXPECT_TRUE(model.video.out.items[2].marked);
    // The selections are made one after the other, and both tips must be there at the end: picking
    // "In" must not clear the tip of "Out".
    Kw57FxPick(model, kLsIdVideoOut, 2);
    Kw57FxPick(model, kLsIdVideoIn, 1);
    EXPECT_EQ(model.video.out.tip, u"For enabled System Ethernet video channels 2 and 3 are not available.");
    EXPECT_EQ(model.video.in.tip, u"For enabled System Ethernet video channels 2 and 3 are not available.");
    EXPECT_FALSE(model.Ok());
    // The host is shared by both models in this test, so back() picks the newest message.
    EXPECT_EQ(host.Texts().back(), u"Video channels 2 and 3 are disabled if System Ethernet is on.");
    EXPECT_EQ(row.videoB, 0);

    CSiltaLocalSettings tight = Kw57FxRecord(46);
    // "Out" holds channel 3 in this record and would pass. Both lists are moved to channel 1,
    // which does not fit here even though System Ethernet is off, so the general wording is
    // expected.
    tight.globalSetup.system.videoChannels = 8;  // System Ethernet off: only channel 3
    CSiltaLsKw57rfxModel other;
    other.OpenOffline(host, tight, false, 0);
    Kw57FxPick(other, kLsIdVideoIn, 0);
    Kw57FxPick(other, kLsIdVideoOut, 0);
    EXPECT_EQ(other.video.in.tip, u"Video channel is not available.");
    EXPECT_TRUE(other.video.out.tip.empty());
    EXPECT_FALSE(other.Ok());
    EXPECT_EQ(host.Texts().back(), u"Selected video channel is not available.");
}

// A refused clock is reported before a refused video channel, which comes before the budget.
TEST_F(Kw57RFxOfflineTest, OkChecksClockThenVideoThenBudget) {
    CSiltaLocalSettings row = Kw57FxRecord(46);
    row.masterPriority = 0;
    row.clockSource = 2;
    // With no video room at all, both selected channels are refused. Disabling "Out" alone still
    // leaves "In" at fault, hence two equal messages in a row.
    row.globalSetup.system.videoChannels = 0;
    // Eight ports of kind 7 on "16 In" make 8 x 16 = 128 inputs, twice the budget.
    for (size_t p = 0; p < 8; ++p) row.modules[p] = {7, 0};
    CSiltaLsKw57rfxModel model;
    model.OpenOffline(host, row, false, 0);
    EXPECT_FALSE(model.Ok());
    Kw57FxPick(model, kLsIdClockSource, 1);
    EXPECT_FALSE(model.Ok());
    Kw57FxPick(model, kLsIdVideoOut, 255);
    EXPECT_FALSE(model.Ok());
    Kw57FxPick(model, kLsIdVideoIn, 255);
    EXPECT_FALSE(model.Ok());
    ASSERT_EQ(host.shown.size(), 4u);
    EXPECT_EQ(host.shown[0].text, u"Clock source BNC is not compatible with not set master priority flag.");
    EXPECT_EQ(host.shown[1].text, u"Selected video channel is not available.");
    EXPECT_EQ(host.shown[2].text, u"Selected video channel is not available.");
    EXPECT_EQ(host.shown[3].text.substr(0, 43), u"Port/Tova setup is restricted to 64 inputs.");
    EXPECT_EQ(host.shown[0].style, kLsOk | kLsIconWarning);
    EXPECT_EQ(host.shown[3].style, kLsOk | kLsIconInformation) << "the budget only informs";
}

TEST_F(Kw57RFxOfflineTest, Kw57TwinKeepsTpLayoutsAndStoresOnlyItsFields) {
    CSiltaLocalSettings row = Kw57FxRecord(70);
    row.modules[4] = {0, 0};
    row.modules[5] = {17, 2};
    // The online editor replaces this rate for the same type with 48 kHz. The twin shows it as it
    // stands, in a greyed list.
    row.globalSetup.system.sampleRate = 5;
    row.rs485.ports[2] = {255, 1};
    CSiltaLsKw57rfxModel model;
    model.OpenOffline(host, row, false, 32);
    EXPECT_EQ(Kw57FxSelectedText(model.sampleRate), u"192 kHz");
    EXPECT_FALSE(model.sampleRate.enabled);
    EXPECT_FALSE(model.systemEthernet.enabled);
    EXPECT_FALSE(model.masterPriority.enabled);
    EXPECT_EQ(Kw57FxSelectedText(model.ports[4].layout), u"16 In");
    // Choosing the kind again forces a rebuild, and the only layout of "8Intercom" on a TP port is
    // the one already held.
    Kw57FxPick(model, kLsIdPortKinds[5], 17);
    EXPECT_EQ(Kw57FxSelectedText(model.ports[5].layout), u"8/8 Standard");
    // The restriction is the last argument of OpenOffline. The 88 is 4 x 8 from ports A-D, 16 from
    // port 5, 8 from port 6 and 32 from the first Cat 2 stream.
    EXPECT_EQ(model.inputsInfo.text, u"Number of inputs restricted to 32, currently selected 88");
    Kw57FxPick(model, kLsIdEthernetMode, 0);
    EXPECT_EQ(model.ethernet.bytes[2].text, u"203");

    // Copied after the edits and before Ok, so the comparisons show what Ok itself does to the
    // row.
    const CSiltaLocalSettings before = row;
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(row.id, before.id);
    EXPECT_EQ(row.masterPriority, before.masterPriority);
    EXPECT_EQ(row.globalSetup, before.globalSetup);
    EXPECT_EQ(row.modules, before.modules);
    EXPECT_EQ(row.rs485, before.rs485) << "a disabled port keeps its mode offline";
    EXPECT_EQ(row.ethernetSetup.mode, 0);
    EXPECT_EQ(row.ethernetSetup.address[2], 203);
}

TEST_F(Kw57RFxOfflineTest, Z4RFxTwinMarksBncAcceptsItAndChecksTheTovaBudget) {
    CSiltaLocalSettings row = Kw57FxRecord(34);
    row.masterPriority = 0;
    row.clockSource = 2;
    for (size_t p = 0; p < 4; ++p) row.modules[p] = {7, 0};
    // Four ports of 16 plus one of 8 make 72. The message names "Tova" alone, unlike the one of
    // the other twin.
    row.modules[4] = {14, 4};  // 72 inputs
    row.madiCatStreams.entries[3] = {0, 64};
    CSiltaLsZ4rfxModel model{false};
    model.OpenOffline(host, row, false, 16);
    EXPECT_TRUE(model.clock.items[2].marked);
    EXPECT_EQ(model.clock.tip, u"Clock source BNC is not available if 'Master priority' flag is not set.");
    EXPECT_FALSE(model.termination.enabled);
    EXPECT_FALSE(model.cat[1].channels.HasSelection());
    EXPECT_FALSE(model.Ok());
    // One message in the complete list means that the marked BNC raised no refusal of its own; the
    // budget was the only obstacle.
    EXPECT_EQ(host.Texts(), (std::vector<std::u16string>{
                                u"Tova setup is restricted to 64 inputs.\n72 inputs is selected in total.\n"
                                u"Please, change the setup the number of inputs is in range."}));
    EXPECT_EQ(host.shown.back().style, kLsOk | kLsIconInformation);
    // Kind 254 disables the port and brings the total down to 64, which passes.
    Kw57FxPick(model, kLsIdPortKinds[4], 254);
    Kw57FxPick(model, kLsIdCatStandards[0], 255);
    EXPECT_FALSE(model.cat[0].channels.enabled);
    EXPECT_EQ(model.cat[0].channels.items.size(), 8u) << "offline the list is not refilled";
    ASSERT_TRUE(model.Ok());
    EXPECT_EQ(row.clockSource, 2);
    EXPECT_EQ(row.modules[4].kind, 254);
    EXPECT_EQ(row.madiCatStreams.entries[3], (CSiltaStreamEntry{0, 64})) << "a count the list lacks is kept";
    // Disabling the standard keeps the count: 255 is stored beside the old 32.
    EXPECT_EQ(row.madiCatStreams.entries[2], (CSiltaStreamEntry{255, 32}));
}

TEST_F(Kw57RFxOfflineTest, SrcTwinOffersTheOwnCardAndStoresEveryConverterBit) {
    CSiltaLocalSettings row = Kw57FxRecord(116);  // WD61-4AE-SRC-8LI-FX
    row.modules[0] = {5, 0};
    // 0xA5 has boxes 1 and 3 on in the low group and 6 and 8 in the high one, so each group starts
    // with two on.
    row.srcMask = 0xA5;
    CSiltaLsZ4rfxModel model{true};
    model.OpenOffline(host, row, false, 0);
    EXPECT_EQ(Kw57FxItemData(model.ports[0].module), (std::vector<uint8_t>{5, 3}));
    EXPECT_TRUE(model.ports[0].module.enabled);
    Kw57FxPick(model, kLsIdPortKinds[0], 3);
    EXPECT_EQ(Kw57FxItemData(model.ports[0].layout), (std::vector<uint8_t>{0, 1, 2, 3}));
    // The row came with layout 0, which "16AES" offers as well, yet choosing this kind selects
    // layout 2.
    EXPECT_EQ(Kw57FxSelectedText(model.ports[0].layout), u"8/8 Standard");
    EXPECT_FALSE(model.converters[5].enabled);
    model.UserClick(kKw57FxIdToggleLow);  // two of 1-4 on: all four off
    ASSERT_TRUE(model.Ok());
    // The low half goes from 5 to 0 and the high half stays A. With "16AES" on "8/8 Standard" only
    // boxes 1-4 are enabled, but Ok takes the bits from all eight.
    EXPECT_EQ(row.srcMask, 0xA0) << "the disabled boxes 5-8 are stored as they stand";
    EXPECT_EQ(row.modules[0], (CSiltaModuleCode{3, 2}));
}

}  // namespace
}  // namespace silta::test
