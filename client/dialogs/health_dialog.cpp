/*
 * Shows one health reading of a device as a four-column list. The constructor lays out the dialog,
 * sets the column widths, fills the rows, works out a default size from the result and finally
 * puts the stored rectangle over it. Closing saves the rectangle and the widths under the same
 * section, so the next dialog opens alike.
 */
#include "client/dialogs/health_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QLayout>

#include <array>

#include "client/core/dialogs/health_rows.h"
#include "client/dialogs/dialog_parts.h"
#include "client/dialogs/dialog_placement.h"
#include "client/widgets/list_control.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

constexpr std::string_view kHealthSection = "HealthDialog";

// The order must match the headings given to SetColumns, as widths are applied and saved by
// position. The static array is built on first use and outlives the call, so the reference stays
// valid.
const std::array<DialogColumnLayout, 4>& HealthColumns() {
    static const std::array<DialogColumnLayout, 4> columns{{
        {"NumberColumnWidth", QStringLiteral("NN00")},
        {"ParameterColumnWidth", QStringLiteral("Main board +1.95V power00")},
        {"ValueColumnWidth", QStringLiteral("1G/2G singlemode00")},
        {"StatusColumnWidth", QStringLiteral("Not installed00")},
    }};
    return columns;
}


}  // namespace

CSiltaHealthDlg::CSiltaHealthDlg(const CSiltaHealth& health, uint8_t slot, SettingsStore* profile, QWidget* parent)
    : QDialog(parent), profile_(profile), list_(new CSiltaListCtrl(this)), close_(new QPushButton(tr("Close"), this)) {
    setWindowTitle(QStringLiteral("Health of %1").arg(DialogText(GetDeviceIdName(slot))));
    list_->setObjectName(QStringLiteral("healthList"));
    // These samples are shorter than those in HealthColumns, so the user can make the dialog
    // narrower than its default width.
    LayOutListDialog(*this, *list_, *close_, {QStringLiteral("N00"), QStringLiteral("Parameter00"),
                                              QStringLiteral("Value00"), QStringLiteral("Status00")});

    const CSiltaDialogPlacement placement(profile_, kHealthSection);
    list_->SetColumns({QStringLiteral("N"), QStringLiteral("Parameter"), QStringLiteral("Value"), QStringLiteral("Status")},
                      placement.ColumnWidths(*list_, HealthColumns()));
    list_->header()->setStretchLastSection(true);
    list_->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    list_->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const HealthRow& row : HealthRows(health)) {
        QTreeWidgetItem* item = list_->AppendRow(
            {DialogText(row.number), DialogText(row.parameter), DialogText(row.value), DialogText(row.status)});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }

    QLayout* layout = this->layout();
    const QMargins margins = layout->contentsMargins();
    const int rowHeight = list_->fontMetrics().height() + 4;
    int width = 2 * list_->frameWidth() + margins.left() + margins.right() + 24;
    for (int c = 0; c < list_->columnCount(); ++c) width += list_->columnWidth(c);
    // Room for 18 rows: with a font height of 16 a row takes 20 pixels and the rows 360.
    resize(width, margins.top() + margins.bottom() + list_->header()->sizeHint().height() + 18 * rowHeight +
                      close_->sizeHint().height() + 2 * layout->spacing());
    // Has to follow resize(), which would overwrite the restored size. With no usable stored
    // rectangle the size above stands.
    placement.RestoreRect(*this);
}

void CSiltaHealthDlg::done(int result) {
    // QDialog's accept() and reject() both end in done(), so the layout is kept whichever way the
    // dialog closes. It is read before the base call hides the window.
    CSiltaDialogPlacement(profile_, kHealthSection).Save(*this, *list_, HealthColumns());
    QDialog::done(result);
}

}  // namespace silta
