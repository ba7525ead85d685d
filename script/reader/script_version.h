#pragma once
// Script versions: a.b.c is the number a x 100000 + b x 1000 + c.

#include <cstdint>

namespace silta {

inline constexpr uint32_t kMacroScriptVersion = 101000;          // 1.1.0, macro files
inline constexpr uint32_t kConfigurationScriptVersion = 101001;  // 1.1.1, configuration scripts
// A text without a "#define SCRIPTVERSION" line is of this version.
inline constexpr uint32_t kDefaultScriptVersion = kMacroScriptVersion;

}  // namespace silta
