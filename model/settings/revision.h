#pragma once
// Hardware and firmware revisions travel high byte first; value v reads "v/100.v%100".

#include <cstdint>
#include <string>

namespace silta {

// "%d.%02d" of v / 100 and v mod 100: 221 -> "2.21", 300 -> "3.00".
std::u16string FormatRevision(uint16_t revision);
inline uint16_t RevisionFromBytes(uint8_t high, uint8_t low) { return uint16_t(high << 8 | low); }

}  // namespace silta
