// Closing the document's macros: when the operator is asked, what each answer does, what
// autoload becomes, and what a close leaves behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "client/core/document/document_commands.h"
#include "client/core/document/document_tqs.h"
#include "client/core/options/options.h"
#include "tests/client/core/document/document_commands_fixture.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/text.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using test::MacroFileText;
using test::Narrow;

// Drives the calls that close macros or the whole document against a scripted host, then checks
// which question was asked and what state is left. MacroCloseDocument builds the starting state
// with OpenFile or Record, and ExpectClosed defines what an emptied document looks like. Answers
// are queued in the host before the call; questions, messages and the title are read back from it
// afterwards. A load is refused while a file is open or macros are modified, so a successful
// reload after a close also shows that both flags were cleared.
constexpr std::u16string_view kFile =
    u"\r\nMacro(\"Gain\", 4, True)\r\n{\r\n   SetChannelAnalogSettings(ID 1, Out 1, -3 dB);\r\n}\r\n";

// A document with one device, and the macro states a close meets.
class MacroCloseDocument : public test::MacroDocumentFixture {
public:
    // EXPECT is used because ASSERT returns from its function and does not compile in a
    // constructor. Record needs the device, as it changes the gain of device 0.
    MacroCloseDocument() { EXPECT_TRUE(doc.network.SetDevice(21, 0)); }

    void OpenFile() {
        // The configuration line sets a trigger and kFile defines button 4, so a later close has
        // both kinds of state to clear.
        path = Write(MacroFileText(u"   SetTriggerMIDI(2, Program 3);\r\n", kFile), "show.tqm");
        ASSERT_TRUE(doc.LoadMacroFile(path, true));
        // Files count from 1 and the document from 0: trigger 2 is entries[1], and Program 3 is
        // stored as 2.
        ASSERT_EQ(doc.triggerSetup.entries[1].program, 2);
    }
    // A macro recorded on button 6, without a macro file.
    void Record() {
        // The first call starts the recording and the second ends it, so the gain change between
        // them is what gets recorded. The choice must be set before the second call, which takes
        // it as the dialog's result: index 5 is button 6.
        doc.OnRecordMacro();
        doc.network.GetDevice(0)->SetGain(8, -7);
        Macros().macroChoice = CSiltaNewMacroChoice{5, u"Recorded", false};
        doc.OnRecordMacro();
        ASSERT_EQ(doc.macrosModified, 1u);
        ASSERT_EQ(doc.macroButtons[5].defined, 1u);
    }
    void ExpectClosed(const std::string& what) {
        for (uint32_t n = 0; n < 40; ++n) {
            EXPECT_EQ(doc.macroButtons[n], CSiltaMacroButton{}) << what;
            EXPECT_EQ(Macros().captions[n], u"") << what;
        }
        EXPECT_TRUE(doc.macroScript.empty()) << what;
        EXPECT_EQ(doc.macroFileOpen, 0u) << what;
        EXPECT_EQ(doc.macrosModified, 0u) << what;
        EXPECT_TRUE(doc.macroFileName.empty()) << what;
        EXPECT_TRUE(doc.GetMacroFilePath().empty()) << what;
        EXPECT_EQ(host.shownTitle, u"Show") << what;
        EXPECT_EQ(doc.triggerSetup.changed, 0) << what;
        // Programs are stored from 0, so 0 already means Program 1 and an entry without a program
        // has to hold -1.
        for (const CSiltaTriggerEntry& e : doc.triggerSetup.entries) {
            EXPECT_EQ(e.count, 0u) << what;
            EXPECT_EQ(e.program, -1) << what;
        }
        EXPECT_FALSE(Macros().buttonsChanged) << what;
    }

    fs::path path;
};

// The document state is kept apart from the gtest base so that the table test can build a fresh
// one for each case, while the TEST_F tests inherit it.
class MacroClose : public ::testing::Test, public MacroCloseDocument {};

struct MacroCloseCase {
    const char* what;
    std::function<void(MacroCloseDocument&)> setUp;
    std::optional<DocumentAnswer> answer;  // none: no question expected
    std::u16string_view question;
    bool closed;
    uint32_t autoload;
};

TEST(MacroCloseAnswers, QuestionAnswerAndAutoload) {
    // The question names the file when one is open and speaks of recorded macros otherwise, even
    // if only the triggers changed. Answering No after a recording leaves autoload at 0, while No
    // with a file open leaves it at 1.
    const MacroCloseCase cases[] = {
        {"nothing to close", [](MacroCloseDocument&) {}, std::nullopt, u"", true, 0},
        {"an unchanged file closes without a question", [](MacroCloseDocument& t) { t.OpenFile(); }, std::nullopt, u"", true,
         1},
        {"recorded macros dropped", [](MacroCloseDocument& t) { t.Record(); }, DocumentAnswer::kNo, u"Save recorded macros?",
         true, 0},
        {"recorded macros kept open", [](MacroCloseDocument& t) { t.Record(); }, DocumentAnswer::kCancel,
         u"Save recorded macros?", false, 1},
        {"moved floating buttons of a file, not saved",
         [](MacroCloseDocument& t) {
             t.OpenFile();
             // This flag lives on the window side, not in the document, and is the one change made
             // here, so it must be enough to raise the question.
             t.Macros().buttonsChanged = true;
         },
         DocumentAnswer::kNo, u"Save changes to show.tqm macro file?", true, 1},
        {"changed triggers alone ask", [](MacroCloseDocument& t) { t.doc.triggerSetup.changed = 1; }, DocumentAnswer::kNo,
         u"Save recorded macros?", true, 1},
    };
    for (const MacroCloseCase& c : cases) {
        MacroCloseDocument t;
        c.setUp(t);
        if (c.answer) t.host.answers.push_back(*c.answer);
        // No case expects 7, so a close that leaves autoload untouched fails every row.
        t.doc.autoload = 7;
        t.doc.OnCloseMacroFile();
        if (c.answer) {
            // Fatal, because the next line reads questions[0].
            ASSERT_EQ(t.host.questions.size(), 1u) << c.what;
            EXPECT_EQ(Narrow(t.host.questions[0]), Narrow(c.question)) << c.what;
        } else {
            EXPECT_TRUE(t.host.questions.empty()) << c.what;
        }
        EXPECT_EQ(t.doc.autoload, c.autoload) << c.what;
        // A row that stays open has to use Record, since the check looks for the macro at index 5.
        if (c.closed) t.ExpectClosed(c.what);
        else EXPECT_EQ(t.doc.macroButtons[5].defined, 1u) << c.what;
        EXPECT_TRUE(t.host.messages.empty()) << c.what;
    }
}

TEST_F(MacroClose, YesSavesTheFileThenCloses) {
    OpenFile();
    // Index 3 is kFile's button 4. Clearing it marks the macros as modified, which makes the close
    // ask.
    doc.ClearMacroButton(3);
    host.answers.push_back(DocumentAnswer::kYes);
    doc.OnCloseMacroFile();
    ExpectClosed("saved and closed");
    EXPECT_EQ(doc.autoload, 1u);
    ASSERT_TRUE(doc.LoadMacroFile(path, false));
    EXPECT_EQ(doc.macroButtons[3].defined, 0u) << "the file was saved without the deleted macro";
    // The trigger was not touched, so the save must write the configuration block back along with
    // the remaining macros.
    EXPECT_EQ(doc.triggerSetup.entries[1].program, 2);
}

TEST_F(MacroClose, YesForRecordedMacrosAsksForAFile) {
    Record();
    // No saveChoice is set yet, so the save dialog returns nothing. Yes followed by a cancelled
    // dialog must count as a refused close, or the recording would be lost.
    host.answers = {DocumentAnswer::kYes};
    doc.OnCloseMacroFile();  // the save dialog is cancelled
    EXPECT_EQ(Macros().proposedNames, std::vector<std::u16string>{u"Siltavox 1"});
    EXPECT_EQ(doc.macroButtons[5].defined, 1u);
    EXPECT_EQ(doc.macrosModified, 1u);

    Macros().saveChoice = dir.Path() / "recorded.tqm";
    // The cancelled attempt left macrosModified at 1, so the second close asks again and needs its
    // own answer.
    host.answers = {DocumentAnswer::kYes};
    doc.OnCloseMacroFile();
    ExpectClosed("saved to the chosen file");
    EXPECT_EQ(doc.autoload, 1u);
    ASSERT_TRUE(doc.LoadMacroFile(dir.Path() / "recorded.tqm", false));
    // The false given in Record comes back from the file as 0 in the second field.
    EXPECT_EQ(doc.macroButtons[5], (CSiltaMacroButton{1, 0, u"Recorded"}));
}

TEST_F(MacroClose, AFailedSaveShowsItsMessageAndClosesNothing) {
    OpenFile();
    doc.ClearMacroButton(3);
    fs::remove(path);
    // The subfolder keeps the folder from being empty, so a plain remove cannot clear the way for
    // the save either.
    fs::create_directories(path / "inside");  // the file's place is taken by a folder
    host.answers.push_back(DocumentAnswer::kYes);
    doc.OnCloseMacroFile();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Narrow(host.messages[0].text), "Failed to save macro file.\n\n" + path.string() + ": Is a directory.");
    EXPECT_EQ(host.messages[0].icon, DocumentMessageIcon::kError);
    EXPECT_EQ(doc.macroFileOpen, 1u);
    EXPECT_EQ(doc.macrosModified, 1u);
    // Triggers and title are checked too, because a close that clears before it knows the result
    // of the save would lose them.
    EXPECT_EQ(doc.triggerSetup.entries[1].program, 2);
    EXPECT_EQ(host.shownTitle, u"Show + show.tqm");
}

TEST_F(MacroClose, TheDocumentClosesOnlyWhenTheMacrosLetIt) {
    Record();
    doc.synchronizing = 1;
    EXPECT_TRUE(doc.QueryCloseMacros()) << "while synchronizing nothing is asked";
    EXPECT_TRUE(host.questions.empty());
    doc.synchronizing = 0;

    host.answers = {DocumentAnswer::kCancel};
    EXPECT_FALSE(doc.QueryCloseMacros());
    // SaveModified asks about the macros itself, so it needs a second answer. On Cancel it must
    // stop before the framework's own question and before autoload is stored.
    host.answers = {DocumentAnswer::kCancel};
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(host.frameworkQuestions, 0);
    EXPECT_TRUE(host.storedAutoload.empty());

    host.answers = {DocumentAnswer::kNo};
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(host.storedAutoload, std::vector<uint32_t>{0}) << "recorded macros dropped: no autoload";
}

TEST(MacroCloseWhileRecording, TheRecordingEndsWithALineAndTheRecordButtonBack) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        MacroCloseDocument t;
        t.doc.OnRecordMacro();
        ASSERT_EQ(t.Macros().recordText, u"  Stop  ");
        // Gives the running recording some content, so the warning below is about a change that is
        // really dropped.
        t.doc.network.GetDevice(0)->SetGain(8, -7);
        test::CommandsFakeSession session;
        // The same end of recording is expected whether or not the session runs.
        session.running = online;
        test::RecordingCommandHost commandHost(session);
        CSiltaOptions options;
        CSiltaDocumentDialogs dialogs;
        CSiltaDocumentCommands commands(t.doc, options, commandHost, dialogs);
        commands.OnCloseDocument();

        EXPECT_EQ(t.doc.recording, 0u);
        EXPECT_EQ(t.Macros().recordText, u"Record");
        EXPECT_EQ(t.Macros().recordImage, 0u);
        EXPECT_EQ(t.Macros().dialogs, 0) << "a closing document offers no macro";
        ASSERT_EQ(t.Macros().logs.size(), 1u);
        EXPECT_EQ(Narrow(t.Macros().logs[0].text),
                  "Macro recording stopped: the document was closed before Stop, so nothing was recorded.");
        EXPECT_EQ(t.Macros().logs[0].caption, kLogWarning);
    }
}

}  // namespace
}  // namespace silta
