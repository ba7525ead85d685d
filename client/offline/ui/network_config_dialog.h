#pragma once
// "Configuration": the operator plans the whole ring offline. The dialog shows a
// CSiltaNetworkPlan and forwards each action to it; the network changes only when OK
// passes the checks, and then only where the plan differs.

#include <QDialog>

#include <array>
#include <functional>

#include "client/core/document/document_commands_dialogs.h"
#include "client/offline/logic/network_plan.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace silta {

class CColorComboBox;
class CTextColorButton;
class ISiltaPrompt;

// What the configuration dialog calls out to; an empty editor leaves its buttons disabled.
struct CSiltaNetworkConfigServices {
    ISiltaPrompt* prompt = nullptr;
    // Runs a dialog modally; the result code.
    std::function<int(QDialog&)> runDialog;
    // The software local-settings editor of a row (Tova flag for the Tova kind); it
    // changes the row's settings in place on OK and reads its input count.
    std::function<void(CSiltaDeviceDescriptor& row, bool tova, QWidget* parent)> editLocalSettings;
    // The software special mode dialog of a row, which sees all rows.
    std::function<void(CSiltaDeviceDescriptor& row, const CSiltaPlanRows& rows, QWidget* parent)> editSpecialMode;
    // "OK && Write" is offered only when the device writing dialog is plugged in.
    bool canWriteDevices = false;
};

class CSiltaNetworkConfigDlg : public QDialog {
    Q_OBJECT
public:
    struct RowControls {
        CTextColorButton* type = nullptr;
        QLineEdit* name = nullptr;
        CColorComboBox* inputs = nullptr;
        QCheckBox* masterPriority = nullptr;
        CTextColorButton* setup = nullptr;
        CColorComboBox* emulationChannel = nullptr;
        QPushButton* emulationSetup = nullptr;
    };

    CSiltaNetworkConfigDlg(CSiltaNetwork& network, CSiltaNetworkConfigServices services, QWidget* parent = nullptr);

    CSiltaNetworkConfigResult Result() const { return {result() == QDialog::Accepted, modified_, writeAfterOk_}; }
    const CSiltaNetworkPlan& Plan() const { return plan_; }
    const RowControls& Row(int row) const { return rows_[size_t(row)]; }
    QComboBox& KindCombo() { return *kind_; }
    QComboBox& SampleRateCombo() { return *rate_; }
    QComboBox& AudioInputsCombo() { return *audio_; }
    QRadioButton& Fibre2Gb() { return *fibre2_; }
    QRadioButton& Fibre1Gb() { return *fibre1_; }
    QCheckBox& SystemEthernetBox() { return *ethernet_; }
    QCheckBox& DigicoBox() { return *digico_; }
    QLabel& InputsInfo() { return *info_; }
    QLineEdit& NameEdit() { return *name_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& OkWriteButton() { return *okWrite_; }

    // The type button's action: runs the chooser of the plan's kind.
    void ChooseDeviceType(int row);
    void Ok(bool writeDevices);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGlobals(QWidget* box);
    void BuildRows(QWidget* box);
    void ShowPlan();
    void ShowRow(int row);
    void ShowEmulationMarks();

    CSiltaNetwork& network_;
    CSiltaNetworkConfigServices services_;
    CSiltaNetworkPlan plan_;
    bool modified_ = false;
    bool writeAfterOk_ = false;
    bool openingLineShown_ = false;
    // Set while the dialog shows the plan in its controls: those changes apply nothing.
    bool updating_ = false;

    QLineEdit* name_ = nullptr;
    QComboBox* kind_ = nullptr;
    QRadioButton* fibre1_ = nullptr;
    QRadioButton* fibre2_ = nullptr;
    QComboBox* rate_ = nullptr;
    QComboBox* audio_ = nullptr;
    QCheckBox* ethernet_ = nullptr;
    QCheckBox* digico_ = nullptr;
    QLabel* info_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* okWrite_ = nullptr;
    std::array<RowControls, CSiltaNetworkPlan::kRowCount> rows_{};
};

}  // namespace silta
