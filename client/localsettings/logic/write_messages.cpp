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

std::u16string LsChangedElsewhereQuestion(const std::u16string& device, const std::vector<std::u16string>& fields) {
    std::u16string list;
    for (const std::u16string& field : fields) {
        if (!list.empty()) list += u", ";
        list += field;
    }
    return u"The local settings of " + device + u" were changed elsewhere after this editor read them: " + list +
           u".\nWriting now would undo that change.\n\nYes: overwrite them with the settings shown here.\n"
           u"No: reload the device's current settings into the editor.\nCancel: write nothing.";
}

std::u16string LsWriteFailureNote(const std::u16string& device, uint8_t status, uint8_t instruction) {
    const ServerStatus s{status};
    if (s == ServerStatus::InstructionFailed && InstructionWritesDevice(instruction))
        return device + u" may now hold some of the new settings. Write again to complete it.";
    if (s == ServerStatus::InstructionFailed || s == ServerStatus::NetworkNotDetected ||
        s == ServerStatus::NetworkNotDetectedEmulation)
        return LsNothingWrittenNote(device);
    return {};
}

std::u16string LsNothingWrittenNote(const std::u16string& device) {
    return u"Failed to write local settings to " + device + u": nothing was written.";
}

}  // namespace silta
