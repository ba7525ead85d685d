#pragma once
// A user account's key: name and password together, so one name may hold several
// accounts with different passwords.

#include <compare>
#include <string>

namespace silta {

struct CSiltaUser {
    std::u16string name;
    std::u16string password;

    // By name, then by password, comparing UTF-16 code units.
    friend auto operator<=>(const CSiltaUser&, const CSiltaUser&) = default;
    friend bool operator==(const CSiltaUser&, const CSiltaUser&) = default;
};

}  // namespace silta
