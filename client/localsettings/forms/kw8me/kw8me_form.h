#pragma once
// The form of the KW8ME and KW9FE editor (online and offline).

#include <memory>

#include "client/localsettings/forms/kw8me/kw8_form_base.h"

namespace silta {

class CSiltaLocalSettingsKW8MEForm : public CSiltaKw8Form {
    Q_OBJECT
public:
    explicit CSiltaLocalSettingsKW8MEForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);
};

std::unique_ptr<CSiltaLsForm> MakeKw8meEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
