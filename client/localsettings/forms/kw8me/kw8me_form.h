#pragma once
// The form of the KW8ME and KW9FE editor (online and offline).

#include <memory>
#include <vector>

#include "client/localsettings/forms/ls_form.h"

namespace silta {

class CSiltaLocalSettingsEditorModel;

class CSiltaLocalSettingsKW8MEForm : public CSiltaLsForm {
    Q_OBJECT
public:
    explicit CSiltaLocalSettingsKW8MEForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);

protected:
    // The model may be opened after the form is built: what differs offline is set here.
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QWidget*> onlineCaptions_;
};

std::unique_ptr<CSiltaLsForm> MakeKw8meEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
