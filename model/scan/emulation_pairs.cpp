/*
 * Proposes device and console bank pairs from a network scan. ProposeEmulationPairs walks the
 * records in ascending ID order, asks EmulationBanksOf what each present device offers, and fills
 * the slots in that order until they run out.
 */
#include "model/scan/emulation_pairs.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace silta {
namespace {

// Both ends of a range are included.
bool IsTypeInRanges(DeviceTypeCode type, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [low, high] : ranges)
        if (type >= low && type <= high) return true;
    return false;
}

// The console banks a device offers: fixed per converter model, else per card port.
std::vector<uint8_t> EmulationBanksOf(const CSiltaDeviceScanRecord& record) {
    const DeviceTypeCode type = record.typeCode;
    if (type == 0 || type == 2) return {0, 1, 2, 3, 4, 5};
    if (type == 10 || type == 11) return {0, 1};
    if (type == 12 || type == 13) return {0};
    // Types outside these ranges offer no banks, so their ports are not looked at.
    if (!IsTypeInRanges(type, {{5, 7}, {32, 46}, {63, 64}, {68, 70}, {73, 88}, {104, 112}, {114, 117}})) return {};
    std::vector<uint8_t> banks;
    for (int port = 0; port < 4; ++port) {
        const CSiltaModuleCode& pair = record.ports[size_t(port)];
        if (pair.kind == 0 || pair.kind == CSiltaModuleCode::kNoCard || pair.layout == CSiltaModuleCode::kNoCard)
            continue;
        // Each port owns two banks: port 3 has 6 and 7. Layout 0 offers both, the layouts tested
        // below only the first, and others none.
        const uint8_t bank = uint8_t(2 * port);
        if (pair.layout == 0) {
            banks.push_back(bank);
            banks.push_back(uint8_t(bank + 1));
        } else if ((pair.layout >= 2 && pair.layout <= 5) || pair.layout == 8) {
            banks.push_back(bank);
        }
    }
    return banks;
}

}  // namespace

EmulationPairs ProposeEmulationPairs(const CSiltaNetworkScanState& state) {
    EmulationPairs pairs;
    // Slots left unfilled keep device 255 and bank 0.
    pairs.fill({255, 0});
    size_t n = 0;
    for (uint8_t id = 0; id < CSiltaNetworkScanState::kIdCount && n < pairs.size(); ++id) {
        const CSiltaDeviceScanRecord& record = state.records[id];
        if (!record.present) continue;
        for (uint8_t bank : EmulationBanksOf(record)) {
            // A device's banks can run past the last slot, so the bound is tested here too.
            if (n == pairs.size()) break;
            pairs[n++] = {id, bank};
        }
    }
    return pairs;
}

}  // namespace silta
