/*
 * Translates legacy device and sample-rate codes through tables indexed by the code itself, and
 * tells which types have a master priority setup. Negative codes and codes past the table's end
 * give the "none" value instead of an index.
 */
#include "client/core/document/legacy_type_codes.h"

#include <array>
#include <cstddef>

#include "model/traits/device_type_traits.h"

namespace silta {

DeviceTypeCode MapLegacyTypeCode(int32_t legacyCode) {
    // Position is the legacy code, so the order must not change: code 1 gives 3, code 4 gives 2.
    constexpr std::array<DeviceTypeCode, 18> kTypes = {0, 3, 5, 6, 2, 10, 11, 12, 13,
                                                       14, 8, 7, 15, 16, 9, 1, 4, 17};
    if (legacyCode < 0 || legacyCode >= int32_t(kTypes.size())) return kNoDeviceType;
    return kTypes[size_t(legacyCode)];
}

uint8_t MapLegacySampleRate(int32_t legacyRate) {
    constexpr std::array<uint8_t, 6> kRates = {1, 3, 5, 0, 2, 4};
    if (legacyRate < 0 || legacyRate >= int32_t(kRates.size())) return 255;
    return kRates[size_t(legacyRate)];
}

bool HasMasterPrioritySetup(DeviceTypeCode type) {
    return HasClockSourceSetup(type) && !IsAnalogSatelliteTypeClient(type);
}

}  // namespace silta
