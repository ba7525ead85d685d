#pragma once
// "Statistics": the outputs that take a destination label's input, one row each, with the
// running number, device ID, output number and name. Resizable; its placement and column
// widths are kept in the profile section "StatisticsDialog".

#include <QDialog>

#include "client/core/pages/channel_label_menus.h"

class QPushButton;

namespace silta {

class CSiltaListCtrl;
class SettingsStore;

class CSiltaStatisticsDlg : public QDialog {
    Q_OBJECT

public:
    // The dialog shows the set as it is now. `profile` may be none.
    CSiltaStatisticsDlg(const CSiltaDestinationMap& destinations, SettingsStore* profile,
                        QWidget* parent = nullptr);

    CSiltaListCtrl& List() { return *list_; }
    QPushButton& CloseButton() { return *close_; }

    void done(int result) override;

private:
    SettingsStore* profile_;
    CSiltaListCtrl* list_;
    QPushButton* close_;
};

}  // namespace silta
