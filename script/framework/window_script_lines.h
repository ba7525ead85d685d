#pragma once
// The console window's own script lines, as configuration scripts and macro files carry
// them: floating level meters, floating macro buttons, the trigger interfaces and
// triggers; and the trigger byte-sequence rule the trigger commands read with.

#include <string>
#include <string_view>

#include "script/framework/trigger_setup.h"
#include "script/framework/window_services.h"

namespace silta {

// "SetFloatLevelMeter(ID n, In|Out c, l, t, r, b, mx, my, value[, last]);" after a line
// break; channel numbers from 1.
void AppendFloaterScriptLine(std::u16string& out, const FloatingMeterFromScript& meter);
// "   SetFloatMacroButton(n, colours, font, placement, show, shown);" and a line break.
void AppendMacroButtonScriptLine(std::u16string& out, const MacroButtonFromScript& button);
// The RS232 and MIDI interface lines, then each trigger's lines.
void AppendTriggerScriptLines(std::u16string& out, const CSiltaTriggerSetup& triggers);

// A trigger's RS232 byte sequence from its text: trimmed and lower-cased, only 0-9, a-f,
// x and blanks; at most 8 tokens of "0x" and one or two hex digits. False when the text
// has another form (bytes before a bad token stay stored; the count is unchanged).
[[nodiscard]] bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text);

}  // namespace silta
