/*
 * Offers the candidate devices in a list and keeps the chosen one for the caller to read after the
 * dialog ends. Each item shows a number text but carries its slot as data, which accept reads
 * back.
 */
#include "client/dialogs/choose_device_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/combo_helpers.h"
#include "model/traits/enumeration_names.h"

namespace silta {

CSiltaChooseDeviceDlg::CSiltaChooseDeviceDlg(const std::vector<uint8_t>& candidates, uint8_t preselected, QWidget* parent)
    : QDialog(parent), combo_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Choose device"));
    combo_->setObjectName(QStringLiteral("c1393"));
    for (uint8_t slot : candidates) combo_->addItem(DialogText(GetDeviceIdNumberText(slot)), int(slot));
    // If the preselected slot is not among the candidates the first one is taken; an empty list
    // keeps no selection.
    if (!SelectComboItemByData(*combo_, preselected) && combo_->count() > 0) combo_->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(NewQuestionIcon(this));
    top->addWidget(new QLabel(QStringLiteral("'Paste' allows you to transfer settings stored in\nsoftware to the "
                                             "hardware.\nPlease, specify the device you want to paste."),
                              this),
                   1);
    layout->addLayout(top);
    auto* group = new QGroupBox(QStringLiteral("Device to paste"), this);
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("ID"), group));
    row->addWidget(combo_, 1);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("After pasting the software settings you may check if they\nare "
                                                "fine, then you need to 'Write' them to the hardware."),
                                 this));
    // The row's OK button reaches the accept below, because the slot is virtual.
    layout->addLayout(NewButtonRow(*this));
}

void CSiltaChooseDeviceDlg::accept() {
    // With no candidates OK still accepts but the choice stays kNone, so the caller must check the
    // id as well as the dialog's result.
    if (combo_->count() > 0) chosen_ = uint8_t(combo_->currentData().toInt());
    QDialog::accept();
}

}  // namespace silta
