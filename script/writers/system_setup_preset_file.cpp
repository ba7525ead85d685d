/*
 * Finds, checks and installs an optional preset for the system setup. LoadSystemSetupPreset hands
 * the first existing candidate path to LoadSystemSetupPresetFile, which applies the bytes to a
 * local setup, tests the channel sum and then compares the counts with those worked out from the
 * audio count. The preset reaches SetSystemSetupPreset after passing both tests, and a refusal
 * text comes back for a count mismatch alone.
 */
#include "script/writers/system_setup_preset_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "model/settings/system_setup_preset.h"
#include "platform/atomic_file.h"
#include "platform/log.h"

namespace silta {

bool CheckSystemSetupChannels(const CSiltaSystemSetup& setup) {
    int used = 0;
    if (setup.systemEthernet) used += setup.digicoControl ? 14 : 16;
    if (setup.digicoControl) used += 1;
    // The remainder is taken before the Ethernet and console channels count: with both on at
    // fibreSpeed 1, used is already 14 + 1 = 15, so this sum must come to 113 to reach 128.
    used += (setup.audioChannels + setup.videoChannels + setup.serialChannels + setup.freeChannels) % 256;
    return used == (setup.fibreSpeed == 1 ? 128 : 64);
}

bool LoadSystemSetupPresetFile(const std::filesystem::path& path) {
    std::optional<std::string> refusal;
    return LoadSystemSetupPresetFile(path, refusal);
}

bool LoadSystemSetupPresetFile(const std::filesystem::path& path, std::optional<std::string>& refusal) {
    // Cleared first, so that a caller reusing the variable can't mistake an earlier warning for
    // this file's.
    refusal.reset();
    const auto bytes = ReadWholeFile(path);
    // The exact size must be settled before the copy below, which writes into a fixed array and
    // would run past its end on a longer file.
    if (!bytes || bytes->size() != SystemSetupPresetBytes{}.size()) return false;
    SystemSetupPresetBytes preset{};
    std::copy(bytes->begin(), bytes->end(), preset.begin());
    CSiltaSystemSetup setup;
    ApplySystemSetupPreset(setup, preset);
    if (!CheckSystemSetupChannels(setup)) return false;
    // A script's system setup line carries the audio count alone and whoever reads it
    // (a reopened document, the server's Silta.tqs, a Send All to the devices) works the
    // other counts out again: a preset whose counts differ from that would not last.
    CSiltaSystemSetup carried = setup;
    // Works on a copy, so the preset's own counts remain for the comparison and for the warning
    // text.
    AllocateSystemSetupChannels(carried);
    if (carried.systemEthernet != setup.systemEthernet || carried.videoChannels != setup.videoChannels ||
        carried.serialChannels != setup.serialChannels || carried.freeChannels != setup.freeChannels) {
        refusal = "The system setup preset " + path.string() + " is not used: with " +
                  std::to_string(setup.audioChannels) + " audio channels a configuration holds " +
                  std::to_string(carried.videoChannels) + " video, " + std::to_string(carried.serialChannels) +
                  " serial data and " + std::to_string(carried.freeChannels) + " free channels" +
                  (carried.systemEthernet != setup.systemEthernet ? " and no System Ethernet" : "") +
                  ", not the preset's " + std::to_string(setup.videoChannels) + ", " +
                  std::to_string(setup.serialChannels) + " and " + std::to_string(setup.freeChannels) + ".";
        LogWarning(*refusal);
        return false;
    }
    return SetSystemSetupPreset(preset);
}

namespace {

// An empty path when the link can't be read; the caller then leaves this folder out.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

void AddDataFolders(std::vector<std::filesystem::path>& paths) {
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A variable set to an empty string counts as unset here, and HOME matters just when
    // XDG_DATA_HOME gives nothing.
    if (dataHome && *dataHome) paths.emplace_back(std::filesystem::path(dataHome) / "siltavox");
    else if (home && *home) paths.emplace_back(std::filesystem::path(home) / ".local/share/siltavox");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = (dirs && *dirs) ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view dir = list.substr(0, colon);
        if (!dir.empty()) paths.emplace_back(std::filesystem::path(dir) / "siltavox");
        // The last piece has no colon behind it. Without this exit npos + 1 would wrap to 0,
        // nothing would be removed and the loop would never end.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
}

}  // namespace

std::vector<std::filesystem::path> GetSystemSetupPresetPaths() {
    std::vector<std::filesystem::path> folders;
    if (auto program = ProgramFolder(); !program.empty()) folders.push_back(program);
    AddDataFolders(folders);
    for (auto& folder : folders) folder /= kSystemSetupPresetFileName;
    return folders;
}

std::optional<std::string> LoadSystemSetupPreset() {
    for (const auto& path : GetSystemSetupPresetPaths()) {
        std::error_code ec;
        // With the error code overload a failed query doesn't throw; it counts as absent and the
        // search moves on.
        if (!std::filesystem::exists(path, ec)) continue;
        std::optional<std::string> refusal;
        (void)LoadSystemSetupPresetFile(path, refusal);
        // Returns even when the file was refused, so a bad preset in an earlier folder still hides
        // those in later ones.
        return refusal;
    }
    return std::nullopt;
}

}  // namespace silta
