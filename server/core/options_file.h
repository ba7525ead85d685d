#pragma once
// What the server options file held when the server last read or wrote it, so that a
// save never replaces bytes the server did not write (a hand edit or a restore made while
// it ran) without keeping them beside the file first.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/options/options_server.h"

namespace silta {

class SettingsStore;

struct OptionsOnDisk {
    CSiltaOptionsServer values;                 // as the server read or wrote them
    std::optional<std::vector<uint8_t>> bytes;  // none: no file, or none that could be read
    bool lacksValues = false;                    // as the start read it: values absent, none typed unreadable
};

// What the options file of `settings` holds now, with `values` as what it stands for.
void NoteOptionsOnDisk(const SettingsStore& settings, const CSiltaOptionsServer& values, OptionsOnDisk& onDisk);

// The options file holds what the server last read or wrote.
bool IsOptionsFileAsNoted(const SettingsStore& settings, const OptionsOnDisk& onDisk);

// Before a save: keeps beside the options file what it holds when that is not what the
// server last read or wrote, and says so. False (errno) when such bytes could not be kept:
// the file is then not to be replaced.
[[nodiscard]] bool KeepOptionsBytesNotWritten(const SettingsStore& settings, OptionsOnDisk& onDisk);

}  // namespace silta
