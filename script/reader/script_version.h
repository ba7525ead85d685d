#pragma once
// Script versions: a.b.c is the number a x 100000 + b x 1000 + c.

#include <cstdint>
#include <string_view>

namespace silta {

inline constexpr uint32_t kMacroScriptVersion = 101000;          // 1.1.0, macro files
inline constexpr uint32_t kConfigurationScriptVersion = 101001;  // 1.1.1, configuration scripts
// A text without a "#define SCRIPTVERSION" line is of this version.
inline constexpr uint32_t kDefaultScriptVersion = kMacroScriptVersion;

// The directive's line, folded to lower case, from its "#define" up to its line feed:
// "#define scriptversion a.b.c[...]". `version` is written only when it reads; the result
// saturates at the largest 32-bit number.
[[nodiscard]] bool ReadVersionLine(std::u16string_view line, uint32_t& version);

}  // namespace silta
