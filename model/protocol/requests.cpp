/*
 * Encodes and decodes the request bodies field by field, with the authorization block in front.
 * Each Write and Read is one chain of && calls, and the order of the calls is the order of the
 * fields on the wire, so a change to one chain needs the same change in its partner. A chain stops
 * at its first failure without undoing anything: a failed Write can leave bytes in the buffer, and
 * a failed Read can leave earlier fields overwritten.
 */
#include "model/protocol/requests.h"

#include "model/settings/settings_wire.h"

namespace silta {

bool AuthorizationRequest::Write(CSiltaDataBuffer& b) const { return auth.Write(b); }
bool AuthorizationRequest::Read(CSiltaDataBuffer& b) { return auth.Read(b); }

bool PortRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && WriteOptionalConnectionPoint(b, connectionPoint);
}
bool PortRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && ReadOptionalConnectionPoint(b, connectionPoint);
}

// The input map sits between flags and connection point and has no optional form here, so a
// request always passes one to the writer, even a default one.
bool NetworkReadRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && WriteAudioInputMap(b, inputMap) &&
           WriteOptionalConnectionPoint(b, connectionPoint);
}
bool NetworkReadRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && ReadAudioInputMap(b, inputMap) &&
           ReadOptionalConnectionPoint(b, connectionPoint);
}

// The null test comes first, so a request without a network fails before a byte is appended.
bool NetworkWriteRequest::Write(CSiltaDataBuffer& b) const {
    return network && auth.Write(b) && b.WriteByte(flags) && network->WriteNetworkBlock(b) &&
           WriteOptionalConnectionPoint(b, connectionPoint);
}
// The network block is read before the connection point. If the connection point then fails, Read
// returns false although the network has already been replaced, so the caller must discard that
// network too.
bool NetworkWriteRequest::Read(CSiltaDataBuffer& b) {
    return network && auth.Read(b) && b.ReadByte(flags) && network->ReadNetworkBlock(b) &&
           ReadOptionalConnectionPoint(b, connectionPoint);
}

// The mode byte follows the settings record instead of standing beside flags.
bool LocalSettingsWriteRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && WriteLocalSettings(b, settings) && b.WriteByte(mode) &&
           WriteOptionalConnectionPoint(b, connectionPoint);
}
bool LocalSettingsWriteRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && ReadLocalSettings(b, settings) && b.ReadByte(mode) &&
           ReadOptionalConnectionPoint(b, connectionPoint);
}

bool DeviceRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && b.WriteByte(deviceId) &&
           WriteOptionalConnectionPoint(b, connectionPoint);
}
// Any byte value is accepted as device ID; a range check is left to the code that uses the
// request.
bool DeviceRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && b.ReadByte(deviceId) &&
           ReadOptionalConnectionPoint(b, connectionPoint);
}

bool EmulationModeSetupWriteRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && WriteEmulationModeSetup(b, setup) &&
           WriteOptionalConnectionPoint(b, connectionPoint);
}
bool EmulationModeSetupWriteRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && ReadEmulationModeSetup(b, setup) &&
           ReadOptionalConnectionPoint(b, connectionPoint);
}

bool OptionsWriteRequest::Write(CSiltaDataBuffer& b) const { return auth.Write(b) && options.Write(b); }
bool OptionsWriteRequest::Read(CSiltaDataBuffer& b) { return auth.Read(b) && options.Read(b); }

// Copies b's options and gives the copy a's ClientUpdateTimeout, so that field can't make the
// whole-struct comparison fail. With timeouts 500 and 2000 and all else equal, the result is true.
// Other fields compared by the options' own operator== still count.
bool operator==(const OptionsWriteRequest& a, const OptionsWriteRequest& b) {
    CSiltaOptionsServer bo = b.options;
    bo.ClientUpdateTimeout = a.options.ClientUpdateTimeout;
    return a.auth == b.auth && a.options == bo;
}

bool UserAccountWriteRequest::Write(CSiltaDataBuffer& b) const { return auth.Write(b) && account.Write(b); }
bool UserAccountWriteRequest::Read(CSiltaDataBuffer& b) { return auth.Read(b) && account.Read(b); }

// The old user's key goes before the replacement account. The two use different helpers, so their
// order can't be exchanged on one side only.
bool UserAccountSetRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && WriteUserKey(b, oldUser) && account.Write(b);
}
bool UserAccountSetRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && ReadUserKey(b, oldUser) && account.Read(b);
}

bool UserAccountRemoveRequest::Write(CSiltaDataBuffer& b) const { return auth.Write(b) && WriteUserKey(b, user); }
bool UserAccountRemoveRequest::Read(CSiltaDataBuffer& b) { return auth.Read(b) && ReadUserKey(b, user); }

// Each of the four helpers is called even when its optional is empty; showing absence on the wire
// is the helper's job. These are the Present helpers, not the WriteOptionalConnectionPoint used by
// the port requests, and the reader must use the matching ones.
bool SessionStartAnswers::Write(CSiltaDataBuffer& b) const {
    return WritePresentSystemSetup(b, systemSetup) && WritePresentInputMap(b, inputMap) &&
           WritePresentDword(b, multiEmulation) && WritePresentConnectionPoint(b, connectionPoint);
}
bool SessionStartAnswers::Read(CSiltaDataBuffer& b) {
    return ReadPresentSystemSetup(b, systemSetup) && ReadPresentInputMap(b, inputMap) &&
           ReadPresentDword(b, multiEmulation) && ReadPresentConnectionPoint(b, connectionPoint);
}

// Three neighbouring fields have the same type, so swapping two of them would compile and keep the
// length but change the meaning. Flags 2 with the other defaults gives the bytes 2, 255, 0.
bool SetServerOnlineRequest::Write(CSiltaDataBuffer& b) const {
    return auth.Write(b) && b.WriteByte(flags) && b.WriteByte(absentDevices) && b.WriteByte(remember) &&
           answers.Write(b);
}
bool SetServerOnlineRequest::Read(CSiltaDataBuffer& b) {
    return auth.Read(b) && b.ReadByte(flags) && b.ReadByte(absentDevices) && b.ReadByte(remember) &&
           answers.Read(b);
}

bool NetworkReadWSRequest::Write(CSiltaDataBuffer& b) const {
    return network && auth.Write(b) && b.WriteByte(flags) && b.WriteByte(absentDevices) &&
           b.WriteByte(remember) && network->WriteNetworkBlock(b) && answers.Write(b);
}
// As in NetworkWriteRequest, the network may already be replaced when reading the answers fails.
bool NetworkReadWSRequest::Read(CSiltaDataBuffer& b) {
    return network && auth.Read(b) && b.ReadByte(flags) && b.ReadByte(absentDevices) && b.ReadByte(remember) &&
           network->ReadNetworkBlock(b) && answers.Read(b);
}

}  // namespace silta
