/*
 * Turns the data of replies into bytes and back, with Read taking the fields in the order Write
 * puts them. The && chains stop at the first failure, so a false Read can leave earlier fields
 * already changed. Replies that carry a network work on the caller's object, and with a null
 * pointer they fail before touching the buffer.
 */
#include "model/protocol/replies.h"

#include "model/protocol/blocks.h"
#include "model/settings/settings_wire.h"

namespace silta {

bool SetModeOnlineReply::Write(CSiltaDataBuffer& b) const {
    return network && network->WriteNetworkBlock(b) && privileges.Write(b);
}
bool SetModeOnlineReply::Read(CSiltaDataBuffer& b) {
    return network && network->ReadNetworkBlock(b) && privileges.Read(b);
}

bool NetworkReply::Write(CSiltaDataBuffer& b) const { return network && network->WriteNetworkBlock(b); }
bool NetworkReply::Read(CSiltaDataBuffer& b) { return network && network->ReadNetworkBlock(b); }

bool LocalSettingsReply::Write(CSiltaDataBuffer& b) const {
    // The optional point has no presence byte, so it must stay last: a field after it could be
    // taken for its tag or lose a byte to the tag check.
    return WriteLocalSettings(b, settings) && WriteOptionalConnectionPoint(b, portConnectionPoint);
}
bool LocalSettingsReply::Read(CSiltaDataBuffer& b) {
    return ReadLocalSettings(b, settings) && ReadOptionalConnectionPoint(b, portConnectionPoint);
}

bool EmulationModeSetupReply::Write(CSiltaDataBuffer& b) const { return WriteEmulationModeSetup(b, setup); }
bool EmulationModeSetupReply::Read(CSiltaDataBuffer& b) { return ReadEmulationModeSetup(b, setup); }

bool EmulationModeSetupReadReply::Write(CSiltaDataBuffer& b) const {
    // The three bytes go out in all cases, portKind as 255 when there is no port, so the reader
    // needs no flag for them.
    return WriteEmulationModeSetup(b, setup) && b.WriteByte(deviceId) && b.WriteByte(typeCode) &&
           b.WriteByte(portKind) && WriteOptionalConnectionPoint(b, portConnectionPoint);
}
bool EmulationModeSetupReadReply::Read(CSiltaDataBuffer& b) {
    return ReadEmulationModeSetup(b, setup) && b.ReadByte(deviceId) && b.ReadByte(typeCode) &&
           b.ReadByte(portKind) && ReadOptionalConnectionPoint(b, portConnectionPoint);
}

bool OptionsReadReply::Write(CSiltaDataBuffer& b) const { return b.WriteByte(online) && options.Write(b); }
bool OptionsReadReply::Read(CSiltaDataBuffer& b) { return b.ReadByte(online) && options.Read(b); }

bool UserListReply::Write(CSiltaDataBuffer& b) const { return list.Write(b); }
bool UserListReply::Read(CSiltaDataBuffer& b) { return list.Read(b); }

bool HealthReply::Write(CSiltaDataBuffer& b) const { return WriteHealth(b, health); }
bool HealthReply::Read(CSiltaDataBuffer& b) { return ReadHealth(b, health); }

}  // namespace silta
