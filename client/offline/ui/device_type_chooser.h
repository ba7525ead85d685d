#pragma once
// "Select device": the device types a configuration kind offers, one list per family.
// Hovering an item selects it, a click chooses it and closes, "None" chooses no type;
// Return takes the selected item unless "None" has the focus.
// Types that do not fit the speed or rate are red, with a tip over them only.

#include <QDialog>

#include <vector>

#include "client/offline/logic/chooser_lists.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace silta {

class CSiltaDeviceTypeChooserDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNone = 255;

    CSiltaDeviceTypeChooserDlg(const std::vector<CSiltaChooserList>& lists, QWidget* parent = nullptr);

    // The chosen code, 255 for "None" or when nothing was selected.
    int Result() const { return result_; }
    const std::vector<QListWidget*>& Lists() const { return lists_; }
    QPushButton& NoneButton() { return *none_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnHover(QListWidgetItem* item);
    void OnClicked(QListWidgetItem* item);

    std::vector<QListWidget*> lists_;
    QPushButton* none_ = nullptr;
    int result_ = kNone;
};

}  // namespace silta
