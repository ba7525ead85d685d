#pragma once
// The triggers dialog's fields without its window: what it shows of a trigger setup and
// what its OK stores back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "script/framework/trigger_setup.h"

namespace silta {

inline constexpr int kTriggerMacroCount = 40;
inline constexpr std::array<uint32_t, 9> kTriggerBaudRates = {9600,  14400,  19200,  38400, 56000,
                                                               57600, 115200, 128000, 256000};

// A value no list item shows (a port other than COM1-COM8, channel "off" or above 16) is
// none here, and OK keeps it as the setup holds it.
struct TriggerDialogFields {
    std::optional<std::u16string> rs232Port = u"COM1";
    std::optional<uint32_t> baudRate;  // the selected item's rate; none when the typed text matches none
    bool rs232Enabled = false;
    std::optional<std::u16string> midiDevice;  // none: no MIDI input on the system
    std::optional<uint32_t> midiChannel = 0;
    bool midiEnabled = false;
    std::array<std::u16string, kTriggerMacroCount> sequences;
    std::array<std::optional<int32_t>, kTriggerMacroCount> programs{};  // -1 disabled
};

TriggerDialogFields LoadTriggerDialogFields(const CSiltaTriggerSetup& setup);
// Stores the fields; on a sequence that does not parse nothing is stored and the macro
// number (1..40) of the first such is returned. A sequence text as the setup's entry shows
// it keeps the entry as it is.
std::optional<int> StoreTriggerDialogFields(const TriggerDialogFields& fields, CSiltaTriggerSetup& setup);
// The MIDI inputs as the port list shows them: sorted by name.
std::vector<std::u16string> SortedMidiInputs(std::vector<std::u16string> names);

}  // namespace silta
