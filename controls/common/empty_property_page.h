#pragma once
// The controls' property page: a caption and nothing else. The controls have no
// properties of their own, so the page has no controls and no effect.

#include <QWidget>

namespace silta::controls {

class EmptyPropertyPage : public QWidget {
public:
    EmptyPropertyPage(const QString& caption, QWidget* parent);
    // 250 x 110 dialog units of the page's font.
    QSize sizeHint() const override;
};

}  // namespace silta::controls
