#pragma once
// A device serial number: a letter, a two-digit number and a four-digit number kept as
// the two bytes hi and lo of hi x 200 + lo.

#include <cstdint>
#include <string>

namespace silta {

struct CSiltaConnectionPoint {
    uint8_t letter = 0;
    uint8_t number = 0;
    uint8_t serialHigh = 0;
    uint8_t serialLow = 0;

    friend bool operator==(const CSiltaConnectionPoint&, const CSiltaConnectionPoint&) = default;
};

unsigned GetConnectionPointSerial(const CSiltaConnectionPoint& point);
// "%c%02d-%04d": letter, number, serial.
std::u16string FormatConnectionPoint(const CSiltaConnectionPoint& point);

}  // namespace silta
