#pragma once
// Editor kind -> family form. The families register in form_registry.cpp, one line each.

#include <memory>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/editor_dispatch.h"

class QWidget;

namespace silta {

class CSiltaLocalSettingsEditorModel;

// The form of the model's kind (model.kind()); none when that kind has no registered form.
std::unique_ptr<CSiltaLsForm> MakeEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);

}  // namespace silta
