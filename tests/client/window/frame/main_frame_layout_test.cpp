// The main window's layout as the operator leaves it comes back at the next start: where
// the bars are docked, which are shown, the graphic size, and the log bar's kept sizes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QSplitter>
#include <QComboBox>
#include <QDockWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "client/core/app/app_command_ids.h"
#include "client/window/frame/child_frame.h"
#include "client/core/app/dlg_bar_sizes.h"
#include "client/core/document/document_commands_ids.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "client/window/frame/document_window.h"
#include "client/window/frame/main_frame.h"
#include "tests/client/window/app_fixture.h"

namespace silta::test {
namespace {

class MainFrameLayoutTest : public AppFixture {
protected:
    // A client started as the operator starts it.
    CSiltaMainFrame& Start() {
        app.reset();
        CSiltaApp& client = MakeApp();
        EXPECT_TRUE(client.InitInstance({}));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(client.MainFrame()));
        return *client.MainFrame();
    }
    // The operator closes the main window.
    void Close() {
        EXPECT_TRUE(app->MainFrame()->close());
        app->ExitInstance();
        app.reset();
    }

    static std::string LogBarSection() {
        return std::string(kClientKey).append("\\").append(DlgBarSection("BarState", 141));
    }
    std::vector<uint32_t> KeptLogBarSizes() const {
        std::vector<uint32_t> sizes;
        for (std::string_view key : kDlgBarSizeKeys) sizes.push_back(User().ReadDword(LogBarSection(), key).value_or(0));
        return sizes;
    }
};

TEST_F(MainFrameLayoutTest, BarsAndTheGraphicSizeComeBackAsLeft) {
    {
        CSiltaMainFrame& frame = Start();
        frame.addToolBar(Qt::LeftToolBarArea, &frame.MainToolBar());
        frame.Action(kCmdToggleMatrixBar)->trigger();
        frame.Action(kCmdToggleStatusBar)->trigger();
        QComboBox& sizes = frame.SizeCombo();
        const int at = sizes.findText(QStringLiteral("150%"));
        ASSERT_GE(at, 0);
        sizes.setCurrentIndex(at);
        emit sizes.activated(at);
        Close();
    }
    EXPECT_EQ(User().ReadDword(std::string(kClientKey).append("\\MainToolBar"), "GraficSize"), 8u);

    CSiltaMainFrame& frame = Start();
    EXPECT_EQ(frame.toolBarArea(&frame.MainToolBar()), Qt::LeftToolBarArea);
    EXPECT_EQ(frame.MainToolBar().orientation(), Qt::Vertical);
    EXPECT_FALSE(frame.MatrixBar().isVisible());
    EXPECT_FALSE(frame.Action(kCmdToggleMatrixBar)->isChecked());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(frame.Action(kCmdToggleStatusBar)->isChecked());
    EXPECT_TRUE(frame.LogBar().isVisible());
    EXPECT_EQ(frame.SizeCombo().currentText(), QStringLiteral("150%"));
    EXPECT_EQ(frame.GetSizeIndex(), 8);
    // The document opened at start-up shows its pages and floaters at that size.
    ASSERT_NE(app->ActiveDocumentWindow(), nullptr);
    EXPECT_EQ(app->ActiveDocumentWindow()->GraphicSizeIndex(), 8);
    EXPECT_EQ(app->Floaters()->CreateFloater(0, 0, true, false, false)->Level().SizeIndex(), 8);
    // Docked at the side the size is a button, the selector hidden.
    EXPECT_TRUE(frame.Action(kCmdGraphicsSize)->isVisible());
    EXPECT_FALSE(frame.SizeCombo().isVisible());
    Close();
}

// A log bar hidden for a whole session keeps the sizes the operator gave it before, and
// shows at them when opened later.
TEST_F(MainFrameLayoutTest, AHiddenLogBarKeepsItsSizes) {
    Start().Action(kCmdToggleLog)->trigger();
    Close();
    const std::vector<uint32_t> kept{700, 221, 260, 400, 500, 200};
    {
        SettingsStore user = User();
        for (size_t i = 0; i < kept.size(); ++i) ASSERT_TRUE(user.WriteDword(LogBarSection(), kDlgBarSizeKeys[i], kept[i]));
    }
    ASSERT_FALSE(Start().LogBar().isVisible());
    Close();
    EXPECT_EQ(KeptLogBarSizes(), kept);

    CSiltaMainFrame& frame = Start();
    ASSERT_FALSE(frame.LogBar().isVisible());
    frame.Action(kCmdToggleLog)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.LogBar().isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.LogBar().height(), 221);
    // Docked across the bottom it spans the window: that width is kept, the rest as they were.
    std::vector<uint32_t> shown = kept;
    shown[0] = uint32_t(frame.LogBar().width());
    Close();
    EXPECT_EQ(KeptLogBarSizes(), shown);
}

// Each place the bar goes to gives it the size kept for that place, and only sizes the
// operator gives it are kept: a dragged separator, a floating bar resized.
TEST_F(MainFrameLayoutTest, TheLogBarTakesTheKeptSizeOfEachPlaceItMovesTo) {
    Start();
    Close();
    const std::vector<uint32_t> kept{700, 221, 420, 400, 500, 200};
    {
        SettingsStore user = User();
        for (size_t i = 0; i < kept.size(); ++i) ASSERT_TRUE(user.WriteDword(LogBarSection(), kDlgBarSizeKeys[i], kept[i]));
    }
    {
        CSiltaMainFrame& frame = Start();
        QDockWidget& bar = frame.LogBar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }));
        const auto settle = [] { QCoreApplication::processEvents(); };
        settle();
        EXPECT_EQ(bar.height(), 221);
        for (const Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
            frame.addDockWidget(side, &bar);
            settle();
            EXPECT_EQ(bar.width(), 420) << side;
        }
        bar.setFloating(true);
        settle();
        EXPECT_EQ(bar.size(), QSize(500, 200));
        bar.setFloating(false);
        settle();
        EXPECT_EQ(bar.width(), 420);
        frame.addDockWidget(Qt::TopDockWidgetArea, &bar);
        settle();
        EXPECT_EQ(bar.height(), 221);
        bar.setFloating(true);
        settle();
        Close();
    }
    // Moved about, never sized: the kept sizes are as they were.
    EXPECT_EQ(KeptLogBarSizes(), kept);

    CSiltaMainFrame& frame = Start();
    QDockWidget& bar = frame.LogBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }));
    ASSERT_TRUE(bar.isFloating());
    EXPECT_EQ(bar.size(), QSize(500, 200));
    bar.resize(520, 240);  // as the window manager does for the operator
    QCoreApplication::processEvents();
    ASSERT_EQ(bar.size(), QSize(520, 240));
    bar.setFloating(false);
    frame.addDockWidget(Qt::TopDockWidgetArea, &bar);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar.height(), 221);
    // The operator drags the separator below the bar 30 pixels up.
    const QPoint edge(frame.width() / 2, bar.geometry().bottom() + 3);
    QTest::mouseMove(&frame, edge);
    ASSERT_EQ(frame.cursor().shape(), Qt::SplitVCursor);
    // Through the window, as the platform delivers the operator's mouse.
    QWindow* window = frame.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, edge);
    QTest::mouseMove(window, edge + QPoint(0, -15));
    QTest::mouseMove(window, edge + QPoint(0, -30));
    QTest::mouseRelease(window, Qt::LeftButton, {}, edge + QPoint(0, -30));
    QCoreApplication::processEvents();
    const int sized = bar.height();
    EXPECT_LT(sized, 221);
    frame.addDockWidget(Qt::LeftDockWidgetArea, &bar);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.width(), 420);
    Close();
    const std::vector<uint32_t> now = KeptLogBarSizes();
    EXPECT_EQ(now[1], uint32_t(sized));
    EXPECT_EQ(now[2], 420u);
    EXPECT_EQ(now[4], 520u);
    EXPECT_EQ(now[5], 240u);
}

// View > Split gives the splitter between the tree and the pages the keyboard: the arrows
// move it, Ctrl for single pixels; Escape puts it back, Enter leaves it.
TEST_F(MainFrameLayoutTest, ViewSplitMovesTheTreeSplitterByKeyboard) {
    CSiltaMainFrame& frame = Start();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QMenu* view = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == QStringLiteral("&View")) view = a->menu();
    ASSERT_NE(view, nullptr);
    frame.UpdateCommandUi();
    QList<QAction*> shown;
    for (QAction* a : view->actions())
        if (a->isVisible()) shown.push_back(a);
    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown.back()->text(), QStringLiteral("S&plit"));
    EXPECT_TRUE(shown.back()->isEnabled());

    CSiltaChildFrame& child = *app->ActiveDocumentWindow()->Frame();
    const int start = child.SplitterPosition();
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        for (const auto& [key, modifiers] : presses) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    shown.back()->trigger();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(qobject_cast<QSplitterHandle*>(QApplication::focusWidget()));
    keys({{Qt::Key_Right, {}}, {Qt::Key_Right, {}}});
    EXPECT_EQ(child.SplitterPosition(), start + 32);
    keys({{Qt::Key_Left, Qt::ControlModifier}});
    EXPECT_EQ(child.SplitterPosition(), start + 31);
    keys({{Qt::Key_Escape, {}}});
    EXPECT_EQ(child.SplitterPosition(), start);
    EXPECT_FALSE(qobject_cast<QSplitterHandle*>(QApplication::focusWidget()));

    shown.back()->trigger();
    keys({{Qt::Key_Left, {}}, {Qt::Key_Return, {}}});
    EXPECT_EQ(child.SplitterPosition(), start - 16);
    keys({{Qt::Key_Right, {}}});  // the keys are the pages' again
    EXPECT_EQ(child.SplitterPosition(), start - 16);
}

// Both recent lists shorten long paths alike: the file name whole, the folders cut.
TEST_F(MainFrameLayoutTest, RecentMenusShortenLongPathsAlike) {
    std::filesystem::create_directories(File("configurations/hall"));
    const std::filesystem::path script = WriteScript("configurations/hall/net.tqs");
    ASSERT_GT(script.native().size(), 40u);
    UserString("Recent File List", "File1", script);
    UserString("Recent Macro File List", "MacroFile1", "/home/operator/configurations/hall/show.tqm");
    UserString("Recent Macro File List", "MacroFile2", "/srv/m.tqm");
    CSiltaMainFrame& frame = Start();
    EXPECT_EQ(frame.Action(kCmdRecentFileFirst)->text(), QStringLiteral("&1 /.../hall/net.tqs"));
    EXPECT_EQ(frame.Action(kCmdRecentMacroFirst)->text(), QStringLiteral("&1 /.../hall/show.tqm"));
    EXPECT_EQ(frame.Action(kCmdRecentMacroFirst + 1)->text(), QStringLiteral("&2 /srv/m.tqm"));
}

}  // namespace
}  // namespace silta::test
