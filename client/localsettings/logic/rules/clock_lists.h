#pragma once
// The clock-source lists in their codings, and the offline BNC check: "BNC" needs the
// master priority flag.

#include <cstdint>
#include <optional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

enum class ClockCoding : uint8_t {
    kAutoIntBnc,      // "Auto" 0, "Int" 1, "BNC" 2
    kIntFromConsole,  // "Int" 0, "From console" 1
    kIntFromSlot,     // "Int" 1, "From slot" 2
    kIntFromHost,     // "Int" 1, "From host" 2
};

void FillClockList(CLsList& clock, ClockCoding coding);

inline constexpr uint8_t kClockBnc = 2;
// Offline: marks "BNC" while master priority is clear; the tip while it is selected so.
void MarkClockOffline(CLsList& clock, uint8_t masterPriority);
// The refusal at OK, none when the selection is allowed.
std::optional<std::u16string> ClockOfflineRefusal(const CLsList& clock, uint8_t masterPriority);

}  // namespace silta
