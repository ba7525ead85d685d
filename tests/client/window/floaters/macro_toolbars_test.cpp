// The macro windows of a whole client: a macro file's names on the five toolbars and its
// floating button, a click that runs the macro and moves the highlight, the View entries
// that show and hide the bars and buttons, Delete asking first, and the Record button
// offering the recorded commands as the new macro.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "client/core/app/macro_toolbar_commands.h"
#include "client/dialogs/new_macro_dialog.h"
#include "client/widgets/color_buttons.h"
#include "client/widgets/list_control.h"
#include "client/window/frame/document_window.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/frame/main_frame.h"
#include "tests/client/window/floaters/macro_windows_fixture.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

TEST_F(MacroWindowsTest, NamesOnTheBarsAndTheButtonAClickRunsAndHighlights) {
    CSiltaMacroToolBar& bank0 = frame->MacroToolBar(1);
    EXPECT_EQ(bank0.MacroAction(3)->text(), QStringLiteral("Fade"));
    EXPECT_TRUE(bank0.MacroAction(3)->isEnabled());
    EXPECT_EQ(frame->MacroToolBar(0).MacroAction(0)->text(), QStringLiteral("   Void   "));
    EXPECT_FALSE(frame->MacroToolBar(0).MacroAction(0)->isEnabled());

    ASSERT_EQ(app->MacroButtons()->List().size(), 1u);
    CSiltaMacroDlg& button = *app->MacroButtons()->List().front();
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(button.windowTitle(), QStringLiteral("Macro 12 Fade"));
    frame->MacroToolBar(0).MarkLastRunButton(2);
    QTest::mouseClick(&button.Button(), Qt::LeftButton);
    // Running macro 12 marks the fourth button of the first extended bar only.
    EXPECT_EQ(bank0.MarkedPlace(), 3);
    for (size_t bar : {0u, 2u, 3u, 4u}) EXPECT_EQ(frame->MacroToolBar(bar).MarkedPlace(), -1);

    // The toolbar's own button runs it too.
    frame->MacroToolBar(1).MarkLastRunButton(-1);
    bank0.MacroAction(3)->trigger();
    EXPECT_EQ(bank0.MarkedPlace(), 3);
}

// A name shows on its toolbar button and its floating button as typed: no "&" taken as
// a shortcut key, no "..." or blanks taken away.
TEST_F(MacroWindowsTest, AMacroNameShowsOnItsButtonsAsTyped) {
    // What a button shows: "&&" draws one "&"; a lone "&" would underline the next letter.
    const auto shown = [](const QAbstractButton& button) {
        EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty()) << button.text().toStdString();
        EXPECT_TRUE(button.shortcut().isEmpty());
        return QString(button.text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    };
    for (const QString& name : {QStringLiteral("R&D"), QStringLiteral("Wait..."), QStringLiteral("   Mix   ")}) {
        SCOPED_TRACE(name.toStdString());
        document->Document().OnCloseMacroFile();
        ASSERT_TRUE(document->Document().LoadMacroFile(
            WriteMacroFile("names.tqm", u"12, 0x123456, 0x00ff00, 14, 100, 100, 250, 230", name.toStdU16String(),
                           u"12"),
            true));
        frame->UpdateCommandUi();
        CSiltaMacroToolBar& bank0 = frame->MacroToolBar(1);
        const auto* tool = qobject_cast<QAbstractButton*>(bank0.widgetForAction(bank0.MacroAction(3)));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(shown(*tool), name);
        ASSERT_EQ(app->MacroButtons()->List().size(), 1u);
        EXPECT_EQ(shown(app->MacroButtons()->List().front()->Button()), name);
    }
}

TEST_F(MacroWindowsTest, EachViewEntryTogglesItsBarAndF7TheButtons) {
    for (size_t bar = 0; bar < kMacroToolbars.size(); ++bar) {
        SCOPED_TRACE(bar);
        QAction* toggle = frame->Action(kMacroToolbars[bar].toggle);
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isChecked());
        toggle->trigger();
        EXPECT_FALSE(frame->MacroToolBar(bar).isVisible());
        EXPECT_FALSE(toggle->isChecked());
        toggle->trigger();
        EXPECT_TRUE(frame->MacroToolBar(bar).isVisible());
    }
    QAction* f7 = frame->Action(kCmdMacroButtons);
    ASSERT_NE(f7, nullptr);
    EXPECT_EQ(f7->shortcut(), QKeySequence(Qt::Key_F7));
    f7->trigger();
    EXPECT_FALSE(app->MacroButtons()->List().front()->isVisible());
    f7->trigger();
    EXPECT_TRUE(app->MacroButtons()->List().front()->isVisible());
    ASSERT_NE(frame->Action(kCmdFloaters), nullptr);
    EXPECT_EQ(frame->Action(kCmdFloaters)->shortcut(), QKeySequence(Qt::Key_F8));
}

// A button window floats apart from the main window, whose shortcuts miss it: the keys of
// table 160 pressed on the button run the main window's commands, as on a floating meter.
TEST_F(MacroWindowsTest, TheKeysOfTheFloatingWindowsRunOnAButtonWindow) {
    CSiltaMacroDlg& window = *app->MacroButtons()->List().front();
    // Moved, the button makes Ctrl+N's closing ask about the macro file first; the scripted
    // answer cancels, so the document and its button stay for the keys after it.
    window.move(window.pos() + QPoint(10, 10));
    std::vector<uint32_t> ran;
    for (QAction* action : frame->findChildren<QAction*>())
        if (action->data().toUInt() != 0)
            QObject::connect(action, &QAction::triggered, [&ran, action] { ran.push_back(action->data().toUInt()); });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint32_t command;  // 0: none
    } cases[] = {
        {Qt::Key_L, Qt::ControlModifier, kCmdToggleLog},  {Qt::Key_N, Qt::ControlModifier, kCmdFileNew},
        {Qt::Key_O, Qt::ControlModifier, kCmdFileOpen},   {Qt::Key_S, Qt::ControlModifier, kCmdFileSave},
        {Qt::Key_F8, Qt::NoModifier, kCmdFloaters},       {Qt::Key_F6, Qt::NoModifier, 0},
        {Qt::Key_F7, Qt::NoModifier, kCmdMacroButtons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ran.clear();
        QTest::keyClick(&window.Button(), c.key, c.modifiers);
        EXPECT_EQ(ran, c.command != 0 ? std::vector<uint32_t>{c.command} : std::vector<uint32_t>{});
    }
    // F7 hid the buttons, the one pressed on included.
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(app->MacroButtons()->Shown());
}

// The button windows serve every document, but each document's macro file saves only the
// buttons its own file made or that were opened while it was active: with two documents
// open, neither writes the other's.
TEST_F(MacroWindowsTest, EachDocumentsMacroFileWritesOnlyItsOwnButtons) {
    CSiltaDocumentWindow* later = app->NewDocument(CSiltaDocumentWindow::Kind::kScript);
    ASSERT_NE(later, nullptr);
    ASSERT_NE(later, document);
    ASSERT_EQ(app->ActiveDocumentWindow(), later);
    ASSERT_TRUE(later->Document().LoadMacroFile(
        WriteMacroFile("later.tqm", u"3, Default, Default, Default, 400, 100, 550, 230", u"Cut", u"3"), true));
    // The later document, active, shows macro 5 as a button too.
    app->OnMacroToolbarCommand(kCmdShowAsFloatingButton, 4);
    ASSERT_EQ(app->MacroButtons()->List().size(), 3u);

    const auto buttonLines = [](const CSiltaDocumentWindow& window) {
        std::u16string file;
        const_cast<CSiltaDocumentWindow&>(window).Document().StoreMacroFile(file);
        std::vector<std::string> numbers;
        for (size_t at = file.find(u"SetFloatMacroButton("); at != std::u16string::npos;
             at = file.find(u"SetFloatMacroButton(", at + 1))
            numbers.push_back(Narrow(file.substr(at + 20, file.find(u',', at) - at - 20)));
        return numbers;
    };
    EXPECT_EQ(buttonLines(*document), std::vector<std::string>{"12"});
    EXPECT_EQ(buttonLines(*later), (std::vector<std::string>{"3", "5"}));
}

// A coloured button from a file shows the file's colours and writes them back unchanged.
TEST_F(MacroWindowsTest, AButtonsColoursReadFromTheFileShowAndSaveAsTheyWere) {
    ASSERT_EQ(app->MacroButtons()->List().size(), 1u);
    const CColorButton& button = app->MacroButtons()->List().front()->Button();
    EXPECT_EQ(button.TextColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(button.FaceColor(), QColor(0x00, 0xFF, 0x00));
    std::u16string file;
    document->Document().StoreMacroFile(file);
    EXPECT_NE(file.find(u"SetFloatMacroButton(12, 0x123456, 0x00ff00, 14, "), std::u16string::npos) << Narrow(file);
}

// A right click opens the "MacroCommands" menu only over an enabled macro button: not over
// a void one, the Record button or the separator. The command chosen goes to the macro
// of the button clicked.
TEST_F(MacroWindowsTest, OnlyAnEnabledMacroButtonOpensItsMenu) {
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CSiltaMacroToolBar& first = frame->MacroToolBar(0);
    CSiltaMacroToolBar& bank0 = frame->MacroToolBar(1);
    std::vector<std::pair<int, int>> opened;  // bar, place
    for (CSiltaMacroToolBar* bar : {&first, &bank0})
        bar->menuRunner = [&opened, bar](int place, const QPoint&) -> uint16_t {
            opened.push_back({bar->Bank(), place});
            return kCmdShowAsFloatingButton;
        };
    std::vector<uint32_t> chosen;
    QObject::connect(&bank0, &CSiltaMacroToolBar::macroMenuCommand,
                     [&](uint16_t, uint32_t macro) { chosen.push_back(macro); });
    const auto rightClick = [](CSiltaMacroToolBar& bar, QAction* action) {
        QWidget* button = bar.widgetForAction(action);
        ASSERT_NE(button, nullptr);
        const QPoint at = button->geometry().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar.mapToGlobal(at));
        QApplication::sendEvent(&bar, &event);
    };
    QAction* record = frame->Action(kCmdRecordMacro);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(first.actions().indexOf(record), 0);
    QAction* separator = first.actions().at(1);
    ASSERT_TRUE(separator->isSeparator());
    rightClick(first, record);
    rightClick(first, separator);
    ASSERT_FALSE(first.MacroAction(0)->isEnabled());
    rightClick(first, first.MacroAction(0));  // void
    EXPECT_TRUE(opened.empty());
    rightClick(bank0, bank0.MacroAction(3));  // macro 12 "Fade"
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(chosen, std::vector<uint32_t>{11});
}

// A defined macro's caption is its name, even an empty one (New Macro takes an empty name):
// its toolbar button and floating buttons show it, enabled, from the file, from Show As
// Floating Button and from a rename. "Void" is only for a button with no macro.
TEST_F(MacroWindowsTest, AMacroWithAnEmptyNameIsNotVoid) {
    // Even a macro named as a void button's caption is defined.
    for (const std::u16string_view macroName : {u"", u"   Void   "}) {
        const QString name = QString::fromStdU16String(std::u16string(macroName));
        SCOPED_TRACE(name.toStdString());
        // The floating button shown in the round before changed the file: not saved.
        if (!macroName.empty()) prompt.answers.push_back(PromptAnswer::kNo);
        document->Document().OnCloseMacroFile();
        ASSERT_TRUE(document->Document().LoadMacroFile(
            WriteMacroFile("unnamed.tqm", u"3, 0x123456, 0x00ff00, 14, 100, 100, 250, 230", macroName, u"3"), true));
        frame->UpdateCommandUi();
        QAction* unnamed = frame->MacroToolBar(0).MacroAction(2);
        EXPECT_EQ(unnamed->text(), name);
        EXPECT_TRUE(unnamed->isEnabled());
        const auto floating = [this](uint32_t macro) -> CSiltaMacroDlg* {
            for (CSiltaMacroDlg* window : app->MacroButtons()->List())
                if (window->MacroIndex() == macro) return window;
            return nullptr;
        };
        ASSERT_NE(floating(2), nullptr);
        EXPECT_EQ(floating(2)->Button().text(), name);
        EXPECT_TRUE(floating(2)->Button().isEnabled());

        // Show As Floating Button on it: a file whose only floating button is another, void.
        document->Document().OnCloseMacroFile();
        ASSERT_TRUE(document->Document().LoadMacroFile(
            WriteMacroFile("unshown.tqm", u"6, 0x123456, 0x00ff00, 14, 100, 100, 250, 230", macroName, u"3"), true));
        frame->UpdateCommandUi();
        ASSERT_EQ(floating(2), nullptr);
        app->OnMacroToolbarCommand(kCmdShowAsFloatingButton, 2);
        ASSERT_NE(floating(2), nullptr);
        EXPECT_EQ(floating(2)->Button().text(), name);
        EXPECT_TRUE(floating(2)->Button().isEnabled());
        EXPECT_EQ(frame->MacroToolBar(0).MacroAction(2)->text(), name);
        // A button with no macro stays void.
        ASSERT_NE(floating(5), nullptr);
        EXPECT_EQ(floating(5)->Button().text(), QStringLiteral("Void"));
        EXPECT_FALSE(floating(5)->Button().isEnabled());
        EXPECT_EQ(frame->MacroToolBar(0).MacroAction(5)->text(), QStringLiteral("   Void   "));
    }
}

TEST_F(MacroWindowsTest, DeleteAsksWithTheCaptionAndCancelKeepsTheMacro) {
    prompt.answers.push_back(PromptAnswer::kCancel);
    app->OnMacroToolbarCommand(kCmdDeleteMacro, 11);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages.back().text, QStringLiteral("Delete \"Fade\" macro?"));
    EXPECT_EQ(frame->MacroToolBar(1).MacroAction(3)->text(), QStringLiteral("Fade"));
    prompt.answers.push_back(PromptAnswer::kOk);
    app->OnMacroToolbarCommand(kCmdDeleteMacro, 11);
    EXPECT_EQ(frame->MacroToolBar(1).MacroAction(3)->text(), QStringLiteral("   Void   "));
    // Its floating button stays, disabled and named "Void".
    CSiltaMacroDlg& button = *app->MacroButtons()->List().front();
    EXPECT_FALSE(button.Button().isEnabled());
    EXPECT_EQ(button.Button().text(), QStringLiteral("Void"));
}

// Stopping a recording opens "New Macro" with what was recorded as its summary.
TEST_F(MacroWindowsTest, TheNewMacroAfterRecordingListsTheRecordedCommands) {
    // A device whose line outputs take gains (output 1 is channel 8).
    CSiltaDocumentWindow* recorder = app->OpenDocumentFile(Q(WriteScript("record.tqs", 21).u16string()));
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(app->ActiveDocumentWindow(), recorder);
    frame->UpdateCommandUi();
    QAction* record = frame->Action(kCmdRecordMacro);
    ASSERT_NE(record, nullptr);
    record->trigger();
    ASSERT_EQ(recorder->Document().recording, 1u);
    {
        CSiltaNetworkLock lock(recorder->Document().network);
        recorder->Document().network.GetDevice(0)->SetGain(8, -9);
    }
    QString title;
    std::vector<QString> commands;
    answerDialog = [&](QDialog& dialog) {
        auto* newMacro = qobject_cast<CSiltaNewMacroDlg*>(&dialog);
        if (newMacro == nullptr) return int(QDialog::Rejected);
        title = dialog.windowTitle();
        for (int row = 0; row < newMacro->Summary().RowCount(); ++row)
            commands.push_back(newMacro->Summary().RowText(row, 1));
        return int(QDialog::Rejected);
    };
    record->trigger();
    EXPECT_EQ(recorder->Document().recording, 0u);
    EXPECT_EQ(title, QStringLiteral("New Macro"));
    EXPECT_EQ(commands, std::vector<QString>{QStringLiteral("Set channel analog settings")});
}

}  // namespace
}  // namespace silta::test
