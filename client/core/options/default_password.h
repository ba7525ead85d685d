#pragma once
// The default Administrator password as the client may know it. The installation keeps it
// in the server's machine key (a file of mode 0600, see model/users/default_administrator.h);
// the client reads it only when the user running it can read that file, and never creates
// or writes it. Never show or log the value.

#include <optional>
#include <string>

namespace silta {

class SettingsStore;

// How the client options came by their password.
enum class PasswordSource {
    None,          // empty: the log-in has to ask
    Installation,  // the installation's default Administrator password
    Remembered,    // the one remembered in the keyring
};

// The installation's setting; none when the file is missing, unreadable for this user,
// or holds no non-empty text value.
std::optional<std::u16string> ReadDefaultAdministratorPassword(const SettingsStore& machine);

}  // namespace silta
