/*
 * Lists the accounts held by the model and sends each edit through it to the server. Add and
 * Modify run the account dialog through the injected `run_`, pass its result to the model, and
 * redraw once the model reports kDone; Remove asks first and then does the same. The model owns
 * the data and the list only mirrors it, row for row, so a list index is also a model index. The
 * model, the requests and the prompt are held by reference and must outlive the dialog.
 */
#include "client/dialogs/user_accounts_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <memory>

#include "client/dialogs/dialog_parts.h"
#include "client/dialogs/dialog_placement.h"
#include "client/dialogs/user_account_dialog.h"
#include "client/widgets/list_control.h"
#include "client/widgets/prompt.h"

namespace silta {
namespace {

// Each entry pairs a profile key with a sample text. The order must match the headings given to
// SetColumns and the cells built in ShowRow.
const std::array<DialogColumnLayout, 4>& AccountColumns() {
    static const std::array<DialogColumnLayout, 4> columns{{
        {"NumberColumnWidth", QStringLiteral("888")},
        {"NameColumnWidth", QStringLiteral("MMMMMMMMMMMMMMM")},
        {"PasswordColumnWidth", QStringLiteral("MMMMMMMMMMMMMMMMMM")},
        {"CategoryColumnWidth", QStringLiteral("Administrator")},
    }};
    return columns;
}

}  // namespace

CSiltaUserAccountsDlg::CSiltaUserAccountsDlg(CSiltaUserAccountsModel& model, ISiltaAccountRequests& requests,
                                             ISiltaPrompt& prompt, DialogRunner run, const SettingsStore* profile,
                                             QWidget* parent)
    : QDialog(parent),
      model_(model),
      requests_(requests),
      prompt_(prompt),
      run_(std::move(run)),
      list_(new CSiltaListCtrl(this)) {
    setWindowTitle(QStringLiteral("User accounts"));
    list_->setObjectName(QStringLiteral("accounts"));
    list_->setAllColumnsShowFocus(true);
    // The placement takes a non-const store, hence the cast; it is asked only for column widths
    // here.
    const CSiltaDialogPlacement placement(const_cast<SettingsStore*>(profile), "UserAccountsDialog");
    list_->SetColumns({QString(), QStringLiteral("User name"), QStringLiteral("Password"), QStringLiteral("Privileges")},
                      placement.ColumnWidths(*list_, AccountColumns()));
    model_.ResetRows();
    // No row is chosen until the operator chooses one.
    for (size_t row = 0; row < model_.RowCount(); ++row) ShowRow(int(row));

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    auto* modify = new QPushButton(QStringLiteral("Modify"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    add->setObjectName(QStringLiteral("add"));
    remove->setObjectName(QStringLiteral("remove"));
    modify->setObjectName(QStringLiteral("modify"));
    close->setObjectName(QStringLiteral("close"));
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, &CSiltaUserAccountsDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CSiltaUserAccountsDlg::OnRemove);
    connect(modify, &QPushButton::clicked, this, &CSiltaUserAccountsDlg::OnModify);
    // Closing has nothing to store or undo, since each edit was sent when it was made.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, remove, modify}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    int width = 40 + close->sizeHint().width();
    for (int c = 0; c < 4; ++c) width += list_->columnWidth(c);
    resize(width, 300);
}

// Overwrites an existing row or appends a new one. An append lands at the end whatever `row` says,
// so callers go upwards from 0 with no gaps: with 3 rows in the list, the first new one must be
// row 3.
void CSiltaUserAccountsDlg::ShowRow(int row) {
    const CSiltaAccountRow texts = model_.Row(size_t(row));
    const QStringList cells{DialogText(texts.number), DialogText(texts.name), DialogText(texts.password),
                            DialogText(texts.category)};
    QTreeWidgetItem* item = row < list_->RowCount() ? list_->topLevelItem(row) : list_->AppendRow(cells);
    for (int c = 0; c < cells.size(); ++c) item->setText(c, cells[c]);
    item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
}

void CSiltaUserAccountsDlg::ShowMessage(const std::u16string& text) {
    (void)prompt_.Message(this, DialogText(text), kPromptOk | kPromptIconInformation);
}

void CSiltaUserAccountsDlg::OnAdd() {
    CSiltaUserAccountSettingsDlg edit(NewAccountTemplate(), this);
    if (run_(edit) != QDialog::Accepted) return;
    std::u16string message;
    // Only kRefused brings a message to show; kFailed ends without one here. In both cases the
    // rows stay as they are.
    switch (model_.Add(requests_, edit.Account(), message)) {
    case AccountEditResult::kRefused: ShowMessage(message); return;
    case AccountEditResult::kFailed: return;
    case AccountEditResult::kDone: ShowRows(); return;
    }
}

int CSiltaUserAccountsDlg::SelectedRow() const {
    // The focus row alone is no choice: the list gives it the first row when tabbed into.
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void CSiltaUserAccountsDlg::OnModify() {
    const int row = SelectedRow();
    if (row < 0) return;
    // The dialog edits its own copy, so a cancel leaves the model's account alone. The row number
    // is used again after the dialog closes, so the model's rows must not shift while it is open.
    CSiltaUserAccountSettingsDlg edit(model_.RowAccount(size_t(row)), this);
    if (run_(edit) != QDialog::Accepted) return;
    std::u16string message;
    switch (model_.Modify(requests_, size_t(row), edit.Account(), message)) {
    case AccountEditResult::kRefused: ShowMessage(message); return;
    case AccountEditResult::kFailed: return;
    case AccountEditResult::kDone: ShowRows(); return;
    }
}

void CSiltaUserAccountsDlg::OnRemove() {
    const int row = SelectedRow();
    if (row < 0) return;
    // The name is read from the model before the removal, while the row still exists.
    const QString question = QStringLiteral("Remove user \"%1\"?").arg(DialogText(model_.RowKey(size_t(row)).name));
    if (prompt_.Message(this, question, kPromptYesNo) != PromptAnswer::kYes) return;
    if (model_.Remove(requests_, size_t(row)) != AccountEditResult::kDone) return;
    // No row is chosen after a removal, as none was before the first choice.
    list_->clearSelection();
    // Rows are rewritten in place, so a selection left standing would move to another account:
    // after removing row 1 of 3, row 1 shows the former row 2, and a second Remove would aim at
    // that one.
    ShowRows();
}

// The rows as the model holds them after an edit, which may have changed rows besides the
// one edited (the server's default Administrator).
void CSiltaUserAccountsDlg::ShowRows() {
    // Surplus rows go from the end, and the rest are then rewritten: with 5 rows listed and 4 in
    // the model, index 4 is dropped. takeTopLevelItem hands over ownership, so the item has to be
    // deleted here.
    while (list_->RowCount() > int(model_.RowCount()))
        std::unique_ptr<QTreeWidgetItem>(list_->takeTopLevelItem(list_->RowCount() - 1)).reset();
    for (size_t row = 0; row < model_.RowCount(); ++row) ShowRow(int(row));
}

}  // namespace silta
