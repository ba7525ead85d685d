/*
 * Bodies are written and read in one field order, stopping at the first failure; the network
 * update works on the caller's network and fails without one.
 */
#include "model/protocol/notifications.h"

namespace silta {

bool StatusNotification::Write(CSiltaDataBuffer& b) const { return b.WriteByte(status); }
bool StatusNotification::Read(CSiltaDataBuffer& b) { return b.ReadByte(status); }

bool NetworkUpdateNotification::Write(CSiltaDataBuffer& b) const {
    return network && network->WriteUpdateBlock(b);
}
bool NetworkUpdateNotification::Read(CSiltaDataBuffer& b) {
    // Cleared first so that a failed read cannot leave the flag of an earlier update.
    structureChanged = 0;
    return network && network->ReadUpdate(b, &structureChanged);
}

bool LostConnectionNotification::Write(CSiltaDataBuffer& b) const {
    return b.WriteString(userName) && b.WriteBytes(address);
}
bool LostConnectionNotification::Read(CSiltaDataBuffer& b) {
    return b.ReadString(userName) && b.ReadBytes(address);
}

}  // namespace silta
