#pragma once
// A clock-output phase shift: an amount and an optional unit ("0.5frame", "-1,5lines",
// "25%", "90°"). A decimal comma and the minus sign U+2212 are read as "." and "-".

#include <cstdint>
#include <string_view>

#include "script/args/arg_type.h"

namespace silta {

class CArgTypePhaseShift : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    double amount = 0.0;
    // VideoSyncUnit: 0 frames, 1 lines (also no unit), 2 pixels, 3 percent, 4 degrees;
    // 255 for "undefined", the writer's word for a unit outside these.
    uint32_t unit = 1;
};

}  // namespace silta
