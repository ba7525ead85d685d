#include "controls/common/empty_property_page.h"

#include <QFontMetrics>

namespace silta::controls {

EmptyPropertyPage::EmptyPropertyPage(const QString& caption, QWidget* parent) : QWidget(parent) {
    setWindowTitle(caption);
}

QSize EmptyPropertyPage::sizeHint() const {
    // A dialog unit is a quarter of the average character width and an eighth of the
    // character height.
    const QFontMetrics metrics(font());
    return {250 * metrics.averageCharWidth() / 4, 110 * metrics.height() / 8};
}

}  // namespace silta::controls
