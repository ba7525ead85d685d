#pragma once
// The process-wide preset that new system setups start from. The client sets it once at
// start-up from its optional preset file; the server never does. Loader pattern:
//   CSiltaSystemSetup s; ApplySystemSetupPreset(s, bytes);
//   if (the setup passes the channel check) (void)SetSystemSetupPreset(bytes);

#include <array>
#include <cstdint>
#include <optional>

#include "model/settings/system_setup.h"

namespace silta {

using SystemSetupPresetBytes = std::array<uint8_t, 16>;

// Set once per process; false (nothing changed) when a preset is already set. Safe to
// call while other threads build records: they see either no preset or all of it.
[[nodiscard]] bool SetSystemSetupPreset(const SystemSetupPresetBytes& bytes);
std::optional<SystemSetupPresetBytes> GetSystemSetupPreset();
// Tests only: forget the preset. Not safe while other threads read it.
void ResetSystemSetupPresetForTesting();

// Writes the setup that the preset describes (the preset's mapping of bytes, not the
// table defaults for the bytes it covers).
void ApplySystemSetupPreset(CSiltaSystemSetup& setup, const SystemSetupPresetBytes& preset);

}  // namespace silta
