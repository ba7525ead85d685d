/*
 * Lets the operator pick one device code from lists set side by side: hovering or selecting an
 * item writes result_, and a click, Return or None closes the dialog with it. result_ starts at
 * kNone, so closing before an item was touched reads as no type. The lists share result_, and the
 * last item hovered or selected in any of them counts.
 */
#include "client/offline/ui/device_type_chooser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/offline/ui/offline_tips.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

constexpr int kCodeRole = Qt::UserRole;
constexpr int kMarkedFlag = 1 << 16;

}  // namespace

CSiltaDeviceTypeChooserDlg::CSiltaDeviceTypeChooserDlg(const std::vector<CSiltaChooserList>& lists, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select device"));
    auto* group = new QGroupBox(QStringLiteral("Devices"), this);
    auto* columns = new QHBoxLayout(group);
    for (const CSiltaChooserList& list : lists) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromStdU16String(list.heading), group));
        auto* widget = new QListWidget(group);
        // Without tracking, itemEntered would come only while a mouse button is held.
        widget->setMouseTracking(true);
        widget->setSelectionMode(QAbstractItemView::SingleSelection);
        int widest = 0;
        for (const CSiltaChooserItem& entry : list.items) {
            auto* item = new QListWidgetItem(QString::fromStdU16String(std::u16string(GetDeviceTypeName(entry.code))), widget);
            // One integer holds code and mark: a marked 103 is stored as 65639, and the handlers'
            // & 0xFF gives 103 back.
            item->setData(kCodeRole, int(entry.code) | (entry.marked ? kMarkedFlag : 0));
            // A marked type is only coloured and given a tip; it can still be chosen.
            if (entry.marked) {
                item->setForeground(kIncompatibleColour);
                item->setToolTip(IncompatibleTip(list.tip));
            }
            widest = std::max(widest, widget->fontMetrics().horizontalAdvance(item->text()));
        }
        widget->setMinimumWidth(widest + 40);
        // Tall enough for the longest list of this chooser without scrolling.
        size_t longest = 0;
        for (const CSiltaChooserList& other : lists) longest = std::max(longest, other.items.size());
        // Counts at most 25 rows: with a longest list of 30 the minimum is the height of 25.
        widget->setMinimumHeight(widget->sizeHintForRow(0) * int(std::min<size_t>(longest, 25)) + 2 * widget->frameWidth());
        connect(widget, &QListWidget::itemEntered, this, [this, widget](QListWidgetItem* item) {
            widget->setCurrentItem(item);
            OnHover(item);
        });
        // Selection, not the current item: a list taking the focus makes its first item
        // current without selecting it.
        connect(widget, &QListWidget::itemSelectionChanged, this, [this, widget] {
            const QList<QListWidgetItem*> selected = widget->selectedItems();
            if (!selected.isEmpty()) OnHover(selected.first());
        });
        connect(widget, &QListWidget::itemClicked, this, &CSiltaDeviceTypeChooserDlg::OnClicked);
        column->addWidget(widget);
        columns->addLayout(column);
        lists_.push_back(widget);
    }
    none_ = new QPushButton(QStringLiteral("None"), this);
    // Not the default button: Return means OK with the selected item.
    none_->setAutoDefault(false);
    connect(none_, &QPushButton::clicked, this, [this] {
        // Hovering on the way to the button may have left a code in result_, so it is reset before
        // closing.
        result_ = kNone;
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(none_);
    layout->addLayout(buttons);
}

void CSiltaDeviceTypeChooserDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        // Escape goes this way and rejects the dialog, leaving a hovered code in result_; callers
        // must check for acceptance before they read Result().
        QDialog::keyPressEvent(event);
        return;
    }
    // click() runs the handler that resets result_; accept() alone would return the last hovered
    // code.
    if (none_->hasFocus()) none_->click();
    else accept();
}

void CSiltaDeviceTypeChooserDlg::OnHover(QListWidgetItem* item) {
    if (item) result_ = item->data(kCodeRole).toInt() & 0xFF;
}

void CSiltaDeviceTypeChooserDlg::OnClicked(QListWidgetItem* item) {
    if (!item) return;
    result_ = item->data(kCodeRole).toInt() & 0xFF;
    accept();
}

}  // namespace silta
