// The HJ6-TP, J47 and J3 forms on screen: every control of the model has its widget, filling
// marks nothing, the user's clicks and a screen reader's toggles reach the rules, network mode
// locks, and the offline form shows its conflict marks and refuses OK.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/hj6tp/hj6tp_model.h"
#include "client/localsettings/logic/j47/j47_model.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "tests/client/localsettings/forms/ls_editor_dialog_fixture.h"
#include "tests/client/localsettings/forms/ls_pick.h"
#include "tests/client/localsettings/logic/j47_editor_fixture.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/conflict_colour.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta::test {
namespace {

// The logic tests' sample read, as an HJ6-TP also redundant under parent ID 3.
CSiltaLocalSettings J47FormRead(DeviceTypeCode type) {
    // The tests may change the returned copy freely. Parent 2 is the zero-based form of ID 3, and
    // the last 0 in the aux port setup selects the redundant operation, so an HJ6-TP opens with
    // its windows locked.
    CSiltaLocalSettings s = J47SampleRead(type);
    s.auxPort = CSiltaAuxPortSetup{16, 0, 16, 0, 0};
    s.parentId = 2;
    return s;
}

// Adds short forms of opening and choosing to the shared dialog fixture. Records are opened
// without a network, so these tests need no server or ring.
class J47FormTest : public LsEditorDialogTest {
protected:
    void Open(LsEditorKind kind, CSiltaLocalSettings s, LsMode mode = LsMode::kDevice) {
        OpenEditor(kind, {std::move(s), mode, nullptr, std::nullopt});
    }
    // Data is cut to a byte, so only 0 to 255 can be picked.
    void Choose(int id, int data) { PickListData(*dialog, id, uint8_t(data)); }
};

TEST_F(J47FormTest, EveryControlHasItsWidget) {
    const std::pair<LsEditorKind, DeviceTypeCode> kinds[] = {
        {LsEditorKind::kHJ6TP, 67}, {LsEditorKind::kJ47, 119}, {LsEditorKind::kJ3, 118}};
    // Walks the model's own control list, so a control added to a model without a widget in its
    // form fails here without a change to the test.
    for (const auto& [kind, type] : kinds) {
        Open(kind, J47FormRead(type));
        for (const CLsControl* c : model->Controls())
            EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(c->id)), nullptr)
                << "type " << int(type) << " control " << c->id;
    }
    // Relies on the J3 being last in the array, since its dialog is the one still open after the
    // loop. Index 7 exists on the J3, as the network-mode test uses it, so 8 is the first one it
    // lacks.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("id%1").arg(j47::kIdStandard[8])), nullptr)
        << "the J3 shows four MADI ports";
}

TEST_F(J47FormTest, J47FillingMarksNothingAndAStandardClickRebuildsTheCounts) {
    Open(LsEditorKind::kJ47, J47FormRead(119));
    EXPECT_FALSE(model->changed());
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(),
              QStringLiteral("Number of inputs restricted to 64, currently selected 64"));
    // Standard 0 rebuilds the count list of the first stream and leaves it on 56. The selected
    // total falls from 64 to 56, so this stream alone makes up the sum.
    Choose(j47::kIdStandard[0], 0);
    EXPECT_TRUE(model->changed());
    QComboBox* channels = Widget<QComboBox>(j47::kIdChannels[0]);
    EXPECT_EQ(channels->count(), 7);
    EXPECT_EQ(channels->currentText(), QStringLiteral("56"));
    EXPECT_EQ(Widget<QLabel>(kLsIdInputsInfo)->text(),
              QStringLiteral("Number of inputs restricted to 64, currently selected 56"));
    // Choosing a device unlocks the row's layout list and selects "16 Out" without a second pick;
    // the written record holds this as {13, 1}.
    Choose(j47::kIdRowDevice[0], 13);
    EXPECT_TRUE(Widget<QComboBox>(j47::kIdRowLayout[0])->isEnabled());
    EXPECT_EQ(Widget<QComboBox>(j47::kIdRowLayout[0])->currentText(), QStringLiteral("16 Out"));

    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].madiStreams.entries[0], (CSiltaStreamEntry{0, 56}));
    EXPECT_EQ(written[0].modules[0], (CSiltaModuleCode{13, 1}));
}

TEST_F(J47FormTest, J3NetworkModeLeavesOnlyRs485AndLocal) {
    Open(LsEditorKind::kJ3, J47FormRead(118), LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    // The numbers belong to widgets of different classes, so they are looked up as plain QWidget,
    // which is enough to ask whether they are locked.
    for (int id : {kLsIdList, kLsIdClockSource, j47::kIdStandard[0], j47::kIdChannels[7], kLsIdCatStandards[0],
                   j47::kIdRowDevice[0], kLsIdEthernetMode, kLsIdEthernetBytes[0]})
        EXPECT_FALSE(Widget<QWidget>(id)->isEnabled()) << id;
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdSystemEthernet)->isEnabled());
    EXPECT_TRUE(Widget<QCheckBox>(kLsIdLocalEthernet)->isEnabled());
    EXPECT_TRUE(Widget<QComboBox>(kLsIdRs485Input)->isEnabled());
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
}

// Checks the path from the buttons to the model and back: a click on daisy chain clears the other
// button, unlocks the windows, marks the model changed, and reaches the written record as
// operation 1.
TEST_F(J47FormTest, Hj6RadioButtonsDriveTheWindows) {
    Open(LsEditorKind::kHJ6TP, J47FormRead(67));
    QRadioButton* redundant = Widget<QRadioButton>(hj6::kIdRedundant);
    QRadioButton* daisy = Widget<QRadioButton>(hj6::kIdDaisyChain);
    EXPECT_TRUE(redundant->isChecked());
    EXPECT_FALSE(Widget<QComboBox>(hj6::kIdInCount)->isEnabled());
    EXPECT_FALSE(model->changed());

    QTest::mouseClick(daisy, Qt::LeftButton, {}, QPoint(6, daisy->height() / 2));
    EXPECT_TRUE(daisy->isChecked());
    EXPECT_FALSE(redundant->isChecked());
    EXPECT_TRUE(Widget<QComboBox>(hj6::kIdInCount)->isEnabled());
    EXPECT_TRUE(model->changed());
    // Picking the count also refills the start list, which then offers only the starts that leave
    // room for 16 channels.
    Choose(hj6::kIdInCount, 16);
    EXPECT_EQ(Widget<QComboBox>(hj6::kIdInStart)->count(), 25);

    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].auxPort.tovaOperation, 1);
}

TEST_F(J47FormTest, Hj6OperationToggledByAScreenReaderIsWritten) {
    Open(LsEditorKind::kHJ6TP, J47FormRead(67));
    QRadioButton* daisy = Widget<QRadioButton>(hj6::kIdDaisyChain);
    // Changes the button with no mouse event. A form that listened only for mouse clicks would
    // show the new choice but never pass it to the model, so the same effects as for a click are
    // checked.
    AccessibleToggle(*daisy);
    EXPECT_TRUE(daisy->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>(hj6::kIdRedundant)->isChecked());
    EXPECT_TRUE(Widget<QComboBox>(hj6::kIdInCount)->isEnabled());
    EXPECT_TRUE(model->changed());
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].auxPort.tovaOperation, 1);
}

TEST_F(J47FormTest, Hj6NetworkModeLocksTheOperation) {
    Open(LsEditorKind::kHJ6TP, J47FormRead(67), LsMode::kNetwork);
    EXPECT_FALSE(Widget<QRadioButton>(hj6::kIdDaisyChain)->isEnabled());
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdParent)->isEnabled());
}

// Builds its own objects instead of using the fixture, which it would need only for the online
// dialog. The order of declaration matters: the dialog comes last and is destroyed before the
// model, row, host and prompt it works with.
TEST(J47SoftwareForm, BncIsRedTippedAndTheBudgetRefusesWithTheInformationIcon) {
    CSiltaScriptedPrompt prompt;
    CSiltaLsQtHost host({&prompt, {}, {}, {}}, nullptr);
    CSiltaLocalSettings row = J47FormRead(119);
    row.masterPriority = 0;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(LsEditorKind::kJ47);
    // The last argument is the input budget, 64 here, and comes back in the text of the second
    // refusal.
    model->OpenOffline(host, row, false, 64);
    CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, MakeEditorForm(*model, nullptr));
    dialog.show();
    EXPECT_FALSE(model->changed());

    auto* clock = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(kLsIdClockSource));
    ASSERT_NE(clock, nullptr);
    const int bnc = clock->findData(kClockBnc);
    // setCurrentIndex alone does not send activated, the signal Qt keeps for a choice by the user,
    // so it is emitted by hand to make the form react.
    clock->setCurrentIndex(bnc);
    emit clock->activated(bnc);
    EXPECT_TRUE(clock->toolTip().contains(QStringLiteral("'Master priority' flag is not set.")));
    EXPECT_TRUE(ShowsConflictColour(*clock)) << "the marked selection is drawn in the conflict colour";
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The style also carries the button bits, so the mask leaves only the icon to compare.
    EXPECT_EQ(prompt.messages[0].style & kPromptIconMask, kPromptIconWarning);

    // Takes back the BNC choice; with it in place OK would stop at the clock question again and
    // the input budget would not be reached.
    const int auto0 = clock->findData(0);
    clock->setCurrentIndex(auto0);
    emit clock->activated(auto0);
    // Five rows with 16 inputs each make 80, which exceeds the budget of 64 even before the
    // streams are counted.
    for (int r = 0; r < 5; ++r) {
        auto* device = dialog.findChild<QComboBox*>(QStringLiteral("id%1").arg(j47::kIdRowDevice[size_t(r)]));
        const int index = device->findData(7);  // "16MicIn": 16 In
        device->setCurrentIndex(index);
        emit device->activated(index);
    }
    // Removes the BNC warning, so that a size of 1 below means the budget message came alone.
    prompt.messages.clear();
    QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].style & kPromptIconMask, kPromptIconInformation);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Port Tova setup is restricted to 64 inputs.")));
    // The list stands on 0 by now, so the row's original 1 shows that neither refused OK stored
    // anything.
    EXPECT_EQ(row.clockSource, 1) << "nothing stored";
}

}  // namespace
}  // namespace silta::test
