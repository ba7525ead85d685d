/*
 * A tree widget set up to act as a flat, read-only table: no branches, whole-row selection, fixed
 * order. The owner sets the columns first, then appends rows and may trim the oldest from the top;
 * a left double click on a row reaches it as listDoubleClicked.
 */
#include "client/widgets/list_control.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace silta {

CSiltaListCtrl::CSiltaListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
}

void CSiltaListCtrl::SetColumns(const QStringList& titles, const QList<int>& widths) {
    // Rows go together with the old columns, so a caller fills the list after this call.
    clear();
    setColumnCount(int(titles.size()));
    setHeaderLabels(titles);
    for (int i = 0; i < int(widths.size()) && i < int(titles.size()); ++i) setColumnWidth(i, widths[i]);
}

QTreeWidgetItem* CSiltaListCtrl::AppendRow(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(this, texts);  // owned by the list
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

void CSiltaListCtrl::RemoveFirstRows(int count) {
    // The model refuses a range past its end, hence the cap: 5 asked of 3 rows removes 3. Zero or
    // less removes nothing.
    count = std::min(count, RowCount());
    if (count > 0) model()->removeRows(0, count);
}

QString CSiltaListCtrl::RowText(int row, int column) const {
    // A row out of range gives a null item, which reads as an empty text.
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CSiltaListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The owner treats this as choosing the item, so the view's own handling does not run.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit listDoubleClicked();
    event->accept();
}

}  // namespace silta
