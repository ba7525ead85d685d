/*
 * Draws marked entries in their own text colours in both places where an entry shows: the box's
 * paint event recolours the palette for the closed label, and the delegate paints the rows of the
 * list. Both ask the box's one set of marked indexes, so a mark needs no second copy.
 */
#include "client/widgets/color_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

namespace silta {

CColorComboBox::CColorComboBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new CColorComboDelegate(*this));  // owned by the box
}

void CColorComboBox::AddMark(int index) {
    marks_.insert(index);
    update();
}

void CColorComboBox::ClearMarks() {
    marks_.clear();
    update();
}

void CColorComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and arrow are drawn before the palette changes, so only the label takes the marked
    // colour.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (IsMarked(currentIndex()) && isEnabled()) {
        // The closed box draws its label with the button text colour, or the highlighted
        // text colour while it has the focus.
        option.palette.setColor(QPalette::ButtonText, kMarkedItemColour);
        option.palette.setColor(QPalette::Text, kMarkedItemColour);
        option.palette.setColor(QPalette::HighlightedText, kMarkedSelectedItemColour);
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

CColorComboDelegate::CColorComboDelegate(CColorComboBox& combo)
    : QStyledItemDelegate(&combo), combo_(combo) {}

void CColorComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    // Marks belong to positions, not items: with 2 marked, whatever item stands in row 2 is red,
    // even after items were inserted above it.
    const bool marked = combo_.IsMarked(index.row());
    const QPalette& palette = option.palette;
    const QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    if (marked) text = selected ? kMarkedSelectedItemColour : kMarkedItemColour;

    // The view uses one painter for its items, so the pen and font set here must not leak into the
    // next one.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace silta
