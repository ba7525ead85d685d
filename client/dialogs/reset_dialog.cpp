/*
 * Ticks which settings to clear for which device slot and applies them to the network; a second
 * dialog picks a graphics size. The boxes hold what the user sees and choice_ what gets applied,
 * and nothing keeps them in step by itself: TakeBoxes() copies boxes into choice_, ShowBoxes()
 * copies it back. The "All" buttons take, change, then show; OK asks, takes, then applies.
 */
#include "client/dialogs/reset_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "client/widgets/prompt.h"
#include "model/network/network.h"

namespace silta {
namespace {

// The lock is released after the returned object has been built, so the whole read happens under
// it. Being a function, it can run from the constructor's initialiser list.
CSiltaResetChoice ReadResetChoice(const CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    return CSiltaResetChoice(network);
}

constexpr std::array<const char*, kResetColumnCount> kResetHeadings = {"Names", "Gain", "PAD", "Phantom", "Matrix"};

}  // namespace

CSiltaResetDlg::CSiltaResetDlg(CSiltaNetwork& network, ISiltaPrompt& prompt, QWidget* parent)
    : QDialog(parent), network_(network), prompt_(prompt), choice_(ReadResetChoice(network)) {
    setWindowTitle(QStringLiteral("Reset"));
    auto* group = new QGroupBox(QStringLiteral("Reset channels"), this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(0);
    // Row 0 holds the headings and column 0 the ID labels, so both indexes shift by one: slot 0 is
    // "ID 1" in grid row 1, and "Gain", column 1, sits in grid column 2.
    for (int c = 0; c < kResetColumnCount; ++c) {
        grid->addWidget(new QLabel(QString::fromLatin1(kResetHeadings[size_t(c)]), group), 0, c + 1, Qt::AlignHCenter);
        auto* all = new QPushButton(QStringLiteral("All"), group);
        columnAll_[size_t(c)] = all;
        // Taking the boxes first keeps ticks made by hand, which ShowBoxes() would otherwise
        // overwrite from an older choice_. The column is captured by value because the loop
        // variable is gone by the time of a click.
        connect(all, &QPushButton::clicked, this, [this, c] {
            TakeBoxes();
            choice_.ColumnAll(ResetColumn(c));
            ShowBoxes();
        });
        grid->addWidget(all, CSiltaResetChoice::kSlots + 1, c + 1);
    }
    for (int slot = 0; slot < CSiltaResetChoice::kSlots; ++slot) {
        grid->addWidget(new QLabel(QStringLiteral("ID %1").arg(slot + 1), group), slot + 1, 0);
        const bool present = choice_.Present(slot);
        for (int c = 0; c < kResetColumnCount; ++c) {
            auto* box = new QCheckBox(group);
            box->setObjectName(QStringLiteral("reset_%1_%2").arg(slot + 1).arg(c));
            box->setEnabled(present);
            boxes_[size_t(slot)][size_t(c)] = box;
            grid->addWidget(box, slot + 1, c + 1, Qt::AlignHCenter);
        }
        auto* all = new QPushButton(QStringLiteral("All"), group);
        all->setEnabled(present);
        rowAll_[size_t(slot)] = all;
        connect(all, &QPushButton::clicked, this, [this, slot] {
            TakeBoxes();
            choice_.RowAll(slot);
            ShowBoxes();
        });
        grid->addWidget(all, slot + 1, kResetColumnCount + 1);
    }
    QHBoxLayout* buttons = NewButtonRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void CSiltaResetDlg::TakeBoxes() {
    for (int slot = 0; slot < CSiltaResetChoice::kSlots; ++slot) {
        for (int c = 0; c < kResetColumnCount; ++c) {
            choice_.SetChecked(slot, ResetColumn(c), Box(slot, ResetColumn(c)).isChecked());
        }
    }
}

void CSiltaResetDlg::ShowBoxes() {
    for (int slot = 0; slot < CSiltaResetChoice::kSlots; ++slot) {
        for (int c = 0; c < kResetColumnCount; ++c) {
            Box(slot, ResetColumn(c)).setChecked(choice_.Checked(slot, ResetColumn(c)));
        }
    }
}

void CSiltaResetDlg::accept() {
    const PromptAnswer answer =
        prompt_.Message(this,
                        QStringLiteral("This action may reset huge parts of the configuration.\n"
                                       "Do you really want to reset?"),
                        kPromptYesNo | kPromptIconQuestion);
    if (answer != PromptAnswer::kYes) return;
    TakeBoxes();
    {
        // Locked after the question has been answered, so the network isn't held while the prompt
        // is open; the scope releases it before the dialog closes.
        CSiltaNetworkLock lock(network_);
        choice_.Apply(network_);
    }
    QDialog::accept();
}

CSiltaSetSizeDlg::CSiltaSetSizeDlg(const QStringList& items, int current, QWidget* parent)
    : QDialog(parent), list_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Set size"));
    list_->setObjectName(QStringLiteral("GraphicSize"));
    for (int i = 0; i < items.size(); ++i) list_->addItem(items[i], i);
    list_->setCurrentIndex(current);
    auto* group = new QGroupBox(QStringLiteral("Graphics size"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);
    QHBoxLayout* buttons = NewButtonRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

// Gives -1 when no entry is selected, as with an empty list.
int CSiltaSetSizeDlg::Chosen() const { return list_->currentIndex(); }

}  // namespace silta
