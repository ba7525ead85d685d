#pragma once
// A device serial number: a letter, a two-digit number and a four-digit number kept as
// the two bytes hi and lo of hi x 200 + lo.

#include <cstdint>
#include <string>
#include <string_view>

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

// The point a SetConnectionPoint argument gives: eight characters as "U07-1234" (letter,
// two digits, a separator not looked at, four digits, letter case aside), the quoted
// form FormatConnectionPointArgument writes for other points, and four zero bytes for
// any other text.
CSiltaConnectionPoint ParseConnectionPointText(std::u16string_view argument);
// The SetConnectionPoint argument that reads back as `point`: "%c%02d-%04d" for a
// capital letter or digit, two digits and four, else "#LLL.NNN.HHH.LLL" quoted, its
// four bytes in decimal.
std::u16string FormatConnectionPointArgument(const CSiltaConnectionPoint& point);

}  // namespace silta
