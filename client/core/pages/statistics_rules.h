#pragma once
// The "Statistics" dialog's list without its widget: one row per destination of a
// destination label, in the label's key order.

#include <array>
#include <string>
#include <vector>

#include "client/core/pages/channel_label_menus.h"

namespace silta {

// "N", "ID", "Output", "Output name"; the ID and output columns are right-aligned.
inline constexpr std::array<std::u16string_view, 4> kStatisticsColumns{u"N", u"ID", u"Output", u"Output name"};

// The running number from 1, the device ID + 1, the output index + 1 and the name.
using StatisticsRow = std::array<std::u16string, 4>;
std::vector<StatisticsRow> GetStatisticsRows(const CSiltaDestinationMap& destinations);

}  // namespace silta
