/*
 * Opens the statistics dialog on a map of destinations and compares the list it shows, cell by
 * cell, with the expected texts. The first test also closes the dialog with its button and builds
 * a second one on the same settings store, which must open with the column width the first one
 * left there. The other test gives an empty map and no store, and closes with Escape.
 */
#include "client/dialogs/statistics_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/widgets/list_control.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

// A row number without a row, such as -1, is expected to give one empty text per column.
QStringList Row(const CSiltaListCtrl& list, int row) {
    QStringList texts;
    for (int column = 0; column < list.columnCount(); ++column) texts.push_back(list.RowText(row, column));
    return texts;
}

TEST(StatisticsDialog, ListsTheDestinationsInKeyOrderAndClosesWithClose) {
    CSiltaDestinationMap destinations;
    // Keys go in out of order and count from 0, while the shown ID and Output count from 1: {0,
    // 255} reads 1 and 256 and stands second.
    destinations[{3, 17}] = u"Monitor 18";
    destinations[{0, 0}] = u"Main L";
    destinations[{0, 255}] = u"Rec";
    QTemporaryDir dir;
    SettingsStore profile{std::filesystem::path(dir.path().toStdString())};
    CSiltaStatisticsDlg dialog(destinations, &profile);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Statistics"));
    CSiltaListCtrl& list = dialog.List();
    EXPECT_EQ(Row(list, -1), (QStringList{"", "", "", ""}));
    QStringList header;
    for (int column = 0; column < 4; ++column) header.push_back(list.headerItem()->text(column));
    EXPECT_EQ(header, (QStringList{"N", "ID", "Output", "Output name"}));
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(Row(list, 0), (QStringList{"1", "1", "1", "Main L"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"2", "1", "256", "Rec"}));
    EXPECT_EQ(Row(list, 2), (QStringList{"3", "4", "18", "Monitor 18"}));
    EXPECT_EQ(list.topLevelItem(0)->textAlignment(1) & Qt::AlignRight, Qt::AlignRight);

    // The width has to change before the click, since closing is what puts it in the store.
    list.setColumnWidth(1, 70);
    QTest::mouseClick(&dialog.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(profile.ReadDword("Software\\Siltavox\\Client\\StatisticsDialog", "IDColumnWidth"), 70u);

    // The next one opens with the kept width.
    CSiltaStatisticsDlg again(destinations, &profile);
    EXPECT_EQ(again.List().columnWidth(1), 70);
}

TEST(StatisticsDialog, AnEmptySetGivesAnEmptyListAndEscapeCloses) {
    CSiltaStatisticsDlg dialog({}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.List().RowCount(), 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace silta
