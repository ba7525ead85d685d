#pragma once
// The one-byte code that names a device model. Codes 0-119 are models, 200-202 the
// generic card families the settings dialogs offer, 255 no device.

#include <cstdint>

namespace silta {

using DeviceTypeCode = std::uint8_t;

inline constexpr DeviceTypeCode kLastModelType = 119;
// Models that rules single out by code.
inline constexpr DeviceTypeCode kKw1neType = 8;  // a ring node without routable outputs
inline constexpr DeviceTypeCode kUb5Type = 15;   // the console interface with console card slots
inline constexpr DeviceTypeCode kGenericZ4RType = 200;
inline constexpr DeviceTypeCode kGenericZ4RTpType = 201;
inline constexpr DeviceTypeCode kGenericZ4RFxType = 202;
inline constexpr DeviceTypeCode kNoDeviceType = 255;

}  // namespace silta
