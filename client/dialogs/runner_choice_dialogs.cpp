/*
 * Shows the runner's candidates as lists or combo boxes and turns the user's pick into an index, a
 * flag pair or a packed answer. The dialogs share one build path: IconAndGroup() lays out the
 * icon, texts and group box, the caller appends the button row to the layout it returns, and
 * FillList() sets columns before rows. Results are read after the dialog has closed. Two dialogs
 * override accept() to check the pick first, and returning from there without calling
 * QDialog::accept() keeps them open.
 */
#include "client/dialogs/runner_choice_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/list_control.h"
#include "client/widgets/prompt.h"

namespace silta {
namespace {

// Columns as wide as a sample text of the dialog's font plus 3 pixels and the cell margins.
QList<int> SampleWidths(const QWidget& list, const QStringList& samples) {
    QList<int> widths;
    // A sample that measures 50 pixels gives a column of 50 + 3 + 12 = 65. The order of the
    // samples is the order of the columns.
    for (const QString& sample : samples) widths.push_back(list.fontMetrics().horizontalAdvance(sample) + 3 + 12);
    return widths;
}

// A list in a group box beside the question icon, with `texts` above it.
QVBoxLayout* IconAndGroup(QDialog& dialog, const QStringList& texts, const QString& group, QWidget* inGroup,
                          QLabel** lastText = nullptr) {
    // The layout is installed on the dialog here, so a caller must not set another one; it gets
    // this one back to add its own rows below the group.
    auto* outer = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    top->addWidget(NewQuestionIcon(&dialog));
    auto* column = new QVBoxLayout;
    for (const QString& text : texts) {
        auto* label = new QLabel(text, &dialog);
        column->addWidget(label);
        // Overwritten on each pass, so the caller ends up with the label of the last text; with no
        // texts its pointer stays as it was.
        if (lastText) *lastText = label;
    }
    top->addLayout(column, 1);
    outer->addLayout(top);
    auto* box = new QGroupBox(group, &dialog);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(inGroup);
    // The stretch of 1 gives spare height to the group, so the list grows with the window while
    // the icon row and the buttons keep their size.
    outer->addWidget(box, 1);
    return outer;
}

// `alignments` is indexed by column without a check, so it needs at least one entry per title. The
// cells of a row must come in the order of the titles.
void FillList(CSiltaListCtrl& list, const QStringList& titles, const QList<int>& widths,
              const std::vector<CSiltaConflictRow>& rows, const std::vector<Qt::Alignment>& alignments) {
    list.SetColumns(titles, widths);
    list.setAllColumnsShowFocus(true);
    for (int c = 0; c < titles.size(); ++c) list.headerItem()->setTextAlignment(c, alignments[size_t(c)]);
    for (const CSiltaConflictRow& row : rows) {
        QStringList texts;
        for (const std::u16string& text : row) texts.push_back(DialogText(text));
        QTreeWidgetItem* item = list.AppendRow(texts);
        // Setting an alignment replaces the whole value, so vertical centring has to be added to
        // the column's horizontal one.
        for (int c = 0; c < titles.size(); ++c) item->setTextAlignment(c, alignments[size_t(c)] | Qt::AlignVCenter);
    }
}

// The answer is dropped because a refusal only informs; the caller decides that its dialog stays
// open.
void ShowRefusal(ISiltaPrompt& prompt, QWidget* parent, const CSiltaRefusal& refusal) {
    (void)prompt.Message(parent, DialogText(refusal.text), refusal.style);
}

}  // namespace

// ---- Found devices

CSiltaSeveralDevicesDlg::CSiltaSeveralDevicesDlg(int runnerMode, const std::vector<CSiltaFoundDevice>& devices,
                                                 bool hasDocument, ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      mode_(runnerMode),
      devices_(devices),
      prompt_(prompt),
      list_(new CSiltaListCtrl(this)),
      remember_(new QCheckBox(QStringLiteral("Remember device for future connections"), this)) {
    setWindowTitle(QStringLiteral("Found devices"));
    list_->setObjectName(QStringLiteral("foundDevices"));
    auto* layout = IconAndGroup(*this, {QStringLiteral("Select device you want to connect to")},
                                QStringLiteral("Devices"), list_);
    layout->addWidget(remember_);
    layout->addLayout(NewButtonRow(*this));

    // "Unknown" rather than "ID88": the ID of an unreachable device reads so and must show whole.
    const QStringList samples{QStringLiteral("88"), QStringLiteral("Unknown"), QStringLiteral("Z4R-FX-8LineIn/8LineOut"),
                              QStringLiteral("Serial number"), QStringLiteral("Not responding")};
    const std::vector<Qt::Alignment> align{Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
    std::vector<CSiltaConflictRow> rows;
    // Runs parallel to `rows`: entry i is the position in `devices` of the device shown in row i,
    // so the two need not be in the same order.
    std::vector<size_t> indexes;
    for (const CSiltaFoundDeviceRow& r : GetFoundDeviceRows(devices)) {
        rows.push_back({r.number, r.id, r.type, r.serial, r.status});
        indexes.push_back(r.index);
    }
    FillList(*list_,
             {QString(), QStringLiteral("ID"), QStringLiteral("Type"), QStringLiteral("Serial number"),
              QStringLiteral("Status")},
             SampleWidths(*list_, samples), rows, align);
    // The device's index travels with the item, and accept() reads it back from there instead of
    // relying on the row number. If row 0 shows device 2, its item carries 2.
    for (int i = 0; i < list_->RowCount(); ++i)
        list_->topLevelItem(i)->setData(0, Qt::UserRole, qulonglong(indexes[size_t(i)]));
    // Starting on the first row lets OK work at once; an empty list leaves no current item, a case
    // accept() handles apart.
    if (list_->RowCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    // The slot is virtual, so a double click runs the override below with the same refusal check
    // as the OK button.
    connect(list_, &CSiltaListCtrl::listDoubleClicked, this, &QDialog::accept);

    const CSiltaRememberBoxState state = GetRememberBoxState(hasDocument, runnerMode);
    remember_->setEnabled(state.enabled);
    remember_->setChecked(state.checked);
    resize(560, 300);
}

// Closes with a choice, closes without one when no row is current, or stays open after a refusal.
// ChooseDevice() treats an accepted dialog without a choice like a cancelled one.
void CSiltaSeveralDevicesDlg::accept() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) {
        choice_.reset();
        QDialog::accept();
        return;
    }
    const size_t index = size_t(item->data(0, Qt::UserRole).toULongLong());
    // devices_ is a reference to the caller's vector, not a copy, so that vector must outlive the
    // dialog and stay unchanged while it is open.
    if (index >= devices_.size()) return;
    if (const auto refusal = GetFoundDeviceRefusal(mode_, devices_[index])) {
        ShowRefusal(prompt_, this, *refusal);
        return;
    }
    // A disabled box can still be ticked, so the tick counts only while the box is enabled;
    // otherwise the choice says not to remember.
    choice_ = CSiltaDeviceChoice{index, remember_->isEnabled() && remember_->isChecked()};
    QDialog::accept();
}

// ---- Absent devices

CSiltaAbsentDevicesDlg::CSiltaAbsentDevicesDlg(const QString& question, QWidget* parent)
    : QDialog(parent), remember_(new QCheckBox(QStringLiteral("Remember my answer"), this)) {
    setWindowTitle(QStringLiteral("Absent devices"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(NewQuestionIcon(this));
    auto* text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("question"));
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);
    layout->addWidget(remember_);
    layout->addLayout(NewButtonRow(*this, QStringLiteral("Discard"), QStringLiteral("Keep")));
    // The question wraps, so without a minimum width the dialog could be squeezed into a tall,
    // narrow column of text.
    setMinimumWidth(360);
}

// `result` is what running the dialog returned. Accepted gives true in the first field, and a
// rejected dialog gives false there but still passes on the box.
CSiltaAbsentDevicesAnswer CSiltaAbsentDevicesDlg::Answer(int result) const {
    return {result == Accepted, remember_->isChecked()};
}

// ---- System setup and audio input map conflicts

CSiltaConflictListDlg::CSiltaConflictListDlg(Kind kind, const std::vector<CSiltaConflictRow>& rows,
                                             size_t preselected, QWidget* parent)
    : QDialog(parent), list_(new CSiltaListCtrl(this)) {
    list_->setObjectName(QStringLiteral("candidates"));
    // Serves just as a measure for the "Origin" column, wide enough for three devices; it is never
    // shown.
    const QString origin = QStringLiteral("ID 1 - KW57, ID 2 - KW57E, ID 3 - TN6A");
    if (kind == Kind::kSystemSetup) {
        setWindowTitle(QStringLiteral("System setup conflict"));
        IconAndGroup(*this,
                     {QStringLiteral("System setup conflict detected in the network."),
                      QStringLiteral("Please, select the  setup to use.")},
                     QStringLiteral("System setup to use"), list_)
            ->addLayout(NewButtonRow(*this));
        const QStringList titles{QStringLiteral("N"),          QStringLiteral("Origin"),
                                 QStringLiteral("Fibre speed"), QStringLiteral("Sample rate"),
                                 QStringLiteral("Audio inputs"), QStringLiteral("System Ethernet"),
                                 QStringLiteral("DiGiCo control")};
        QStringList samples{QStringLiteral("N00"), origin};
        // From the third column on, each title is its own sample. Two samples plus titles 2 to 6
        // make seven widths, one for each of the seven titles.
        for (int c = 2; c < titles.size(); ++c) samples.push_back(titles[c]);
        FillList(*list_, titles, SampleWidths(*list_, samples), rows,
                 {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignHCenter,
                  Qt::AlignHCenter});
        resize(900, 280);
    } else {
        setWindowTitle(QStringLiteral("Audio input map conflict"));
        // IconAndGroup() fills this with the label of the last text, so the note must stay last in
        // the list for the right label to be hidden.
        QLabel* note = nullptr;
        IconAndGroup(*this,
                     {QStringLiteral("Audio input map conflict found in the network. Please, choose the map to use."),
                      QStringLiteral("Note: the consistent one is recommended.")},
                     QStringLiteral("Map to use"), list_, &note)
            ->addLayout(NewButtonRow(*this));
        // The runner always hides the note.
        note->hide();
        FillList(*list_,
                 {QStringLiteral("N"), QStringLiteral("Origin"), QStringLiteral("Consistency"), QStringLiteral("Map")},
                 SampleWidths(*list_, {QStringLiteral("N00"), origin, QStringLiteral("Consistency00"),
                                       QStringLiteral("{64, 64, 64, 64, 64, 64, 64, 64}")}),
                 rows, {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft});
        resize(820, 280);
    }
    list_->setAllColumnsShowFocus(true);
    // An index past the last row is ignored here, which also covers an empty list.
    if (preselected < size_t(list_->RowCount())) list_->setCurrentItem(list_->topLevelItem(int(preselected)));
    connect(list_, &CSiltaListCtrl::listDoubleClicked, this, &QDialog::accept);
}

// Returns the row number, which equals the index into the `rows` given, since they were appended
// in order. Without a current row it returns 0, even for an empty list, so callers must rule out
// that case themselves. The const_cast is there because Qt's lookup takes a non-const pointer
// though it only compares it.
size_t CSiltaConflictListDlg::Chosen() const {
    const QTreeWidgetItem* item = list_->currentItem();
    return item ? size_t(list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item))) : 0;
}

// ---- Allocate channels

CSiltaMultiEmulationModeConflictDlg::CSiltaMultiEmulationModeConflictDlg(const CSiltaMultiEmulationTable& table,
                                                                         ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt) {
    setWindowTitle(QStringLiteral("Allocate channels"));
    auto* grid = new QWidget(this);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->addWidget(new QLabel(QStringLiteral("Channel"), grid), 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("Device"), grid), 0, 1);
    const std::vector<CSiltaAllocationItem> items = GetAllocationItems(table);
    const auto selection = GetAllocationSelection(table, items);
    // Each channel offers the same items, with the slot as item data. selection[c] is a position
    // in `items`, not a slot; accept() reads the slot from the data.
    for (size_t c = 0; c < combos_.size(); ++c) {
        auto* combo = new QComboBox(grid);
        combo->setObjectName(QStringLiteral("channel%1").arg(c + 1));
        for (const CSiltaAllocationItem& item : items) combo->addItem(DialogText(item.text), int(item.slot));
        combo->setCurrentIndex(selection[c]);
        gridLayout->addWidget(new QLabel(QString::number(c + 1), grid), int(c) + 1, 0, Qt::AlignHCenter);
        gridLayout->addWidget(combo, int(c) + 1, 1);
        combos_[c] = combo;
    }
    gridLayout->setColumnStretch(1, 1);
    IconAndGroup(*this,
                 {QStringLiteral("Only one special mode can be enabled on each"),
                  QStringLiteral("channel. For every channel, please, select unique"),
                  QStringLiteral("device. Not selected modes will be disabled.")},
                 QStringLiteral("Allocation"), grid)
        ->addLayout(NewButtonRow(*this));
    setMinimumWidth(420);
}

// Collects one slot per channel, with channel 1 in given[0]. Until this succeeds answer_ keeps its
// initial 0xFFFFFFFF.
void CSiltaMultiEmulationModeConflictDlg::accept() {
    std::array<uint8_t, CSiltaMultiEmulationTable::kChannelGroupCount> given{};
    for (size_t c = 0; c < combos_.size(); ++c) given[c] = uint8_t(combos_[c]->currentData().toInt());
    // The question comes up only when a slot was given twice. Any reply but OK returns with the
    // combo boxes untouched, so the user can pick again.
    if (HasDuplicateAllocation(given) &&
        prompt_.Message(this, DialogText(kDuplicateAllocationText), kPromptOkCancel | kPromptIconInformation) !=
            PromptAnswer::kOk) {
        return;
    }
    answer_ = PackAllocationAnswer(given);
    QDialog::accept();
}

}  // namespace silta
