/*
 * Shows the rows derived from a destination map in a four-column list that isn't updated while
 * open. Column widths and window position come from a profile section when the dialog is built and
 * are saved to the same section when it ends.
 */
#include "client/dialogs/statistics_dialog.h"

#include <QHeaderView>
#include <QPushButton>

#include <array>

#include "client/core/pages/statistics_rules.h"
#include "client/dialogs/dialog_placement.h"
#include "client/widgets/list_control.h"
#include "client/widgets/qt_text.h"

namespace silta {

namespace {

constexpr std::string_view kStatisticsSection = "StatisticsDialog";

// The order must match the column titles and the cells of a row. The same table serves for reading
// the widths, laying out the dialog and saving.
const std::array<DialogColumnLayout, 4>& Columns() {
    static const std::array<DialogColumnLayout, 4> columns{{
        {"NumberColumnWidth", QStringLiteral("N00")},
        {"IDColumnWidth", QStringLiteral("ID00")},
        {"OutputColumnWidth", QStringLiteral("Output00")},
        {"OutputNameColumnWidth", QStringLiteral("Output name00")},
    }};
    return columns;
}

}  // namespace

CSiltaStatisticsDlg::CSiltaStatisticsDlg(const CSiltaDestinationMap& destinations, SettingsStore* profile,
                                         QWidget* parent)
    : QDialog(parent), profile_(profile), list_(new CSiltaListCtrl(this)), close_(new QPushButton(tr("Close"), this)) {
    setWindowTitle(QStringLiteral("Statistics"));
    list_->setObjectName(QStringLiteral("statisticsList"));

    const CSiltaDialogPlacement placement(profile_, kStatisticsSection);
    QStringList titles;
    for (std::u16string_view title : kStatisticsColumns) titles.push_back(ToQString(title));
    list_->SetColumns(titles, placement.ColumnWidths(*list_, Columns()));
    // The last column takes the room left, so long names show whole when there is room.
    list_->header()->setStretchLastSection(true);
    // Columns 1 and 2 are right-aligned, in the header here and in each row below.
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const StatisticsRow& row : GetStatisticsRows(destinations)) {
        QTreeWidgetItem* item = list_->AppendRow(
            {ToQString(row[0]), ToQString(row[1]), ToQString(row[2]), ToQString(row[3])});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }

    QStringList samples;
    for (const DialogColumnLayout& column : Columns()) samples.push_back(column.sample);
    LayOutListDialog(*this, *list_, *close_, samples);
    // Sets a starting size, at least 300 wide; it must precede RestoreRect so that a restored
    // rectangle wins.
    resize(std::max(minimumWidth() + 40, 300), 220);
    placement.RestoreRect(*this);
}

// Accepting, rejecting and closing the window all end here, so the layout is saved whichever way
// the dialog is left.
void CSiltaStatisticsDlg::done(int result) {
    CSiltaDialogPlacement(profile_, kStatisticsSection).Save(*this, *list_, Columns());
    QDialog::done(result);
}

}  // namespace silta
