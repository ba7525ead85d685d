#include <optional>
#include <span>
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

using Failure = std::optional<SettingsStore::WriteFailure>;

// The first write a value had to make that failed: its file and reason.
bool Noted(bool ok, const SettingsStore& store, Failure& failure) {
    if (!ok && !failure) failure = store.LastWriteFailure();
    return ok;
}

// Each write rewrites and flushes the key's file: a value already stored is left alone.
template <class T>
bool WriteIfChanged(SettingsStore& store, std::string_view name, const T& value, Failure& failure) {
    return ReadValue(store, name, value) == value || Noted(WriteValue(store, name, value), store, failure);
}

// Writes a machine value to the machine scope when it may, else, when the user `changed`
// it or keeps a copy already, to the user scope. A user copy left beside a machine value
// would hide it on the next load. A machine scope that cannot be written is no failure of
// its own: the user's file is where the value goes.
template <class T>
bool PutMachineValue(const OptionsStores& stores, std::string_view name, const T& value, bool changed,
                     Failure& failure) {
    const bool userCopy = ReadValue(stores.user, name, value).has_value();
    if (ReadValue(stores.machine, name, value) == value && !userCopy) return true;
    if (WriteValue(stores.machine, name, value))
        return !userCopy || Noted(stores.user.DeleteValue(kKey, name), stores.user, failure);
    if (!changed && !userCopy) return true;
    return WriteIfChanged(stores.user, name, value, failure);
}

}  // namespace

bool CSiltaOptions::Save(const OptionsStores& stores) {
    saveFailedFile_.clear();
    saveFailedError_ = 0;
    passwordNotRemembered_.clear();
    const bool machineSaved = SaveMachineValues(stores);
    const bool userSaved = SaveUserValues(stores);
    return machineSaved && userSaved;
}

void CSiltaOptions::NoteSaveFailure(const std::optional<SettingsStore::WriteFailure>& failure) {
    if (!failure || saveFailedError_ != 0) return;
    saveFailedFile_ = failure->file;
    saveFailedError_ = failure->error;
}

bool CSiltaOptions::SaveMachineValues(const OptionsStores& stores) {
    Failure failure;
    // Never loaded: every value is the caller's.
    bool ok = PutMachineValue(stores, "Server", Server, !loaded_ || loaded_->server != Server, failure);
    const std::span<const DwordOption> options = MachineDwordOptions();
    for (size_t i = 0; i < options.size(); ++i) {
        const DwordOption& option = options[i];
        if (option.machineOnly) continue;
        const uint32_t value = this->*option.field;
        const bool changed = !loaded_ || loaded_->dwords[i] != value;
        ok = PutMachineValue(stores, option.name, value, changed, failure) && ok;
    }
    NoteSaveFailure(failure);
    return ok;
}

bool CSiltaOptions::SaveUserValues(const OptionsStores& stores) {
    Failure failure;
    bool ok = WriteIfChanged(stores.user, "UserName", name, failure);
    ok = WriteIfChanged(stores.user, "RememberPassword", RememberPassword, failure) && ok;

    const auto installation =
        RememberPassword ? ReadDefaultAdministratorPassword(stores.machine) : std::nullopt;
    const bool isInstallation = installation && *installation == password;
    if (isInstallation) {
        // The installation's password stays in its own 0600 file, never copied to a
        // user's keyring: only the fact that it is the one remembered is stored.
        ok = WriteIfChanged(stores.user, kPasswordIsDefault, uint32_t{1}, failure) && ok;
    } else {
        (void)stores.user.DeleteValue(kSettingsKey, kPasswordIsDefault);
    }
    if (RememberPassword && !isInstallation) {
        if (!stores.secrets) {
            passwordNotRemembered_ = u"no keyring is available to the client";
            ok = false;
        } else if (!stores.secrets->Write(kPasswordSecret, password)) {
            passwordNotRemembered_ = stores.secrets->WriteFailure();
            if (passwordNotRemembered_.empty()) passwordNotRemembered_ = u"the keyring did not keep it";
            ok = false;
        }
    } else if (stores.secrets) {
        // Not remembered, or the installation's: an older remembered one would be stale.
        (void)stores.secrets->Remove(kPasswordSecret);
    }

    // A password never sits in a settings file, whoever put it there.
    (void)stores.user.DeleteValue(kSettingsKey, "Password");
    (void)stores.machine.DeleteValue(kSettingsKey, "Password");
    NoteSaveFailure(failure);
    return ok;
}

}  // namespace silta
