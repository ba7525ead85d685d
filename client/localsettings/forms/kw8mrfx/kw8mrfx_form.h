#pragma once
// The form of the KW8MR-FX and KW9FR-FX editor (online and offline).

#include <memory>
#include <vector>

class QLabel;

#include "client/localsettings/forms/ls_form.h"

namespace silta {

class CSiltaLocalSettingsEditorModel;

class CSiltaLocalSettingsKW8MRFXForm : public CSiltaLsForm {
    Q_OBJECT
public:
    explicit CSiltaLocalSettingsKW8MRFXForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);

protected:
    // The model may be opened after the form is built: what differs offline is set here.
    void showEvent(QShowEvent* event) override;

private:
    std::vector<QWidget*> onlineCaptions_;
    std::vector<QLabel*> tovaCaptions_;
};

std::unique_ptr<CSiltaLsForm> MakeKw8mrfxEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
