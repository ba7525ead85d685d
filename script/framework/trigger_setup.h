#pragma once
// The stored part of a macro file's triggers: an RS232 byte sequence and a MIDI program
// change per macro, and the two trigger interfaces. The client's trigger readers keep
// their run-time state elsewhere.

#include <array>
#include <cstdint>
#include <string>

namespace silta {

struct CSiltaTriggerEntry {
    std::array<uint8_t, 8> sequence{};
    uint32_t count = 0;     // sequence bytes in use; 0: no RS232 trigger
    int32_t program = -1;   // MIDI program 0..127; -1: no MIDI trigger

    friend bool operator==(const CSiltaTriggerEntry&, const CSiltaTriggerEntry&) = default;
};

struct CSiltaTriggerSetup {
    std::array<CSiltaTriggerEntry, 40> entries;  // macro 1 first
    uint32_t baudRate = 9600;
    uint32_t midiChannel = 0;  // 0..15 for channels 1..16
    uint8_t rs232Enabled = 0;
    uint8_t midiEnabled = 0;
    uint8_t changed = 0;
    std::u16string rs232Port = u"COM1";
    std::u16string midiDevice;

    friend bool operator==(const CSiltaTriggerSetup&, const CSiltaTriggerSetup&) = default;
};

}  // namespace silta
