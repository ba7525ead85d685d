#include "client/core/options/default_password.h"

#include "model/users/default_administrator.h"
#include "platform/settings_store.h"

namespace silta {

std::optional<std::u16string> ReadDefaultAdministratorPassword(const SettingsStore& machine) {
    // A plain read: a missing key is not created, an unreadable one reads as missing.
    auto stored = machine.ReadString(kDefaultAdministratorPasswordKey,
                                     kDefaultAdministratorPasswordValue);
    if (!stored || stored->empty()) return std::nullopt;
    return stored;
}

}  // namespace silta
