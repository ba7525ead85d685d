/*
 * Builds card editors from hand-filled settings records, with no ring behind them, and works their
 * widgets with keys and mouse. Each test makes a model for an editor kind, opens it on a record,
 * builds the form from the model and puts a dialog around both. Results are then checked in the
 * widgets, in the model's changed state and in the messages gathered by the scripted host. The
 * dialog refers to the model, so it has to be destroyed first. The online tests share a fixture
 * for this; the offline test does the same steps by hand, because there OK writes into the
 * caller's record.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "client/widgets/color_combo.h"
#include "tests/client/localsettings/logic/ls_probe_model.h"
#include "tests/support_gui/clicks.h"

namespace silta {
namespace {

using test::ScriptedLsHost;

// Gives null when no child has both that name and that type. Some tests rely on this to show that
// a control is absent.
template <class W>
W* CardsWidget(QWidget& root, int id) {
    return root.findChild<W*>(QStringLiteral("id%1").arg(id));
}

// Chooses the item with `data` through the keyboard, as a person would.
void CardsChoose(QComboBox* combo, const CLsList& list, uint8_t data) {
    // The position comes from the model's list but is used as a combo index, so the two must hold
    // the same items in the same order. Data and position differ: MY8-AE96 emulation has data 4
    // but stands at position 2.
    const int target = list.IndexOfData(data);
    ASSERT_GE(target, 0);
    combo->setFocus();
    while (combo->currentIndex() < target) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target) QTest::keyClick(combo, Qt::Key_Up);
}

// A UB5 at 96 kHz with card kind 3, which allows that rate. Tests change single fields from here,
// so a new value may alter what several of them start from.
CSiltaLocalSettings CardsUb5Record() {
    CSiltaLocalSettings s(15);
    s.id = 1;
    s.globalSetup.system.sampleRate = 3;
    s.masterPriority = 1;
    s.clockSource = 1;
    s.consoleCard = {.kind = 3, .number = 1};
    return s;
}

// The members are destroyed in reverse order: dialog, model, host. A failed assertion in Open
// returns from Open only, and the test body still runs.
class CardsOnlineForm : public testing::Test {
protected:
    void Open(LsEditorKind kind, const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice) {
        model = MakeEditorModel(kind);
        ASSERT_EQ(model->kind(), kind);
        CSiltaLocalSettingsEditorModel::Inputs in;
        in.settings = s;
        in.mode = mode;
        // The model is opened before the form is made, so the form is built on a model that
        // already holds the record and the mode.
        model->Open(host, std::move(in));
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
        ASSERT_TRUE(form);
        dialog = std::make_unique<CSiltaLocalSettingsBaseDlg>(*model, std::move(form));
        // Qt calls a widget visible only when its parents are shown too, so without this the
        // isVisible checks would see false for every control.
        dialog->show();
    }
    void TearDown() override { dialog.reset(); }
    ScriptedLsHost host;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog;
};

TEST_F(CardsOnlineForm, Ub5CardChoiceCutsTheRatesGivesTheNoticeAndMarksChanged) {
    Open(LsEditorKind::kUB5, CardsUb5Record());
    EXPECT_FALSE(model->changed());
    auto* cards = CardsWidget<QComboBox>(*dialog, kCardIdCardList);
    auto* rates = CardsWidget<QComboBox>(*dialog, kLsIdSampleRate);
    auto* subCards = CardsWidget<QComboBox>(*dialog, kCardIdSubCards);
    ASSERT_TRUE(cards && rates && subCards);
    EXPECT_EQ(cards->currentText(), QStringLiteral("Siltavox 8 channel"));
    EXPECT_EQ(rates->count(), 4);
    EXPECT_EQ(rates->currentText(), QStringLiteral("96 kHz"));
    EXPECT_EQ(subCards->count(), 4);

    // Card kind 2 leaves two of the four rates. 96 kHz is no longer among them, so the choice
    // falls back to 48 kHz.
    CardsChoose(cards, *model->List(kCardIdCardList), 2);
    EXPECT_TRUE(model->changed());
    EXPECT_EQ(rates->count(), 2);
    EXPECT_EQ(rates->currentText(), QStringLiteral("48 kHz"));
    EXPECT_EQ(host.Texts().back(), kCardIdNotice);
    auto* budget = CardsWidget<QLabel>(*dialog, kCardIdInputBudget);
    ASSERT_TRUE(budget);
    EXPECT_EQ(budget->text(), QStringLiteral("Number of inputs restricted to 0, currently selected 32"));
}

TEST_F(CardsOnlineForm, Ub5FromSlotLocksTheMasterPriorityBox) {
    Open(LsEditorKind::kUB5, CardsUb5Record());
    auto* clock = CardsWidget<QComboBox>(*dialog, kLsIdClockSource);
    auto* master = CardsWidget<QCheckBox>(*dialog, kLsIdMasterPriority);
    ASSERT_TRUE(clock && master);
    // The record starts with the box checked. Clearing it first means that the check seen at the
    // end can only come from the clock choice.
    test::ClickCheckBox(master);
    EXPECT_FALSE(master->isChecked());
    EXPECT_TRUE(model->changed());
    CardsChoose(clock, *model->List(kLsIdClockSource), 2);
    EXPECT_TRUE(master->isChecked());
    EXPECT_FALSE(master->isEnabled());
}

TEST_F(CardsOnlineForm, Ub5NetworkModeHidesMasterPriorityAndLocksTheCard) {
    Open(LsEditorKind::kUB5, CardsUb5Record(), LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    EXPECT_FALSE(CardsWidget<QCheckBox>(*dialog, kLsIdMasterPriority)->isVisible());
    EXPECT_FALSE(CardsWidget<QComboBox>(*dialog, kCardIdCardList)->isEnabled());
    // The two Ethernet boxes differ in network mode: the system one is locked, while the local one
    // stays open because a network write carries it.
    EXPECT_FALSE(CardsWidget<QCheckBox>(*dialog, kLsIdSystemEthernet)->isEnabled());
    EXPECT_TRUE(CardsWidget<QCheckBox>(*dialog, kLsIdLocalEthernet)->isEnabled());
    EXPECT_TRUE(CardsWidget<QComboBox>(*dialog, kCardIdHaInput)->isEnabled());
}

TEST_F(CardsOnlineForm, U7rtpAndNk3ByteEditsFollowTheSetupMode) {
    for (LsEditorKind kind : {LsEditorKind::kU7RTP, LsEditorKind::kNK3}) {
        SCOPED_TRACE(int(kind));
        // The type code has to suit the editor kind: 65 for the NK3, 66 for the U7RTP.
        CSiltaLocalSettings s(kind == LsEditorKind::kNK3 ? 65 : 66);
        s.id = 2;
        s.consoleCard.kind = 0;
        s.ethernetSetup.mode = 2;
        Open(kind, s);
        EXPECT_FALSE(model->changed());
        auto* mode = CardsWidget<QComboBox>(*dialog, kLsIdEthernetMode);
        auto* ip2 = CardsWidget<QLineEdit>(*dialog, kLsIdEthernetBytes[2]);
        auto* ip3 = CardsWidget<QLineEdit>(*dialog, kLsIdEthernetBytes[3]);
        ASSERT_TRUE(mode && ip2 && ip3);
        // In setup mode 2 the bytes can be typed. Mode 0, chosen next, fills them in and makes
        // them read-only.
        EXPECT_FALSE(ip2->isReadOnly());
        CardsChoose(mode, *model->List(kLsIdEthernetMode), 0);
        // The record's id is 2 and the result is 200 + 2 + 1 = 203. The ring test's device at ID 1
        // gets 201 by the same sum if ids are stored from 0.
        EXPECT_EQ(ip2->text(), QStringLiteral("203"));
        EXPECT_EQ(ip3->text(), QStringLiteral("200"));
        EXPECT_TRUE(ip2->isReadOnly());
        EXPECT_TRUE(model->changed());
        // The next round's Open replaces the model, and the old dialog still refers to the old
        // one, so it must go first.
        dialog.reset();
    }
}

TEST_F(CardsOnlineForm, Uf5ShowsTheCardAloneWithoutPaste) {
    CSiltaLocalSettings s(16);
    s.consoleCard.kind = 4;
    Open(LsEditorKind::kUF5, s);
    EXPECT_EQ(CardsWidget<QComboBox>(*dialog, kCardIdCardList)->currentText(), QStringLiteral("MY8-AE96 emulation"));
    EXPECT_EQ(CardsWidget<QComboBox>(*dialog, kLsIdList), nullptr);
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // Passes when the button exists but is hidden, and also when there is none.
        if (b->text() == QStringLiteral("Paste")) {
            EXPECT_FALSE(b->isVisible());
        }
    }
}

TEST(CardsOfflineForm, Ub5HighRateCardIsRedWithItsTipAndOkRefuses) {
    CSiltaLocalSettings row = CardsUb5Record();
    // Kind 0 is MY16-AT emulation, which does not go with the 96 kHz the record already has.
    row.consoleCard = {.kind = 0, .number = 1};
    // A copy to compare with, since the model is opened on row itself and an accepted OK changes
    // it.
    const CSiltaLocalSettings before = row;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(LsEditorKind::kUB5);
    ScriptedLsHost host;
    // The row must outlive the model and the dialog, as OK writes the edited card back into it.
    model->OpenOffline(host, row, false, 24);
    std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
    ASSERT_TRUE(form);
    CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, std::move(form));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Software local settings"));
    auto* cards = qobject_cast<CColorComboBox*>(CardsWidget<QComboBox>(dialog, kCardIdCardList));
    ASSERT_TRUE(cards);
    // IsMarked takes a list position, not a card kind.
    EXPECT_TRUE(cards->IsMarked(0));
    EXPECT_TRUE(cards->IsMarked(1));
    EXPECT_FALSE(cards->IsMarked(2));  // MY8-AE96 emulation
    EXPECT_TRUE(cards->IsMarked(3));
    EXPECT_FALSE(cards->IsMarked(4));
    EXPECT_TRUE(cards->toolTip().contains(QStringLiteral("Card ID 'MY16-AT emulation' is not available for 96 kHz")));
    EXPECT_FALSE(CardsWidget<QComboBox>(dialog, kLsIdSampleRate)->isEnabled());

    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // Compares the whole list, so a second message would fail as well. The refused OK also leaves
    // the dialog open and the row as it was.
    EXPECT_EQ(host.Texts(), std::vector<std::u16string>{u"'MY16-AT emulation' card ID is not compatible with 96 kHz sample rate."});
    EXPECT_EQ(row.consoleCard, before.consoleCard);

    // Data 4 is the unmarked item at position 2. With a card that fits the rate, the tip goes away
    // and OK is accepted.
    CardsChoose(cards, *model->List(kCardIdCardList), 4);
    EXPECT_TRUE(cards->toolTip().isEmpty());
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(row.consoleCard.kind, 4);
}

}  // namespace
}  // namespace silta
