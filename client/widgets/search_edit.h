#pragma once
// The search text of a list dialog: after its own key handling it reports the Up and Down
// keys with their repeat count, so the owner moves its list's mark.

#include <QLineEdit>

namespace silta {

class CEditSearch : public QLineEdit {
    Q_OBJECT

public:
    explicit CEditSearch(QWidget* parent = nullptr);

signals:
    void upPressed(int repeatCount);
    void downPressed(int repeatCount);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace silta
