/*
 * Decides whether an account may use a set of rights on a device, and moves its privileges to and
 * from a buffer. HasRights pairs each right with its mask, and HasAllRights asks it for all five
 * at once. Write and Read must keep the same field order, since the bytes carry no field names.
 */
#include "model/users/privileges.h"

#include "model/wire/buffer.h"

namespace silta {

bool CSiltaPrivileges::HasRights(uint32_t deviceId, const CSiltaPrivileges& privileges,
                                 uint32_t rights) {
    // Nothing asked is nothing refused, whatever the ID.
    if (privileges.IsAdministrator() || rights == 0) return true;
    // Never reduced modulo the mask width: ID 32 + n must not borrow device n's bit.
    if (deviceId > kMaxDeviceId) return false;
    // The ID is at most 23 here, so the shift fits; device 3 gives 8.
    const uint32_t bit = uint32_t{1} << deviceId;
    const struct {
        uint32_t right;
        uint32_t mask;
    } table[] = {
        {kRightLocalSettings, privileges.localSettingsMask},
        {kRightGain, privileges.gainMask},
        {kRightPhantom, privileges.phantomMask},
        {kRightMatrix, privileges.matrixMask},
        {kRightPad, privileges.padMask},
    };
    // Rights 6 on device 3 need bit 8 in both gainMask and phantomMask; one missing refuses the
    // whole request.
    for (const auto& entry : table)
        if ((rights & entry.right) && !(entry.mask & bit)) return false;
    return true;
}

bool CSiltaPrivileges::HasAllRights(uint32_t deviceId, const CSiltaPrivileges& privileges) {
    return HasRights(deviceId, privileges,
                     kRightLocalSettings | kRightGain | kRightPhantom | kRightMatrix | kRightPad);
}

bool CSiltaPrivileges::Write(CSiltaDataBuffer& buffer) const {
    return buffer.WriteByte(category) && buffer.WriteDword(localSettingsMask) &&
           buffer.WriteDword(gainMask) && buffer.WriteDword(phantomMask) &&
           buffer.WriteDword(matrixMask) && buffer.WriteDword(padMask);
}

bool CSiltaPrivileges::Read(CSiltaDataBuffer& buffer) {
    // Filled apart, so a failed read leaves this object unchanged.
    CSiltaPrivileges read;
    if (!buffer.ReadByte(read.category) || !buffer.ReadDword(read.localSettingsMask) ||
        !buffer.ReadDword(read.gainMask) || !buffer.ReadDword(read.phantomMask) ||
        !buffer.ReadDword(read.matrixMask) || !buffer.ReadDword(read.padMask))
        return false;
    *this = read;
    return true;
}

}  // namespace silta
