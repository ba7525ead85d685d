#pragma once
// "User account": one account's name, password (masked), category and, for a User, the
// 120 rights boxes (one row per device ID, one column per right).

#include <QDialog>

#include <array>

#include "client/core/dialogs/user_accounts_model.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace silta {

class CSiltaUserAccountSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaUserAccountSettingsDlg(const CSiltaUserAccount& account, QWidget* parent = nullptr);

    // The account as edited; read after OK.
    const CSiltaUserAccount& Account() const { return account_; }
    QLineEdit& NameEdit() { return *name_; }
    QLineEdit& PasswordEdit() { return *password_; }
    QRadioButton& AdministratorRadio() { return *administrator_; }
    QRadioButton& UserRadio() { return *user_; }
    QCheckBox& RightBox(AccountRightColumn column, uint8_t id) { return *boxes_[size_t(column)][id]; }
    void accept() override;

private:
    void ApplyEnableRule();

    CSiltaUserAccount account_;
    QLineEdit* name_;
    QLineEdit* password_;
    QRadioButton* administrator_;
    QRadioButton* user_;
    std::array<std::array<QCheckBox*, kAccountGridRows>, kAccountRightColumns> boxes_{};
};

}  // namespace silta
