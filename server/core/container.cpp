#include "server/core/container.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/settings_text.h"
#include "script/reader/script_text_file.h"
#include "script/writers/script_file_frames.h"
#include "server/devicelink/writer/network_copy.h"
#include "server/core/container_update.h"

namespace silta {
namespace {

std::string_view ProblemText(ScriptLoadProblem problem) {
    switch (problem) {
    case ScriptLoadProblem::kParseFailed: return "it does not parse";
    case ScriptLoadProblem::kFutureVersion: return "its script version is newer than this server's";
    case ScriptLoadProblem::kUnsupportedVersion: return "its script version is not supported";
    case ScriptLoadProblem::kCompileFailed: return "a statement does not compile";
    case ScriptLoadProblem::kNoEntryBlock: return "it has no default configuration block";
    }
    return "it cannot be used";
}

// Whether the file itself refuses to be replaced, which a save meets only once its folder
// lets it write: an immutable or append-only file, or one another user owns in a sticky
// folder that user does not own either.
bool FileRefusesReplacement(const std::filesystem::path& target) {
    struct stat file {};
    if (::stat(target.c_str(), &file) != 0) return false;
    if (::access(target.c_str(), W_OK) != 0 && errno == EPERM) return true;
    struct stat folder {};
    const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
    const uid_t me = ::geteuid();
    return ::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) && me != 0 && file.st_uid != me &&
           folder.st_uid != me;
}

// The video routes a device holds that no script line names: the save writes them
// "Disabled".
std::vector<UnnamedVideoRoute> UnnamedVideoRoutes(const CSiltaNetwork& network) {
    std::vector<UnnamedVideoRoute> routes;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        const CSiltaVideoChannelSet& video = device->Video();
        for (int n = 0; n < video.GetOutputCount(); ++n) {
            const int ch = video.FindOutput(n);
            const int32_t source = video.GetSource(ch);
            if (source >= 0 && !IsVideoSourceScriptable(source)) routes.push_back({uint8_t(slot), ch, source});
        }
    }
    return routes;
}

}  // namespace

void CSiltaServerConfiguration::SayUnnamedVideoRoutes(const std::vector<UnnamedVideoRoute>& routes) {
    std::string text;
    for (const UnnamedVideoRoute& route : routes) {
        if (!saidUnnamedRoutes_.insert(route).second) continue;
        text += (text.empty() ? "" : "; ") + std::string("ID ") + std::to_string(route.slot + 1) +
                " video channel " + std::to_string(route.channel + 1) + " from source word " +
                std::to_string(route.source);
    }
    if (!text.empty())
        LogWarning("The configuration script cannot name a video source past the channel list, which a device "
                   "holds (" + text + "): it is saved as Disabled, and the device keeps its own route.");
}

std::optional<std::string> CSiltaServerConfiguration::SaveProblem() const {
    auto problem = SaveProblemAndFault();
    if (!problem) return std::nullopt;
    return std::move(problem->first);
}

std::optional<std::pair<std::string, AccountsSaveFault>> CSiltaServerConfiguration::SaveProblemAndFault() const {
    using Problem = std::pair<std::string, AccountsSaveFault>;
    const std::filesystem::path path = ScriptPath();
    const auto target = SaveTargetOf(path);
    if (!target) {
        const int error = errno;
        return Problem{std::strerror(error), SaveFaultOfError(error)};
    }
    std::error_code ec;
    const auto type = std::filesystem::status(*target, ec).type();
    if (type == std::filesystem::file_type::directory)
        return Problem{"it is a folder, not a file", AccountsSaveFault::FolderInPlace};
    // Named whole: "." or a relative data folder says nothing in a log.
    const std::filesystem::path parent = target->parent_path();
    std::filesystem::path folder = std::filesystem::absolute(parent.empty() ? "." : parent, ec).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    if (!std::filesystem::is_directory(folder, ec))
        return Problem{"the folder " + folder.string() + " does not exist", AccountsSaveFault::NoFolder};
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int error = errno;
        return Problem{"the folder " + folder.string() + " cannot be written (" + std::strerror(error) + ")",
                       SaveFaultOfError(error)};
    }
    return std::nullopt;
}

AccountsSaveFault CSiltaServerConfiguration::KeepFault() {
    if (const auto problem = SaveProblemAndFault()) return problem->second;
    AccountsSaveFault last = LastSaveFault();
    // A fault the check saw when the save met it, and no longer finds, is mended: the next
    // save writes the whole configuration. One it did not see (a full disk, a file that
    // refuses though its folder may be written) holds until a save succeeds.
    if (last == AccountsSaveFault::None || !checkSawFault_.load()) return last;
    // The save met the folder first and never reached the file: a file that refuses is a
    // second cause the check did not find, which holds until a save succeeds.
    if (const auto target = SaveTargetOf(ScriptPath()); target && FileRefusesReplacement(*target)) {
        checkSawFault_ = false;
        return last;
    }
    if (lastSaveFault_.compare_exchange_strong(last, AccountsSaveFault::None)) return AccountsSaveFault::None;
    return last;  // a save failed again meanwhile
}

bool CSiltaServerConfiguration::NoteToldFault(AccountsSaveFault fault) {
    return toldFault_.exchange(fault) != fault && fault != AccountsSaveFault::None;
}

CSiltaServerConfiguration::CSiltaServerConfiguration(std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)) {}

bool CSiltaServerConfiguration::WriteNetworkBlock(CSiltaDataBuffer& b) const {
    CSiltaNetworkLock lock(network_);
    return network_.WriteNetworkBlock(b);
}

bool CSiltaServerConfiguration::WriteUpdateBlock(CSiltaDataBuffer& b) const {
    CSiltaNetworkLock lock(network_);
    return network_.WriteUpdateBlock(b);
}

bool CSiltaServerConfiguration::FillUpdate(CSiltaBufferCommand& notification,
                                           std::optional<CSiltaBufferCommand>* fullNetwork) {
    return silta::FillUpdate(network_, notification, fullNetwork);
}

bool CSiltaServerConfiguration::ReadNetworkBlock(CSiltaDataBuffer& b) {
    CSiltaNetworkLock lock(network_);
    return network_.ReadNetworkBlock(b);
}

void CSiltaServerConfiguration::CopyFrom(const CSiltaNetwork& sent) {
    CSiltaNetworkLock sentLock(sent);
    CSiltaNetworkLock lock(network_);
    (void)CopyTo(sent, network_);
}

bool CSiltaServerConfiguration::CopyDevice(const CSiltaDevice& source) {
    CSiltaNetworkLock lock(network_);
    return silta::CopyDevice(network_, source);
}

void CSiltaServerConfiguration::SetOnline(bool online) {
    CSiltaNetworkLock lock(network_);
    silta::SetOnline(network_, online);
}

ScriptLoadResult CSiltaServerConfiguration::LoadScript() {
    const std::filesystem::path path = ScriptPath();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    const auto dangling = DanglingLinkText(path);
    if (status.type() == std::filesystem::file_type::not_found && !dangling) {
        std::u16string started;
        {
            CSiltaNetworkLock lock(network_);
            WriteServerConfigurationScript(network_, started);
        }
        std::scoped_lock save(saveLock_);
        startedWithoutFile_ = std::move(started);
        diskBytes_.emplace();
        return ScriptLoadResult::kMissing;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        LogError("The configuration script " + ShownSavePath(path) +
                 " is a folder, not a file: the configuration starts empty, and no change to it can be saved "
                 "until the folder is moved away.");
        return ScriptLoadResult::kUnreadable;
    }

    const auto bytes = dangling ? std::nullopt : ReadWholeFile(path);
    std::u16string text;
    std::optional<ScriptLoadProblem> problem;
    uint32_t channelsMissing = 0;
    std::string_view why;
    if (dangling) {
        why = "it is a link to a file that does not exist";
    } else if (!bytes) {
        why = "it cannot be read";
    } else if (!DecodeScriptText(*bytes, text)) {
        why = "it is not UTF-16 text with one byte-order mark";
    } else {
        CSiltaNetworkLock lock(network_);
        problem = ApplyServerConfigurationScript(text, network_, &channelsMissing);
        if (problem) why = ProblemText(*problem);
    }
    // Named, so that a hand edit can be found and mended.
    std::string whyNamed;
    if (problem == ScriptLoadProblem::kCompileFailed) {
        if (const auto fault = FindStatementThatDoesNotCompile(text)) {
            whyNamed = "the statement on line " + std::to_string(fault->line) + " does not compile: " +
                       settings_text::ToUtf8(fault->text).value_or("(not shown: not valid text)");
            why = whyNamed;
        }
    }
    if (!why.empty()) {
        std::u16string kept;
        {
            CSiltaNetworkLock lock(network_);
            WriteServerConfigurationScript(network_, kept);
        }
        {
            std::scoped_lock save(saveLock_);
            fileText_ = kept;
            keptText_ = std::move(kept);
            // Bytes the server did not take are not what it holds: kept before a save.
            diskBytes_.emplace();
            if (bytes) unreadPlace_ = path;
        }
        keepUnreadable_ = true;
        if (dangling && SaveProblem())
            LogError("The configuration script " + *dangling +
                     ": the server starts with an empty configuration and keeps the link; no change to the "
                     "configuration can be saved until the file it leads to can be made.");
        else if (dangling)
            LogError("The configuration script " + *dangling +
                     ": the server starts with an empty configuration and keeps the link, and the first change to "
                     "the configuration is saved where the link leads.");
        else
            LogError("The configuration script " + path.string() + " was not loaded because " + std::string(why) +
                     ": the server starts with an empty configuration and keeps the file as it is until the "
                     "configuration changes; the first change keeps its bytes beside it first.");
        return ScriptLoadResult::kUnreadable;
    }
    keepUnreadable_ = false;
    // Lines typed by hand for channels a device lacks: nothing of them is in the
    // configuration, so the next save leaves them out.
    if (channelsMissing > 0)
        LogWarning("The configuration script " + path.string() + " holds " + std::to_string(channelsMissing) +
                   " statement(s) for channels their device does not have: they were not applied, and the next "
                   "save of the configuration leaves them out.");
    std::u16string loaded;
    {
        // Shown as set until each device's first read says what it holds.
        CSiltaNetworkLock lock(network_);
        for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            if (CSiltaDevice* device = network_.GetDevice(slot)) device->shownFromScript = CSiltaDevice::kShownFromScript;
        WriteServerConfigurationScript(network_, loaded);
    }
    {
        std::scoped_lock save(saveLock_);
        fileText_ = std::move(loaded);
        diskBytes_.emplace(bytes);
    }
    return ScriptLoadResult::kLoaded;
}

bool CSiltaServerConfiguration::IsGone(const std::filesystem::path& path) const {
    if (!diskBytes_ || !*diskBytes_) return false;  // no file known to have been there
    const auto target = SaveTargetOf(path);
    std::error_code ec;
    return target && std::filesystem::status(*target, ec).type() == std::filesystem::file_type::not_found;
}

std::optional<std::filesystem::path> CSiltaServerConfiguration::UnreadScriptPlace() {
    std::scoped_lock save(saveLock_);
    if (!unreadPlace_) return std::nullopt;
    // The file itself, moved away since: its bytes are not there to be found.
    std::error_code exists;
    if (!std::filesystem::exists(*unreadPlace_, exists)) return std::nullopt;
    std::error_code ec;
    const auto whole = std::filesystem::absolute(*unreadPlace_, ec);
    return ec ? *unreadPlace_ : whole.lexically_normal();
}

std::optional<std::filesystem::path> CSiltaServerConfiguration::KeepBytesNotWritten(const std::filesystem::path& path,
                                                                                   bool& failed) {
    failed = false;
    if (!diskBytes_) return std::nullopt;  // nothing known of the file: no load ran
    const auto target = SaveTargetOf(path);
    auto now = target ? ReadWholeFile(*target) : std::nullopt;
    if (!now) {
        // A file there that cannot be read cannot be kept either: it is not replaced.
        const int error = errno;
        std::error_code ec;
        failed = target && std::filesystem::is_regular_file(*target, ec);
        errno = error;
        return std::nullopt;
    }
    if (now == *diskBytes_) return std::nullopt;
    auto kept = KeepCopyBeside(*target, *now, 0644);
    if (!kept) {
        failed = true;
        return std::nullopt;
    }
    // Safe beside it now: a save that fails after this makes no second copy.
    diskBytes_.emplace(std::move(now));
    return kept;
}

bool CSiltaServerConfiguration::SaveScript(ScriptSaveCause cause) {
    const std::filesystem::path path = ScriptPath();
    // The text is taken under the network lock and written outside it; the two locks
    // never nest, and the generation keeps an older text from replacing a newer one.
    std::u16string text;
    uint64_t generation = 0;
    std::vector<UnnamedVideoRoute> unnamed;
    {
        CSiltaNetworkLock lock(network_);
        WriteServerConfigurationScript(network_, text);
        unnamed = UnnamedVideoRoutes(network_);
        generation = ++textGeneration_;
    }
    std::scoped_lock save(saveLock_);
    // Every change reaches the file once there is one (a session's gains and names, a
    // network a client sent, what an online start read): only the configuration the
    // failed load left keeps the unreadable file.
    const bool replacesKeptFile = keepUnreadable_;
    // Nothing changed: the file stays as it is (a hand edit or a restore made meanwhile is
    // the next start's to read), unless it went away, which would lose the configuration.
    bool gone = false;
    if (cause == ScriptSaveCause::kProgramStop && fileText_ == text) {
        gone = !keepUnreadable_ && IsGone(path);
        if (!gone) return true;
    }
    if (cause == ScriptSaveCause::kRoutine && keepUnreadable_ && text == keptText_) {
        lastSaveFault_ = AccountsSaveFault::None;  // nothing since the load to lose
        LogWarning("The configuration was not saved: " + path.string() +
                   " could not be loaded and is kept until the configuration changes.");
        return false;
    }
    if (generation < writtenGeneration_) return true;  // a newer text is on disk already
    bool notKept = false;
    const auto keptAs = KeepBytesNotWritten(path, notKept);
    if (notKept || !WriteScriptTextFile(path, text)) {
        const int error = errno;
        if (notKept)
            LogError("The configuration script " + ShownSavePath(path) +
                     " holds bytes the server did not write, and they could not be kept beside it (" +
                     std::strerror(error) + "): the file is left as it is.");
        // No file at start and nothing changed since: the stop loses nothing.
        if (cause == ScriptSaveCause::kProgramStop && !fileText_ && startedWithoutFile_ == text) return true;
        const AccountsSaveFault fault = SaveFaultOfError(error);
        const auto seen = SaveProblemAndFault();
        checkSawFault_ = seen && seen->second == fault;
        // The first failure says what it costs; later ones only that it goes on.
        const bool first = lastSaveFault_.exchange(fault) == AccountsSaveFault::None;
        if (cause == ScriptSaveCause::kProgramStop)
            LogError("The configuration could not be saved to " + ShownSavePath(path) + " (" + std::strerror(error) +
                     "): the changes made to it since it was last saved are lost as the server program stops.");
        else if (first)
            LogError("The configuration could not be saved to " + ShownSavePath(path) + " (" + std::strerror(error) +
                     "): changes made to it hold only until the server stops, and clients are told so.");
        else
            LogWarning("The configuration script " + ShownSavePath(path) + " could not be written.");
        return false;
    }
    lastSaveFault_ = AccountsSaveFault::None;
    toldFault_ = AccountsSaveFault::None;
    SayUnnamedVideoRoutes(unnamed);
    writtenGeneration_ = generation;
    diskBytes_.emplace(EncodeScriptText(text));
    fileText_ = std::move(text);
    if (replacesKeptFile) {
        keepUnreadable_ = false;
        keptText_.clear();
    }
    if (keptAs && unreadPlace_ == path) {
        unreadPlace_ = keptAs;
        LogWarning("The configuration changed since " + path.string() + " could not be loaded: its bytes are kept as " +
                   ShownSavePath(*keptAs) + ", and the file now holds the configuration the server holds.");
    } else if (keptAs) {
        LogWarning("The configuration script " + ShownSavePath(path) +
                   " changed on disk since the server last read or wrote it (restored from a backup while the server "
                   "ran?): those bytes are kept as " + ShownSavePath(*keptAs) +
                   ", and the file now holds the configuration the server holds. Stop the server before restoring "
                   "its files.");
    } else if (unreadPlace_ == path) {
        // The unreadable file went away before this save: no bytes of it are kept here.
        unreadPlace_.reset();
        LogWarning("The configuration changed since " + path.string() +
                   " could not be loaded, and that file is no longer there (moved away while the server ran?): "
                   "nothing of it is kept beside it, and the file now holds the configuration the server holds.");
    } else if (replacesKeptFile) {
        LogWarning("The configuration changed since " + path.string() +
                   " could not be loaded: the file now holds the configuration the server holds.");
    } else if (gone) {
        LogWarning("The configuration script " + ShownSavePath(path) +
                   " was no longer there at the stop (moved away while the server ran?): it is written again with "
                   "the configuration the server holds.");
    }
    return true;
}

}  // namespace silta
