#pragma once
// Editor kind -> family form. The families register in form_registry.cpp, one row each.

#include <memory>
#include <vector>

#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/editor_dispatch.h"

class QWidget;

namespace silta {

class CSiltaLocalSettingsEditorModel;

// A family's factory: it builds its widgets and may cast the model to its family's class.
using LsFormMaker = std::unique_ptr<CSiltaLsForm>(CSiltaLocalSettingsEditorModel& model, QWidget* parent);
using LsFormFactory = LsFormMaker*;

struct CLsFormEntry {
    LsEditorKind kind;
    LsFormFactory make;
};

// The form of the model's kind (model.kind()); none when that kind has no registered form.
std::unique_ptr<CSiltaLsForm> MakeEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent = nullptr);
// Every kind with a registered form, in enum order.
std::vector<LsEditorKind> RegisteredFormKinds();

}  // namespace silta
