/*
 * Sends the requests that read and write local settings, for the device on the port or for a ring
 * device. The editor calls at the end pick one of the four plain requests by mode and add a
 * failure note that names the device. Settings and connection points are passed on as pointers, so
 * the caller's objects must live until the call returns.
 */
#include "client/localsettings/logic/ls_requests.h"

#include "client/core/connection/commands_device.h"
#include "client/core/dialogs/options_dialog_fields.h"
#include "client/core/dialogs/server_dialog_requests.h"
#include "client/core/runner/runner_mode.h"
#include "client/localsettings/logic/write_messages.h"

namespace silta {

bool RunLocalSettingsRead(LocalSettingsReply& reply, const CSiltaConnectionPoint* point, LsFailureNote note) {
    CSiltaSCommandLocalSettingsRead::CIn in;
    in.connectionPoint = point;
    in.failureNote = std::move(note);
    return in.Run(ReplyTarget(&reply), kRunnerSettingsRead);
}

bool RunLocalSettingsNetworkRead(uint8_t slot, LocalSettingsReply& reply, LsFailureNote note) {
    CSiltaSCommandLocalSettingsNetworkRead::CIn in;
    in.deviceId = slot;
    in.failureNote = std::move(note);
    return in.Run(ReplyTarget(&reply), kRunnerOrdinary);
}

bool RunLocalSettingsWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point,
                           uint8_t emulationFlag, LsFailureNote note) {
    CSiltaSCommandLocalSettingsWrite::CIn in;
    in.settings = &settings;
    in.connectionPoint = point;
    in.mode = emulationFlag;
    in.failureNote = std::move(note);
    return in.Run(ReplyTarget(), kRunnerChosenDeviceWrite);
}

bool RunLocalSettingsNetworkWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point,
                                  LsFailureNote note) {
    CSiltaSCommandLocalSettingsNetworkWrite::CIn in;
    in.settings = &settings;
    in.connectionPoint = point;
    // The network write has no emulation flag to pass on, so RunEditorWrite drops `withEmulation`
    // in network mode.
    in.mode = 0;
    in.failureNote = std::move(note);
    return in.Run(ReplyTarget(), kRunnerChosenDeviceWrite);
}

bool RunEditorWrite(const CSiltaLocalSettings& settings, LsMode mode, const CSiltaConnectionPoint* point,
                    bool withEmulation) {
    // The device name is worked out before the request starts and kept in the note, which adds the
    // status and instruction of the failure.
    LsFailureNote note = [device = LsDeviceName(settings, mode)](uint8_t status, uint8_t instruction) {
        return LsWriteFailureNote(device, status, instruction);
    };
    if (mode == LsMode::kNetwork) return RunLocalSettingsNetworkWrite(settings, point, std::move(note));
    return RunLocalSettingsWrite(settings, point, withEmulation ? 1 : 0, std::move(note));
}

bool RunServerPortIsCom() {
    OptionsReadReply reply;
    // When the options cannot be read the port counts as COM, so the caller assumes the case in
    // which console emulation ends the link.
    if (!ReadServerOptions(reply)) return true;
    return LoadServerOptionsFields(reply.options).interfaceKind == InterfaceKind::kCom;
}

bool RunEditorReadAgain(const CSiltaLocalSettings& read, LsMode mode, bool afterWrite, LocalSettingsReply& reply) {
    // The wording depends on when the read failed, not on its status: before the write nothing has
    // been stored, after it only the reading back is missing.
    LsFailureNote note = [device = LsDeviceName(read, mode), afterWrite](uint8_t, uint8_t) {
        return afterWrite ? LsNotReadBackNote(device) : LsNothingWrittenNote(device);
    };
    reply.settings.id = read.id;
    if (mode == LsMode::kNetwork) return RunLocalSettingsNetworkRead(read.id, reply, std::move(note));
    // Names the device by the serial number of the record being edited, whereas the opener's first
    // read passes no point and takes the device on the port.
    return RunLocalSettingsRead(reply, &read.serialNumber, std::move(note));
}

}  // namespace silta
