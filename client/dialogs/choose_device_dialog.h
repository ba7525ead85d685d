#pragma once
// "Choose device": which device of the open configuration a "Paste" copies from. The
// caller offers the ring candidates; Cancel leaves the choice at 255.

#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;

namespace silta {

class CSiltaChooseDeviceDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr uint8_t kNone = 255;
    // Items "1".."24" for the candidates in the order given; the preselected one, else the first.
    CSiltaChooseDeviceDlg(const std::vector<uint8_t>& candidates, uint8_t preselected, QWidget* parent = nullptr);
    QComboBox& Combo() { return *combo_; }
    uint8_t ChosenId() const { return chosen_; }
    void accept() override;

private:
    QComboBox* combo_;
    uint8_t chosen_ = kNone;
};

}  // namespace silta
