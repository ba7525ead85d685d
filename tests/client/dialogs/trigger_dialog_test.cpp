#include "client/dialogs/trigger_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

TEST(TriggerDialog, ShowsTheSetupAndStoresOnOk) {
    CSiltaTriggerSetup setup;
    setup.entries[0].sequence = {0x01, 0x7e};
    setup.entries[0].count = 2;
    setup.baudRate = 19200;
    setup.midiDevice = u"b keys";
    test::CSiltaScriptedPrompt prompt;
    CSiltaTriggerDlg dialog(setup, {u"b keys", u"a pads"}, prompt);
    dialog.show();
    EXPECT_EQ(dialog.Sequence(0).text(), QStringLiteral("0x01 0x7e"));
    EXPECT_EQ(dialog.BaudList().currentText(), QStringLiteral("19200"));
    EXPECT_EQ(dialog.MidiList().itemText(0), QStringLiteral("a pads"));  // sorted
    EXPECT_EQ(dialog.MidiList().currentText(), QStringLiteral("b keys"));
    EXPECT_EQ(dialog.Program(1).currentText(), QStringLiteral("Disabled"));

    dialog.Sequence(0).clear();
    dialog.Sequence(39).setText(QStringLiteral("0X1B 0X5b"));
    dialog.Program(1).setCurrentIndex(4);
    dialog.BaudList().setEditText(QStringLiteral("12345"));  // matches no item
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setup.entries[0].count, 0u);
    EXPECT_EQ(setup.entries[39].count, 2u);
    EXPECT_EQ(setup.entries[1].program, 4);
    EXPECT_EQ(setup.baudRate, 19200u);
    EXPECT_EQ(setup.changed, 1);
}

TEST(TriggerDialog, ABadSequenceNamesItsMacroAndStoresNothing) {
    CSiltaTriggerSetup setup;
    test::CSiltaScriptedPrompt prompt;
    CSiltaTriggerDlg dialog(setup, {}, prompt);
    EXPECT_FALSE(dialog.MidiList().isEnabled());
    EXPECT_EQ(dialog.MidiList().currentText(), QStringLiteral("Not available"));
    dialog.Sequence(2).setText(QStringLiteral("0x01"));
    dialog.Sequence(6).setText(QStringLiteral("01 02"));
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Macro 7 byte succession contains error."));
    EXPECT_EQ(setup.entries[2].count, 0u);
    EXPECT_EQ(setup.changed, 0);
}

}  // namespace
}  // namespace silta
