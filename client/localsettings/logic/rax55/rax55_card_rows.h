#pragma once
// The card rows of the Rax55 editors: the module kinds a row offers and the port layouts
// each kind allows. The FX models' rows always take the kind's own layout; the MADI models'
// TP rows keep the layout chosen before when the new kind allows it.

#include <vector>

#include "client/localsettings/logic/rules/port_rows.h"

namespace silta {

// "Disabled", "Generic", "16AES" ... "8LineOut", and with `intercom` "8Intercom", "4Intercom".
std::vector<CLsModuleItem> Rax55RowKinds(bool intercom);
const CLsLayoutPolicy& Rax55FxLayoutPolicy();
const CLsLayoutPolicy& Rax55TpLayoutPolicy();

}  // namespace silta
