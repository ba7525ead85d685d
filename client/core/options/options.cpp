/*
 * Connects the client options to their stores and settles which password they start with. Load and
 * Save without arguments open both settings scopes and pass them, with the keyring, to the
 * overloads taking OptionsStores. Code here that replaces the password sets passwordSource_ with
 * it, so the two have to change together.
 */
#include "client/core/options/options.h"

#include "client/core/options/secret_store.h"
#include "model/options/options_server.h"
#include "model/users/default_administrator.h"
#include "platform/settings_store.h"
#include "script/writers/system_setup_preset_file.h"

namespace silta {

CSiltaOptions::CSiltaOptions() : CSiltaUser{std::u16string(kDefaultAdministratorName), {}} {}

bool CSiltaOptions::Load() {
    SettingsStore machine(SettingsScope::Machine);
    SettingsStore user(SettingsScope::User);
    const bool valid = Load(OptionsStores{machine, user, secrets_.get()});
    // A refused preset is kept for SystemSetupPresetRefusal and does not change the result of
    // Load.
    presetRefusal_ = LoadSystemSetupPreset();
    return valid;
}

bool CSiltaOptions::Save() {
    SettingsStore machine(SettingsScope::Machine);
    SettingsStore user(SettingsScope::User);
    return Save(OptionsStores{machine, user, secrets_.get()});
}

void CSiltaOptions::TakeDefaultPassword(const SettingsStore& machine) {
    if (auto installation = ReadDefaultAdministratorPassword(machine)) {
        password = std::move(*installation);
        passwordSource_ = PasswordSource::Installation;
    } else {
        password.clear();
        passwordSource_ = PasswordSource::None;
    }
}

void CSiltaOptions::ApplyWorkstationMode(const SettingsStore& machine) {
    // A password remembered for another account would only be refused.
    const bool rememberedForAdministrator =
        passwordSource_ == PasswordSource::Remembered && name == kDefaultAdministratorName;
    // The check above has to come before this assignment, after which any remembered password
    // would seem to be the Administrator's.
    name = kDefaultAdministratorName;
    if (auto installation = ReadDefaultAdministratorPassword(machine)) {
        password = std::move(*installation);
        // The installation's password replaces even a remembered one.
        passwordSource_ = PasswordSource::Installation;
    } else if (!rememberedForAdministrator) {
        password.clear();
        passwordSource_ = PasswordSource::None;
        // Cleared only when no password is left; the other cases leave the flag as it was.
        CredentialsKnown = false;
    }
    Server = u"localhost";
    SocketPort = kDefaultSocketPort;
    // The server listens on its default port when its own value is unusable.
    const auto serverPort = machine.ReadDword(CSiltaOptionsServer::kSettingsKey, "SocketPort");
    // A missing or invalid port leaves the default of 27030 set above.
    if (serverPort && CSiltaOptionsServer::IsValidSocketPort(*serverPort)) SocketPort = *serverPort;
}

}  // namespace silta
