#pragma once
// The autocalibration lines of a configuration script.

#include <string>

#include "script/framework/autocalibrate_setup.h"

namespace silta {

// "//   Autocalibration", the SetAutocalibrateParameters line and one
// SetAutocalibrateRange line per ring slot with a range text.
void WriteAutocalibrateSetupScript(const CSiltaAutocalibrateSetup& setup, std::u16string& out);

}  // namespace silta
