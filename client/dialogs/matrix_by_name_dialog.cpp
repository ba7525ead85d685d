/*
 * Lets the operator pick one entry by typing, by stepping or by selecting in the list. rows_ holds
 * the marked row, which the search text and the list both follow: an edit searches rows_ and shows
 * the mark in the list, a step also writes the marked name into the search text, and a selection
 * in the list does only the latter. Two flags keep the signals raised by these updates from being
 * taken for new input. On closing, done() turns the mark into the chosen entry and saves the
 * placement.
 */
#include "client/dialogs/matrix_by_name_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "client/dialogs/dialog_placement.h"
#include "client/widgets/list_control.h"
#include "client/widgets/search_edit.h"
#include "client/widgets/qt_text.h"

namespace silta {

namespace {

constexpr std::string_view kSection = "MatrixByNameDialog";
constexpr int kContextRows = 2;
constexpr int kMinimumRows = 5;

// One table serves both the reading of the column widths in the constructor and the saving in
// done(), so the keys of the two cannot drift apart.
std::array<DialogColumnLayout, 3> Columns(bool searchOutputs) {
    return {{
        {"IONameColumnWidth", searchOutputs ? QStringLiteral("Output name00") : QStringLiteral("Input name00")},
        {"IOColumnWidth", searchOutputs ? QStringLiteral("Out00") : QStringLiteral("In00")},
        {"DeviceColumnWidth", QStringLiteral("Device00")},
    }};
}

}  // namespace

// rows_ is built from request_.entries, the dialog's own copy, and not from the parameter. This
// needs request_ to be declared before rows_ in the class, because members are initialized in the
// order of their declaration.
CSiltaMatrixByNameDlg::CSiltaMatrixByNameDlg(const CSiltaMatrixByNameRequest& request, SettingsStore* profile,
                                             QWidget* parent)
    : QDialog(parent),
      request_(request),
      rows_(request_.entries),
      profile_(profile),
      channelGroup_(new QGroupBox(this)),
      deviceLine_(new QLabel(channelGroup_)),
      channelLine_(new QLabel(channelGroup_)),
      searchGroup_(new QGroupBox(this)),
      search_(new CEditSearch(searchGroup_)),
      list_(new CSiltaListCtrl(searchGroup_)),
      ok_(new QPushButton(tr("OK"), this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Matrix by name"));
    setSizeGripEnabled(true);
    search_->setObjectName(QStringLiteral("searchEdit"));
    list_->setObjectName(QStringLiteral("matrixByNameList"));

    const MatrixByNameTexts texts = GetMatrixByNameTexts(request_);
    channelGroup_->setTitle(ToQString(texts.channelGroup));
    deviceLine_->setText(ToQString(texts.deviceLine));
    channelLine_->setText(ToQString(texts.channelLine));
    searchGroup_->setTitle(ToQString(texts.searchGroup));

    auto* channelLayout = new QVBoxLayout(channelGroup_);
    channelLayout->addWidget(deviceLine_);
    channelLayout->addWidget(channelLine_);
    auto* searchLayout = new QVBoxLayout(searchGroup_);
    searchLayout->addWidget(search_);
    searchLayout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(channelGroup_);
    layout->addWidget(searchGroup_, 1);
    layout->addLayout(buttons);
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(false);

    const auto columns = Columns(request_.searchOutputs);
    const CSiltaDialogPlacement placement(profile_, kSection);
    list_->SetColumns({ToQString(texts.nameColumn), ToQString(texts.numberColumn), ToQString(texts.deviceColumn)},
                      placement.ColumnWidths(*list_, columns));
    // The last column takes the room left, so long names show whole when there is room.
    list_->header()->setStretchLastSection(true);
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Rows in name order; each row's data is its entry's index.
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const int entry = rows_.EntryOfRow(row);
        const MatrixByNameEntry& e = request_.entries[size_t(entry)];
        QTreeWidgetItem* item = list_->AppendRow({ToQString(e.name), ToQString(e.numberText), ToQString(e.deviceText)});
        item->setData(0, Qt::UserRole, entry);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }

    // Every change of the search text the dialog does not make itself is searched: typed,
    // pasted or set by a screen reader.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!ignoreEditChange_) OnSearchEdited(text);
    });
    // Both keys end in OnMove with a signed number of rows: an upPressed count of 3 becomes a move
    // of -3.
    connect(search_, &CEditSearch::upPressed, this, [this](int count) { OnMove(-count); });
    connect(search_, &CEditSearch::downPressed, this, [this](int count) { OnMove(count); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CSiltaMatrixByNameDlg::OnListSelectionChanged);
    connect(list_, &CSiltaListCtrl::listDoubleClicked, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // The search text across; the channel lines, the header and five rows down.
    const int frame = 2 * list_->frameWidth();
    int listWidth = frame + 16;
    for (const DialogColumnLayout& column : columns) listWidth += SampleColumnWidth(*list_, column.sample);
    const int rowHeight = list_->fontMetrics().height() + 4;
    // With a font height of 16 a row counts as 20 pixels, so the five rows add 100 to the frame,
    // the header and one more pixel.
    list_->setMinimumSize(listWidth, frame + list_->header()->sizeHint().height() + kMinimumRows * rowHeight + 1);
    setMinimumSize(layout->minimumSize());
    // The starting size is 360 by 380, or larger where the layout needs it. RestoreRect has to
    // come after this call, or the starting size would replace what it restores.
    resize(std::max(minimumWidth(), 360), std::max(minimumHeight(), 380));
    placement.RestoreRect(*this);
    search_->setFocus();
}

void CSiltaMatrixByNameDlg::OnSearchEdited(const QString& text) {
    // The old mark must be read before Search moves it, as the comparison gives the direction for
    // ShowMark: from row 4 to row 9 counts as down, back to row 2 or to no mark (-1) as up. The
    // search text is not rewritten here, so the operator can go on typing.
    const int before = rows_.Marked();
    const std::u16string typed = text.toStdU16String();
    const int marked = rows_.Search(typed);
    ShowMark(marked >= before ? 1 : -1);
}

// Unlike a typed search, a step replaces the search text with the name of the marked row.
void CSiltaMatrixByNameDlg::OnMove(int delta) {
    rows_.MoveMark(delta);
    ShowMark(delta >= 0 ? 1 : -1);
    WriteMarkedName();
}

void CSiltaMatrixByNameDlg::OnListSelectionChanged() {
    // While ShowMark changes the selection, rows_ already has the right mark. An emptied selection
    // is ignored as well, so the last mark stays.
    if (ignoreItemChange_) return;
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    rows_.Mark(list_->indexOfTopLevelItem(selected.front()));
    WriteMarkedName();
}

void CSiltaMatrixByNameDlg::ShowMark(int direction) {
    // The selection calls below emit itemSelectionChanged at once, so the flag has to stay set
    // until the last of them has returned.
    ignoreItemChange_ = true;
    const int marked = rows_.Marked();
    if (marked < 0) {
        list_->clearSelection();
    } else {
        QTreeWidgetItem* item = list_->topLevelItem(marked);
        list_->setCurrentItem(item);
        item->setSelected(true);
        // Moving down to row 5 gives context row 7, or row 6 in a list of seven rows. Scrolling to
        // the context row first and to the marked row last shows both when the list is high
        // enough, and still shows the marked row when it is not.
        const int context = std::clamp(marked + direction * kContextRows, 0, rows_.RowCount() - 1);
        list_->scrollToItem(list_->topLevelItem(context));
        list_->scrollToItem(item);
    }
    ignoreItemChange_ = false;
}

void CSiltaMatrixByNameDlg::WriteMarkedName() {
    const int entry = rows_.EntryOfRow(rows_.Marked());
    // With no entry to name, the search text stays as the operator left it.
    if (entry < 0) return;
    // Not the operator's edit, so the list is not searched again; setText leaves the caret
    // at the end.
    const QScopedValueRollback ignore(ignoreEditChange_, true);
    search_->setText(ToQString(request_.entries[size_t(entry)].name));
}

void CSiltaMatrixByNameDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A lower list could hide the marked row. With no mark the row is -1, for which topLevelItem
    // returns null, and nothing is scrolled.
    if (QTreeWidgetItem* item = list_->topLevelItem(rows_.Marked())) list_->scrollToItem(item);
}

// OK, Cancel, a double click and Escape all end here, since accept() and reject() call done(). The
// placement is therefore saved after a Cancel too, and before the base call hides the dialog.
void CSiltaMatrixByNameDlg::done(int result) {
    chosen_ = result == QDialog::Accepted ? rows_.Chosen() : -1;
    CSiltaDialogPlacement(profile_, kSection).Save(*this, *list_, Columns(request_.searchOutputs));
    QDialog::done(result);
}

}  // namespace silta
