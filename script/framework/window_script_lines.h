#pragma once
// The console window's own script lines, as configuration scripts and macro files carry
// them: floating level meters, floating macro buttons, the trigger interfaces and
// triggers.

#include <string>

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

}  // namespace silta
