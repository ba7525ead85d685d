// The macro menu's commands: Open, Save, Save As and Triggers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/document/document_tqs.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using test::MacroFileText;
using test::Narrow;

// Runs the menu commands with the dialog results set in advance: openChoice, saveChoice and
// triggerEdit stand for what the operator picks, and an unset one means Cancel. Each test calls
// the command on the document and then checks the buttons, file name, title and modified flag.
// Open goes through the close question before it loads, and a save without a file goes through the
// file dialog.
constexpr std::u16string_view kMacro = u"\r\nMacro(\"One\", 1, True)\r\n{\r\n}\r\n";

class MacroMenu : public test::MacroDocumentTest {
protected:
    // The file is written but not loaded, so each test starts with no macro file open.
    void SetUp() override { file = Write(MacroFileText(u"", kMacro), "one.tqm"); }
    // Recorded macros on button 2 without a macro file.
    void Recorded() {
        // The device is set here and not in SetUp because only a recording needs one. The choice's
        // index 1 is button 2.
        ASSERT_TRUE(doc.network.SetDevice(21, 0));
        doc.OnRecordMacro();
        doc.network.GetDevice(0)->SetGain(8, -7);
        Macros().macroChoice = CSiltaNewMacroChoice{1, u"Two", false};
        doc.OnRecordMacro();
        ASSERT_EQ(doc.macrosModified, 1u);
    }

    fs::path file;
};

TEST_F(MacroMenu, OpenClosesFirstThenLoadsAndNamesTheFile) {
    Macros().openChoice = file;
    doc.OnOpenMacroFile();
    EXPECT_EQ(doc.macroButtons[0].defined, 1u);
    EXPECT_EQ(doc.macroFileName, u"one.tqm");
    EXPECT_EQ(host.shownTitle, u"Show + one.tqm");

    // Opening another file while this one has unsaved changes asks first; Cancel keeps it.
    const fs::path other = Write(MacroFileText(u"", u"\r\nMacro(\"Nine\", 9, True)\r\n{\r\n}\r\n"), "nine.tqm");
    // Clearing the button is the unsaved change that makes the next open ask.
    doc.ClearMacroButton(0);
    Macros().openChoice = other;
    host.answers = {DocumentAnswer::kCancel};
    doc.OnOpenMacroFile();
    EXPECT_EQ(doc.macroFileName, u"one.tqm");
    EXPECT_EQ(doc.macroButtons[8].defined, 0u);

    // After No, the old macro must be gone as well as the new one present, since a load without
    // the close would be refused.
    host.answers = {DocumentAnswer::kNo};
    doc.OnOpenMacroFile();
    EXPECT_EQ(doc.macroFileName, u"nine.tqm");
    EXPECT_EQ(doc.macroButtons[8].defined, 1u);
    EXPECT_EQ(doc.macroButtons[0].defined, 0u);
    EXPECT_EQ(host.shownTitle, u"Show + nine.tqm");

    Macros().openChoice.reset();  // the dialog cancelled: nothing closes
    // No answer is queued: with no file chosen, the command must end before it asks or closes
    // anything.
    doc.OnOpenMacroFile();
    EXPECT_EQ(doc.macroFileOpen, 1u);
}

TEST_F(MacroMenu, SaveWithoutAFileAsksForOneAndNamesIt) {
    // With no file open and nothing modified, both commands return before they reach the dialog.
    doc.OnSaveMacroFile();
    doc.OnSaveMacroFileAs();
    EXPECT_TRUE(Macros().proposedNames.empty()) << "nothing to save";

    Recorded();
    Macros().saveChoice = dir.Path() / "recorded.tqm";
    doc.OnSaveMacroFile();
    // A recording has no file name yet, so a default is proposed. After this save the document has
    // a file, and Save As proposes that name instead.
    EXPECT_EQ(Macros().proposedNames, std::vector<std::u16string>{u"Siltavox 1"});
    EXPECT_TRUE(fs::exists(dir.Path() / "recorded.tqm"));
    EXPECT_EQ(doc.macroFileName, u"recorded.tqm");
    EXPECT_EQ(host.shownTitle, u"Show + recorded.tqm");
    EXPECT_EQ(doc.macroFileOpen, 1u);
    EXPECT_EQ(doc.macrosModified, 0u);

    Macros().saveChoice = dir.Path() / "copy.tqm";
    doc.OnSaveMacroFileAs();
    EXPECT_EQ(Macros().proposedNames.back(), u"recorded.tqm") << "Save As proposes the current name";
    EXPECT_EQ(doc.macroFileName, u"copy.tqm");
    EXPECT_EQ(doc.GetMacroFilePath(), (dir.Path() / "copy.tqm").u16string());
}

TEST_F(MacroMenu, SaveFailures) {
    ASSERT_TRUE(doc.LoadMacroFile(file, true));
    doc.ClearMacroButton(0);
    fs::remove(file);
    // A folder now stands where the open file was, so the plain save fails on its own path and
    // Save As fails when the same path is chosen.
    fs::create_directories(file / "inside");
    doc.OnSaveMacroFile();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Narrow(host.messages[0].text), "Failed to save macor file.\n\n" + file.string() + ": Is a directory.");
    EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kError);

    Macros().saveChoice = file;
    doc.OnSaveMacroFileAs();
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(Narrow(host.messages[1].text), "Failed to save macro file.\n\n" + file.string() + ": Is a directory.");
    // A failed save keeps the name and the modified flag, so the changes can still be saved
    // elsewhere.
    EXPECT_EQ(doc.macroFileName, u"one.tqm");
    EXPECT_EQ(doc.macrosModified, 1u);
}

TEST_F(MacroMenu, Triggers) {
    EXPECT_FALSE(doc.CanEditMacroTriggers()) << "no macro file and nothing modified";
    ASSERT_TRUE(doc.LoadMacroFile(file, true));
    EXPECT_TRUE(doc.CanEditMacroTriggers());
    // A loaded file alone is not enough: going online blocks editing, and going offline again must
    // allow it.
    Macros().runState.online = true;
    EXPECT_FALSE(doc.CanEditMacroTriggers()) << "offline only";
    Macros().runState.online = false;

    doc.OnMacroTriggers();  // cancelled
    EXPECT_EQ(doc.macrosModified, 0u);
    Macros().triggerEdit = true;
    doc.OnMacroTriggers();
    // An accepted edit counts as a macro change, so a later close will ask to save it; the
    // cancelled one above left the flag at 0.
    EXPECT_EQ(doc.macrosModified, 1u);
    EXPECT_EQ(doc.triggerSetup.entries[0].program, 5);
}

}  // namespace
}  // namespace silta
