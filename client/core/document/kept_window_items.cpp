/*
 * Routes floating meters and macro buttons from scripts or legacy files either to the open windows
 * or into records kept here, and writes them out as script lines from whichever side holds them.
 * Two sink pointers decide: SetWindowSink sets both, while KeepFloaters clears the floater one
 * alone, so meters can be kept here while buttons still go to the windows.
 */
#include "client/core/document/kept_window_items.h"

#include "script/commands/trigger_byte_sequence.h"
#include "script/framework/window_script_lines.h"

namespace silta {

bool CSiltaKeptWindowItems::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    return ParseTriggerByteSequenceText(entry, text);
}

void CSiltaKeptWindowItems::CreateFloaterFromScript(const FloatingMeterFromScript& meter) {
    if (floaterSink_ != nullptr) floaterSink_->CreateFloaterFromScript(meter);
    else meters_.push_back(meter);
}

void CSiltaKeptWindowItems::CreateMacroButtonFromScript(const MacroButtonFromScript& button) {
    if (sink_ != nullptr) sink_->CreateMacroButtonFromScript(button);
    else buttons_.push_back(button);
}

void CSiltaKeptWindowItems::LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) {
    // The sink gets the list unfiltered; the slot and channel checks below apply to kept records
    // alone.
    if (floaterSink_ != nullptr) {
        floaterSink_->LoadFloatersFromArchive(floaters);
        return;
    }
    for (const CSiltaLegacyFloater& f : floaters) {
        // A slot no script keyword names cannot be written back.
        if (f.deviceSlot < 0 || f.deviceSlot >= 24 || f.channel < 0) continue;
        meters_.push_back({uint8_t(f.deviceSlot), uint32_t(f.channel), f.input != 0, f.placement,
                           int32_t(f.showCommand), -1});
    }
}

void CSiltaKeptWindowItems::WriteFloaterLines(std::u16string& out) const {
    std::u16string lines;
    if (floaterSink_ != nullptr) floaterSink_->WriteFloaterLines(lines);
    else
        for (const FloatingMeterFromScript& meter : meters_) AppendFloaterScriptLine(lines, meter);
    // The comment goes before the first meter only.
    if (!lines.empty()) out.append(u"\r\n   //   Float level meters").append(lines);
}

void CSiltaKeptWindowItems::WriteMacroButtonLines(std::u16string& out) const {
    if (sink_ != nullptr) {
        sink_->WriteMacroButtonLines(out);
        return;
    }
    for (const MacroButtonFromScript& button : buttons_) AppendMacroButtonScriptLine(out, button);
}

void CSiltaKeptWindowItems::ClearMacroButtons() {
    if (sink_ != nullptr) sink_->ClearMacroButtons();
    // Cleared even with a sink set: SetWindowSink leaves earlier records in place, and they would
    // be written again once the sink was taken away.
    buttons_.clear();
}

}  // namespace silta
