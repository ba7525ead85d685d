// Auto setup offline: the planned rows' banks in ID order, at most twelve.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "client/offline/logic/plan_emulation_pairs.h"

namespace silta {
namespace {

// Reduces a proposed emulation map to its filled device and bank pairs, skipping entries whose
// device is 255, so the tests can compare a short list in order. The tests fill plan rows by hand
// and pass them to ProposePlanEmulationPairs, which numbers both rows and banks from zero.
std::vector<std::pair<int, int>> UsedPairs(const EmulationPairs& pairs) {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : pairs)
        if (p.device != 255) out.emplace_back(p.device, p.bank);
    return out;
}

TEST(PlanEmulationPairsTest, ConvertersFillInIdOrderAndTheListStopsAtTwelve) {
    CSiltaPlanRows rows;
    rows[0].present = 1;
    rows[0].typeCode = 0;
    rows[1].present = 1;
    rows[1].typeCode = 10;
    rows[2].typeCode = 2;  // planned type but absent: nothing
    EXPECT_EQ(UsedPairs(ProposePlanEmulationPairs(rows)),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 1}}));
    rows[3].present = 1;
    rows[3].typeCode = 2;
    // Row 0 gives six banks and row 1 two, which leaves four of the twelve entries. Row 3 fills
    // them with banks 0 to 3, so the last entry is {3, 3}.
    const EmulationPairs full = ProposePlanEmulationPairs(rows);
    EXPECT_EQ(full[11], (CSiltaEmulationMapEntry{3, 3}));
}

TEST(PlanEmulationPairsTest, CardPortsGiveBanksByLayout) {
    CSiltaPlanRows rows;
    rows[4].present = 1;
    rows[4].typeCode = 46;
    // Banks are numbered through the row, not restarted at each port: these four ports together
    // give 0, 1 and 2.
    rows[4].modules[0] = {3, 0};    // 16 In
    rows[4].modules[1] = {4, 2};    // 8/8 Standard
    rows[4].modules[2] = {0, 2};    // generic
    rows[4].modules[3] = {5, 1};    // 16 Out
    EXPECT_EQ(UsedPairs(ProposePlanEmulationPairs(rows)), (std::vector<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}}));
}

}  // namespace
}  // namespace silta
