#include "client/widgets/search_edit.h"

#include <QKeyEvent>

#include <algorithm>

namespace silta {

CEditSearch::CEditSearch(QWidget* parent) : QLineEdit(parent) {}

void CEditSearch::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    const int count = std::max(event->count(), 1);
    if (event->key() == Qt::Key_Up) {
        // Handled here: the owner moves its list, the key goes no further.
        event->accept();
        emit upPressed(count);
    } else if (event->key() == Qt::Key_Down) {
        event->accept();
        emit downPressed(count);
    }
}

}  // namespace silta
