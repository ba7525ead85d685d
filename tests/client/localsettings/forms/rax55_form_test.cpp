// The Rax55 form driven through its widgets: the phase box as a person types into it, leaves
// it, opens its list, presses Enter or picks an item, and as a screen reader sets its text; a
// click marks the editor changed, filling does not; offline the BNC mark, its tip and the
// MADI models' refusal.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/forms/rax55/rax55_phase_box.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/rax55/rax55_model.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/logic/rax55_test_records.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/forms/ls_recording_host.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// Drives one editor at a time. Open builds the model, its host and the dialog, the tests act on
// the widgets by control ID, and the outcome is read from model_, from the questions kept in
// prompt_ and from the records collected in written_.
class Rax55FormTest : public ::testing::Test {
protected:
    void Open(LsEditorKind kind, CSiltaLocalSettings s, LsMode mode = LsMode::kDevice) {
        // The old dialog was built on *model_, so it has to go before the next line replaces that
        // model; tests that loop over both editor kinds call Open repeatedly.
        dialog_.reset();
        model_ = MakeEditorModel(kind);
        host_ = MakeRecordingLsHost(prompt_, written_);
        model_->Open(*host_, {std::move(s), mode, nullptr, std::nullopt});
        dialog_ = std::make_unique<CSiltaLocalSettingsBaseDlg>(*model_, MakeEditorForm(*model_));
        dialog_->show();
        dialog_->activateWindow();
        // Key events and setFocus depend on the window being active. A failed ASSERT here leaves
        // only Open, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }
    template <class W>
    W* Widget(int id) {
        // Each control's widget carries the object name "id" plus its number. findChild gives null
        // when no child has both that name and type W, and most callers dereference the result
        // directly.
        return dialog_->findChild<W*>(QStringLiteral("id%1").arg(id));
    }
    CRax55PhaseBox* Phase() { return Widget<CRax55PhaseBox>(rax55::kPhase); }
    // Selecting everything first makes the keys replace the shown text. Focus stays in the box
    // afterwards, so the text is still pending until the test leaves the box, opens its list or
    // writes.
    void Type(const QString& text) {
        CRax55PhaseBox* box = Phase();
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    CSiltaScriptedPrompt prompt_;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model_;
    std::unique_ptr<CSiltaLsQtHost> host_;
    // Declared after the host and the model, so it is destroyed before the two objects it works
    // on.
    std::unique_ptr<CSiltaLocalSettingsBaseDlg> dialog_;
    // The tests that read this open once and write once, hence their check for exactly one record
    // before using index 0.
    std::vector<CSiltaLocalSettings> written_;
};

TEST_F(Rax55FormTest, FillingMarksNothingAClickDoes) {
    Open(LsEditorKind::kRax55FX, rax55test::FxRecord());
    EXPECT_FALSE(model_->changed());
    ASSERT_TRUE(Phase());
    EXPECT_TRUE(Phase()->isEditable());
    // An editable QComboBox installs a completer by default, which could extend a typed "0" to the
    // text of an item.
    EXPECT_EQ(Phase()->completer(), nullptr);
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("0.1235 line"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdPortKinds[0])->isEnabled());
    QComboBox* row = Widget<QComboBox>(kLsIdPortKinds[3]);
    // setCurrentIndex alone does not emit activated, the signal Qt reserves for a user's choice,
    // so the test emits it to stand for the click.
    row->setCurrentIndex(1);
    emit row->activated(1);
    EXPECT_TRUE(model_->changed());
    // Picking a kind also fills the layout list of the same row.
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortLayouts[3])->currentText(), QStringLiteral("8/8 Standard"));
}

TEST_F(Rax55FormTest, TypedNumberStaysAsTypedUntilTheBoxIsLeft) {
    Open(LsEditorKind::kRax55FX, rax55test::FxRecord());
    Type(QStringLiteral("0"));
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("0"));  // no item text completes it
    QTest::keyClicks(Phase()->lineEdit(), QStringLiteral(".5 frame"));
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("0.5 frame"));
    EXPECT_TRUE(model_->changed());
    // The cursor goes behind the first "0" of "0.5 frame". If the box rewrote its text at each
    // key, the cursor would not end at 2, directly after the inserted digit.
    Phase()->lineEdit()->setCursorPosition(1);
    QTest::keyClicks(Phase()->lineEdit(), QStringLiteral("0"));  // typed in the middle
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("00.5 frame"));
    EXPECT_EQ(Phase()->lineEdit()->cursorPosition(), 2);

    Widget<QComboBox>(kLsIdClockSource)->setFocus();  // leaving reads the text
    // "00.5 frame" is read as 0.5 and shown again with seven decimals. The other items restate the
    // same shift: half of a 525-line frame is 262.5 lines.
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("0.5000000 frame"));
    EXPECT_EQ(Phase()->itemText(1), QStringLiteral("262.5000 line"));
}

TEST_F(Rax55FormTest, OpeningTheListReadsTheTextFirst) {
    Open(LsEditorKind::kRax55MADI, rax55test::MadiRecord());
    Type(QStringLiteral("90 deg"));
    Phase()->showPopup();
    EXPECT_EQ(Phase()->itemText(0), QStringLiteral("0.2500000 frame"));
    EXPECT_EQ(Phase()->currentIndex(), 4);
    Phase()->hidePopup();
}

TEST_F(Rax55FormTest, EnterWritesTheTextStillBeingTyped) {
    Open(LsEditorKind::kRax55MADI, rax55test::MadiRecord());
    Type(QStringLiteral("25 %"));
    prompt_.answers = {PromptAnswer::kYes};
    // Enter goes to the box while it still has the focus, so the pending text has to be read
    // without the box being left.
    QTest::keyClick(Phase(), Qt::Key_Return);
    ASSERT_EQ(written_.size(), 1u);
    // The typed "25 %" arrives as phase 25.0 with unit 3, the percent item's index; it is not
    // converted to another unit.
    EXPECT_EQ(written_[0].clockOutput, (CSiltaClockOutputSetup{4, 25.0, 3}));
    EXPECT_EQ(Phase()->currentText(), QStringLiteral("25.00000 %"));
}

TEST_F(Rax55FormTest, AccessibleTextIsWrittenLikeATypedOne) {
    Open(LsEditorKind::kRax55MADI, rax55test::MadiRecord());
    // Type is bypassed here, so neither the changed mark nor the written value may depend on
    // keystrokes.
    AccessibleSetText(*Phase()->lineEdit(), QStringLiteral("25 %"));
    EXPECT_TRUE(model_->changed());
    prompt_.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog_->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0].clockOutput, (CSiltaClockOutputSetup{4, 25.0, 3}));
}

// The list writes the picked item's text into its own edit before it reports the pick: that
// text is the pick, not an edit.
TEST_F(Rax55FormTest, AnItemPickedByKeyIsThePick) {
    Open(LsEditorKind::kRax55MADI, rax55test::MadiRecord());
    const int before = Phase()->currentIndex();
    // The Down key needs a current item and one below it; on the last item the index would not
    // move.
    ASSERT_GE(before, 0);
    ASSERT_LT(before + 1, Phase()->count());
    const QString picked = Phase()->itemText(before + 1);
    Phase()->setFocus();
    QTest::keyClick(Phase(), Qt::Key_Down);
    EXPECT_EQ(Phase()->currentIndex(), before + 1);
    EXPECT_EQ(Phase()->currentText(), picked);
    prompt_.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog_->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written_.size(), 1u);
    // The unit code equals the item's index, so moving one item down must write the next unit.
    EXPECT_EQ(written_[0].clockOutput.unit, uint32_t(before + 1));
}

// Picking a unit shows the same shift in other words: no changed mark, so Close does not ask;
// typing a shift does mark the editor.
TEST_F(Rax55FormTest, APickedUnitMarksNothingATypedShiftDoes) {
    for (const LsEditorKind kind : {LsEditorKind::kRax55FX, LsEditorKind::kRax55MADI}) {
        Open(kind, kind == LsEditorKind::kRax55FX ? rax55test::FxRecord() : rax55test::MadiRecord());
        const int before = Phase()->currentIndex();
        ASSERT_GE(before, 0);
        Phase()->setFocus();
        QTest::keyClick(Phase(), Qt::Key_Down);
        EXPECT_EQ(Phase()->currentIndex(), before + 1);
        EXPECT_FALSE(model_->changed());
        // With nothing changed, Cancel agrees without a question. The editor stays open, and the
        // same box is then used for typing.
        EXPECT_TRUE(model_->Cancel());
        EXPECT_TRUE(prompt_.messages.empty());
        Type(QStringLiteral("2 px"));
        EXPECT_TRUE(model_->changed());
    }
}

// "Manual" frees every address and mask byte; the automatic modes lock what they derive.
TEST_F(Rax55FormTest, ManualLeavesEveryAddressByteEditable) {
    for (const LsEditorKind kind : {LsEditorKind::kRax55FX, LsEditorKind::kRax55MADI}) {
        Open(kind, kind == LsEditorKind::kRax55FX ? rax55test::FxRecord() : rax55test::MadiRecord());
        const struct {
            uint8_t mode;
            std::array<bool, 8> readOnly;  // address bytes 1-4, mask bytes 1-4
        } cases[] = {
            {2, {false, false, false, false, false, false, false, false}},
            {1, {false, false, false, true, false, false, false, true}},
            {0, {false, false, true, true, false, false, true, true}},
        };
        // The modes are picked in turn on one open editor, so the locks must also follow a change
        // from manual to a mode that derives one byte, then two, at the end of both address and
        // mask.
        for (const auto& c : cases) {
            test::PickListData(*dialog_, kLsIdEthernetMode, c.mode);
            for (size_t b = 0; b < c.readOnly.size(); ++b)
                EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[b])->isReadOnly(), c.readOnly[b])
                    << int(kind) << " mode " << int(c.mode) << " byte " << b;
            // This byte lies outside the eight in the table and stays read-only in all three
            // modes.
            EXPECT_TRUE(Widget<QLineEdit>(kLsIdEthernetBytes[13])->isReadOnly());
        }
    }
}

// On a running ring the MADI models keep the clock source the device has; the FX models do not.
TEST_F(Rax55FormTest, NetworkModeLocksTheClockSourceOfTheMadiModelsOnly) {
    Open(LsEditorKind::kRax55MADI, rax55test::MadiRecord(), LsMode::kNetwork);
    EXPECT_FALSE(Widget<QComboBox>(kLsIdClockSource)->isEnabled());
    // The lock covers the clock source alone; the clock output can still be set on the running
    // ring.
    EXPECT_TRUE(Widget<QComboBox>(rax55::kClockOutput)->isEnabled());
    Open(LsEditorKind::kRax55FX, rax55test::FxRecord(), LsMode::kNetwork);
    EXPECT_TRUE(Widget<QComboBox>(kLsIdClockSource)->isEnabled());
}

TEST(Rax55SoftwareForm, BncIsMarkedAndTheMadiModelsRefuseIt) {
    for (const LsEditorKind kind : {LsEditorKind::kRax55FX, LsEditorKind::kRax55MADI}) {
        // A new prompt for each kind, so the message counts below start from zero.
        CSiltaScriptedPrompt prompt;
        CSiltaLsQtHost host({&prompt, {}, {}, {}}, nullptr);
        CSiltaLocalSettings row = kind == LsEditorKind::kRax55FX ? rax55test::FxRecord() : rax55test::MadiRecord();
        // The cleared flag is what makes the MADI model object to BNC, and the tip shown for both
        // kinds mentions it.
        row.masterPriority = 0;
        // Copied before the editor opens, because OK stores the accepted settings in row itself.
        const CSiltaLocalSettings before = row;
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(kind);
        model->OpenOffline(host, row, false, 64);
        CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model));
        dialog.show();
        auto* clock = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kLsIdClockSource));
        ASSERT_TRUE(clock);
        // The list is searched by its data value 2, the code stored in clockSource, since the
        // item's position may differ.
        const int bnc = clock->findData(2);
        clock->setCurrentIndex(bnc);
        emit clock->activated(bnc);
        EXPECT_TRUE(clock->toolTip().contains(QStringLiteral("'Master priority'")));
        EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(kLsIdSystemEthernet))->isEnabled());
        dialog.OkButton().click();
        if (kind == LsEditorKind::kRax55MADI) {
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text,
                      QStringLiteral("Clock source BNC is not compatible with not set master priority flag."));
            // The refusal leaves the row's clock source as it was, while the FX model below
            // accepts the same pick silently and stores 2.
            EXPECT_EQ(row.clockSource, before.clockSource);
        } else {
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(row.clockSource, 2);
        }
    }
}

}  // namespace
}  // namespace silta::test
