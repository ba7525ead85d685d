/*
 * Checks the dialog that gives a macro its name and its button. For a new macro the name field
 * follows the chosen button until the user edits it, and OK on a used button asks before
 * overwriting. For an existing macro's properties, keeping the button asks nothing. Questions go
 * to a scripted prompt, which records each message and hands out the answers queued beforehand, so
 * an answer has to be pushed before the accept call that needs it.
 */
#include "client/dialogs/new_macro_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "client/widgets/list_control.h"
#include "platform/settings_store.h"
#include "tests/support_gui/accessible_edits.h"
#include "tests/support_gui/prompt_fake.h"

namespace silta {
namespace {

// Buttons 1 and 4 are in use and the rest stay empty, so tests can move to a button that fills the
// name and to one that clears it.
NewMacroSlots TwoUsedSlots() {
    NewMacroSlots macroSlots;
    macroSlots[1] = {u"Scene A", true, true};
    macroSlots[4] = {u"Scene B", false, true};
    return macroSlots;
}

TEST(NewMacroDialog, NameFollowsTheButtonUntilEditedAndOverwriteAsks) {
    test::CSiltaScriptedPrompt prompt;
    CSiltaNewMacroDlg dialog(TwoUsedSlots(), 0, false, nullptr, nullptr, prompt, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Macro"));
    dialog.ButtonList().setCurrentIndex(1);
    EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Scene A"));
    EXPECT_TRUE(dialog.ForceBox().isChecked());
    // Typing makes the name the user's own. From here on, choosing button 4 must not replace it
    // with "Scene B".
    QTest::keyClicks(&dialog.NameEdit(), QStringLiteral(" new"));
    dialog.ButtonList().setCurrentIndex(4);
    EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Scene A new"));  // edited: kept
    prompt.answers.push_back(PromptAnswer::kCancel);
    // Button 4 holds a macro, so OK asks first. Cancel leaves the dialog open with its entries,
    // and the second accept asks again and goes through.
    dialog.accept();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Overwrite existing \"Scene B\" macro?"));
    EXPECT_TRUE(dialog.isVisible());
    prompt.answers.push_back(PromptAnswer::kOk);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedButton(), 4u);
    EXPECT_EQ(dialog.Name(), u"Scene A new");
}

TEST(NewMacroDialog, ANameSetByAScreenReaderIsAnEditAndStays) {
    test::CSiltaScriptedPrompt prompt;
    CSiltaNewMacroDlg dialog(TwoUsedSlots(), 0, false, nullptr, nullptr, prompt, nullptr);
    dialog.ButtonList().setCurrentIndex(1);
    EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Scene A"));  // shown, not edited
    // Button 2 is empty, so the name is cleared. This shows that "Scene A", put there by the
    // dialog itself, did not count as an edit.
    dialog.ButtonList().setCurrentIndex(2);
    EXPECT_EQ(dialog.NameEdit().text(), QString());
    // Text set through the accessibility interface must count as an edit just as typed keys do, or
    // button 4 would overwrite it.
    test::AccessibleSetText(dialog.NameEdit(), QStringLiteral("Encore"));
    dialog.ButtonList().setCurrentIndex(4);
    EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Encore"));
    EXPECT_EQ(dialog.Name(), u"Encore");
}

TEST(NewMacroDialog, PropertiesKeepingTheButtonDoNotAskAndKeepTheirPlacement) {
    QTemporaryDir dir;
    SettingsStore profile{std::filesystem::path(dir.path().toStdString())};
    test::CSiltaScriptedPrompt prompt;
    {
        // Properties mode opened on button 1, with a settings store in which the dialog can keep
        // its size.
        CSiltaNewMacroDlg dialog(TwoUsedSlots(), 1, true, nullptr, nullptr, prompt, &profile);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Macro properties"));
        EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Scene A"));
        EXPECT_EQ(dialog.Summary().columnCount(), 5);
        // Even text set from code is cut to the field's length limit: 30 characters go in and 24
        // remain.
        dialog.NameEdit().setText(QString(30, QLatin1Char('x')));
        EXPECT_EQ(dialog.NameEdit().text().size(), 24);
        dialog.resize(600, 450);
        dialog.accept();
        // Button 1 is in use, but by the very macro being edited, so saving it back is no
        // overwrite.
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The first dialog has been destroyed by now, so the 600 by 450 size can come only from the
    // store.
    CSiltaNewMacroDlg again(TwoUsedSlots(), 1, true, nullptr, nullptr, prompt, &profile);
    EXPECT_EQ(again.size(), QSize(600, 450));
}

}  // namespace
}  // namespace silta

namespace silta {
namespace {

// Files hold names of any length: the dialog shows them whole and an untouched OK gives them
// back whole; only typing is held to 24 characters, and a longer name can only get shorter.
TEST(NewMacroDialog, ALongNameIsShownWholeAndOnlyTypingIsLimited) {
    const std::u16string longName = u"Front of house scene number 12";  // 30 characters
    NewMacroSlots macroSlots = TwoUsedSlots();
    macroSlots[1].name = longName;
    test::CSiltaScriptedPrompt prompt;
    {
        CSiltaNewMacroDlg dialog(macroSlots, 1, true, nullptr, nullptr, prompt, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.NameEdit().text().toStdU16String(), longName);
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Name(), longName);
    }
    {
        CSiltaNewMacroDlg dialog(macroSlots, 1, true, nullptr, nullptr, prompt, nullptr);
        dialog.show();
        // Puts the cursor at the end with nothing selected, so the keys that follow append and do
        // not replace the name.
        dialog.NameEdit().end(false);
        QTest::keyClicks(&dialog.NameEdit(), QStringLiteral("3"));
        EXPECT_EQ(dialog.Name(), longName) << "nothing is added past the length held";
        // Backspace leaves 29 characters, and that becomes the new limit: neither "3" nor "4" is
        // taken, although the name once had 30.
        QTest::keyClick(&dialog.NameEdit(), Qt::Key_Backspace);
        QTest::keyClicks(&dialog.NameEdit(), QStringLiteral("34"));
        EXPECT_EQ(dialog.Name(), longName.substr(0, 29)) << "a shortened name does not grow again";
    }
    {
        // New-macro mode: a short slot's name takes typing up to 24 characters.
        CSiltaNewMacroDlg dialog(macroSlots, 1, false, nullptr, nullptr, prompt, nullptr);
        // Moving from the 30-character name to the 7-character "Scene B" must bring the limit back
        // to 24. Of the typed tail 17 characters fit, so " added" is dropped.
        dialog.ButtonList().setCurrentIndex(4);
        EXPECT_EQ(dialog.NameEdit().text(), QStringLiteral("Scene B"));
        dialog.NameEdit().end(false);
        QTest::keyClicks(&dialog.NameEdit(), QStringLiteral(" with a long tail added"));
        EXPECT_EQ(dialog.Name(), u"Scene B with a long tail");
    }
}

}  // namespace
}  // namespace silta
