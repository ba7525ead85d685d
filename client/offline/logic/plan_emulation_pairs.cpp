/*
 * Dresses the planned rows as scan records, each at its own index and with only its presence, type
 * code and first four modules, for ProposeEmulationPairs to pair.
 */
#include "client/offline/logic/plan_emulation_pairs.h"

#include <algorithm>

namespace silta {

EmulationPairs ProposePlanEmulationPairs(const CSiltaPlanRows& rows) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    for (size_t slot = 0; slot < rows.size(); ++slot) {
        CSiltaDeviceScanRecord& record = state.records[slot];
        record.present = rows[slot].present;
        record.typeCode = rows[slot].typeCode;
        std::copy_n(rows[slot].modules.begin(), 4, record.ports.begin());
    }
    return ProposeEmulationPairs(state);
}

}  // namespace silta
