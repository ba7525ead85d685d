#pragma once
// One account: its key and its privileges, with the UserAccountBlock wire form.

#include <cstdint>

#include "model/users/privileges.h"
#include "model/users/user.h"

namespace silta {

class CSiltaDataBuffer;

struct CSiltaUserAccount {
    static constexpr uint8_t kTag = 9;

    CSiltaUser user;
    CSiltaPrivileges privileges;

    // Byte 9, user name, password, PrivilegesBlock.
    [[nodiscard]] bool Write(CSiltaDataBuffer& buffer) const;
    // False when the tag is not 9 or the block ends early; nothing changes then.
    [[nodiscard]] bool Read(CSiltaDataBuffer& buffer);

    friend bool operator==(const CSiltaUserAccount&, const CSiltaUserAccount&) = default;
};

// The user part alone (byte 9, name, password), as the account-set and account-remove
// requests name an existing account.
[[nodiscard]] bool WriteUserKey(CSiltaDataBuffer& buffer, const CSiltaUser& user);
[[nodiscard]] bool ReadUserKey(CSiltaDataBuffer& buffer, CSiltaUser& user);

}  // namespace silta
