// The inputs and outputs pages remember the row that had the focus when another tab
// hides them: clicking back on the page's tab brings the focus back to that row's name.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "client/window/frame/child_frame.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/pages/outputs_page.h"
#include "client/window/pages/page_view.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/window/app_fixture.h"

namespace silta::test {
namespace {

// Drives a whole client window through two page tabs and two ways of leaving and returning, with
// one test body for all four combinations. Two small tables hold the page accessors and the
// navigation steps, and the nested loops pair them. The helpers send real mouse and key events and
// then drain the event queue, so the next check sees the settled tab and focus.
void ClickTab(CSiltaView& view, int tab) {
    QTabBar& bar = view.TabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(tab).center());
    QCoreApplication::processEvents();
}

// Sends Ctrl+key to whatever holds the focus at that moment, so some widget must have it. On the
// way back that is the widget the tab change left focused, not the name edit.
void PageKey(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

TEST_F(AppFixture, ThePagesRememberTheirFocusedRowWhileAnotherTabShows) {
    struct Page {
        int tab;
        PageKind kind;
        std::function<QLineEdit*(CSiltaView&, int)> name;
        std::function<int(CSiltaView&)> focused;
    };
    const auto inputs = [](CSiltaView& v) { return static_cast<CSiltaInputsForm*>(v.PageWidget(PageKind::kInputs)); };
    const auto outputs = [](CSiltaView& v) { return static_cast<CSiltaOutputsForm*>(v.PageWidget(PageKind::kOutputs)); };
    const Page pages[] = {
        {0, PageKind::kInputs, [&](CSiltaView& v, int r) { return inputs(v)->NameEdit(r); },
         [&](CSiltaView& v) { return inputs(v)->FocusedRow(); }},
        {1, PageKind::kOutputs, [&](CSiltaView& v, int r) { return outputs(v)->NameEdit(r); },
         [&](CSiltaView& v) { return outputs(v)->FocusedRow(); }},
    };
    // Away to the next tab and back: by clicking the tabs, or by the page keys.
    struct Way {
        // Used only in the trace text, to tell which combination failed.
        const char* how;
        std::function<void(CSiltaView&, int tab)> away;
        std::function<void(CSiltaView&, int tab)> back;
    };
    const Way ways[] = {
        {"click", [](CSiltaView& v, int tab) { ClickTab(v, tab + 1); }, [](CSiltaView& v, int tab) { ClickTab(v, tab); }},
        {"keys", [](CSiltaView&, int) { PageKey(Qt::Key_PageDown); }, [](CSiltaView&, int) { PageKey(Qt::Key_PageUp); }},
    };
    const std::filesystem::path script = WriteScript("one.tqs");
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({QString::fromStdString(script.string())}));
    CSiltaChildFrame& frame = *client.ActiveDocumentWindow()->Frame();
    frame.Tree().setCurrentItem(frame.Tree().FindDeviceItem(0));
    CSiltaView& view = frame.PageView();
    ASSERT_EQ(view.TabTexts(), (std::vector<std::u16string>{u"Inputs", u"Outputs", u"Matrix"}));
    // Incremented before each use: Inputs takes rows 3 and 4, Outputs 5 and 6. A row remembered
    // from the previous pass therefore cannot satisfy the checks of this one.
    int row = 2;
    for (const Page& p : pages) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(w.how) + " from tab " + std::to_string(p.tab));
            ClickTab(view, p.tab);
            ASSERT_EQ(view.ShownPage(), p.kind);
            QLineEdit* name = p.name(view, ++row);
            ASSERT_TRUE(name->isVisible());
            QTest::mouseClick(name, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), name);
            ASSERT_EQ(p.focused(view), row);

            w.away(view, p.tab);
            // The tab to the right must exist, which the three tabs asserted above ensure for tabs
            // 0 and 1.
            ASSERT_EQ(view.CurrentTab(), p.tab + 1);
            w.back(view, p.tab);
            ASSERT_EQ(view.ShownPage(), p.kind);
            EXPECT_EQ(p.focused(view), row);
            // The page's own record of the row is not enough: the keyboard focus must be on the
            // very same edit widget.
            EXPECT_EQ(QApplication::focusWidget(), name);
        }
    }
}

}  // namespace
}  // namespace silta::test
