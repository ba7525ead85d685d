#pragma once
// The rows of the health dialog: both fibre links, the six supply voltages and the board
// temperature, with a status word each and an empty row after each link.

#include <string>
#include <vector>

#include "model/device/health.h"

namespace silta {

struct HealthRow {
    std::u16string number;  // empty on the separator rows
    std::u16string parameter;
    std::u16string value;
    std::u16string status;

    friend bool operator==(const HealthRow&, const HealthRow&) = default;
};

std::vector<HealthRow> HealthRows(const CSiltaHealth& health);

}  // namespace silta
