// The floating macro buttons belong to the document whose macro file made them: with two
// documents open, each having a button for the same macro, loading, closing and changing
// one document's buttons leaves the other's as they were; and buttons are on top after a
// restart when the options say so.

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

#include "client/widgets/color_buttons.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/frame/document_window.h"
#include "tests/client/window/floaters/macro_windows_fixture.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

class MacroButtonsOfDocuments : public MacroWindowsTest {
protected:
    void SetUp() override {
        MacroWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        later = app->NewDocument(CSiltaDocumentWindow::Kind::kScript);
        ASSERT_NE(later, nullptr);
        ASSERT_EQ(app->ActiveDocumentWindow(), later);
        // Macro 12 again, with a button of its own.
        ASSERT_TRUE(later->Document().LoadMacroFile(
            WriteMacroFile("later.tqm", u"12, Default, Default, Default, 400, 100, 550, 230", u"Cut", u"12"), true));
    }
    // The macro number and font size of each of a document's SetFloatMacroButton lines.
    static std::vector<std::string> ButtonLines(CSiltaDocumentWindow& window) {
        std::u16string file;
        window.Document().StoreMacroFile(file);
        std::vector<std::string> lines;
        constexpr std::u16string_view kLine = u"SetFloatMacroButton(";
        for (size_t at = file.find(kLine); at != std::u16string::npos; at = file.find(kLine, at + 1)) {
            const size_t number = at + kLine.size();
            const size_t font = file.find(u", ", file.find(u", ", file.find(u", ", number) + 2) + 2) + 2;
            lines.push_back(Narrow(file.substr(number, file.find(u',', number) - number)) + ", " +
                            Narrow(file.substr(font, file.find(u',', font) - font)));
        }
        return lines;
    }
    std::vector<QString> Titles() const {
        std::vector<QString> titles;
        for (const CSiltaMacroDlg* window : app->MacroButtons()->List()) titles.push_back(window->windowTitle());
        return titles;
    }

    CSiltaDocumentWindow* later = nullptr;
};

TEST_F(MacroButtonsOfDocuments, LoadingAnotherDocumentsFileKeepsTheFirstDocumentsButton) {
    EXPECT_EQ(Titles(), (std::vector<QString>{"Macro 12 Fade", "Macro 12 Cut"}));
    EXPECT_EQ(ButtonLines(*document), std::vector<std::string>{"12, 14"});
    EXPECT_EQ(ButtonLines(*later), std::vector<std::string>{"12, Default"});
}

// The main window's caption names the active document and its macro file; the maximised
// document window has no caption of its own to show them.
TEST_F(MacroButtonsOfDocuments, TheMainWindowsCaptionNamesTheMacroFile) {
    const QString title = QString::fromStdU16String(later->Document().GetTitle());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Siltavox - ") + title + QStringLiteral(" + later.tqm"));
    later->Document().OnCloseMacroFile();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Siltavox - ") + title);
}

// A click on a button runs the macro of the button's document, not of the active one,
// which holds another macro under the same number.
TEST_F(MacroButtonsOfDocuments, AClickRunsTheMacroOfTheButtonsOwnDocument) {
    ASSERT_EQ(app->ActiveDocumentWindow(), later);
    ASSERT_FALSE(document->IsModified());
    ASSERT_FALSE(later->IsModified());
    CSiltaMacroDlg& fade = *app->MacroButtons()->List().front();
    ASSERT_EQ(fade.windowTitle(), QStringLiteral("Macro 12 Fade"));
    QTest::mouseClick(&fade.Button(), Qt::LeftButton);
    EXPECT_TRUE(document->IsModified()) << "a run marks its document";
    EXPECT_FALSE(later->IsModified());
}

// Closing one document's macro file, or the document, takes only its own buttons.
class ClosingTheLaterDocuments : public MacroButtonsOfDocuments, public testing::WithParamInterface<bool> {};

TEST_P(ClosingTheLaterDocuments, MacroFileOrDocumentKeepsTheFirstDocumentsButton) {
    if (GetParam()) app->CloseDocument(*later);
    else later->Document().OnCloseMacroFile();
    EXPECT_TRUE(prompt.messages.empty()) << "nothing of the later document changed";
    EXPECT_EQ(Titles(), std::vector<QString>{"Macro 12 Fade"});
    EXPECT_TRUE(app->MacroButtons()->List().front()->isVisible());
    EXPECT_EQ(ButtonLines(*document), std::vector<std::string>{"12, 14"});
}

INSTANTIATE_TEST_SUITE_P(MacroFileOrDocument, ClosingTheLaterDocuments, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Document" : "MacroFile");
                         });

// Moving one document's button marks only that document's macro file changed.
TEST_F(MacroButtonsOfDocuments, AButtonMovedMarksOnlyItsOwnDocumentsMacroFileChanged) {
    CSiltaMacroDlg& cut = *app->MacroButtons()->List().back();
    ASSERT_EQ(cut.windowTitle(), QStringLiteral("Macro 12 Cut"));
    cut.move(cut.pos() + QPoint(30, 20));

    prompt.answers.push_back(PromptAnswer::kNo);
    document->Document().OnCloseMacroFile();
    EXPECT_TRUE(prompt.messages.empty()) << "the first document's buttons did not change";
    later->Document().OnCloseMacroFile();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages.front().text, QStringLiteral("Save changes to later.tqm macro file?"));
}

// A restart: the last document and its macro file reopen, with the options the last run
// stored.
class MacroButtonsOnTopAfterARestart : public MacroWindowsTest, public testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override {
        MachineDword("TopmostFlags", GetParam());
        UserString("Recent File List", "File1", WriteScript("last.tqs"));
        UserString("Recent Macro File List", "MacroFile1",
                   WriteMacroFile("last.tqm", u"12, Default, Default, Default, 100, 100, 250, 230", u"Fade", u"12"));
        SettingsStore user = User();
        ASSERT_TRUE(user.WriteDword("Software\\Siltavox\\Client\\Settings", "Autoload", 1));
        ASSERT_TRUE(MakeApp().InitInstance({}));
    }
};

TEST_P(MacroButtonsOnTopAfterARestart, TopmostFlagsBitOneKeepsTheFilesButtonsOnTop) {
    ASSERT_EQ(app->MacroButtons()->List().size(), 1u);
    const CSiltaMacroDlg& fade = *app->MacroButtons()->List().front();
    EXPECT_EQ(fade.windowTitle(), QStringLiteral("Macro 12 Fade"));
    ASSERT_NE(fade.windowHandle(), nullptr);
    const bool onTop = (GetParam() & 0x02) != 0;
    EXPECT_EQ(fade.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
}

INSTANTIATE_TEST_SUITE_P(TopmostFlags, MacroButtonsOnTopAfterARestart, testing::Values(0u, 1u, 2u, 3u));

}  // namespace
}  // namespace silta::test
