#pragma once
// The form of the KW8ME and KW9FE editor (online and offline).

#include <memory>

#include "client/localsettings/forms/kw8me/kw8_form.h"

namespace silta {

class CSiltaLsKw8meForm : public CSiltaLsKw8Form {
    Q_OBJECT
public:
    explicit CSiltaLsKw8meForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);
};

std::unique_ptr<CSiltaLsForm> MakeLsKw8meForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
