#pragma once
// The checks of a planned network: the marks shown while editing (a row's type that the
// speed or rate does not carry, local settings that clash with the globals, special mode
// channels used twice) and the validation OK runs, which stops at the first failing rule.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/offline/logic/network_plan.h"

namespace silta {

inline constexpr std::u16string_view kEmulationChannelClashText =
    u"Several devices cannot have special mode enabled on the same channel";

// "A", "A and B", "A, B and C".
std::u16string JoinPlanList(const std::vector<std::u16string>& items);

// Which local setting of the row does not fit the globals, in words; none when all fit, and
// in every kind but the Siltavox one.
std::optional<std::u16string> LocalSettingsConflict(PlanKind kind, const CSiltaDeviceDescriptor& row);
bool HasLocalSettingsConflict(PlanKind kind, const CSiltaDeviceDescriptor& row);
// The tip of a present row's marked "Setup..." button; none when not marked.
std::optional<std::u16string> RowConflictTip(const CSiltaNetworkPlan& plan, int row);
// The tip of a present row's marked type button; none when not marked.
std::optional<std::u16string> RowCompatibilityTip(const CSiltaNetworkPlan& plan, int row);
// Rows whose special mode channel another row with a console brand uses too.
std::array<bool, 24> EmulationChannelClashes(const CSiltaPlanRows& rows);

// What OK shows when it refuses: the text and the message box style (kPromptIcon...
// values, 0 for a plain box).
struct CSiltaPlanRefusal {
    std::u16string text;
    uint32_t icon = 0;

    friend bool operator==(const CSiltaPlanRefusal&, const CSiltaPlanRefusal&) = default;
};
inline constexpr uint32_t kPlanRefusalWarning = 0x30;

// None when OK may go on.
std::optional<CSiltaPlanRefusal> ValidatePlan(const CSiltaNetworkPlan& plan);

}  // namespace silta
