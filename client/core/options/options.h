#pragma once
// The client's options: where the server is, how the client starts, which editing
// functions are on, meter and log behaviour, display choices, and the user's log-in
// name and (when asked) password.
//
// Storage, key `Software\Siltavox\Client` in the settings store:
// - machine values in the machine scope; a desktop user cannot write there, so Save puts
//   a machine value the user changed since Load in the user scope when the machine scope
//   refuses it, and Load prefers the user scope's copy. `WorkstationMode` and `Log` come from the machine scope only
//   and are never written.
// - `UserName` and `RememberPassword` in the user scope.
// - the password only in the keyring (ISecretStore), and only while `RememberPassword`
//   is set; no keyring answering means it is not remembered. The installation's default
//   password is never copied there: `PasswordIsDefault` says it is the one remembered.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/options/default_password.h"
#include "model/users/user.h"
#include "platform/settings_store.h"

namespace silta {

class ISecretStore;

// The stores one Load or Save works on. `secrets` may be none: no keyring.
struct OptionsStores {
    SettingsStore& machine;
    SettingsStore& user;
    ISecretStore* secrets = nullptr;
};

class CSiltaOptions : public CSiltaUser {
public:
    static constexpr std::string_view kSettingsKey = "Software\\Siltavox\\Client";
    static constexpr std::string_view kPasswordSecret = "Password";
    // User value, 1: the remembered password is the installation's default Administrator
    // password, which stays in its own file and is read from there at each Load.
    static constexpr std::string_view kPasswordIsDefault = "PasswordIsDefault";
    static constexpr uint32_t kDefaultGUIEnableFlags = 111;
    static constexpr uint32_t kMinWarningLevel = 20;
    static constexpr uint32_t kMaxWarningLevel = 60;
    static constexpr uint32_t kDefaultWarningLevel = 50;
    static constexpr uint32_t kMinReadouts = 1;  // OverrangeReadouts and LevelSampling
    static constexpr uint32_t kMaxReadouts = 100;
    static constexpr uint32_t kDefaultSocketPort = 27030;
    // Longer texts are not read at all, as a fixed read buffer would refuse them.
    static constexpr size_t kMaxTextUnits = 1024;

    // CSiltaUser::name is `UserName`, CSiltaUser::password `Password`.
    uint32_t OnlineMode = 0;
    uint32_t CheckOnlineModeAtStartup = 1;
    uint32_t GUIEnableFlags = kDefaultGUIEnableFlags;
    uint32_t TopmostFlags = 0;
    uint32_t WarningLevel = kDefaultWarningLevel;
    uint32_t OverrangeReadouts = 2;
    uint32_t AutoPopUpLog = 1;
    uint32_t AutoClearLog = 0;
    uint32_t LogOverrange = 0;
    uint32_t LevelSampling = 2;
    uint32_t Log = 0;
    std::u16string Server = u"localhost";
    uint32_t SocketPort = kDefaultSocketPort;
    uint32_t RememberPassword = 0;
    uint32_t IncludeYamahaSetup = 0;
    uint32_t WorkstationMode = 1;
    uint32_t NightMode = 0;
    uint32_t VerticalMatrix = 0;
    // The user name and password may be used without asking. Never stored.
    bool CredentialsKnown = false;

    // The defaults, with user "Administrator" and an empty password: the default
    // Administrator password is read by Load, not by a constructor.
    CSiltaOptions();
    virtual ~CSiltaOptions() = default;
    CSiltaOptions(const CSiltaOptions&) = default;
    CSiltaOptions& operator=(const CSiltaOptions&) = default;

    // Over the environment's scopes and the secret store given to SetSecretStore; Load
    // then loads the system-setup preset file. True only when every value was present
    // and valid (Save: when every write succeeded).
    [[nodiscard]] virtual bool Load();
    [[nodiscard]] virtual bool Save();
    [[nodiscard]] bool Load(const OptionsStores& stores);
    [[nodiscard]] bool Save(const OptionsStores& stores);

    // The workstation account: "Administrator" with the default Administrator password,
    // the server on this machine at the server's own port. Without a readable default
    // password it keeps a password remembered for "Administrator", or else empties the
    // password and clears CredentialsKnown, so the log-in asks.
    void ApplyWorkstationMode(const SettingsStore& machine);

    // The keyring of the process (none: passwords are not remembered).
    void SetSecretStore(std::shared_ptr<ISecretStore> secrets) { secrets_ = std::move(secrets); }

    // How the last Load or ApplyWorkstationMode came by the password; a later
    // assignment of `password` does not change it.
    PasswordSource GetPasswordSource() const { return passwordSource_; }

    // The settings file whose write made the last Save fail and the system's reason
    // (errno); an empty path and 0 when no file write failed.
    const std::filesystem::path& SaveFailedFile() const { return saveFailedFile_; }
    int SaveFailedError() const { return saveFailedError_; }
    // Why the last Save could not remember the password in the keyring; empty when it
    // was remembered or not to be.
    const std::u16string& PasswordNotRemembered() const { return passwordNotRemembered_; }

    // Why the last Load refused the system-setup preset file, none when it did not.
    const std::optional<std::string>& SystemSetupPresetRefusal() const { return presetRefusal_; }

private:
    void LoadMachineValues(const OptionsStores& stores, bool& valid);
    void LoadUserValues(const OptionsStores& stores, bool& valid);
    [[nodiscard]] bool SaveMachineValues(const OptionsStores& stores);
    [[nodiscard]] bool SaveUserValues(const OptionsStores& stores);
    // Keeps the first failed write's file and reason for SaveFailedFile/SaveFailedError.
    void NoteSaveFailure(const std::optional<SettingsStore::WriteFailure>& failure);
    // The default Administrator password when readable, else empty.
    void TakeDefaultPassword(const SettingsStore& machine);

    // The machine values as the last Load left them: a copy in the user scope would hide
    // the administrator's later settings, so only a value changed since goes there.
    struct LoadedMachineValues {
        std::u16string server;
        std::vector<uint32_t> dwords;  // in MachineDwordOptions order
    };
    void KeepLoadedMachineValues();

    std::optional<LoadedMachineValues> loaded_;
    std::shared_ptr<ISecretStore> secrets_;
    PasswordSource passwordSource_ = PasswordSource::None;
    std::optional<std::string> presetRefusal_;
    std::filesystem::path saveFailedFile_;
    int saveFailedError_ = 0;
    std::u16string passwordNotRemembered_;
};

}  // namespace silta
