/*
 * Numbers the destinations while walking the map, filling four fresh strings for each entry; a
 * first entry with device 0 and index 4 reads 1, 1, 5 and its name, and an empty map gives no
 * rows.
 */
#include "client/core/pages/statistics_rules.h"

#include "model/text/script_format.h"

namespace silta {

std::vector<StatisticsRow> GetStatisticsRows(const CSiltaDestinationMap& destinations) {
    std::vector<StatisticsRow> rows;
    rows.reserve(destinations.size());
    uint32_t number = 0;
    for (const auto& [key, name] : destinations) {
        StatisticsRow row;
        AppendFormat(row[0], u"%u", {Arg(++number)});
        AppendFormat(row[1], u"%u", {Arg(key.device + 1)});
        AppendFormat(row[2], u"%u", {Arg(key.index + 1)});
        row[3] = name;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace silta
