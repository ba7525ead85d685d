#pragma once
// The optional preset file "SiltaSystemSetup.bin": 16 bytes that fix the system setup of
// every new configuration in the client. A missing, wrongly sized or inconsistent file is
// ignored silently and the built-in defaults stay; one whose channel counts a saved
// configuration could not keep is ignored with a warning.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/settings/system_setup.h"

namespace silta {

inline constexpr char kSystemSetupPresetFileName[] = "SiltaSystemSetup.bin";

// True when the ring channels the setup uses add up to the ring's total: 16 for System
// Ethernet (14 when console control is on as well), 1 for console control, and bytes 16
// to 19 summed modulo 256, against 128 at 2 Gb and 64 otherwise.
bool CheckSystemSetupChannels(const CSiltaSystemSetup& setup);

// Reads one preset file and, when it is exactly 16 bytes, the setup it gives passes
// CheckSystemSetupChannels and its counts are the ones its audio count gives (the only
// count a script line keeps), makes it the process's preset. A preset refused for its
// counts is logged. True when the preset was set.
[[nodiscard]] bool LoadSystemSetupPresetFile(const std::filesystem::path& path);
// The same; `refusal` takes the warning a preset refused for its counts is logged with.
[[nodiscard]] bool LoadSystemSetupPresetFile(const std::filesystem::path& path, std::optional<std::string>& refusal);

// Where the client looks, in order: beside the program, then the user's and the
// system's data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS, each + "/siltavox"). The first
// file that exists is the one used.
std::vector<std::filesystem::path> GetSystemSetupPresetPaths();

// Called once by the client when it loads its options: the warning of a preset refused for its
// counts, for the person at the desktop too (none when set, absent or silently ignored).
std::optional<std::string> LoadSystemSetupPreset();

}  // namespace silta
