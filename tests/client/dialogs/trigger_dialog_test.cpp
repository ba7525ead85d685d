/*
 * Drives the trigger dialog through its controls and checks what reaches the setup it was given.
 * The dialog edits that setup in place: an accepted OK writes the fields and sets changed to 1,
 * while a refused OK leaves one message in the scripted prompt and the checked fields as they
 * were. The tests cover the texts shown, a typed baud rate, a malformed byte sequence and stored
 * values that no list item matches.
 */
#include "client/dialogs/trigger_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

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

    // An emptied text stores a count of 0. The text for entry 39 shows that an upper-case 0X
    // prefix and mixed-case digits are accepted.
    dialog.Sequence(0).clear();
    dialog.Sequence(39).setText(QStringLiteral("0X1B 0X5b"));
    // The item index is the stored program number here: index 4 gives program 4.
    dialog.Program(1).setCurrentIndex(4);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(setup.entries[0].count, 0u);
    EXPECT_EQ(setup.entries[39].count, 2u);
    EXPECT_EQ(setup.entries[1].program, 4);
    EXPECT_EQ(setup.baudRate, 19200u);
    EXPECT_EQ(setup.changed, 1);
}

// A rate typed into the box and confirmed with Enter: the key press also accepts the dialog.
// A listed rate is stored; any other text is refused and the rate stays as it was.
TEST(TriggerDialog, ATypedBaudRateConfirmedWithEnterIsStoredOnlyWhenListed) {
    const struct {
        const char* typed;
        bool accepted;
        uint32_t stored;
    } cases[] = {{"57600", true, 57600}, {"12345", false, 19200}, {"fast", false, 19200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CSiltaTriggerSetup setup;
        setup.baudRate = 19200;
        test::CSiltaScriptedPrompt prompt;
        CSiltaTriggerDlg dialog(setup, {}, prompt);
        dialog.show();
        dialog.activateWindow();
        // Typing depends on keyboard focus, which the edit can only hold in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QLineEdit* edit = dialog.BaudList().lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // With the old rate selected, the typed text replaces 19200 instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(dialog.isVisible(), !c.accepted);
        EXPECT_EQ(setup.baudRate, c.stored);
        EXPECT_EQ(setup.changed, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Baudrate %1 is not in the list.").arg(QLatin1String(c.typed)));
        EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
        // An editable QComboBox by default adds typed text as a new item on Return. Such an item
        // would carry no rate as its data, so valid data on every item shows that the refused text
        // did not enter the list.
        for (int i = 0; i < dialog.BaudList().count(); ++i)
            EXPECT_TRUE(dialog.BaudList().itemData(i).isValid()) << "no item without a rate";
    }
}

// A rate stored in the setup that the list lacks shows an empty box, and OK keeps it.
TEST(TriggerDialog, AnUnlistedStoredRateIsKeptWhenNothingIsTyped) {
    CSiltaTriggerSetup setup;
    setup.baudRate = 4800;
    test::CSiltaScriptedPrompt prompt;
    CSiltaTriggerDlg dialog(setup, {}, prompt);
    dialog.show();
    EXPECT_TRUE(dialog.BaudList().currentText().isEmpty());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(setup.baudRate, 4800u);
}

TEST(TriggerDialog, ABadSequenceNamesItsMacroAndStoresNothing) {
    CSiltaTriggerSetup setup;
    test::CSiltaScriptedPrompt prompt;
    CSiltaTriggerDlg dialog(setup, {}, prompt);
    // No MIDI inputs were passed, so the list is disabled and shows a fixed text.
    EXPECT_FALSE(dialog.MidiList().isEnabled());
    EXPECT_EQ(dialog.MidiList().currentText(), QStringLiteral("Not available"));
    dialog.Sequence(2).setText(QStringLiteral("0x01"));
    // Bytes without the 0x prefix are refused, and index 6 is called Macro 7 in the message. The
    // well-formed entry 2 must stay unstored too, so the dialog has to check entry 6 before it
    // writes entry 2.
    dialog.Sequence(6).setText(QStringLiteral("01 02"));
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Macro 7 byte succession contains error."));
    EXPECT_EQ(setup.entries[2].count, 0u);
    EXPECT_EQ(setup.changed, 0);
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// Values a macro file may hold that no list item shows survive an untouched OK.
TEST(TriggerDialog, ValuesNoItemShowsAreKeptByAnUntouchedOk) {
    struct Case {
        const char* what;
        std::function<void(CSiltaTriggerSetup&)> set;
    };
    // Channels are stored from 0, so 16 is channel 17. In the last case the count covers 0x01
    // alone; 0x02 and 0x03 lie past it, yet the comparison of the whole setup requires them back.
    const Case cases[] = {
        {"MIDI channel off", [](CSiltaTriggerSetup& s) { s.midiChannel = 255; }},
        {"MIDI channel 17", [](CSiltaTriggerSetup& s) { s.midiChannel = 16; }},
        {"port COM9", [](CSiltaTriggerSetup& s) { s.rs232Port = u"COM9"; }},
        {"program 200", [](CSiltaTriggerSetup& s) { s.entries[7].program = 200; }},
        {"bytes past the count", [](CSiltaTriggerSetup& s) { s.entries[3] = {{0x01, 0x02, 0x03}, 1, -1}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSiltaTriggerSetup setup;
        setup.midiChannel = 4;
        c.set(setup);
        // The copy is taken after the case is applied and before the dialog can write. The flag
        // changed is the one field that OK may alter.
        CSiltaTriggerSetup expected = setup;
        expected.changed = 1;
        test::CSiltaScriptedPrompt prompt;
        CSiltaTriggerDlg dialog(setup, {u"keys"}, prompt);
        dialog.show();
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(setup, expected);
        EXPECT_TRUE(prompt.messages.empty());
    }
}

}  // namespace
}  // namespace silta
