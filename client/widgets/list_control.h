#pragma once
// A report-style list (rows of text columns, single selection, no sorting) whose double
// click on an item is reported to its owner as choosing that item. A double click beside
// the items reports nothing, and no default double-click action (editing) runs.

#include <QStringList>
#include <QTreeWidget>

namespace silta {

class CSiltaListCtrl : public QTreeWidget {
    Q_OBJECT

public:
    explicit CSiltaListCtrl(QWidget* parent = nullptr);

    // Replaces the columns; `widths` in pixels, in column order (missing ones keep the default).
    void SetColumns(const QStringList& titles, const QList<int>& widths = {});
    int RowCount() const { return topLevelItemCount(); }
    // Appends a row of texts, one per column; the new row.
    QTreeWidgetItem* AppendRow(const QStringList& texts);
    // Removes up to `count` rows from the top.
    void RemoveFirstRows(int count);
    QString RowText(int row, int column) const;

signals:
    // A double click on an item (the item is the current one).
    void listDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace silta
