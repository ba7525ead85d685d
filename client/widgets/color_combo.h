#pragma once
// A combo box that shows chosen items in red: the owner marks item indexes, and a marked
// item is drawn with red text, or cyan text on the highlight while it is selected. The
// closed box shows its current item the same way.

#include <QComboBox>
#include <QStyledItemDelegate>

#include <set>

namespace silta {

// Red text for a marked item; cyan on the highlight while selected.
inline const QColor kMarkedItemColour{255, 0, 0};
inline const QColor kMarkedSelectedItemColour{0, 250, 250};

class CColorComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    // An index outside the list is kept but never drawn.
    void AddMark(int index);
    void ClearMarks();
    bool IsMarked(int index) const { return marks_.count(index) != 0; }
    const std::set<int>& Marks() const { return marks_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::set<int> marks_;
};

// Draws the items of a `CColorComboBox`'s list: the text 2 pixels in, vertically centred,
// on a background over the whole item.
class CColorComboDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CColorComboDelegate(CColorComboBox& combo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const CColorComboBox& combo_;
};

}  // namespace silta
