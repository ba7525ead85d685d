#include "server/core/save_leftovers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>

#include "model/options/options_server.h"
#include "model/users/default_administrator.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/config_script_text.h"
#include "server/core/users_file.h"

namespace silta {
namespace {

// The six characters a temporary file name gets in place of "XXXXXX".
constexpr size_t kTemporarySuffix = 6;

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTemporarySuffix || !name.starts_with(prefix)) return false;
    return std::ranges::all_of(name.substr(prefix.size()), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Regular files (never what a link points to) of `folder` whose name is one of `prefixes`
// and a temporary suffix.
void Collect(const std::filesystem::path& folder, const std::vector<std::string>& prefixes,
             std::vector<std::filesystem::path>& found) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool ours = std::ranges::any_of(prefixes, [&](const std::string& p) { return IsTemporaryName(name, p); });
        std::error_code statusError;
        if (ours && it->symlink_status(statusError).type() == std::filesystem::file_type::regular)
            found.push_back(it->path());
    }
}

// The prefix of an atomic save's temporary file of `file`.
std::string SavePrefix(std::string_view file) { return "." + std::string(file) + "."; }

}  // namespace

std::vector<std::filesystem::path> FindSaveLeftovers(const std::filesystem::path& dataFolder,
                                                     const SettingsStore& machineSettings) {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path data = dataFolder.empty() ? std::filesystem::path(".") : dataFolder;
    Collect(data,
            {SavePrefix(kUsersFileName), SavePrefix(kConfigurationScriptFileName),
             std::string(kUsersKeyFileName) + "."},
            found);
    // The two machine settings files the server writes, each in its key's folder.
    for (const std::string_view key : {CSiltaOptionsServer::kSettingsKey, kDefaultAdministratorPasswordKey}) {
        if (const auto file = machineSettings.KeyFile(key))
            Collect(file->parent_path(), {SavePrefix(file->filename().string())}, found);
    }
    return found;
}

size_t RemoveSaveLeftovers(const std::vector<std::filesystem::path>& found) {
    size_t removed = 0;
    for (const auto& file : found) {
        std::error_code ec;
        if (std::filesystem::remove(file, ec)) ++removed;
    }
    if (removed > 0)
        LogInfo("Removed " + std::to_string(removed) + " temporary file(s) left by an interrupted save");
    return removed;
}

}  // namespace silta
