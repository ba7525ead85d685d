// A click in the device tree of the whole window leaves the keyboard in the tree, so Ctrl+D
// walks the tree's lines (after the last the first), not the rows of the page it selects.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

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

    struct Case {
        const char* where;
        QPoint point;
        // The lines Ctrl+D selects, one after the other.
        std::vector<QTreeWidgetItem*> lines;
    };
    const Case cases[] = {
        {"a device", tree.visualItemRect(first).center(), {second, root, first}},
        // Below the last line.
        {"the blank part", QPoint(tree.viewport()->width() / 2, tree.viewport()->height() - 4), {root, first, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, c.point);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), &tree);
        for (QTreeWidgetItem* line : c.lines) {
            ctrlD();
            EXPECT_EQ(tree.currentItem(), line) << line->text(0).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), &tree);
        }
    }
}

}  // namespace
}  // namespace silta::test
