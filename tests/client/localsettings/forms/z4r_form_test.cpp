// The Z4R editor's form driven through its widgets: the AES ports and master priority, the
// Ethernet bytes that follow ID and parent, edits made through the accessibility interface,
// and the offline twin in a Tova configuration.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "client/localsettings/logic/z4r/z4r_model.h"
#include "tests/client/localsettings/forms/gen_z4r_form_fixture.h"
#include "tests/support_gui/accessible_edits.h"

namespace silta {
namespace {

using gen_z4r_form_test::GenZ4rFormTest;
using gen_z4r_form_test::Record;

// Sets the editor kind in the constructor, so it is in place before a test body opens a record.
class Z4rForm : public ::testing::Test, public GenZ4rFormTest<CSiltaLsZ4rModel> {
protected:
    Z4rForm() { kind = LsEditorKind::kZ4R; }
};

// Follows one choice through the form: with list 1 at kind 7, list 2 has a single entry and master
// priority is locked. Moving list 1 to kind 0 opens both up, and the Write then shows which bytes
// went out.
TEST_F(Z4rForm, PortAOnGenericFreesPortBAndMasterPriority) {
    CSiltaLocalSettings r = Record(18);  // Z4R-16MicIn
    r.modules[0] = CSiltaModuleCode{7, 1};
    r.modules[1] = CSiltaModuleCode{7, 1};
    r.modules[2] = CSiltaModuleCode{7, 1};
    Open(r, LsMode::kDevice);
    EXPECT_EQ(Texts(kLsIdPortKinds[2]), (std::vector<QString>{QStringLiteral("16MicIn")}));
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isEnabled());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdPortKinds[0])->isEnabled());
    // Filling the widgets must not count as an edit, or the check after the choice below would
    // prove nothing.
    EXPECT_FALSE(model.changed());
    Choose(kLsIdPortKinds[1], 0);
    EXPECT_TRUE(model.changed());
    EXPECT_EQ(Texts(kLsIdPortKinds[2]), (std::vector<QString>{QStringLiteral("Generic"), QStringLiteral("Disabled")}));
    EXPECT_EQ(Widget<QComboBox>(kLsIdPortKinds[2])->currentText(), QStringLiteral("Disabled"));
    EXPECT_FALSE(Widget<QComboBox>(kLsIdPortLayouts[2])->isEnabled());
    auto* priority = Widget<QCheckBox>(kLsIdMasterPriority);
    EXPECT_TRUE(priority->isEnabled());
    // The click lands near the left edge, on the box itself. The centre of a wide check box can
    // lie beyond its label, where a click does not toggle it.
    QTest::mouseClick(priority, Qt::LeftButton, {}, QPoint(6, priority->height() / 2));
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].masterPriority, 1);
    // Only the kind changed: {7, 1} goes out as {0, 1}, with the layout kept.
    EXPECT_EQ(written[0].modules[1], (CSiltaModuleCode{0, 1}));
    // Nobody picked anything in list 2. It fell to "Disabled" when its old entry went away, and
    // that is written as kind 254.
    EXPECT_EQ(written[0].modules[2].kind, 254);
    EXPECT_EQ(written[0].globalSetup.system.systemEthernet, 0);
}

// In Ethernet mode 0 the address follows the choices: parent 4 turns the third byte into 205.
// Derived bytes become read-only, among them index 13, the last of the MAC, while the first
// address byte stays free to type.
TEST_F(Z4rForm, ParentChoiceDerivesTheLockedBytes) {
    CSiltaLocalSettings r = Record(18);
    r.ethernetSetup.mode = 0;
    Open(r, LsMode::kDevice);
    Choose(kLsIdParent, 4);
    EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[2])->text(), QStringLiteral("205"));
    EXPECT_EQ(Widget<QLineEdit>(kLsIdEthernetBytes[3])->text(), QStringLiteral("203"));
    EXPECT_TRUE(Widget<QLineEdit>(kLsIdEthernetBytes[3])->isReadOnly());
    EXPECT_TRUE(Widget<QLineEdit>(kLsIdEthernetBytes[13])->isReadOnly());
    EXPECT_FALSE(Widget<QLineEdit>(kLsIdEthernetBytes[0])->isReadOnly());
}

// A screen reader sets a byte as the edit's value and ticks a box with its toggle action:
// no key typed, no click, and both are written; filling the editor marked nothing changed.
TEST_F(Z4rForm, AccessibleByteAndTickAreWritten) {
    CSiltaLocalSettings r = Record(18);
    r.ethernetSetup.mode = 0;
    Open(r, LsMode::kDevice);
    EXPECT_FALSE(model.changed());
    QLineEdit* byte = Widget<QLineEdit>(kLsIdEthernetBytes[0]);
    // Mode 0 leaves this byte editable, which the edit below depends on.
    ASSERT_FALSE(byte->isReadOnly());
    test::AccessibleSetText(*byte, QStringLiteral("10"));
    // The new text must reach the model at once, since no key press or loss of focus follows to
    // commit it.
    EXPECT_TRUE(model.changed());
    Choose(kLsIdPortKinds[1], 0);  // frees master priority
    auto* priority = Widget<QCheckBox>(kLsIdMasterPriority);
    ASSERT_TRUE(priority->isEnabled());
    test::AccessibleToggle(*priority);
    EXPECT_TRUE(priority->isChecked());
    // The port choice and the tick both went through the model after the byte was set, and neither
    // may put the old text back.
    EXPECT_EQ(byte->text(), QStringLiteral("10"));
    prompt.answers = {PromptAnswer::kYes};
    QTest::mouseClick(&dialog->WriteButton(), Qt::LeftButton);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].ethernetSetup.address[0], 10);
    EXPECT_EQ(written[0].masterPriority, 1);
}

TEST_F(Z4rForm, NetworkModeLocksEveryList) {
    Open(Record(18), LsMode::kNetwork);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Network local settings"));
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    // Looked up as plain QWidget because the ids mix combo boxes with a line edit.
    for (int id : {kLsIdList, kLsIdParent, kLsIdSampleRate, kLsIdClockSource, kLsIdEthernetMode, kLsIdEthernetBytes[0],
                   kLsIdPortKinds[1]})
        EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled()) << id;
}

// Edits a configuration row instead of a device: the dialog works on `row`, and OK stores the
// result there, with no Write involved.
TEST_F(Z4rForm, OfflineTovaShowsMasterPriorityAndLocksTheParent) {
    CSiltaLocalSettings row = Record(20);
    row.masterPriority = 1;
    row.parentId = 3;
    // Kind 0 on port 1 is what frees master priority in device mode. The box is still locked
    // below, so here the lock does not come from the port.
    row.modules[1] = CSiltaModuleCode{0, 1};
    OpenOffline(row, true);
    EXPECT_TRUE(Widget<QCheckBox>(kLsIdMasterPriority)->isVisible());
    EXPECT_TRUE(Widget<QCheckBox>(kLsIdMasterPriority)->isChecked());
    EXPECT_FALSE(Widget<QCheckBox>(kLsIdMasterPriority)->isEnabled());
    EXPECT_FALSE(Widget<QComboBox>(kLsIdParent)->isEnabled());
    EXPECT_EQ(Texts(kLsIdPortKinds[1]), (std::vector<QString>{QStringLiteral("Generic"), QStringLiteral("Disabled")}));
    Choose(kLsIdClockSource, 2);
    QTest::mouseClick(&offline->OkButton(), Qt::LeftButton);
    EXPECT_FALSE(offline->isVisible());
    EXPECT_EQ(row.clockSource, 2);
    // The locked parent comes through OK with its value intact.
    EXPECT_EQ(row.parentId, 3);
}

}  // namespace
}  // namespace silta
