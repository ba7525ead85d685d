/*
 * Writes and reads an account as a tagged user key followed by its privileges, sharing the key
 * functions with requests that carry a key alone.
 */
#include "model/users/user_account.h"

#include "model/wire/buffer.h"

namespace silta {

bool WriteUserKey(CSiltaDataBuffer& buffer, const CSiltaUser& user) {
    return buffer.WriteByte(CSiltaUserAccount::kTag) && buffer.WriteString(user.name) &&
           buffer.WriteString(user.password);
}

bool ReadUserKey(CSiltaDataBuffer& buffer, CSiltaUser& user) {
    uint8_t tag = 0;
    CSiltaUser read;
    // The tag is compared before any string is read.
    if (!buffer.ReadByte(tag) || tag != CSiltaUserAccount::kTag ||
        !buffer.ReadString(read.name) || !buffer.ReadString(read.password))
        return false;
    user = std::move(read);
    return true;
}

bool CSiltaUserAccount::Write(CSiltaDataBuffer& buffer) const {
    return WriteUserKey(buffer, user) && privileges.Write(buffer);
}

bool CSiltaUserAccount::Read(CSiltaDataBuffer& buffer) {
    // ReadUserKey protects only the user; without this local, a good key followed by cut-short
    // privileges would change half the account.
    CSiltaUserAccount read;
    if (!ReadUserKey(buffer, read.user) || !read.privileges.Read(buffer)) return false;
    *this = std::move(read);
    return true;
}

}  // namespace silta
