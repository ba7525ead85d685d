#pragma once
// "Software local settings": a configuration row's settings in its family's editor, offline.
// OK runs the family checks and stores into the row; Cancel leaves the row untouched.

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;

namespace silta {

class CSiltaLocalSettingsEditorModel;
class CSiltaLsForm;
class ISiltaPrompt;
struct CSiltaDeviceDescriptor;

class CSiltaSoftwareLocalSettingsBaseDlg : public QDialog {
    Q_OBJECT
public:
    // The model is opened offline on its row already; the dialog owns the form.
    CSiltaSoftwareLocalSettingsBaseDlg(CSiltaLocalSettingsEditorModel& model, std::unique_ptr<CSiltaLsForm> form,
                                       QWidget* parent = nullptr);
    ~CSiltaSoftwareLocalSettingsBaseDlg() override;
    CSiltaLsForm& Form() { return *form_; }
    QPushButton& OkButton() { return *ok_; }
    void accept() override;  // OK: the model's checks, then the row is stored

private:
    CSiltaLocalSettingsEditorModel& model_;
    std::unique_ptr<CSiltaLsForm> form_;
    QPushButton* ok_;
};

// Opens the row's software editor. 0 without a row (nothing shown), else 1 after it closed.
// `runDialog` runs it modally (empty: exec()).
int EditSoftwareLocalSettings(CSiltaDeviceDescriptor* row, bool tova, ISiltaPrompt* prompt, QWidget* parent,
                              const std::function<int(QDialog&)>& runDialog = {});

}  // namespace silta
