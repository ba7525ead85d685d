/*
 * Fills the client options from the settings stores, machine values first, then the user's name,
 * remember flag and password. Load passes one `valid` flag through the steps; it can only turn
 * from true to false, and it is the result. It also steers the work, since range corrections stop
 * once it is false. At the end the machine values are copied to loaded_, which Save compares with
 * to find later changes.
 */
#include "client/core/options/options.h"
#include "client/core/options/options_fields.h"
#include "client/core/options/secret_store.h"
#include "model/users/default_administrator.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

using namespace options_fields;

// Brings a present value into range by its rule; `valid` turns false on a correction.
// Range corrections happen only while every earlier value was valid.
uint32_t Apply(const DwordOption& option, uint32_t value, bool& valid) {
    // With a range of 1 to 10, a 12 becomes 10 and clears `valid`; a 12 in a later entry of that
    // range then stays 12. Flag turns 5 into 1 without touching `valid`.
    switch (option.rule) {
    case OptionRule::AsRead:
        return value;
    case OptionRule::Flag:
        return value != 0 ? 1 : 0;
    case OptionRule::Clamp:
    case OptionRule::Log:
        if (!valid) return value;
        if (value < option.low) {
            valid = false;
            return option.low;
        }
        if (value > option.high) {
            valid = false;
            return option.high;
        }
        return value;
    }
    return value;
}

}  // namespace

bool CSiltaOptions::Load(const OptionsStores& stores) {
    bool valid = true;
    LoadMachineValues(stores, valid);
    LoadUserValues(stores, valid);
    // Comes before the copy below, so that whatever this step changes counts as loaded and not as
    // a user's edit when Save compares.
    if (WorkstationMode) ApplyWorkstationMode(stores.machine);
    KeepLoadedMachineValues();
    return valid;
}

void CSiltaOptions::KeepLoadedMachineValues() {
    LoadedMachineValues values{Server, {}};
    // Entry i belongs to option i of the table; SaveMachineValues reads it back by the same index.
    for (const DwordOption& option : MachineDwordOptions()) values.dwords.push_back(this->*option.field);
    loaded_ = std::move(values);
}

void CSiltaOptions::LoadMachineValues(const OptionsStores& stores, bool& valid) {
    const MachineValueReader reader(stores.machine, stores.user);
    // An unreadable machine key keeps every value that the user scope does not hold.
    if (!reader.MachineKeyReadable()) valid = false;
    const CSiltaOptions defaults;

    const auto server = reader.Text("Server");
    // Found::Keep matches neither branch: Server stays as it was, and `valid` is already false
    // from the key check.
    if (server.found == Found::Value) {
        Server = server.value;
    } else if (server.found == Found::Missing) {
        Server = defaults.Server;
        valid = false;
    }

    // Table order matters: a missing value, unless its rule is Log, stops the range corrections of
    // the entries after it. A missing Server or an unreadable machine key stops them for the whole
    // table.
    for (const DwordOption& option : MachineDwordOptions()) {
        const auto read = reader.Dword(option.name, option.machineOnly);
        uint32_t& field = this->*option.field;
        if (read.found == Found::Keep) continue;
        if (read.found == Found::Missing) {
            field = defaults.*option.field;
            if (option.rule != OptionRule::Log) valid = false;
            continue;
        }
        field = Apply(option, read.value, valid);
    }
}

void CSiltaOptions::LoadUserValues(const OptionsStores& stores, bool& valid) {
    const SettingsStore& user = stores.user;
    const bool readable = KeyReadable(user, kSettingsKey);
    CredentialsKnown = readable;
    if (!readable) valid = false;

    auto userName = readable ? user.ReadString(kSettingsKey, "UserName") : std::nullopt;
    // A name that is too long is replaced like a missing one, not cut.
    if (userName && userName->size() <= kMaxTextUnits) {
        name = std::move(*userName);
    } else {
        name = kDefaultAdministratorName;
        CredentialsKnown = false;
        valid = false;
    }

    const auto remember = readable ? user.ReadDword(kSettingsKey, "RememberPassword") : std::nullopt;
    if (remember) {
        RememberPassword = *remember != 0 ? 1 : 0;
        CredentialsKnown = true;
    } else {
        RememberPassword = 0;
        CredentialsKnown = false;
        valid = false;
    }

    if (!RememberPassword) {
        password.clear();
        passwordSource_ = PasswordSource::None;
        CredentialsKnown = false;
        return;
    }
    // An absent marker compares unequal to 1, so it leads on to the keyring.
    if (user.ReadDword(kSettingsKey, kPasswordIsDefault) == 1u) {
        // Remembered as the installation's password: read afresh from its own file.
        TakeDefaultPassword(stores.machine);
        if (passwordSource_ == PasswordSource::Installation) return;
        CredentialsKnown = false;
        valid = false;
        return;
    }
    // Without a keyring the default SecretRead is Unavailable and takes the same path as a failed
    // read.
    SecretRead remembered = stores.secrets ? stores.secrets->Read(kPasswordSecret) : SecretRead{};
    if (remembered.status == SecretStatus::Ok && remembered.secret.size() <= kMaxTextUnits) {
        password = std::move(remembered.secret);
        passwordSource_ = PasswordSource::Remembered;
        return;
    }
    // Not remembered after all (no keyring, no entry, too long): the log-in asks.
    TakeDefaultPassword(stores.machine);
    CredentialsKnown = false;
    valid = false;
}

}  // namespace silta
