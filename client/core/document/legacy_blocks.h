#pragma once
// The blocks of a legacy configuration archive, each read by its own function. Every
// reader returns false at the first read that fails; the archive's Ended() then tells a
// file that ends early from a block the reader refused.

#include <cstdint>
#include <vector>

#include "client/core/document/legacy_archive.h"
#include "client/core/document/legacy_configuration.h"

namespace silta {

inline uint8_t LowByte(int32_t v) { return uint8_t(uint32_t(v) & 0xFFu); }
inline uint16_t LowWord(int32_t v) { return uint16_t(uint32_t(v) & 0xFFFFu); }

// The first two fields of a device record: what a refused record is reported by.
struct CSiltaLegacyDeviceHead {
    int32_t legacyType = 0;
    int32_t slot = 0;
};

// One device record of a file from version 2001 on: places the device and fills it.
// False, with the archive not ended, for a slot above 23 or a code that places no device;
// `head` then holds what the record named.
[[nodiscard]] bool ReadLegacyDeviceRecord(CSiltaLegacyArchive& ar, int32_t version, CSiltaNetwork& network,
                                          CSiltaLegacyDeviceHead& head);

// The whole network of a version 9 or 1000 file: two fixed devices and 48 records.
[[nodiscard]] bool ReadLegacyTwoDeviceNetwork(CSiltaLegacyArchive& ar, int32_t version, CSiltaNetwork& network);

// The floating meter block: a count, then 36 bytes a meter (40 after version 2001).
[[nodiscard]] bool ReadLegacyFloaters(CSiltaLegacyArchive& ar, int32_t version,
                                      std::vector<CSiltaLegacyFloater>& floaters);

// The autocalibration block: the ranges of IDs 1-8, headroom, update period, decrease
// and, from version 210002 on, the threshold.
[[nodiscard]] bool ReadLegacyAutocalibrate(CSiltaLegacyArchive& ar, int32_t version,
                                           CSiltaLegacyAutocalibrate& block);

// Three ints: text colour, background colour, default flag.
[[nodiscard]] bool ReadIntTriple(CSiltaLegacyArchive& ar, CSiltaDeviceColor& color);

}  // namespace silta
