/*
 * Exercises the list control as users and its callers meet it: real mouse events on the viewport,
 * the view settings it starts with, and rows appended, removed and read back. The double-click
 * test runs once on an item and once on the empty area, and counts the signals that reach the
 * owner.
 */
#include "client/widgets/list_control.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace silta {
namespace {

struct DoubleClickCase {
    const char* name;
    bool onItem;
    int reports;
};

class ListDoubleClick : public testing::TestWithParam<DoubleClickCase> {};

TEST_P(ListDoubleClick, ReachesTheOwnerOnlyOnAnItemAndEditsNothing) {
    CSiltaListCtrl list;
    list.SetColumns({"Name", "ID"}, {120, 40});
    list.resize(300, 200);
    QTreeWidgetItem* first = list.AppendRow({"Stage left", "ID 1"});
    list.AppendRow({"Stage right", "ID 2"});
    // Even an editable item with the view's double-click trigger opens no editor.
    first->setFlags(first->flags() | Qt::ItemIsEditable);
    // With the item flag and this trigger both set, a plain tree widget would open a line edit on
    // the double click.
    list.setEditTriggers(QAbstractItemView::DoubleClicked);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // Two rows leave the bottom of a 200 pixel high list empty. The assertion below confirms that
    // the point hits what the case says.
    const QPoint where = GetParam().onItem ? list.visualItemRect(first).center()
                                           : QPoint(10, list.viewport()->height() - 5);
    ASSERT_EQ(list.itemAt(where) != nullptr, GetParam().onItem);
    QSignalSpy spy(&list, &CSiltaListCtrl::listDoubleClicked);
    // A single click goes first, as with a real mouse, and must not be reported: the expected
    // count on an item is 1.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, where);

    EXPECT_EQ(spy.count(), GetParam().reports);
    // An open editor would be a line edit among the list's descendants.
    EXPECT_TRUE(list.findChildren<QLineEdit*>().isEmpty());
    if (GetParam().onItem) {
        EXPECT_EQ(list.currentItem(), first);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListDoubleClick,
                         testing::Values(DoubleClickCase{"OnItem", true, 1}, DoubleClickCase{"BesideItems", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListControl, IsAReportListWithoutSortingHeaders) {
    CSiltaListCtrl list;
    // Three titles but two widths: a column without a width must still be created.
    list.SetColumns({"Status", "Time", "Message"}, {50, 60});
    EXPECT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.headerItem()->text(2), "Message");
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), 60);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_FALSE(list.header()->sectionsClickable());
    EXPECT_FALSE(list.rootIsDecorated());
}

TEST(ListControl, RowsAreRemovedFromTheTopAndOutOfRangeReadsAreEmpty) {
    CSiltaListCtrl list;
    list.SetColumns({"A", "B"});
    for (int i = 0; i < 5; ++i) list.AppendRow({QString::number(i), QString("b%1").arg(i)});
    // Rows 0 and 1 go, so old row 2 becomes row 0 and old row 4 becomes row 2.
    list.RemoveFirstRows(2);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.RowText(0, 0), "2");
    EXPECT_EQ(list.RowText(2, 1), "b4");
    EXPECT_EQ(list.RowText(3, 0), QString());
    EXPECT_EQ(list.RowText(0, 5), QString());
    // Asking for more rows than the three left empties the list, and a negative count on the empty
    // list changes nothing.
    list.RemoveFirstRows(10);
    EXPECT_EQ(list.RowCount(), 0);
    list.RemoveFirstRows(-1);
    EXPECT_EQ(list.RowCount(), 0);
}

}  // namespace
}  // namespace silta
