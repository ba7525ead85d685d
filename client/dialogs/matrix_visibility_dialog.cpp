/*
 * Edits a copy of the network's visibility as check boxes and writes it back only on OK. grid_
 * holds the state and the rules, and the boxes are its view: TakeBoxes copies the boxes into the
 * grid, ShowBoxes copies the grid into the boxes. A click on a single box changes the box alone,
 * so the "All" buttons take the boxes first, then change the grid and show it again. The network
 * is locked while it is read and while it is written, not while the dialog is open.
 */
#include "client/dialogs/matrix_visibility_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/dialogs/dialog_parts.h"
#include "model/network/network.h"

namespace silta {
namespace {

// A function of its own lets the constructor build grid_ under the lock within its initializer
// list. The lock is released only after the returned grid is complete.
CSiltaVisibilityGrid ReadVisibilityGrid(const CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    return CSiltaVisibilityGrid(network);
}

}  // namespace

CSiltaMapConfigDlg::CSiltaMapConfigDlg(CSiltaNetwork& network, QWidget* parent)
    : QDialog(parent), network_(network), grid_(ReadVisibilityGrid(network)) {
    setWindowTitle(QStringLiteral("Matrix visibilty"));
    constexpr int n = CSiltaVisibilityGrid::kSize;
    auto* group = new QGroupBox(QStringLiteral("Device visibility"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    grid->addWidget(new QLabel(QStringLiteral("ID"), group), 0, 0);
    for (int j = 0; j < n; ++j) {
        grid->addWidget(new QLabel(QString::number(j + 1), group), 0, j + 1, Qt::AlignHCenter);
    }
    grid->addWidget(new QLabel(QStringLiteral("All"), group), 0, n + 1, Qt::AlignHCenter);
    for (int i = 0; i < n; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1), group), i + 1, 0);
        for (int j = 0; j < n; ++j) {
            auto* box = new QCheckBox(group);
            // Indexes count from 0, names and labels from 1: row 0, column 2 is "visible_1_3". Its
            // place in the layout is also one further, because row 0 and column 0 hold the labels.
            box->setObjectName(QStringLiteral("visible_%1_%2").arg(i + 1).arg(j + 1));
            box->setEnabled(grid_.Enabled(i, j));
            boxes_[size_t(i)][size_t(j)] = box;
            grid->addWidget(box, i + 1, j + 1, Qt::AlignHCenter);
        }
        auto* all = new QPushButton(QStringLiteral("All"), group);
        all->setMaximumWidth(all->fontMetrics().horizontalAdvance(QStringLiteral("All")) + 24);
        all->setEnabled(grid_.RowAllEnabled(i));
        rowAll_[size_t(i)] = all;
        connect(all, &QPushButton::clicked, this, [this, i] {
            // Without this, ShowBoxes would undo the single boxes clicked since the boxes were
            // last taken.
            TakeBoxes();
            grid_.RowAll(i);
            ShowBoxes();
        });
        grid->addWidget(all, i + 1, n + 1);
    }
    for (int j = 0; j < n; ++j) {
        auto* all = new QPushButton(QStringLiteral("All"), group);
        all->setMaximumWidth(all->fontMetrics().horizontalAdvance(QStringLiteral("All")) + 10);
        all->setEnabled(grid_.ColumnAllEnabled(j));
        columnAll_[size_t(j)] = all;
        connect(all, &QPushButton::clicked, this, [this, j] {
            TakeBoxes();
            grid_.ColumnAll(j);
            ShowBoxes();
        });
        grid->addWidget(all, n + 1, j + 1);
    }
    default_ = new QPushButton(QStringLiteral("Default"), this);
    connect(default_, &QPushButton::clicked, this, [this] {
        // The boxes are not taken first, so ShowBoxes overwrites single clicks that the grid has
        // not seen.
        grid_.Default();
        ShowBoxes();
    });
    QHBoxLayout* buttons = NewButtonRow(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    row->addWidget(default_);
    row->addStretch(1);
    row->addLayout(buttons);
    layout->addLayout(row);
    ShowBoxes();
}

// Disabled boxes are copied too; they still hold what ShowBoxes gave them, as the operator cannot
// click them.
void CSiltaMapConfigDlg::TakeBoxes() {
    for (int i = 0; i < CSiltaVisibilityGrid::kSize; ++i) {
        for (int j = 0; j < CSiltaVisibilityGrid::kSize; ++j) grid_.SetChecked(i, j, Box(i, j).isChecked());
    }
}

void CSiltaMapConfigDlg::ShowBoxes() {
    for (int i = 0; i < CSiltaVisibilityGrid::kSize; ++i) {
        for (int j = 0; j < CSiltaVisibilityGrid::kSize; ++j) Box(i, j).setChecked(grid_.Checked(i, j));
    }
}

void CSiltaMapConfigDlg::accept() {
    TakeBoxes();
    {
        // The inner block ends the lock before QDialog::accept, so slots connected to the dialog's
        // signals do not run under it.
        CSiltaNetworkLock lock(network_);
        changed_ = grid_.Apply(network_);
    }
    QDialog::accept();
}

}  // namespace silta
