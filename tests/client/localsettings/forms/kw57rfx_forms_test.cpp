// The KW57R-FX family's form in the online and offline dialogs, driven through its widgets.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/forms/ls_editor_dialog_fixture.h"
#include "tests/client/localsettings/logic/kw57rfx_test_support.h"
#include "tests/support_gui/conflict_colour.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// Picks the item with `data` in the combo as the person would.
void Kw57FxActivate(QComboBox* combo, CLsList& list, uint8_t data) {
    // The gtest ASSERT macros return only from this helper, so after a failure here the calling
    // test carries on with its next line.
    ASSERT_NE(combo, nullptr);
    // Looks the item up by its data value, since the filters change which rows a list holds. The
    // list passed in must be the one behind the combo, or the index points at another item. A
    // value that is not offered stops here, because index -1 would clear the combo's selection.
    const int index = list.IndexOfData(data);
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would change
    // the shown text without the signal a real pick sends.
    emit combo->activated(index);
}

// Opens a registered editor on a prepared record in the online dialog. The tests change controls
// through their widgets, then look at the model, the prompts shown and the records collected in
// written.
class Kw57FxFormTest : public LsEditorDialogTest {
protected:
    void Open(LsEditorKind kind, const CSiltaLocalSettings& s, LsMode mode = LsMode::kDevice) {
        OpenEditor(kind, Kw57FxInputs(s, mode));
    }
};

// Filling the controls must not count as an edit, while a new kind on a disabled port must. The
// port's layout combo follows its kind: locked while disabled, then open with the three layouts
// kind 6 offers.
TEST_F(Kw57FxFormTest, Kw57FillingMarksNothingAKindChangeDoesAndWriteSendsIt) {
    Open(LsEditorKind::kKW57RFX, Kw57FxRecord(46));
    EXPECT_FALSE(model->changed());
    EXPECT_EQ(Widget<QComboBox>(kLsIdList)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(Widget<QLabel>(kLsIdTypeText)->text(), QStringLiteral("KW57R-FX"));
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortKinds[4])->currentText(), QStringLiteral("Disabled"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdPortLayouts[4])->isEnabled());
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdTermination)->isEnabled());
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(),
              QStringLiteral("Number of inputs restricted to 48, currently selected 64"));

    auto& fx = static_cast<CSiltaLsKw57rfxModel&>(*model);
    Kw57FxActivate(Widget<QComboBox>(kLsIdPortKinds[4]), fx.ports[4].module, 6);  // "8AES/8LineOut"
    EXPECT_TRUE(model->changed());
    EXPECT_TRUE(Widget<QComboBox>(kLsIdPortLayouts[4])->isEnabled());
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortLayouts[4])->currentText(), QStringLiteral("8/8 Standard"))
        << "the layout it had is still offered";
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortLayouts[4])->count(), 3);

    // The answer has to be queued before the click, because the write asks for confirmation while
    // the click is still being handled.
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    // Only the kind 6 was picked here. Layout 2 comes from the record, which kept it while the
    // port was disabled.
    EXPECT_EQ(written[0].modules[4], (CSiltaModuleCode{6, 2}));
    EXPECT_FALSE(model->changed());
}

// Network mode hides the master priority box but merely locks the other controls it cannot write,
// so the first loop checks for disabled widgets and not for missing ones.
TEST_F(Kw57FxFormTest, Kw57NetworkModeLeavesOnlyWhatTheNetworkWriteCarries) {
    Open(LsEditorKind::kKW57RFX, Kw57FxRecord(70), LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    // The ids belong to combos, check boxes and line edits alike, hence the lookup as plain
    // QWidget.
    for (int id : {kLsIdList, kLsIdSampleRate, kLsIdClockSource, kLsIdSystemEthernet, kLsIdPortKinds[0],
                   kLsIdCatStandards[0], kLsIdEthernetMode, kLsIdEthernetBytes[0]})
        EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
    for (int id : {kLsIdRs485Input, kLsIdRs485Channels[0], kLsIdVideoIn, kLsIdVideoOut, kLsIdLocalEthernet})
        EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
}

// Follows the converter mask through one edit session. Bit n of srcMask belongs to converter n +
// 1, so the starting 0x10 means converter 5 alone.
TEST_F(Kw57FxFormTest, SrcConvertersFollowTheBoxesAndToggles) {
    CSiltaLocalSettings s = Kw57FxRecord(106);
    s.modules[0] = {3, 3};  // "8/8 Reverse": converters 5-8
    s.srcMask = 0x10;
    Open(LsEditorKind::kZ4RFXSRC, s);
    EXPECT_FALSE(Widget<QCheckBox>(kKw57FxIdConverter[0])->isEnabled());
    EXPECT_TRUE(Widget<QCheckBox>(kKw57FxIdConverter[4])->isChecked());
    EXPECT_FALSE(Widget<QPushButton>(kKw57FxIdToggleLow)->isEnabled());
    // With one of the four upper converters on, the toggle switches the whole group on: 0x10
    // becomes 0xF0. The low toggle is locked, as layout 3 leaves converters 1-4 unused.
    QTest::mouseClick(Widget<QPushButton>(kKw57FxIdToggleHigh), Qt::LeftButton);
    EXPECT_TRUE(model->changed());
    for (int id : {kKw57FxIdConverter[4], kKw57FxIdConverter[5], kKw57FxIdConverter[6], kKw57FxIdConverter[7]})
        EXPECT_TRUE(Widget<QCheckBox>(id)->isChecked()) << id;
    auto& fx = static_cast<CSiltaLsZ4rfxModel&>(*model);
    // Layout 0 brings converter 1 into use, so the lower boxes open up and converter 2 can be
    // clicked next.
    Kw57FxActivate(Widget<QComboBox>(kLsIdPortLayouts[0]), fx.ports[0].layout, 0);
    EXPECT_TRUE(Widget<QCheckBox>(kKw57FxIdConverter[0])->isEnabled());
    QCheckBox* two = Widget<QCheckBox>(kKw57FxIdConverter[1]);
    // Aims at the box at the left edge. A check box reacts only over its box and text, so a click
    // in the centre of a wide widget could miss both.
    QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(6, two->height() / 2));
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    // The upper group gives 0xF0 and converter 2 adds 0x02.
    EXPECT_EQ(written[0].srcMask, 0xF2);
}

// The input limit is enforced when Write is clicked: one message appears, nothing is sent and the
// dialog stays open for correction.
TEST_F(Kw57FxFormTest, Z4RFxBudgetRefusalKeepsTheDialogOpen) {
    CSiltaLocalSettings s = Kw57FxRecord(33);
    // Five ports with 16 inputs each make 80; the rest of the record brings the total to the 88
    // named in the message.
    for (size_t p = 1; p < 6; ++p) s.modules[p] = {7, 0};
    Open(LsEditorKind::kZ4RFX, s);
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortKinds[2])->itemText(2), QStringLiteral("Z4R-16AES"));
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Tova setup is restricted to 64 inputs.\n88 inputs")));
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(dialog->isVisible());
}

// Runs the offline dialog on a row held by the fixture. A test adjusts row first and then calls
// Open, since the model and its controls are filled from it there.
class Kw57FxSoftwareFormTest : public ::testing::Test {
protected:
    void Open(LsEditorKind kind, int inputCount = 0) {
        model = MakeEditorModel(kind);
        model->OpenOffline(host, row, false, inputCount);
        dialog = std::make_unique<CSiltaSoftwareLocalSettingsBaseDlg>(*model, MakeEditorForm(*model));
        dialog->show();
    }
    template <class W>
    W* Widget(int id) {
        // Gives null when no child has both this id and this widget type; the callers dereference
        // the result unchecked.
        return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
    }

    // Declaration order matters: members are destroyed in reverse, so the dialog goes before the
    // model it shows, and the model before the row and the host it was opened with.
    CSiltaScriptedPrompt prompt;
    CSiltaLsQtHost host{{&prompt, {}, {}, {}}, nullptr};
    CSiltaLocalSettings row = Kw57FxRecord(46);
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model;
    std::unique_ptr<CSiltaSoftwareLocalSettingsBaseDlg> dialog;
};

// Without master priority, BNC (data 2) is marked at once but refused only at OK. Choosing Int
// (data 1) clears the tooltip and the colour, and the next OK closes the dialog and leaves 1 in
// the row.
TEST_F(Kw57FxSoftwareFormTest, Kw57BncIsRedTippedAndRefusedThenIntCloses) {
    row.masterPriority = 0;
    Open(LsEditorKind::kKW57RFX, 32);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Software local settings"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdSampleRate)->isEnabled());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdList)->isEnabled());
    // The 32 is the input count given to Open; the 64 comes from the record's own ports.
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(),
              QStringLiteral("Number of inputs restricted to 32, currently selected 64"));
    auto& fx = static_cast<CSiltaLsFxFamilyModel&>(*model);
    QComboBox* clock = Widget<QComboBox>(kLsIdClockSource);
    Kw57FxActivate(clock, fx.clock, 2);
    EXPECT_TRUE(clock->toolTip().contains(QStringLiteral("'Master priority' flag is not set.")));
    EXPECT_TRUE(ShowsConflictColour(*clock));
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Clock source BNC is not compatible with not set master priority flag."));
    Kw57FxActivate(clock, fx.clock, 1);
    EXPECT_TRUE(clock->toolTip().isEmpty());
    EXPECT_FALSE(ShowsConflictColour(*clock));
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(row.clockSource, 1);
}

// The same conflict on type 35 is coloured too, yet OK raises no message, closes the dialog and
// stores BNC. The mark and the refusal are therefore separate rules, and only the first applies
// here.
TEST_F(Kw57FxSoftwareFormTest, Z4RFxTwinAcceptsAMarkedBnc) {
    row = Kw57FxRecord(35);
    row.masterPriority = 0;
    Open(LsEditorKind::kZ4RFX);
    auto& fx = static_cast<CSiltaLsFxFamilyModel&>(*model);
    Kw57FxActivate(Widget<QComboBox>(kLsIdClockSource), fx.clock, 2);
    EXPECT_TRUE(ShowsConflictColour(*Widget<QComboBox>(kLsIdClockSource)));
    QTest::mouseClick(&dialog->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(row.clockSource, 2);
}

}  // namespace
}  // namespace silta::test
