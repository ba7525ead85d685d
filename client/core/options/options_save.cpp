#include <optional>
#include <string>

#include "client/core/options/options.h"
#include "client/core/options/options_fields.h"
#include "client/core/options/secret_store.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

using namespace options_fields;

constexpr auto kKey = CSiltaOptions::kSettingsKey;

std::optional<uint32_t> ReadValue(const SettingsStore& store, std::string_view name, uint32_t) {
    return store.ReadDword(kKey, name);
}
std::optional<std::u16string> ReadValue(const SettingsStore& store, std::string_view name,
                                        const std::u16string&) {
    return store.ReadString(kKey, name);
}
bool WriteValue(SettingsStore& store, std::string_view name, uint32_t value) {
    return store.WriteDword(kKey, name, value);
}
bool WriteValue(SettingsStore& store, std::string_view name, const std::u16string& value) {
    return store.WriteString(kKey, name, value);
}

// Each write rewrites and flushes the key's file: a value already stored is left alone.
template <class T>
bool WriteIfChanged(SettingsStore& store, std::string_view name, const T& value) {
    return ReadValue(store, name, value) == value || WriteValue(store, name, value);
}

// Writes a machine value to the machine scope when it may, else to the user scope. A
// user copy left beside a machine value would hide it on the next load.
template <class T>
bool PutMachineValue(const OptionsStores& stores, std::string_view name, const T& value) {
    const bool userCopy = ReadValue(stores.user, name, value).has_value();
    if (ReadValue(stores.machine, name, value) == value && !userCopy) return true;
    if (WriteValue(stores.machine, name, value))
        return !userCopy || stores.user.DeleteValue(kKey, name);
    return WriteIfChanged(stores.user, name, value);
}

}  // namespace

bool CSiltaOptions::Save(const OptionsStores& stores) {
    const bool machineSaved = SaveMachineValues(stores);
    const bool userSaved = SaveUserValues(stores);
    saveFailedFile_.clear();
    saveFailedError_ = 0;
    for (const SettingsStore* store : {&stores.machine, &stores.user})
        if (const auto& failure = store->LastWriteFailure(); failure && saveFailedError_ == 0) {
            saveFailedFile_ = failure->file;
            saveFailedError_ = failure->error;
        }
    return machineSaved && userSaved;
}

bool CSiltaOptions::SaveMachineValues(const OptionsStores& stores) {
    bool ok = PutMachineValue(stores, "Server", Server);
    for (const DwordOption& option : MachineDwordOptions())
        if (!option.machineOnly) ok = PutMachineValue(stores, option.name, this->*option.field) && ok;
    return ok;
}

bool CSiltaOptions::SaveUserValues(const OptionsStores& stores) {
    bool ok = WriteIfChanged(stores.user, "UserName", name);
    ok = WriteIfChanged(stores.user, "RememberPassword", RememberPassword) && ok;

    const auto installation =
        RememberPassword ? ReadDefaultAdministratorPassword(stores.machine) : std::nullopt;
    const bool isInstallation = installation && *installation == password;
    if (isInstallation) {
        // The installation's password stays in its own 0600 file, never copied to a
        // user's keyring: only the fact that it is the one remembered is stored.
        ok = WriteIfChanged(stores.user, kPasswordIsDefault, uint32_t{1}) && ok;
    } else {
        (void)stores.user.DeleteValue(kSettingsKey, kPasswordIsDefault);
    }
    if (RememberPassword && !isInstallation) {
        if (!stores.secrets) ok = false;  // no keyring: not remembered
        else ok = stores.secrets->Write(kPasswordSecret, password) && ok;
    } else if (stores.secrets) {
        // Not remembered, or the installation's: an older remembered one would be stale.
        (void)stores.secrets->Remove(kPasswordSecret);
    }

    // A password never sits in a settings file, whoever put it there.
    (void)stores.user.DeleteValue(kSettingsKey, "Password");
    (void)stores.machine.DeleteValue(kSettingsKey, "Password");
    return ok;
}

}  // namespace silta
