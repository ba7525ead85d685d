#pragma once
// "Device writing": the configuration's 24 rows, each with a "Write" button for a planned
// device; "Close" (the default) ends it.

#include <QDialog>

#include <array>

#include "client/localsettings/logic/device_writing.h"

class QLabel;
class QPushButton;

namespace silta {

class ISiltaPrompt;

class CSiltaWriteDlg : public QDialog {
    Q_OBJECT
public:
    // `send` empty: the real request.
    CSiltaWriteDlg(CSiltaNetwork& configuration, ISiltaPrompt* prompt, QWidget* parent = nullptr,
                   std::function<bool(const CSiltaLocalSettings&)> send = {});
    QPushButton& WriteButton(int slot) { return *write_[size_t(slot)]; }
    QLabel& TypeText(int slot) { return *type_[size_t(slot)]; }
    QLabel& NameText(int slot) { return *name_[size_t(slot)]; }
    // The row button's handler.
    void WriteDevice(int slot);

private:
    CSiltaNetwork& configuration_;
    ISiltaPrompt* prompt_;
    std::function<bool(const CSiltaLocalSettings&)> send_;
    std::array<QPushButton*, CSiltaNetwork::kSlotCount> write_{};
    std::array<QLabel*, CSiltaNetwork::kSlotCount> type_{};
    std::array<QLabel*, CSiltaNetwork::kSlotCount> name_{};
};

}  // namespace silta
