/*
 * Edits a trigger setup through a set of optional fields: LoadTriggerDialogFields reads them from
 * the setup, the constructor shows them, and accept() gathers them again for
 * StoreTriggerDialogFields. A value that is unset or matches no item shows as a combo box without
 * a selection and goes back as unset. The setup is held by reference and must outlive the dialog;
 * only accept() hands it over for storing, so closing without OK leaves it as it was.
 */
#include "client/dialogs/trigger_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/prompt.h"

namespace silta {
namespace {

constexpr int kTriggerColumns = 2;

// None when the list shows no item: OK then keeps the value the setup holds.
std::optional<std::u16string> SelectedText(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    return combo.currentText().toStdU16String();
}

// The value comes from the item's data, not its text: channel "10" is read back as 9. Reading
// through int lets a program's -1 survive.
template <typename T>
std::optional<T> SelectedData(const QComboBox& combo) {
    if (combo.currentIndex() < 0) return std::nullopt;
    return T(combo.currentData().toInt());
}

}  // namespace

CSiltaTriggerDlg::CSiltaTriggerDlg(CSiltaTriggerSetup& setup, std::vector<std::u16string> midiInputs,
                                   ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      setup_(setup),
      prompt_(prompt),
      hasMidi_(!midiInputs.empty()),
      port_(new QComboBox(this)),
      baud_(new QComboBox(this)),
      rs232Enabled_(new QCheckBox(QStringLiteral("Enabled"), this)),
      midi_(new QComboBox(this)),
      channel_(new QComboBox(this)),
      midiEnabled_(new QCheckBox(QStringLiteral("Enabled"), this)) {
    setWindowTitle(QStringLiteral("Triggers"));
    const TriggerDialogFields fields = LoadTriggerDialogFields(setup);

    for (int i = 1; i <= 8; ++i) port_->addItem(QStringLiteral("COM%1").arg(i));
    // A combo box makes its first added item current, so -1 must be set for a port that is unset
    // or not listed; otherwise COM1 would show and be stored on OK.
    port_->setCurrentIndex(fields.rs232Port ? port_->findText(DialogText(*fields.rs232Port)) : -1);
    baud_->setEditable(true);
    // A typed rate never becomes an item: an item without a rate would store rate 0.
    baud_->setInsertPolicy(QComboBox::NoInsert);
    for (uint32_t rate : kTriggerBaudRates) baud_->addItem(QString::number(rate), rate);
    baud_->setCurrentIndex(fields.baudRate ? baud_->findData(*fields.baudRate) : -1);
    rs232Enabled_->setChecked(fields.rs232Enabled);
    if (hasMidi_) {
        const std::vector<std::u16string> sorted = SortedMidiInputs(std::move(midiInputs));
        for (size_t i = 0; i < sorted.size(); ++i) midi_->addItem(DialogText(sorted[i]), int(i));
        // The device is matched by its text, and accept() stores that text, so sorting the list
        // does not change which input the setup names.
        midi_->setCurrentIndex(fields.midiDevice ? midi_->findText(DialogText(*fields.midiDevice)) : -1);
    } else {
        // This placeholder becomes the current item; the hasMidi_ test in accept() keeps its text
        // from being stored as a device name.
        midi_->addItem(QStringLiteral("Not available"));
        midi_->setEnabled(false);
    }
    for (int c = 0; c < 16; ++c) channel_->addItem(QString::number(c + 1), c);
    // Shown as 1 to 16, stored as 0 to 15: a stored 9 selects "10".
    channel_->setCurrentIndex(fields.midiChannel ? channel_->findData(int(*fields.midiChannel)) : -1);
    midiEnabled_->setChecked(fields.midiEnabled);

    auto* rs232 = new QGroupBox(QStringLiteral("RS232"), this);
    auto* rs232Layout = new QHBoxLayout(rs232);
    rs232Layout->addWidget(rs232Enabled_);
    rs232Layout->addWidget(new QLabel(QStringLiteral("Port"), rs232));
    rs232Layout->addWidget(port_);
    rs232Layout->addWidget(new QLabel(QStringLiteral("Baudrate"), rs232));
    rs232Layout->addWidget(baud_);
    auto* midi = new QGroupBox(QStringLiteral("MIDI"), this);
    auto* midiLayout = new QHBoxLayout(midi);
    midiLayout->addWidget(midiEnabled_);
    midiLayout->addWidget(new QLabel(QStringLiteral("Port"), midi));
    midiLayout->addWidget(midi_, 1);
    midiLayout->addWidget(new QLabel(QStringLiteral("Channel"), midi));
    midiLayout->addWidget(channel_);

    auto* macros = new QGroupBox(QStringLiteral("Macros"), this);
    auto* grid = new QGridLayout(macros);
    grid->setVerticalSpacing(1);
    constexpr int kRows = kTriggerMacroCount / kTriggerColumns;
    for (int c = 0; c < kTriggerColumns; ++c) {
        grid->addWidget(new QLabel(QStringLiteral("RS232: bytes (e. g. 0x01 0x7e)"), macros), 0, c * 3 + 1);
        grid->addWidget(new QLabel(QStringLiteral("MIDI program"), macros), 0, c * 3 + 2);
    }
    for (int m = 0; m < kTriggerMacroCount; ++m) {
        auto* sequence = new QLineEdit(DialogText(fields.sequences[size_t(m)]), macros);
        sequence->setObjectName(QStringLiteral("sequence%1").arg(m + 1));
        auto* program = new QComboBox(macros);
        for (int p = 0; p < 128; ++p) program->addItem(QString::number(p + 1), p);
        program->addItem(QStringLiteral("Disabled"), -1);
        // Item data is 0 to 127, or -1 for "Disabled". Index -1 is a different case: no item at
        // all, which accept() passes on as unset.
        const std::optional<int32_t> shown = fields.programs[size_t(m)];
        program->setCurrentIndex(shown ? program->findData(*shown) : -1);
        sequences_[size_t(m)] = sequence;
        programs_[size_t(m)] = program;
        // Macros run down the left half, then the right, below the headings in row 0. For m =
        // kRows + 2 this gives row 3 and column 3, the first column of the right half.
        const int row = m % kRows + 1;
        const int column = m / kRows * 3;
        grid->addWidget(new QLabel(QStringLiteral("Macro %1").arg(m + 1), macros), row, column);
        grid->addWidget(sequence, row, column + 1);
        grid->addWidget(program, row, column + 2);
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(rs232);
    top->addWidget(midi, 1);
    layout->addLayout(top);
    layout->addWidget(macros);
    layout->addLayout(NewButtonRow(*this));
}

void CSiltaTriggerDlg::accept() {
    TriggerDialogFields fields;
    fields.rs232Port = SelectedText(*port_);
    // An empty box (a stored rate the list lacks) keeps the rate; typed text must name an item.
    const QString typed = baud_->currentText().trimmed();
    if (!typed.isEmpty()) {
        // The text is looked up, not the current index, because typing need not move the index.
        // The match is exact: blanks around a listed rate are trimmed first, but a leading zero
        // makes it unknown.
        const int baud = baud_->findText(typed);
        if (baud < 0) {
            (void)prompt_.Message(this, QStringLiteral("Baudrate %1 is not in the list.").arg(typed),
                                  kPromptOk | kPromptIconWarning);
            return;
        }
        fields.baudRate = baud_->itemData(baud).toUInt();
    }
    fields.rs232Enabled = rs232Enabled_->isChecked();
    if (hasMidi_ && midi_->currentIndex() >= 0) fields.midiDevice = midi_->currentText().toStdU16String();
    fields.midiChannel = SelectedData<uint32_t>(*channel_);
    fields.midiEnabled = midiEnabled_->isChecked();
    for (int m = 0; m < kTriggerMacroCount; ++m) {
        fields.sequences[size_t(m)] = sequences_[size_t(m)]->text().toStdU16String();
        fields.programs[size_t(m)] = SelectedData<int32_t>(*programs_[size_t(m)]);
    }
    // Storing comes last, so a rejected rate also leaves the setup untouched. The value returned
    // is already the number to show, so it gets no + 1 as m does.
    if (const std::optional<int> bad = StoreTriggerDialogFields(fields, setup_)) {
        (void)prompt_.Message(this, QStringLiteral("Macro %1 byte succession contains error.").arg(*bad),
                              kPromptOk | kPromptIconWarning);
        return;
    }
    QDialog::accept();
}

}  // namespace silta
