#include "client/core/document/kept_window_items.h"

#include "script/commands/trigger_byte_sequence.h"
#include "script/framework/window_script_lines.h"

namespace silta {

bool CSiltaKeptWindowItems::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    return ParseTriggerByteSequenceText(entry, text);
}

void CSiltaKeptWindowItems::WriteFloaterLines(std::u16string& out) const {
    for (const FloatingMeterFromScript& meter : meters_) AppendFloaterScriptLine(out, meter);
}

void CSiltaKeptWindowItems::WriteMacroButtonLines(std::u16string& out) const {
    for (const MacroButtonFromScript& button : buttons_) AppendMacroButtonScriptLine(out, button);
}

}  // namespace silta
