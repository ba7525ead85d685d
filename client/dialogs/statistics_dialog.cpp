#include "client/dialogs/statistics_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "client/core/pages/statistics_rules.h"
#include "client/dialogs/dialog_placement.h"
#include "client/widgets/list_control.h"
#include "client/widgets/qt_text.h"

namespace silta {

namespace {

constexpr std::string_view kStatisticsSection = "StatisticsDialog";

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
    setSizeGripEnabled(true);
    list_->setObjectName(QStringLiteral("statisticsList"));
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    const CSiltaDialogPlacement placement(profile_, kStatisticsSection);
    QStringList titles;
    for (std::u16string_view title : kStatisticsColumns) titles.push_back(ToQString(title));
    list_->SetColumns(titles, placement.ColumnWidths(*list_, Columns()));
    // The last column takes the room left, so long names show whole when there is room.
    list_->header()->setStretchLastSection(true);
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const StatisticsRow& row : GetStatisticsRows(destinations)) {
        QTreeWidgetItem* item = list_->AppendRow(
            {ToQString(row[0]), ToQString(row[1]), ToQString(row[2]), ToQString(row[3])});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }

    // The sample columns and room for a scroll bar across; the header and one row down.
    int minimumWidth = 16 + 2 * list_->frameWidth();
    for (const DialogColumnLayout& column : Columns()) minimumWidth += SampleColumnWidth(*list_, column.sample);
    const QMargins margins = layout->contentsMargins();
    const int rowHeight = list_->fontMetrics().height() + 4;
    setMinimumSize(minimumWidth + margins.left() + margins.right(),
                   margins.top() + margins.bottom() + layout->spacing() + 2 * list_->frameWidth() +
                       list_->header()->sizeHint().height() + rowHeight + close_->sizeHint().height() + 1);
    resize(std::max(minimumWidth + margins.left() + margins.right() + 40, 300), 220);
    placement.RestoreRect(*this);
}

void CSiltaStatisticsDlg::done(int result) {
    CSiltaDialogPlacement(profile_, kStatisticsSection).Save(*this, *list_, Columns());
    QDialog::done(result);
}

}  // namespace silta
