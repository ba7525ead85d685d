/*
 * Opens the matrix-by-name dialog on a small list of channels and checks how its search edit,
 * sorted list and buttons work together. Typing a prefix marks the first matching row, arrow keys
 * and clicks move the mark and write the row's name back into the edit, and OK or a double click
 * turns the marked row into an index in the request's entries. Rows are sorted by name, so a row
 * number and an entry index usually differ. Placement and column widths pass through a settings
 * store in a temporary folder, which lets a second dialog read what the first one saved.
 */
#include "client/dialogs/matrix_by_name_dialog.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/widgets/list_control.h"
#include "client/widgets/search_edit.h"
#include "platform/settings_store.h"
#include "tests/support_gui/accessible_edits.h"

namespace silta {
namespace {

// Entries out of name order, so rows and entry indexes differ.
CSiltaMatrixByNameRequest Request(bool searchOutputs = true) {
    CSiltaMatrixByNameRequest request;
    request.searchOutputs = searchOutputs;
    request.deviceText = u"Stage - ID 1";
    request.channelText = u"3";
    for (const char16_t* name : {u"Vocal", u"bass", u"Drums L", u"Drums R", u"Keys", u"Guitar", u"Brass"})
        request.entries.push_back({name, u"FOH - ID 2", u"1", 1, 0});
    // Numbers the entries "1" to "7" in request order. A single character is enough for up to nine
    // entries; a tenth would get ':'.
    for (size_t i = 0; i < request.entries.size(); ++i)
        request.entries[i].numberText = std::u16string(1, char16_t(u'1' + i));
    return request;
}

// The member order matters: members are destroyed in reverse, so the dialog goes first, then the
// store it points to, then the temporary folder.
class MatrixByNameDialog : public testing::Test {
protected:
    void Open(const CSiltaMatrixByNameRequest& request = Request()) {
        // On a second Open() the new dialog is built before the old one is destroyed, so a test
        // that expects saved settings must close the old one first.
        dialog_ = std::make_unique<CSiltaMatrixByNameDlg>(request, &profile_);
        dialog_->show();
        // A failed ASSERT here returns from Open() only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    }
    void Key(Qt::Key key, int count = 1) {
        // Builds the event by hand because the repeat count must be part of it: one event with
        // count 3 stands for three presses of a held key.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), count > 1, quint16(count));
        QApplication::sendEvent(&dialog_->SearchEdit(), &event);
    }
    // An empty string stands for no selection and also for more than one selected row, so a check
    // for a name also proves that the row is the only one.
    QString SelectedName() {
        const QList<QTreeWidgetItem*> selected = dialog_->List().selectedItems();
        return selected.size() == 1 ? selected.front()->text(0) : QString();
    }

    QTemporaryDir dir_;
    SettingsStore profile_{std::filesystem::path(dir_.path().toStdString())};
    std::unique_ptr<CSiltaMatrixByNameDlg> dialog_;
};

TEST_F(MatrixByNameDialog, ShowsTheTextsAndTheRowsInNameOrder) {
    Open(Request(false));
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Matrix by name"));
    const QList<QGroupBox*> groups = dialog_->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0]->title(), QStringLiteral("Output"));
    EXPECT_EQ(groups[1]->title(), QStringLiteral("Input"));
    QStringList lines;
    for (QLabel* label : dialog_->findChildren<QLabel*>()) lines.push_back(label->text());
    EXPECT_EQ(lines, (QStringList{"Device Stage - ID 1", "Output 3"}));
    const CSiltaListCtrl& list = dialog_->List();
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Input name"));
    EXPECT_EQ(list.headerItem()->text(1), QStringLiteral("In"));
    EXPECT_EQ(list.headerItem()->text(2), QStringLiteral("Device"));
    QStringList names;
    for (int row = 0; row < list.RowCount(); ++row) names.push_back(list.RowText(row, 0));
    // The order ignores case. By character code the capitals would come first and "bass" would end
    // up last.
    EXPECT_EQ(names, (QStringList{"bass", "Brass", "Drums L", "Drums R", "Guitar", "Keys", "Vocal"}));
    // Row 0 is "bass", which is entry 1 and so carries the number "2". The other columns have to
    // follow their entry through the sort.
    EXPECT_EQ(list.RowText(0, 1), QStringLiteral("2"));
    EXPECT_EQ(list.RowText(0, 2), QStringLiteral("FOH - ID 2"));
    // The default widths show each column's sample whole.
    for (int column = 0; column < 3; ++column)
        EXPECT_GE(list.columnWidth(column), list.header()->sectionSizeHint(column)) << column;
}

// "dr" fits both "Drums L" and "Drums R", and the first in row order wins. The match ignores case.
TEST_F(MatrixByNameDialog, TypingMarksTheFirstMatchAndOkReturnsItsEntry) {
    Open();
    QTest::keyClicks(&dialog_->SearchEdit(), QStringLiteral("dr"));
    EXPECT_EQ(SelectedName(), QStringLiteral("Drums L"));
    EXPECT_EQ(dialog_->SearchEdit().text(), QStringLiteral("dr"));  // typing is not overwritten
    QTest::mouseClick(&dialog_->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->Chosen(), 2);
}

TEST_F(MatrixByNameDialog, ATextSetByAScreenReaderIsSearched) {
    Open();
    test::AccessibleSetText(dialog_->SearchEdit(), QStringLiteral("ke"));
    EXPECT_EQ(SelectedName(), QStringLiteral("Keys"));
    EXPECT_EQ(dialog_->SearchEdit().text(), QStringLiteral("ke"));
    QTest::mouseClick(&dialog_->OkButton(), Qt::LeftButton);
    // "Keys" is in row 5 but is entry 4, so this also shows that Chosen() returns an entry index
    // and not a row.
    EXPECT_EQ(dialog_->Chosen(), 4);
}

// Starting from "bass" in row 0, Down by 3 reaches row 3, Down by 10 stops at the last row, 6, Up
// by 2 gives row 4, and Up by 99 stops at row 0. The moves are clamped and do not wrap round.
TEST_F(MatrixByNameDialog, UpAndDownMoveByTheRepeatCountWithinTheListAndWriteTheName) {
    Open();
    QTest::keyClicks(&dialog_->SearchEdit(), QStringLiteral("b"));
    Key(Qt::Key_Down, 3);
    EXPECT_EQ(SelectedName(), QStringLiteral("Drums R"));
    EXPECT_EQ(dialog_->SearchEdit().text(), QStringLiteral("Drums R"));
    // The cursor goes to the end of the written name; "Drums R" has seven characters.
    EXPECT_EQ(dialog_->SearchEdit().cursorPosition(), 7);
    Key(Qt::Key_Down, 10);
    EXPECT_EQ(SelectedName(), QStringLiteral("Vocal"));
    Key(Qt::Key_Down);
    EXPECT_EQ(SelectedName(), QStringLiteral("Vocal"));
    Key(Qt::Key_Up, 2);
    EXPECT_EQ(SelectedName(), QStringLiteral("Guitar"));
    Key(Qt::Key_Up, 99);
    EXPECT_EQ(SelectedName(), QStringLiteral("bass"));
    // Return goes to the dialog, not the edit, and must accept the marked row: "bass", row 0,
    // entry 1.
    QTest::keyClick(dialog_.get(), Qt::Key_Return);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->Chosen(), 1);
}

// When "Gu" grows to "Gux" the earlier match must be dropped, or OK would return a row that no
// longer fits the text. The dialog is still accepted, so a caller has to check Chosen() for -1 as
// well as the result.
TEST_F(MatrixByNameDialog, APrefixThatMatchesNothingLeavesNoRowAndOkReturnsNone) {
    Open();
    QTest::keyClicks(&dialog_->SearchEdit(), QStringLiteral("Gu"));
    EXPECT_EQ(SelectedName(), QStringLiteral("Guitar"));
    QTest::keyClicks(&dialog_->SearchEdit(), QStringLiteral("x"));
    EXPECT_EQ(SelectedName(), QString());
    EXPECT_EQ(dialog_->MarkedRow(), -1);
    QTest::mouseClick(&dialog_->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->Chosen(), -1);
}

TEST_F(MatrixByNameDialog, ADoubleClickOnARowChoosesItAndCancelChoosesNothing) {
    Open();
    CSiltaListCtrl& list = dialog_->List();
    // visualItemRect() gives viewport coordinates, so the clicks below are sent to the viewport
    // and not to the list widget.
    const QPoint keys = list.visualItemRect(list.topLevelItem(5)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, keys);
    EXPECT_EQ(dialog_->SearchEdit().text(), QStringLiteral("Keys"));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, keys);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->Chosen(), 4);

    // A fresh dialog, since the first was accepted. "k" marks a row here too, but Cancel must not
    // report it.
    Open();
    QTest::keyClicks(&dialog_->SearchEdit(), QStringLiteral("k"));
    QTest::mouseClick(&dialog_->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    EXPECT_EQ(dialog_->Chosen(), -1);
}

TEST_F(MatrixByNameDialog, KeepsItsPlacementAndColumnWidthsInTheProfile) {
    Open();
    // The rectangle is x, y, width, height, while the profile stores edges: 40 + 420 gives the 460
    // expected for WindowRight. QRect::right() would give 459.
    dialog_->setGeometry(40, 50, 420, 460);
    dialog_->List().setColumnWidth(0, 150);
    // Closing by reject() must save too, so placement and widths are kept even when nothing is
    // chosen.
    dialog_->reject();
    const std::string key = "Software\\Siltavox\\Client\\MatrixByNameDialog";
    EXPECT_EQ(profile_.ReadDword(key, "WindowRight"), 460u);
    EXPECT_EQ(profile_.ReadDword(key, "IONameColumnWidth"), 150u);

    Open();
    EXPECT_EQ(dialog_->geometry(), QRect(40, 50, 420, 460));
    EXPECT_EQ(dialog_->List().columnWidth(0), 150);
}

// All four edges at 100 make a rectangle of zero width and height. Applied as it stands, it would
// shrink the window to nothing useful, so the dialog must keep its default size instead.
TEST_F(MatrixByNameDialog, AnEmptyStoredRectangleKeepsTheDefaultSize) {
    const std::string key = "Software\\Siltavox\\Client\\MatrixByNameDialog";
    for (const char* name : {"WindowLeft", "WindowTop", "WindowRight", "WindowBottom"})
        ASSERT_TRUE(profile_.WriteDword(key, name, 100));
    Open();
    EXPECT_GE(dialog_->width(), dialog_->minimumWidth());
    EXPECT_GT(dialog_->height(), 100);
}

}  // namespace
}  // namespace silta
