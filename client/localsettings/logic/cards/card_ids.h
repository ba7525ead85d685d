#pragma once
// Control ids of the console card editors (UB5, UF5, U7R-TP) and the NK3 that no other family
// shows; the shared ones are in ls_control_ids.h.

#include "client/localsettings/logic/ls_control_ids.h"

namespace silta {

inline constexpr int kCardIdCardList = 1825;
inline constexpr int kCardIdSubCards = 1824;
inline constexpr int kCardIdInputBudget = 1826;

// The UB5's "HA remote" rows: the input, then device and port lists of the slot and the
// front-panel rows.
inline constexpr int kCardIdHaInput = 2619;
inline constexpr int kCardIdSlotTransmit = 1816;
inline constexpr int kCardIdSlotReceive = 1817;
inline constexpr int kCardIdPanelTransmit = 1818;
inline constexpr int kCardIdPanelReceive = 1819;
inline constexpr int kCardIdSlotTransmitPort = 1820;
inline constexpr int kCardIdSlotReceivePort = 1821;
inline constexpr int kCardIdPanelTransmitPort = 1822;
inline constexpr int kCardIdPanelReceivePort = 1823;

}  // namespace silta
