#pragma once
// Where the default Administrator account's password is kept. It is a machine setting,
// never a constant in code; the server and the client's workstation-mode log-in read the
// same value. The key is a file of its own so that it can be kept at mode 0600.

#include <string_view>

namespace silta {

inline constexpr std::u16string_view kDefaultAdministratorName = u"Administrator";
inline constexpr std::string_view kDefaultAdministratorPasswordKey = "Software\\Siltavox\\Accounts";
inline constexpr std::string_view kDefaultAdministratorPasswordValue =
    "DefaultAdministratorPassword";

}  // namespace silta
