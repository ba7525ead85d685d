#pragma once
// The generic editor's form: one template for many models; rows and groups a model lacks
// are hidden and the layouts close the gaps.

#include <memory>

#include "client/localsettings/forms/ls_form.h"

class QWidget;

namespace silta {

class CSiltaLocalSettingsEditorModel;

std::unique_ptr<CSiltaLsForm> MakeLsGenericForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
