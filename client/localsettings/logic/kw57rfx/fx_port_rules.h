#pragma once
// The card-port rules of the KW57R-FX, Z4R-FX and Z4R-FX SRC editors: which module kinds a
// port offers, and the layout policies (which layouts a kind offers and selects when the
// person picks it), one per editor variant.

#include <vector>

#include "client/localsettings/logic/rules/port_rows.h"
#include "model/traits/device_type_code.h"

namespace silta {

inline constexpr int kKw57FxPortCount = 8;
inline constexpr uint8_t kKw57FxQuadLayout = 8;  // "4/4 Standard", only ever kept on port FX

// The KW57R-FX editor: ports A-D keep the layout they had where it is still offered; on
// TP - ID 5 to 8 a "Generic" or "16AES" card always goes back to "8/8 Standard".
const CLsLayoutPolicy& Kw57RFxLayoutPolicy();
// Its offline twin: "Generic" and "16AES" keep the remembered layout on every port.
const CLsLayoutPolicy& Kw57RFxOfflineLayoutPolicy();
// The Z4R-FX and Z4R-FX SRC editors (port 0 is "FX"): a kind selects its own layout.
const CLsLayoutPolicy& Z4RFxLayoutPolicy();

// Module kind lists.
std::vector<CLsModuleItem> Kw57RFxModuleKinds(int port);  // ports A-D, then TP - ID 5 to 8
// The Z4R-FX family's full list; `z4rNames` names kind 3 "Z4R-16AES" as the Z4R-FX editor
// does, the SRC editor says "16AES".
std::vector<CLsModuleItem> Z4RFxModuleKinds(bool z4rNames);
// Ports "TP - ID 2" to "TP - ID 8": the full list without the intercom kinds.
std::vector<CLsModuleItem> Z4RFxTpModuleKinds(bool z4rNames);
// Port "FX": on the types with AES cards the type's own kind, then "16AES" unless that is
// the own kind; on the others the full list (shown, never editable).
std::vector<CLsModuleItem> Z4RFxPortFxKinds(DeviceTypeCode type, bool z4rNames);
// Port "FX"'s kind can be changed on the types with AES cards whose own card is not the
// 16AES (the list then holds two kinds); its layout on every type with AES cards.
bool Z4RFxPortFxKindEditable(DeviceTypeCode type);
bool Z4RFxPortFxLayoutEditable(DeviceTypeCode type);

}  // namespace silta
