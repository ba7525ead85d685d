// The main window's layout as the operator leaves it comes back at the next start: where
// the bars are docked, which are shown, the graphic size, and the log bar's kept sizes.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "client/core/app/app_command_ids.h"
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

}  // namespace
}  // namespace silta::test
