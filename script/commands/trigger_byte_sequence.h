#pragma once
// The RS232 trigger byte sequence of a macro as text: "0x1b 0x5b 0x41", read and written.

#include <string>
#include <string_view>

#include "script/framework/trigger_setup.h"

namespace silta {

// The text, trimmed and lower-cased, holds at most 8 blank-separated groups of "0x"
// and one or two hexadecimal digits; an empty text clears the sequence. On success the
// entry's bytes and count are stored; on any other form the result is false and the
// entry is left exactly as it was. The console window's ParseTriggerByteSequence
// service applies this rule.
[[nodiscard]] bool ParseTriggerByteSequenceText(CSiltaTriggerEntry& entry, std::u16string_view text);
// The text form of the entry's sequence, as macro files and the triggers dialog show it:
// "0x%02x" per byte, one blank between; empty when there is no sequence.
std::u16string FormatTriggerByteSequence(const CSiltaTriggerEntry& entry);

}  // namespace silta
