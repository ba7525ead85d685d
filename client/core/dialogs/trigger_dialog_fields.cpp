/*
 * Turns a trigger setup into the dialog's fields and back. Loading formats each entry's bytes as
 * text; storing parses the texts into a copy of the entries and commits only once all of them are
 * accepted. Optional fields without a value leave the setup's own value in place.
 */
#include "client/core/dialogs/trigger_dialog_fields.h"

#include <algorithm>

#include "script/commands/trigger_byte_sequence.h"

namespace silta {
namespace {

bool IsTriggerBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The result is a view into the caller's text, which has to outlive it. Text made only of blanks
// comes back empty.
std::u16string_view TrimTriggerText(std::u16string_view text) {
    while (!text.empty() && IsTriggerBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTriggerBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

TriggerDialogFields LoadTriggerDialogFields(const CSiltaTriggerSetup& setup) {
    TriggerDialogFields fields;
    fields.rs232Port = setup.rs232Port;
    fields.baudRate = setup.baudRate;
    fields.rs232Enabled = setup.rs232Enabled != 0;
    fields.midiDevice = setup.midiDevice;
    fields.midiChannel = setup.midiChannel;
    fields.midiEnabled = setup.midiEnabled != 0;
    for (int i = 0; i < kTriggerMacroCount; ++i) {
        fields.sequences[size_t(i)] = FormatTriggerByteSequence(setup.entries[size_t(i)]);
        fields.programs[size_t(i)] = setup.entries[size_t(i)].program;
    }
    return fields;
}

std::optional<int> StoreTriggerDialogFields(const TriggerDialogFields& fields, CSiltaTriggerSetup& setup) {
    // Work goes on in a copy: if macro 7 fails to parse, macros 1 to 6 are not stored either.
    std::array<CSiltaTriggerEntry, kTriggerMacroCount> entries = setup.entries;
    for (int i = 0; i < kTriggerMacroCount; ++i) {
        CSiltaTriggerEntry& entry = entries[size_t(i)];
        const std::u16string_view text = TrimTriggerText(fields.sequences[size_t(i)]);
        // Unchanged text skips the parser, so the entry keeps its exact content.
        if (text != FormatTriggerByteSequence(entry) && !ParseTriggerByteSequenceText(entry, text)) return i + 1;
        if (fields.programs[size_t(i)]) entry.program = *fields.programs[size_t(i)];
    }
    setup.entries = entries;
    if (fields.rs232Port) setup.rs232Port = *fields.rs232Port;
    // A typed rate that matches no item keeps the previous rate.
    if (fields.baudRate) setup.baudRate = *fields.baudRate;
    // A box still showing what the byte says keeps the byte, whatever non-zero value it holds.
    if ((setup.rs232Enabled != 0) != fields.rs232Enabled) setup.rs232Enabled = fields.rs232Enabled ? 1 : 0;
    if (fields.midiDevice) setup.midiDevice = *fields.midiDevice;
    if (fields.midiChannel) setup.midiChannel = *fields.midiChannel;
    if ((setup.midiEnabled != 0) != fields.midiEnabled) setup.midiEnabled = fields.midiEnabled ? 1 : 0;
    // Set on every successful store, even when no field differs.
    setup.changed = 1;
    return std::nullopt;
}

// Compares UTF-16 code units, so "Zoom" sorts before "amp".
std::vector<std::u16string> SortedMidiInputs(std::vector<std::u16string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace silta
