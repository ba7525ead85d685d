/*
 * Asks for a font size in an editable combo box and hands it back as an optional integer. FontSize
 * parses the text afresh on each call, and accept uses it as its gate, so a dialog that closes
 * with OK leaves a number from 1 to 256 to read.
 */
#include "client/window/floaters/font_size_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/widgets/prompt.h"

namespace silta {

CSiltaFontSizeDlg::CSiltaFontSizeDlg(int size, ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt), combo_(new QComboBox(this)) {
    setObjectName(QStringLiteral("FontSizeDialog"));
    setWindowTitle(QStringLiteral("Font size"));
    combo_->setObjectName(QStringLiteral("c2534"));
    combo_->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) combo_->addItem(QString::number(s));
    // The validator guards typing alone; text set by code, such as the starting size below, goes
    // in unchecked.
    combo_->lineEdit()->setValidator(new QIntValidator(1, 256, combo_));
    combo_->setEditText(QString::number(size));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK lands in this class's range check although the base member is named
    // here.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Size:"), this);
    label->setBuddy(combo_);
    layout->addWidget(label);
    layout->addWidget(combo_);
    layout->addWidget(buttons);
}

std::optional<int> CSiltaFontSizeDlg::FontSize() const {
    bool ok = false;
    const int size = combo_->currentText().toInt(&ok);
    if (!ok || size < 1 || size > 256) return std::nullopt;
    return size;
}

void CSiltaFontSizeDlg::accept() {
    // The validator lets a partly typed number stand; OK refuses it with the range.
    if (!FontSize()) {
        prompt_.Message(this, QString::fromStdU16String(kFontSizeRangeMessage), kPromptOk | kPromptIconWarning);
        combo_->setFocus();
        combo_->lineEdit()->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace silta
