#pragma once
// The version strings of legacy configuration files and the versions the reader knows.

#include <cstdint>
#include <string>
#include <string_view>

namespace silta {

// The magic string that follows the version from 2.03.024 on.
inline constexpr std::u16string_view kLegacyConfigurationMagic = u"TQC";
// The newest version the reader knows: 2.11.029.
inline constexpr int32_t kNewestLegacyConfigurationVersion = 211029;

// "a.bb.ccc" -> a x 100000 + bb x 1000 + ccc: at most three parts, taken from the right,
// each read as a decimal integer the way the system's conversion read it (leading blanks,
// a sign, then digits; anything else ends the number, no digits read as 0). The result is
// clamped to the 32-bit range, so no text overflows it.
int32_t GetConfigurationVersionNumber(std::u16string_view text);

bool IsKnownConfigurationVersion(int32_t version);

// The version text with the leading zeros of each part removed ("2.11.030" -> "2.11.30");
// a part made only of zeros keeps one.
std::u16string StripVersionLeadingZeros(std::u16string_view text);

}  // namespace silta
