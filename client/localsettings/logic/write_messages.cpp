/*
 * Composes the UTF-16 texts shown around a write. It holds no state and only concatenates its
 * arguments, so the order of calls does not matter. The question and the note about changes
 * elsewhere share one helper that lists the value names. The failure note chooses by status
 * between its own sentence, the nothing-written note and an empty string.
 */
#include "client/localsettings/logic/write_messages.h"

#include "client/core/connection/status_report.h"
#include "model/settings/connection_point.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"
#include "model/wire/server_status.h"

namespace silta {

std::u16string LsDeviceName(const CSiltaLocalSettings& settings, LsMode mode) {
    const std::u16string type(GetDeviceTypeName(settings.typeCode));
    if (mode == LsMode::kNetwork) return std::u16string(GetDeviceIdName(settings.id)) + u" (" + type + u")";
    return type + u" " + FormatConnectionPoint(settings.serialNumber);
}

namespace {
// Joins the values with a comma and a space: {"A", "B"} gives "A, B". An empty vector gives an
// empty string, which leaves nothing between the colon and the full stop of the callers'
// sentences.
std::u16string LsValueList(const std::vector<std::u16string>& values) {
    std::u16string list;
    for (const std::u16string& value : values) {
        if (!list.empty()) list += u", ";
        list += value;
    }
    return list;
}
}  // namespace

std::u16string LsChangedElsewhereQuestion(const std::u16string& device, const std::vector<std::u16string>& values) {
    return u"The local settings of " + device + u" were changed elsewhere after this editor read them: " +
           LsValueList(values) +
           u".\nThis editor changed them too; writing now would undo that change.\n\n"
           u"Yes: write this editor's values for them.\n"
           u"No: reload the device's current settings into the editor.\nCancel: write nothing.";
}

std::u16string LsChangedWhileWritingNote(const std::u16string& device, const std::vector<std::u16string>& values) {
    return u"The local settings of " + device + u" were changed elsewhere while this editor wrote them: " +
           LsValueList(values) + u".\nThe device does not hold what was written for them.";
}

std::u16string LsWriteFailureNote(const std::u16string& device, uint8_t status, uint8_t instruction) {
    const ServerStatus s{status};
    // This test must come first: the next one takes InstructionFailed whatever the instruction,
    // and would report that nothing was written after a step that may have written.
    if (s == ServerStatus::InstructionFailed && InstructionWritesDevice(instruction))
        return device + u" may now hold some of the new settings. Write again to complete it.";
    if (s == ServerStatus::InstructionFailed || s == ServerStatus::NetworkNotDetected ||
        s == ServerStatus::NetworkNotDetectedEmulation)
        return LsNothingWrittenNote(device);
    // An empty result lets the caller append the note without adding any words.
    return {};
}

std::u16string LsNothingWrittenNote(const std::u16string& device) {
    return u"Failed to write local settings to " + device + u": nothing was written.";
}

std::u16string LsNotReadBackNote(const std::u16string& device) {
    return u"The local settings were written to " + device + u", but reading them back failed.";
}

}  // namespace silta
