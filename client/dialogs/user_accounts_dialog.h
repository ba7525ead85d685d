#pragma once
// "User accounts": the server's accounts, one row each with the password masked; Add,
// Modify and Remove each send one request at once and change the rows only after the
// server accepted. Column widths come from the profile section "UserAccountsDialog",
// which this dialog never writes.

#include <QDialog>

#include <functional>

#include "client/core/dialogs/user_accounts_model.h"

class QPushButton;

namespace silta {

class CSiltaListCtrl;
class ISiltaPrompt;
class SettingsStore;

class CSiltaUserAccountsDlg : public QDialog {
    Q_OBJECT
public:
    using DialogRunner = std::function<int(QDialog&)>;
    // `model` holds the list read from the server; `profile` may be none.
    CSiltaUserAccountsDlg(CSiltaUserAccountsModel& model, ISiltaAccountRequests& requests, ISiltaPrompt& prompt,
                          DialogRunner run, const SettingsStore* profile, QWidget* parent = nullptr);

    CSiltaListCtrl& List() { return *list_; }
    void OnAdd();
    void OnModify();
    void OnRemove();

private:
    void ShowRow(int row);
    void ShowRows();
    // The chosen row; -1 without one.
    int SelectedRow() const;
    void ShowMessage(const std::u16string& text);

    CSiltaUserAccountsModel& model_;
    ISiltaAccountRequests& requests_;
    ISiltaPrompt& prompt_;
    DialogRunner run_;
    CSiltaListCtrl* list_;
};

}  // namespace silta
