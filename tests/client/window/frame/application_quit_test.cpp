// The client quitting on a signal while a dialog runs: the dialog's loop ends and counts
// as not answered, and from then on no question reaches the person and no dialog runs;
// the documents then close without asking, the modified one left as it is on disk.

// GCC 12 at -O2 takes the scripted prompt's moved-from optional<QString> for uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <QDialog>
#include <QTimer>

#include <fstream>
#include <iterator>

#include "tests/client/window/app_fixture.h"
#include "tests/support/file_text.h"

namespace silta::test {
namespace {

TEST_F(AppFixture, QuitDuringADialogEndsItAndNothingIsAskedOrWrittenAfterwards) {
    const std::filesystem::path script = WriteScript("one.tqs");
    const std::string before = test::ReadFileText(script);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({QString::fromStdString(script.string())}));
    client.ActiveDocumentWindow()->SetModifiedFlag(true);

    // A dialog in its own loop, as a person would leave it open; the signal comes meanwhile.
    answerDialog = [&client](QDialog& dialog) {
        QTimer::singleShot(0, [&client] { client.QuitOnSignal(); });
        return dialog.exec();
    };
    QDialog open;
    open.setResult(QDialog::Accepted);
    EXPECT_EQ(client.RunDialog(open), QDialog::Rejected);
    ASSERT_TRUE(client.Quitting());

    // Nothing more is shown: questions answer as a closed box would.
    QDialog later;
    EXPECT_EQ(client.RunDialog(later), QDialog::Rejected);
    EXPECT_EQ(dialogs.size(), 1u);
    struct Row {
        uint32_t style;
        PromptAnswer answer;
    };
    for (const Row row : {Row{kPromptYesNoCancel, PromptAnswer::kCancel}, Row{kPromptYesNo, PromptAnswer::kNo},
                          Row{kPromptOk, PromptAnswer::kOk}})
        EXPECT_EQ(client.Prompt().Message(nullptr, QStringLiteral("Save?"), row.style), row.answer);
    EXPECT_TRUE(prompt.messages.empty());

    client.ExitInstance();
    EXPECT_TRUE(client.Documents().empty());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(test::ReadFileText(script), before);
}


// Settings written at the close (the Autoload flag as the document closes, the window's
// layout, the log's column widths, the recent lists) that cannot be stored are said with each file and its reason:
// in a message while the window is there, on stderr when the client quits by a signal.
TEST_F(AppFixture, SettingsThatCannotBeStoredAtTheCloseAreSaid) {
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "quit by a signal" : "window closed");
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        prompt.messages.clear();
        // A folder in place of each file: no write can replace it.
        const auto block = [&client](std::string_view key) {
            const std::filesystem::path file = *client.Profile().KeyFile(key);
            std::filesystem::remove_all(file);
            std::filesystem::create_directories(file);
            return file;
        };
        const std::filesystem::path autoload = block("Software\\Siltavox\\Client\\Settings");
        const std::filesystem::path layout = block("Software\\Siltavox\\Client\\BarState");
        const std::filesystem::path columns = block("Software\\Siltavox\\Client\\LogDialog");
        const std::filesystem::path recent = block("Software\\Siltavox\\Client\\Recent File List");
        const std::string reason = ": Is a directory.";
        const std::string heading = "Some settings could not be stored: the next start uses those stored before.\n\n";
        if (bySignal) {
            client.QuitOnSignal();
            testing::internal::CaptureStderr();
            client.ExitInstance();
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, "SiltaClient: " + heading + layout.string() + reason + "\n" + columns.string() + reason +
                                "\n" + recent.string() + reason + "\n");
            EXPECT_TRUE(prompt.messages.empty());
        } else {
            ASSERT_TRUE(client.MainFrame()->close());
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text.toStdString(), heading + autoload.string() + reason + "\n" +
                                                                 layout.string() + reason + "\n" + columns.string() +
                                                                 reason + "\n" + recent.string() + reason);
            testing::internal::CaptureStderr();
            client.ExitInstance();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(prompt.messages.size(), 1u);
        }
        // A quit must not outlive its client: every later modal loop of the process would
        // end at once.
        CloseApp();
        for (const auto& file : {autoload, layout, columns, recent}) std::filesystem::remove_all(file);
    }
}

}  // namespace
}  // namespace silta::test
