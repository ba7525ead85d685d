// A click in the device tree of the whole window leaves the keyboard in the tree, so Ctrl+D
// walks the tree's lines (after the last the first), not the rows of the page it selects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

#include "client/window/frame/child_frame.h"
#include "client/window/frame/document_window.h"
#include "client/window/frame/main_frame.h"
#include "client/window/tree/tree_view.h"
#include "tests/client/window/app_fixture.h"

namespace silta::test {
namespace {

TEST_F(AppFixture, AClickInTheTreeKeepsTheKeysThereForCtrlD) {
    const std::filesystem::path script = File("two.tqs");
    {
        CSiltaNullDocumentHost host;
        CSiltaDocTqs document(host);
        {
            CSiltaNetworkLock lock(document.network);
            ASSERT_TRUE(document.network.SetDevice(5, 0));
            ASSERT_TRUE(document.network.SetDevice(5, 1));
        }
        ASSERT_TRUE(document.OnSaveDocument(script));
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({QString::fromStdString(script.string())}));
    QWidget* window = client.MainFrame();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    CSiltaTreeView& tree = client.ActiveDocumentWindow()->Frame()->Tree();
    QTreeWidgetItem* root = tree.topLevelItem(0);
    QTreeWidgetItem* first = tree.FindDeviceItem(0);
    QTreeWidgetItem* second = tree.FindDeviceItem(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto ctrlD = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };

    // The tree's lines in order; Ctrl+D goes to the line after the current one, after the
    // last to the first.
    const std::vector<QTreeWidgetItem*> lines{root, first, second};
    const auto next = [&](QTreeWidgetItem* current) {
        const auto at = std::find(lines.begin(), lines.end(), current);
        return at == lines.end() || at + 1 == lines.end() ? lines.front() : *(at + 1);
    };
    const std::pair<const char*, QPoint> clicks[] = {
        {"a device", tree.visualItemRect(first).center()},
        {"the blank part below the last line", QPoint(tree.viewport()->width() / 2, tree.viewport()->height() - 4)},
    };
    for (const auto& [where, point] : clicks) {
        SCOPED_TRACE(where);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &tree);
        for (int press = 0; press < 4; ++press) {
            QTreeWidgetItem* expected = next(tree.currentItem());
            ctrlD();
            EXPECT_EQ(tree.currentItem(), expected) << press;
            EXPECT_EQ(QApplication::focusWidget(), &tree) << press;
        }
    }
}

}  // namespace
}  // namespace silta::test
