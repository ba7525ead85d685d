/*
 * Holds the table of numeric machine options and looks up machine values across the two settings
 * scopes. MachineValueReader tests once, when constructed, whether each scope's key can be read,
 * and its lookups rely on those results. Dword and Text gather a user copy or else a machine
 * value, and Take turns them into an outcome that tells a missing value from an unreadable scope.
 */
#include "client/core/options/options_fields.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#include "platform/settings_store.h"

namespace silta::options_fields {
namespace {

using O = CSiltaOptions;

constexpr uint32_t kLow = O::kMinReadouts;
constexpr uint32_t kHigh = O::kMaxReadouts;

// Row order matters: the machine values kept from the last Load are stored by it. The array size
// has to match the rows, since a missing row would leave an empty entry at the end. The closing
// true marks Log and WorkstationMode, which are read from the machine scope alone.
const std::array<DwordOption, 16> kMachineDwords = {{
    {"SocketPort", &O::SocketPort, OptionRule::AsRead},
    {"OnlineMode", &O::OnlineMode, OptionRule::Clamp, 0, 1},
    {"CheckOnlineModeAtStartup", &O::CheckOnlineModeAtStartup, OptionRule::Flag},
    {"GUIEnableFlags", &O::GUIEnableFlags, OptionRule::AsRead},
    {"TopmostFlags", &O::TopmostFlags, OptionRule::AsRead},
    {"WarningLevel", &O::WarningLevel, OptionRule::Clamp, O::kMinWarningLevel, O::kMaxWarningLevel},
    {"OverrangeReadouts", &O::OverrangeReadouts, OptionRule::Clamp, kLow, kHigh},
    {"AutoPopUpLog", &O::AutoPopUpLog, OptionRule::Flag},
    {"AutoClearLog", &O::AutoClearLog, OptionRule::Flag},
    {"LogOverrange", &O::LogOverrange, OptionRule::Flag},
    {"LevelSampling", &O::LevelSampling, OptionRule::Clamp, kLow, kHigh},
    {"Log", &O::Log, OptionRule::Log, 0, 1, true},
    {"IncludeYamahaSetup", &O::IncludeYamahaSetup, OptionRule::Flag},
    {"WorkstationMode", &O::WorkstationMode, OptionRule::Flag, 0, 1, true},
    {"NightMode", &O::NightMode, OptionRule::Flag},
    {"VerticalMatrix", &O::VerticalMatrix, OptionRule::Flag},
}};

}  // namespace

std::span<const DwordOption> MachineDwordOptions() { return kMachineDwords; }

bool KeyReadable(const SettingsStore& store, std::string_view key) {
    const auto file = store.KeyFile(key);
    if (!file) return false;
    std::error_code ec;
    const auto type = std::filesystem::status(*file, ec).type();
    // A file that does not exist counts as readable: its values are missing, not out of reach.
    if (type == std::filesystem::file_type::not_found) return true;
    // A failed status query ends here too, as its type is not regular either.
    if (type != std::filesystem::file_type::regular) return false;
    // Opening the file tests the access this process really has, which the file type does not
    // tell.
    const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

MachineValueReader::MachineValueReader(const SettingsStore& machine, const SettingsStore& user)
    : machine_(machine),
      user_(user),
      machineReadable_(KeyReadable(machine, O::kSettingsKey)),
      userReadable_(KeyReadable(user, O::kSettingsKey)) {}

template <class T>
Lookup<T> MachineValueReader::Take(std::optional<T> userCopy, std::optional<T> machineValue) const {
    if (userCopy) return {Found::Value, std::move(*userCopy)};
    // An unreadable machine scope cannot show whether the value exists, so the result is Keep and
    // not Missing.
    if (!machineReadable_) return {Found::Keep, {}};
    if (machineValue) return {Found::Value, std::move(*machineValue)};
    return {Found::Missing, {}};
}

Lookup<uint32_t> MachineValueReader::Dword(std::string_view name, bool machineOnly) const {
    std::optional<uint32_t> userCopy;
    // For a machine-only value the user's copy is not even read, so it cannot override the
    // administrator's setting.
    if (userReadable_ && !machineOnly) userCopy = user_.ReadDword(O::kSettingsKey, name);
    std::optional<uint32_t> machineValue;
    if (!userCopy && machineReadable_) machineValue = machine_.ReadDword(O::kSettingsKey, name);
    return Take(userCopy, machineValue);
}

Lookup<std::u16string> MachineValueReader::Text(std::string_view name) const {
    const auto read = [name](const SettingsStore& store) -> std::optional<std::u16string> {
        auto text = store.ReadString(O::kSettingsKey, name);
        // A text of 1024 units passes and one of 1025 counts as absent, so an overlong user copy
        // gives way to the machine's text.
        if (text && text->size() > O::kMaxTextUnits) return std::nullopt;
        return text;
    };
    std::optional<std::u16string> userCopy;
    if (userReadable_) userCopy = read(user_);
    std::optional<std::u16string> machineValue;
    if (!userCopy && machineReadable_) machineValue = read(machine_);
    return Take(std::move(userCopy), std::move(machineValue));
}

}  // namespace silta::options_fields
