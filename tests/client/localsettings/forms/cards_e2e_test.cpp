// The UB5 and NK3 editors against the real server on a simulated ring: a device-mode read,
// edits through the widgets, Write, a read back; then a network-mode write of the fields a
// network write carries.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "tests/client/localsettings/forms/ls_on_ring.h"

namespace silta::test {
namespace {

// A UB5 on the port at ID 1 and an NK3 at ID 2.
constexpr const char* kCardsUb5Ring =
    "0 15 auto 0064 00DD A01-0005 pc\n"
    "1 65 auto 0010 00DD A01-0006\n";
// The NK3 on the port at ID 1 and a UB5 at ID 2.
constexpr const char* kCardsNk3Ring =
    "0 65 auto 0064 00DD A01-0005 pc\n"
    "1 15 auto 0010 00DD A01-0006\n";

// Finds the combo by its object name, "id" and the control number, and walks to the wanted item
// with arrow keys. Qt reports these as user choices, which setting the index in code would not do
// in full. Each item passed on the way is chosen for a moment too. The combo must be enabled,
// since a disabled one ignores keys and the loops wait for the index to move.
void CardsE2eSelect(QDialog& dialog, int id, uint8_t data) {
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(id));
    ASSERT_NE(combo, nullptr) << id;
    // findData gives -1 when no item carries the value. The failed assertion then leaves this
    // helper only, and the calling test goes on.
    const int index = combo->findData(int(data));
    ASSERT_GE(index, 0) << id << " lacks " << int(data);
    combo->setFocus();
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
}

// The answer is queued before the click because the question is asked while the click is being
// handled. The callers look at the model straight after this returns, so the write has to be over
// by then.
void CardsE2eWrite(CSiltaLocalSettingsBaseDlg& dialog, CSiltaScriptedPrompt& prompt) {
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog.WriteButton(), Qt::LeftButton);
}

// The ring text puts the UB5 on the port, so that is the device OpenEditor and ReadBack reach in
// these tests.
class CardsUb5OnRing : public LsOnRing {
protected:
    CardsUb5OnRing() : LsOnRing(kCardsUb5Ring) {}
};

TEST_F(CardsUb5OnRing, DeviceWriteReadsBackThenANetworkWriteOfTheRemoteRows) {
    bool unchanged = false;
    // The callback runs on the open dialog, and OpenEditor must return 1. The first argument picks
    // the mode: false here, true for the network mode checked further down.
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.kind(), LsEditorKind::kUB5);
                             CardsE2eSelect(dialog, kCardIdCardList, 3);
                             CardsE2eSelect(dialog, kCardIdSubCards, 5);
                             CardsE2eSelect(dialog, kCardIdSlotTransmit, 9);
                             CardsE2eSelect(dialog, kLsIdClockSource, 2);
                             CardsE2eWrite(dialog, prompt);
                             // Carried out of the callback, because an assertion inside a lambda
                             // leaves only the lambda. Asserted outside, it stops the test before
                             // the read back.
                             unchanged = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_TRUE(unchanged) << RunnerMessages() << ring.Stderr();
    bool noticed = false;
    // The notice may stand anywhere among the prompts, as the question asked by Write is recorded
    // too.
    for (const auto& m : prompt.messages) noticed |= m.text == QString::fromStdU16String(kCardIdNotice);
    EXPECT_TRUE(noticed);

    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // Kind 3 is the value chosen in the card list and number 5 the one chosen in the sub-card
    // list.
    EXPECT_EQ(back->consoleCard, (CSiltaConsoleCard{.kind = 3, .number = 5}));
    // The channel is the 9 chosen for the slot row. The test never sets the mode itself.
    EXPECT_EQ(back->rs485.ports[0], (CSiltaRs485Port{.channel = 9, .mode = 1}));
    EXPECT_EQ(back->clockSource, 2);
    // Not set by the test directly: clock source 2 checks the master priority box and locks it, as
    // the form test for it shows.
    EXPECT_EQ(back->masterPriority, 1);

    // Network mode: the card is locked, the remote rows and Local Ethernet are written.
    ASSERT_EQ(OpenEditor(true, 0,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kCardIdCardList))
                                              ->isEnabled());
                             CardsE2eSelect(dialog, kCardIdPanelTransmit, 14);
                             auto* local = dialog.findChild<QCheckBox*>(QStringLiteral("id%1").arg(kLsIdLocalEthernet));
                             ASSERT_NE(local, nullptr);
                             // The starting state comes from the simulated device, so the test
                             // remembers it and expects a flip rather than a fixed value.
                             const bool wasOn = local->isChecked();
                             local->click();
                             EXPECT_NE(local->isChecked(), wasOn);
                             CardsE2eWrite(dialog, prompt);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    // Kept before back is overwritten. It comes from the device-mode read, made before the network
    // write toggled Local Ethernet.
    const uint8_t ethernetBefore = back->ethernet;
    back = ReadBack(true, 0);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    // Port 2 is the panel row, set to 14 in the network edit just made; port 0 was the slot row of
    // the device edit.
    EXPECT_EQ(back->rs485.ports[2], (CSiltaRs485Port{.channel = 14, .mode = 1}));
    EXPECT_NE(back->ethernet, ethernetBefore);
    // The card was locked in network mode, so it must still be what the device-mode write left.
    EXPECT_EQ(back->consoleCard, (CSiltaConsoleCard{.kind = 3, .number = 5}));
}

class CardsNk3OnRing : public LsOnRing {
protected:
    CardsNk3OnRing() : LsOnRing(kCardsNk3Ring) {}
};

TEST_F(CardsNk3OnRing, DeviceWriteOfClockAndAddressesReadsBack) {
    bool unchanged = false;
    ASSERT_EQ(OpenEditor(false, 255,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.kind(), LsEditorKind::kNK3);
                             CardsE2eSelect(dialog, kLsIdClockSource, 1);
                             // Going through mode 2 first makes the step to 0 a real change. If
                             // the combo already stood at 0, selecting 0 alone would press no key
                             // and the addresses would not be filled in again.
                             CardsE2eSelect(dialog, kLsIdEthernetMode, 2);
                             CardsE2eSelect(dialog, kLsIdEthernetMode, 0);
                             CardsE2eWrite(dialog, prompt);
                             unchanged = !model.changed();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    ASSERT_TRUE(unchanged) << RunnerMessages() << ring.Stderr();
    std::optional<CSiltaLocalSettings> back = ReadBack();
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->clockSource, 1);
    EXPECT_EQ(back->ethernetSetup.mode, 0);
    // The third and fourth address bytes that mode 0 fills in. The device has ID 1, which gives
    // 200 + 1 = 201, and the same 1 appears in the MAC byte below.
    EXPECT_EQ(back->ethernetSetup.address[2], 201);
    EXPECT_EQ(back->ethernetSetup.address[3], 200);
    EXPECT_EQ(back->ethernetSetup.mac[4], 1);

    // Network mode writes only the clock record: every control is locked, Write still goes.
    ASSERT_EQ(OpenEditor(true, 0,
                         [&](CSiltaLocalSettingsBaseDlg& dialog, CSiltaLocalSettingsEditorModel& model) {
                             EXPECT_EQ(model.mode(), LsMode::kNetwork);
                             // Looks up the controls by type and not by number, so a combo added
                             // to the form later is covered as well.
                             for (QComboBox* c : dialog.findChildren<QComboBox*>()) EXPECT_FALSE(c->isEnabled());
                             for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) EXPECT_FALSE(e->isEnabled());
                             CardsE2eWrite(dialog, prompt);
                             EXPECT_FALSE(model.changed()) << RunnerMessages() << ring.Stderr();
                         }),
              1)
        << RunnerMessages() << ring.Stderr();
    // Clock source 1 was set by the device-mode write. The network write sent it again from locked
    // controls, so it must come back the same.
    back = ReadBack(true, 0);
    ASSERT_TRUE(back) << RunnerMessages() << ring.Stderr();
    EXPECT_EQ(back->clockSource, 1);
}

}  // namespace
}  // namespace silta::test
