/*
 * Passes trigger byte sequences to the script parser and appends the kept meters and macro buttons
 * to a script text in their stored order.
 */
#include "client/core/kept_window_items.h"

#include "script/framework/window_script_lines.h"

namespace silta {

bool CSiltaKeptWindowItems::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    // Without the qualifier the name would find this member and call itself endlessly.
    return silta::ParseTriggerByteSequence(entry, text);
}

void CSiltaKeptWindowItems::WriteFloaterLines(std::u16string& out) const {
    for (const FloatingMeterFromScript& meter : meters_) AppendFloaterScriptLine(out, meter);
}

void CSiltaKeptWindowItems::WriteMacroButtonLines(std::u16string& out) const {
    for (const MacroButtonFromScript& button : buttons_) AppendMacroButtonScriptLine(out, button);
}

}  // namespace silta
