#include "client/core/options.h"
#include "client/core/options_fields.h"
#include "client/core/secret_store.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

// Writes a machine value to the machine scope when it may, else to the user scope. A
// user copy left beside a machine value would hide it on the next load.
template <class Write>
bool PutMachineValue(const OptionsStores& stores, std::string_view name, Write write) {
    if (write(stores.machine)) return stores.user.DeleteValue(CSiltaOptions::kSettingsKey, name);
    return write(stores.user);
}

}  // namespace

bool CSiltaOptions::Save(const OptionsStores& stores) {
    const bool machineSaved = SaveMachineValues(stores);
    const bool userSaved = SaveUserValues(stores);
    return machineSaved && userSaved;
}

bool CSiltaOptions::SaveMachineValues(const OptionsStores& stores) {
    bool ok = PutMachineValue(stores, "Server", [this](SettingsStore& store) {
        return store.WriteString(kSettingsKey, "Server", Server);
    });
    for (const DwordOption& option : MachineDwordOptions()) {
        if (option.machineOnly) continue;
        const uint32_t value = this->*option.field;
        ok = PutMachineValue(stores, option.name, [&option, value](SettingsStore& store) {
                 return store.WriteDword(kSettingsKey, option.name, value);
             }) &&
             ok;
    }
    return ok;
}

bool CSiltaOptions::SaveUserValues(const OptionsStores& stores) {
    bool ok = stores.user.WriteString(kSettingsKey, "UserName", name);
    ok = stores.user.WriteDword(kSettingsKey, "RememberPassword", RememberPassword) && ok;

    if (RememberPassword) {
        const auto installation = ReadDefaultAdministratorPassword(stores.machine);
        if (!stores.secrets) {
            ok = false;  // no keyring: not remembered
        } else if (installation && *installation == password) {
            // The installation's password stays in its own 0600 file, never copied to
            // a user's keyring; an older remembered one would be stale.
            (void)stores.secrets->Remove(kPasswordSecret);
        } else {
            ok = stores.secrets->Write(kPasswordSecret, password) && ok;
        }
    } else if (stores.secrets) {
        (void)stores.secrets->Remove(kPasswordSecret);
    }

    // A password never sits in a settings file, whoever put it there.
    (void)stores.user.DeleteValue(kSettingsKey, "Password");
    (void)stores.machine.DeleteValue(kSettingsKey, "Password");
    return ok;
}

}  // namespace silta
