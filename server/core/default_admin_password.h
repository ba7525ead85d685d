#pragma once
// The default Administrator account's password, as the server start obtains it: read
// from the machine settings, or, when missing, made at random and stored there (in a
// key file of mode 0600). Only where it was stored is logged, never the password.

#include <optional>
#include <string>

namespace silta {

class SettingsStore;

// The password to hand to the user list; none (and an error logged) when the setting
// is missing and a new one cannot be stored.
std::optional<std::u16string> ObtainDefaultAdministratorPassword(
    const SettingsStore& machineSettings);
// The same over the machine settings of the environment.
std::optional<std::u16string> ObtainDefaultAdministratorPassword();

// A new random password of 20 characters from an alphabet without look-alike characters.
std::u16string GenerateAdministratorPassword();

}  // namespace silta
