#pragma once
// The log-in prompts of the request runner: "Log in" when a request needs credentials
// that are not known, and its "Access denied" form after the server refused them.
// The dialogs exchange only their fields; the runner copies them from and to the options.

#include <QDialog>

#include "client/core/runner/runner_ui.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace silta {

class CSiltaLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaLoginDlg(QWidget* parent = nullptr);

    // Fills the fields and the controls.
    void SetFields(const CSiltaLoginFields& fields);
    // The fields: as entered after OK, as set after Cancel.
    const CSiltaLoginFields& Fields() const { return fields_; }

    void accept() override;

protected:
    // The "Access denied" form.
    CSiltaLoginDlg(QWidget* parent, bool denied);

private:
    void LoadControls();
    void StoreControls();

    CSiltaLoginFields fields_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
};

class CSiltaLoginDeniedDlg : public CSiltaLoginDlg {
    Q_OBJECT
public:
    explicit CSiltaLoginDeniedDlg(QWidget* parent = nullptr);
};

}  // namespace silta
