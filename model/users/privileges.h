#pragma once
// What an account may do: a category (Administrator or User) and, for a User, five
// masks of device IDs (bit n: a right on device ID n, 0 to 23).

#include <cstdint>

namespace silta {

class CSiltaDataBuffer;

// The right bits that commands ask for.
enum SiltaRight : uint32_t {
    kRightLocalSettings = 1,
    kRightGain = 2,
    kRightPhantom = 4,
    kRightMatrix = 8,
    kRightPad = 16,
};

struct CSiltaPrivileges {
    static constexpr uint8_t kAdministrator = 0;
    static constexpr uint8_t kUser = 1;  // any category but 0 is restricted
    static constexpr uint32_t kMaxDeviceId = 23;

    uint32_t localSettingsMask = 0;
    uint32_t gainMask = 0;
    uint32_t phantomMask = 0;
    uint32_t matrixMask = 0;
    uint32_t padMask = 0;
    uint8_t category = kUser;

    bool IsAdministrator() const { return category == kAdministrator; }

    // True for an Administrator; for a User, true when every requested right's mask
    // holds the device's bit (rights 0: true). A device ID above 23 names no device:
    // false for a User.
    static bool HasRights(uint32_t deviceId, const CSiltaPrivileges& privileges,
                          uint32_t rights);
    // All five rights on the device.
    static bool HasAllRights(uint32_t deviceId, const CSiltaPrivileges& privileges);

    // PrivilegesBlock: category byte, then the five masks.
    [[nodiscard]] bool Write(CSiltaDataBuffer& buffer) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& buffer);

    friend bool operator==(const CSiltaPrivileges&, const CSiltaPrivileges&) = default;
};

}  // namespace silta
