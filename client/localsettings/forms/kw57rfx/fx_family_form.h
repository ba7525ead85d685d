#pragma once
// The form of the KW57R-FX, Z4R-FX and Z4R-FX SRC editors, online and offline: general and
// clock rows, RS485/GPIO, the Ethernet transport (with video on the KW57R-FX), the card
// ports with the MADI Cat 2 rows and the inputs line, the converters of the SRC models, the
// Ethernet setup and the device information.

#include <memory>

#include "client/localsettings/forms/ls_form.h"

namespace silta {

class CSiltaLsFxFamilyModel;

class CSiltaLsFxFamilyForm : public CSiltaLsForm {
    Q_OBJECT
public:
    CSiltaLsFxFamilyForm(CSiltaLsFxFamilyModel& model, QWidget* parent = nullptr);
};

}  // namespace silta
