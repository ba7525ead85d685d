#pragma once
// The 8-bit text of legacy configuration files: Windows-1252, widened to UTF-16.

#include <cstdint>
#include <span>
#include <string>

namespace silta {

// One byte as its UTF-16 unit. The five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) keep their own value, as the system's conversion did.
char16_t WidenWindows1252(uint8_t byte);
std::u16string WidenWindows1252(std::span<const uint8_t> bytes);

}  // namespace silta
