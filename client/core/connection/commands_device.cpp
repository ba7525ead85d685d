/*
 * Writes the request frames of the device commands and reads their replies. Each WriteRequest
 * checks the record's type and required pointers, copies the fields into a protocol struct and
 * leaves the frame to Finish as its last step, so a refused record adds nothing to the frame.
 * TakesTarget accepts the same target type that the command's ReadReply needs, so a caller can
 * check the target before sending.
 */
#include "client/core/connection/commands_device.h"

#include "client/core/connection/command_fields.h"

namespace silta {

namespace {

using namespace command_fields;

// A device named by its ring slot (18, 53).
template <class Record>
bool WriteDeviceRequest(CSiltaSCommand& frame, const CSiltaSCommand::CIn& in) {
    // The pointer form of dynamic_cast gives null for another command's record, which the check
    // below turns into false instead of an exception.
    const auto* r = dynamic_cast<const Record*>(&in);
    DeviceRequest request;
    if (!r || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.deviceId = r->deviceId;
    request.connectionPoint = ConnectionPoint(*r);
    // Finish accepts only a frame of 5 bytes, 4 for the length and 1 for the code, so a frame that
    // already has its body is refused.
    return Finish(frame, request);
}

}  // namespace

// ---- 8 18

bool CSiltaSCommandLocalSettingsRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    // CIn here is the command's own record, which hides the base CIn; the parameter therefore
    // names the base in full.
    return WritePortRequest<CIn>(*this, in);
}

bool CSiltaSCommandLocalSettingsRead::TakesTarget(const ReplyTarget& target) const {
    // Also false for a null pointer of the right type, since Target returns the pointer itself.
    return Target<LocalSettingsReply>(target) != nullptr;
}

bool CSiltaSCommandLocalSettingsRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    // The reply struct is itself the target type, so the whole of it is copied once it has been
    // read.
    return ReadInto<LocalSettingsReply, LocalSettingsReply>(reply, target, [](auto& d) { return d; });
}

bool CSiltaSCommandLocalSettingsNetworkRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    return WriteDeviceRequest<CIn>(*this, in);
}

// ---- 9 19

bool CSiltaSCommandLocalSettingsWrite::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    LocalSettingsWriteRequest request;
    // The settings pointer is tested before it is dereferenced below. A missing connection point,
    // in contrast, is no failure: it is passed on as an empty optional.
    if (!r || !r->settings || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.settings = *r->settings;
    request.mode = r->mode;
    request.connectionPoint = ConnectionPoint(*r);
    return Finish(*this, request);
}

// ---- 20

bool CSiltaSCommandEmulationModeAutoSetupRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    return WritePortRequest<CIn>(*this, in);
}

bool CSiltaSCommandEmulationModeAutoSetupRead::TakesTarget(const ReplyTarget& target) const {
    return Target<CSiltaEmulationModeSetup>(target) != nullptr;
}

bool CSiltaSCommandEmulationModeAutoSetupRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    // The reply struct and the target differ here: the reply is decoded whole, and only its setup
    // goes to the caller.
    return ReadInto<EmulationModeSetupReply, CSiltaEmulationModeSetup>(reply, target,
                                                                       [](auto& d) { return d.setup; });
}

// ---- 21

bool CSiltaSCommandEmulationModeSetupWrite::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    EmulationModeSetupWriteRequest request;
    // As with the local settings, the setup and the user are required and the connection point is
    // optional.
    if (!r || !r->setup || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.setup = *r->setup;
    request.connectionPoint = ConnectionPoint(*r);
    return Finish(*this, request);
}

// ---- 24

bool CSiltaSCommandEmulationModeSetupRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    return WritePortRequest<CIn>(*this, in);
}

bool CSiltaSCommandEmulationModeSetupRead::TakesTarget(const ReplyTarget& target) const {
    // Command 24 takes the full read reply, not the bare CSiltaEmulationModeSetup of command 20,
    // so the two targets are not interchangeable.
    return Target<EmulationModeSetupReadReply>(target) != nullptr;
}

bool CSiltaSCommandEmulationModeSetupRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    return ReadInto<EmulationModeSetupReadReply, EmulationModeSetupReadReply>(reply, target,
                                                                              [](auto& d) { return d; });
}

// ---- 53

bool CSiltaSCommandHealthRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    return WriteDeviceRequest<CIn>(*this, in);
}

bool CSiltaSCommandHealthRead::TakesTarget(const ReplyTarget& target) const {
    return Target<CSiltaHealth>(target) != nullptr;
}

bool CSiltaSCommandHealthRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    // If the reply cannot be read in full, the caller's CSiltaHealth keeps its former values.
    return ReadInto<HealthReply, CSiltaHealth>(reply, target, [](auto& d) { return d.health; });
}

}  // namespace silta
