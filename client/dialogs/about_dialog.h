#pragma once
// "About Siltavox": the program's icon, version and build.

#include <QDialog>

namespace silta {

class CSiltaAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaAboutDlg(QWidget* parent = nullptr);
};

}  // namespace silta
