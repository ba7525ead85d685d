#pragma once
// The start-up dialog "Please log in and select your control mode": the credentials,
// offline or online, and whether it shows again at the next start. It has only OK;
// closing it (the close box, Escape) is Cancel and leaves the fields as set.
// The start-up fills it with LoadModesFields and GetModesLocks of the options and takes
// the result back with StoreModesFields (client/core/options/login_fields.h).

#include <QDialog>

#include "client/core/options/login_fields.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace silta {

class CSiltaModesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaModesDlg(QWidget* parent = nullptr);

    // Fills the fields and the controls; `locks` say which credentials can be changed.
    void SetFields(const CSiltaModesFields& fields, const CSiltaLoginLocks& locks = {});
    // The fields: as entered after OK, as set after Cancel.
    const CSiltaModesFields& Fields() const { return fields_; }

    void accept() override;

private:
    void LoadControls();
    void StoreControls();

    CSiltaModesFields fields_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QButtonGroup* mode_ = nullptr;
    QCheckBox* showAtStartup_ = nullptr;
};

}  // namespace silta
