/*
 * Detects foreign changes to the options file by comparing its raw bytes with those last noted, so
 * even an edit that leaves every value the same counts. KeepOptionsBytesNotWritten belongs before
 * a save and NoteOptionsOnDisk after it, so that the server's own write becomes the new baseline.
 */
#include "server/core/options_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

std::optional<std::filesystem::path> OptionsTarget(const SettingsStore& settings) {
    const auto file = settings.KeyFile(CSiltaOptionsServer::kSettingsKey);
    return file ? SaveTargetOf(*file) : std::nullopt;
}

}  // namespace

void NoteOptionsOnDisk(const SettingsStore& settings, const CSiltaOptionsServer& values, OptionsOnDisk& onDisk) {
    const auto target = OptionsTarget(settings);
    onDisk.values = values;
    onDisk.lacksValues = false;
    // Read back from disk rather than derived from the values, as later comparisons are byte for
    // byte.
    onDisk.bytes = target ? ReadWholeFile(*target) : std::nullopt;
}

bool IsOptionsFileAsNoted(const SettingsStore& settings, const OptionsOnDisk& onDisk) {
    const auto target = OptionsTarget(settings);
    // Two empty results are equal: no readable file then and none now counts as unchanged.
    return (target ? ReadWholeFile(*target) : std::nullopt) == onDisk.bytes;
}

bool KeepOptionsBytesNotWritten(const SettingsStore& settings, OptionsOnDisk& onDisk) {
    const auto target = OptionsTarget(settings);
    const auto now = target ? ReadWholeFile(*target) : std::nullopt;
    if (!now || now == onDisk.bytes) return true;  // nothing there, or the server's own
    const auto kept = KeepCopyBeside(*target, *now, 0644);
    if (!kept) {
        // Logging may change errno, which the caller reads after a false return.
        const int error = errno;
        LogError("The server options file " + ShownSavePath(*target) +
                 " holds bytes the server did not write, and they could not be kept beside it (" +
                 std::strerror(error) + "): the file is left as it is");
        errno = error;
        return false;
    }
    // With these bytes noted, a retry after a failed save does not keep a second copy of them.
    onDisk.bytes = now;
    LogWarning("The server options file " + ShownSavePath(*target) +
               " changed on disk since the server last read or wrote it (edited by hand or restored while the "
               "server ran?): those bytes are kept as " + ShownSavePath(*kept) +
               ", and the file now holds the options the server holds. Stop the server before editing or "
               "restoring its files.");
    return true;
}

}  // namespace silta
