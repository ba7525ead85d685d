#pragma once
// A device's health readings: its four optical links and 21 reading bytes, as the
// device reports them, with the 61-byte wire form.

#include <array>
#include <cstdint>

#include "model/wire/buffer.h"

namespace silta {

struct CSiltaHealthLink {
    float txPower = 0.0f;      // dBm
    float rxPower = 0.0f;      // dBm
    uint8_t transceiver = 0;   // 1..5 the known transceivers
    uint8_t partner = 255;     // ring ID of the far end, 255 none

    friend bool operator==(const CSiltaHealthLink&, const CSiltaHealthLink&) = default;
};

// Indexes into CSiltaHealth::readings.
namespace health_reading {
inline constexpr int kMainBoard1V2 = 0;
inline constexpr int kPowerSupply2 = 1;
inline constexpr int kMainBoard1V95 = 2;
inline constexpr int kMainBoard3V3 = 3;
inline constexpr int kMainBoard12V = 4;
inline constexpr int kPowerSupply1 = 5;
inline constexpr int kTemperature = 6;  // signed, degrees Celsius
}  // namespace health_reading

class CSiltaHealth {
public:
    static constexpr int kLinkCount = 4;
    static constexpr int kReadingCount = 21;
    static constexpr uint32_t kWireSize = 61;

    std::array<CSiltaHealthLink, kLinkCount> links{};
    std::array<uint8_t, kReadingCount> readings{};  // 7..20 carried as they came

    friend bool operator==(const CSiltaHealth&, const CSiltaHealth&) = default;
};

// One row of a device's health display: a reading kind (0..9) and the link or reading
// index it applies to. Filled by the model constructors that report health.
struct HealthItem {
    int32_t kind = 0;
    int32_t index = 0;

    friend bool operator==(const HealthItem&, const HealthItem&) = default;
};

// Per link: transceiver (byte), TX and RX power (the floats' bits as dwords), partner
// (byte); then the 21 reading bytes.
[[nodiscard]] bool WriteHealth(CSiltaDataBuffer& b, const CSiltaHealth& h);
[[nodiscard]] bool ReadHealth(CSiltaDataBuffer& b, CSiltaHealth& h);

}  // namespace silta
