/*
 * Builds a two-part table of the configuration's slots and passes a click on a row's button to the
 * shared writing logic. The constructor reads the rows once for the texts and button states, while
 * WriteDevice works on the live configuration through two callbacks, one that asks and one that
 * sends. The configuration and the prompt are held, not owned, so both must outlive the dialog.
 */
#include "client/localsettings/forms/device_writing_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/widgets/prompt.h"
#include "client/widgets/qt_text.h"

namespace silta {

CSiltaWriteDlg::CSiltaWriteDlg(CSiltaNetwork& configuration, ISiltaPrompt* prompt, QWidget* parent,
                               std::function<bool(const CSiltaLocalSettings&)> send)
    : QDialog(parent), configuration_(configuration), prompt_(prompt), send_(std::move(send)) {
    setWindowTitle(QStringLiteral("Device writing"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Network"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    const auto rows = DeviceWritingRows(configuration_);
    for (int column = 0; column < 2; ++column) {
        // Each half uses five grid columns: ID, type, name, button and one spare. The second half
        // therefore starts at column 5, with its headers in 6 and 7.
        const int c = column * 5;
        grid->addWidget(new QLabel(QStringLiteral("Device"), group), 0, c + 1);
        grid->addWidget(new QLabel(QStringLiteral("Name"), group), 0, c + 2);
    }
    // Column 4 is the spare one of the first half and forms the gap between the halves.
    grid->setColumnMinimumWidth(4, 20);
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        // Twelve rows per half, below the header row. Slot 13, shown as "ID 14", gets row 1 + 1 =
        // 2 and column 5.
        const int r = 1 + slot % 12;
        const int c = (slot / 12) * 5;
        grid->addWidget(new QLabel(QStringLiteral("ID %1").arg(slot + 1), group), r, c);
        type_[size_t(slot)] = new QLabel(ToQString(rows[size_t(slot)].type), group);
        // Names count up from a base per column: with 24 slots the types end at id2558, just
        // before the buttons' first, id2559. More slots would make the two ranges collide.
        type_[size_t(slot)]->setObjectName(QStringLiteral("id%1").arg(2535 + slot));
        name_[size_t(slot)] = new QLabel(ToQString(rows[size_t(slot)].name), group);
        name_[size_t(slot)]->setObjectName(QStringLiteral("id%1").arg(1001 + slot));
        name_[size_t(slot)]->setMinimumWidth(90);
        write_[size_t(slot)] = new QPushButton(QStringLiteral("Write"), group);
        write_[size_t(slot)]->setObjectName(QStringLiteral("id%1").arg(2559 + slot));
        // Push buttons in a dialog are auto-default, so a focused one would take the Enter key.
        // Switched off, Enter stays with Close.
        write_[size_t(slot)]->setAutoDefault(false);
        write_[size_t(slot)]->setEnabled(rows[size_t(slot)].present);
        grid->addWidget(type_[size_t(slot)], r, c + 1);
        grid->addWidget(name_[size_t(slot)], r, c + 2);
        grid->addWidget(write_[size_t(slot)], r, c + 3);
        // The slot is captured by value, as the loop variable is gone by the time of the click.
        connect(write_[size_t(slot)], &QPushButton::clicked, this, [this, slot] { WriteDevice(slot); });
    }
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("id1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void CSiltaWriteDlg::WriteDevice(int slot) {
    CLsDeviceWritingServices services;
    // Without a prompt the question counts as answered with no, so nothing is agreed to unasked.
    services.ask = [this](const std::u16string& text, uint32_t style) {
        return prompt_ ? RunnerAnswer(prompt_->Message(this, ToQString(text), style)) : RunnerAnswer::kNo;
    };
    services.send = send_;
    (void)WriteDeviceRow(configuration_, uint8_t(slot), services);
}

}  // namespace silta
