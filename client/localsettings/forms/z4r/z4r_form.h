#pragma once
// The Z4R editor's form: general and clock settings, the card row and the two AES ports,
// the Ethernet setup and the device information.

#include <memory>

#include "client/localsettings/forms/ls_form.h"

class QWidget;

namespace silta {

class CSiltaLocalSettingsEditorModel;

std::unique_ptr<CSiltaLsForm> MakeLsZ4rForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent);

}  // namespace silta
