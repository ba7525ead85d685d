#pragma once
// Control ids of the Rax55 editors (FX and MADI, online and offline) that no other family
// shows; the shared ones are in ls_control_ids.h.

#include <array>

#include "client/localsettings/logic/ls_control_ids.h"

namespace silta::rax55 {

inline constexpr int kClockOutput = 3161;
inline constexpr int kPhase = 3157;
// The seven TP rows of the MADI models: the FX models' rows without "FX".
inline constexpr std::array<int, 7> kTpRowKinds = LsIds<7>(kLsIdPortKinds, 1);
inline constexpr std::array<int, 7> kTpRowLayouts = LsIds<7>(kLsIdPortLayouts, 1);

}  // namespace silta::rax55
