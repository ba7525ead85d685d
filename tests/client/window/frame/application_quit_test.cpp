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

}  // namespace
}  // namespace silta::test
