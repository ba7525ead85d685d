/*
 * Reads the default Administrator's password from a settings store, or generates and stores one. A
 * non-empty stored string is returned as it is, and a value line that does not read as a string
 * ends the attempt. Otherwise a new password is returned only once its write succeeded, so the
 * account does not get one that the store lacks.
 */
#include "server/core/default_admin_password.h"

#include <sodium.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "model/users/default_administrator.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/machine_key.h"

namespace silta {
namespace {

constexpr std::u16string_view kAlphabet = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
// The alphabet has 57 characters (24 capitals, 25 small letters, 8 digits), so 20 independent
// draws give about 116 bits.
constexpr size_t kGeneratedLength = 20;

// Why the store's file could not be written: a folder in its place fails its read first,
// which leaves no errno that says so.
std::string WriteFailure(const SettingsStore& store, int error) {
    const auto file = store.KeyFile(kDefaultAdministratorPasswordKey);
    std::error_code ec;
    if (file && std::filesystem::is_directory(*file, ec)) error = EISDIR;
    // A zero error adds nothing, since strerror(0) would report success beside a failure message.
    return error ? " (" + std::string(std::strerror(error)) + ")" : std::string();
}

std::string KeyFileName(const SettingsStore& store) {
    const auto file = store.KeyFile(kDefaultAdministratorPasswordKey);
    return file ? file->string() : std::string(kDefaultAdministratorPasswordKey);
}

}  // namespace

std::u16string GenerateAdministratorPassword() {
    std::u16string password;
    // libsodium has to be initialised before its random calls; the empty result is what the caller
    // takes as failure.
    if (!SodiumReady()) return password;
    // randombytes_uniform yields an index from 0 to 56 without the bias that a plain remainder
    // would give.
    for (size_t i = 0; i < kGeneratedLength; ++i)
        password.push_back(kAlphabet[randombytes_uniform(uint32_t(kAlphabet.size()))]);
    return password;
}

std::optional<std::u16string> ObtainDefaultAdministratorPassword(const SettingsStore& machineSettings) {
    auto stored = machineSettings.ReadString(kDefaultAdministratorPasswordKey,
                                             kDefaultAdministratorPasswordValue);
    // An empty stored string also skips the unreadable check below and is replaced by a generated
    // password.
    if (stored && !stored->empty()) return stored;
    // A value typed by hand without its type is the administrator's, not to be replaced;
    // its line is named without its text, which is a password.
    if (!stored) {
        if (auto line = machineSettings.ValueLine(kDefaultAdministratorPasswordKey, kDefaultAdministratorPasswordValue)) {
            // Without a colon find returns npos, and erase throws for a position past the end, so
            // min caps it at the size.
            line->erase(std::min(line->find(':'), line->size()));
            LogError("The default Administrator password in " + KeyFileName(machineSettings) + " is unreadable (" +
                     *line + "; a password is written as " + std::string(kDefaultAdministratorPasswordValue) +
                     "=str:<password>): the file is left as it is, and there is no default Administrator account "
                     "until it is mended");
            return std::nullopt;
        }
    }

    auto password = GenerateAdministratorPassword();
    if (password.empty()) {
        LogError("Could not generate a default Administrator password");
        return std::nullopt;
    }
    // A second store on the same root takes the file mode, because the one passed in is const.
    SettingsStore secrets(machineSettings.Root());
    secrets.SetFileMode(0600);
    // Cleared so that a failure that sets no errno is not reported with a stale code.
    errno = 0;
    const bool written = secrets.WriteString(kDefaultAdministratorPasswordKey,
                                             kDefaultAdministratorPasswordValue, password);
    // Saved at once, before building the message or logging can change errno.
    const int error = errno;
    if (!written) {
        LogError("Could not store a default Administrator password in " + KeyFileName(machineSettings) +
                 WriteFailure(machineSettings, error) + "; there is no default Administrator account");
        return std::nullopt;
    }
    LogInfo("A default Administrator password was generated and stored in " +
            KeyFileName(machineSettings));
    return password;
}

std::optional<std::u16string> ObtainDefaultAdministratorPassword() {
    SettingsStore store(SettingsScope::Machine);
    return ObtainDefaultAdministratorPassword(store);
}

}  // namespace silta
