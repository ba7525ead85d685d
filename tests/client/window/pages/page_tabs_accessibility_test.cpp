// The page tabs as a screen reader finds them: walking the accessibility tree down from
// the main window, child by child, with a device selected and its inputs page on screen,
// it meets the page tab list and every tab by its text, and pressing a tab through its
// action shows that tab's page.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QTabBar>

#include <functional>
#include <string>
#include <vector>

#include "client/window/frame/child_frame.h"
#include "client/window/frame/main_frame.h"
#include "client/window/pages/page_view.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/window/app_fixture.h"

namespace silta::test {
namespace {

void WalkAccessible(QAccessibleInterface& face, const std::function<void(QAccessibleInterface&)>& visit) {
    visit(face);
    for (int i = 0; i < face.childCount(); ++i)
        if (QAccessibleInterface* child = face.child(i)) WalkAccessible(*child, visit);
}

// The page tabs under the main window, by their texts, as the walk meets them.
struct FoundTabs {
    int lists = 0;
    std::vector<std::u16string> texts;
    std::vector<QAccessibleInterface*> tabs;
};

FoundTabs FindPageTabs(QWidget& window) {
    FoundTabs found;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window);
    EXPECT_NE(top, nullptr);
    if (top == nullptr) return found;
    WalkAccessible(*top, [&](QAccessibleInterface& face) {
        if (face.role() != QAccessible::PageTabList) return;
        ++found.lists;
        for (int i = 0; i < face.childCount(); ++i) {
            QAccessibleInterface* tab = face.child(i);
            if (tab == nullptr || tab->role() != QAccessible::PageTab) continue;
            found.texts.push_back(tab->text(QAccessible::Name).toStdU16String());
            found.tabs.push_back(tab);
        }
    });
    return found;
}

// The page each tab text shows.
PageKind KindOfTab(const QString& text) {
    if (text == u"Status") return PageKind::kStatus;
    if (text == u"Video") return PageKind::kVideoStatus;
    if (text == u"Video inputs") return PageKind::kVideoInputs;
    if (text == u"Video outputs") return PageKind::kVideoOutputs;
    if (text == u"Video matrix") return PageKind::kVideoMatrix;
    if (text.startsWith(u"Inputs")) return PageKind::kInputs;
    if (text.startsWith(u"Outputs")) return PageKind::kOutputs;
    return PageKind::kMatrix;
}

TEST_F(AppFixture, PageTabsAreFoundAndChosenFromTheMainWindow) {
    // A device with status, video and port pages.
    const std::filesystem::path script = WriteScript("video.tqs", 113);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({QString::fromStdString(script.string())}));
    CSiltaChildFrame& frame = *client.ActiveDocumentWindow()->Frame();
    QTreeWidgetItem* device = frame.Tree().FindDeviceItem(0);
    ASSERT_NE(device, nullptr);
    frame.Tree().setCurrentItem(device);
    CSiltaView& view = frame.PageView();
    const std::vector<std::u16string> texts = view.TabTexts();
    ASSERT_GT(texts.size(), 4u);
    const auto inputs = std::find_if(texts.begin(), texts.end(),
                                     [](const std::u16string& t) { return t.starts_with(u"Inputs"); });
    ASSERT_NE(inputs, texts.end());
    view.TabBar().setCurrentIndex(int(inputs - texts.begin()));
    QCoreApplication::processEvents();
    ASSERT_EQ(view.ShownPage(), PageKind::kInputs);

    FoundTabs found = FindPageTabs(*client.MainFrame());
    EXPECT_EQ(found.lists, 1);
    ASSERT_EQ(found.texts, texts);

    // Every other tab, then the inputs tab again, chosen as a screen reader chooses them.
    std::vector<int> order;
    for (int t = 0; t < int(texts.size()); ++t)
        if (t != int(inputs - texts.begin())) order.push_back(t);
    order.push_back(int(inputs - texts.begin()));
    for (int t : order) {
        const QString text = QString::fromStdU16String(texts[size_t(t)]);
        SCOPED_TRACE(text.toStdString());
        found = FindPageTabs(*client.MainFrame());
        ASSERT_EQ(found.tabs.size(), texts.size());
        QAccessibleActionInterface* actions = found.tabs[size_t(t)]->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        EXPECT_EQ(view.CurrentTab(), t);
        const PageKind kind = KindOfTab(text);
        EXPECT_EQ(view.ShownPage(), kind);
        EXPECT_TRUE(view.PageWidget(kind)->isVisible());
    }
}

}  // namespace
}  // namespace silta::test
