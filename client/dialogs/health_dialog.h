#pragma once
// "Health of ID n": a device's link, supply and temperature readings with their status,
// as one read gave them. Resizable; placement and column widths in "HealthDialog".

#include <QDialog>

#include "model/device/health.h"

class QPushButton;

namespace silta {

class CSiltaListCtrl;
class SettingsStore;

class CSiltaHealthDlg : public QDialog {
    Q_OBJECT

public:
    // `profile` may be none.
    CSiltaHealthDlg(const CSiltaHealth& health, uint8_t slot, SettingsStore* profile, QWidget* parent = nullptr);

    CSiltaListCtrl& List() { return *list_; }
    QPushButton& CloseButton() { return *close_; }

    void done(int result) override;

private:
    SettingsStore* profile_;
    CSiltaListCtrl* list_;
    QPushButton* close_;
};

}  // namespace silta
