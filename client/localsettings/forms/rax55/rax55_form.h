#pragma once
// The form of the Rax55 editors (card and MADI models, online and offline).

#include "client/localsettings/forms/ls_form.h"

namespace silta {

class CRax55PhaseBox;
class CSiltaLsRax55Model;

class CSiltaLsRax55Form : public CSiltaLsForm {
    Q_OBJECT
public:
    CSiltaLsRax55Form(CSiltaLsRax55Model& model, bool madi, QWidget* parent = nullptr);
    CRax55PhaseBox& PhaseBox() { return *phase_; }

protected:

private:
    QWidget* MakeClockGroup();
    QWidget* MakeRowsGroup(bool madi);

    CRax55PhaseBox* phase_ = nullptr;
};

}  // namespace silta
