#pragma once
// The server's configuration: the one network the server manages, kept between runs in
// the configuration script Silta.tqs in the server's data folder.
//
// Contents:
//   ScriptSaveCause            why the script is being saved
//   ScriptLoadResult           what a load found
//   CSiltaServerConfiguration  the network, its wire forms, copies and script file
//
// Locking: every operation here that reads or changes the whole network takes the
// network lock itself (re-entrant, so callers already holding it may call them).
// LoadScript and SaveScript read or write the file outside the lock: call them without
// holding it. Callers that touch devices directly hold the lock through
// CSiltaNetworkLock(config.Network()).
//
// Unreadable files: a Silta.tqs that exists but cannot be read, parsed, compiled or is
// of another version, or a link to nothing, is left as it is and the configuration stays
// as it was (empty at start). While the configuration is still what that load left, routine saves (session
// stop, shutdown) do not overwrite it, so an operator can still repair the file; once
// the configuration changed, by any path, the next save replaces it (through a link, the
// file the link leads to). A folder in its place is never replaced: no save succeeds
// until it is moved away.
//
// Bytes the server did not write: before a save replaces a file whose bytes are not the
// ones the server last loaded or saved (the unreadable file above, or one an
// administrator edited or restored while the server ran), they are kept beside it as
// "Silta.tqs.old" (".old.2", ...) and the log says so; a save that cannot keep them
// fails and leaves the file as it is.

#include <atomic>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/device/device.h"
#include "model/network/network.h"
#include "model/wire/buffer.h"
#include "model/wire/server_status.h"
#include "server/core/config_script_text.h"

namespace silta {

enum class ScriptSaveCause {
    kChanged,  // a client's change was applied (NetworkWrite, NetworkWriteAll, ...)
    kRoutine,  // the session stopped: nothing new was asked for
    // The server program ends: written only when the configuration differs from what the
    // file was last loaded or saved with; no client hears of a failure any more.
    kProgramStop,
};

enum class ScriptLoadResult {
    kLoaded,      // the script ran; the configuration is the file's
    kMissing,     // no file: the configuration is unchanged
    kUnreadable,  // a file that was not applied: the configuration is unchanged
};

// A video output whose source no script line names (a word past the channel list).
struct UnnamedVideoRoute {
    uint8_t slot = 0;
    int channel = 0;
    int32_t source = 0;
    friend auto operator<=>(const UnnamedVideoRoute&, const UnnamedVideoRoute&) = default;
};

class CSiltaServerConfiguration {
public:
    // `dataFolder` holds Silta.tqs; empty means the process's working directory.
    explicit CSiltaServerConfiguration(std::filesystem::path dataFolder = {});
    CSiltaServerConfiguration(const CSiltaServerConfiguration&) = delete;
    CSiltaServerConfiguration& operator=(const CSiltaServerConfiguration&) = delete;

    CSiltaNetwork& Network() { return network_; }
    const CSiltaNetwork& Network() const { return network_; }
    std::filesystem::path ScriptPath() const { return folder_ / kConfigurationScriptFileName; }

    // ---- Sending: the NetworkBlock (requests 2, 6, 49) and notification 4.
    [[nodiscard]] bool WriteNetworkBlock(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool WriteUpdateBlock(CSiltaDataBuffer& b) const;
    // Notification 4 into a frame started with code 4; clears the change marks on success.
    // After an update that replaced the devices, `fullNetwork` (when given) gets
    // notification 41, the whole network (container_update.h).
    [[nodiscard]] bool FillUpdate(CSiltaBufferCommand& notification,
                                  std::optional<CSiltaBufferCommand>* fullNetwork = nullptr);

    // ---- Receiving.
    // Replaces the whole configuration by a NetworkBlock. A block that ends early, has a
    // device without tag 1, an ID above 23, a type that builds no device or a repeated
    // ID is malformed: false, and nothing of it is applied.
    [[nodiscard]] bool ReadNetworkBlock(CSiltaDataBuffer& b);
    // A network a client sent (already read whole) replaces the configuration (CopyTo).
    void CopyFrom(const CSiltaNetwork& sent);
    // One device of a sent network is put into its slot (CopyDevice).
    bool CopyDevice(const CSiltaDevice& source);
    // The online byte of the network and its devices (levels reset when going offline).
    void SetOnline(bool online);

    // ---- The script file.
    // Reads Silta.tqs and, when it is sound and of version 1.1.0 or 1.1.1, makes the
    // configuration what it describes. Logs why a file was not applied.
    ScriptLoadResult LoadScript();
    // Writes the configuration to Silta.tqs atomically (temporary file, flush, rename):
    // a failed save leaves the old file as it was. False when it failed, or when a
    // routine save was held back because the file on disk could not be read at load
    // and the configuration is still what that load left. Any successful save ends
    // that guard. A program stop that cannot write the first file, where none was at
    // start and nothing changed since, loses nothing: true, and nothing is said.
    [[nodiscard]] bool SaveScript(ScriptSaveCause cause);
    // True while an unreadable file on disk is being kept from routine saves.
    bool IsKeepingUnreadableScript() const { return keepUnreadable_.load(); }
    // Where the bytes of a file the start could not apply are now (the file itself until a
    // save kept them beside it); none when the start applied the file, found none, or
    // found no bytes (a folder, a link to nothing), and once the file was moved away.
    std::optional<std::filesystem::path> UnreadScriptPlace();
    // Why the last save that wrote failed; None after one that succeeded (or that was held
    // back, which loses nothing). The first failure after a success is logged as an error
    // that says what it costs.
    AccountsSaveFault LastSaveFault() const { return lastSaveFault_.load(); }
    // Why no save could replace Silta.tqs now (a folder in its place, a folder that
    // cannot be written, a link to a missing folder); none when one could.
    std::optional<std::string> SaveProblem() const;
    // Why a change made now would not be kept past the server's stop: what stands in the
    // way of any save now (SaveProblem), else the last save's fault where no check can see
    // it (a full disk, a failed write); None when a save can succeed. A remembered fault
    // is forgotten when a save succeeds, or when the check found it as the save met it and
    // finds it mended now. What a console going online is told.
    AccountsSaveFault KeepFault();
    // Records `fault` as what every online console has been told; true when that is news
    // to them: a fault, and not the one they were told last. A save that succeeds ends it.
    [[nodiscard]] bool NoteToldFault(AccountsSaveFault fault);

private:
    std::optional<std::pair<std::string, AccountsSaveFault>> SaveProblemAndFault() const;
    // Logs, once a run each, the routes a save wrote "Disabled" for want of a line that
    // names their source. Under saveLock_.
    void SayUnnamedVideoRoutes(const std::vector<UnnamedVideoRoute>& routes);
    // Under saveLock_: keeps beside `path` what it holds when that is not what the server
    // last loaded or saved; where, or none when nothing needed keeping or `failed` (errno).
    std::optional<std::filesystem::path> KeepBytesNotWritten(const std::filesystem::path& path, bool& failed);
    // Under saveLock_: the file the server last loaded or saved is no longer where a save
    // of `path` writes.
    bool IsGone(const std::filesystem::path& path) const;

    CSiltaNetwork network_;
    std::filesystem::path folder_;
    uint64_t textGeneration_ = 0;     // under the network lock: texts taken so far
    std::mutex saveLock_;             // one file write at a time
    uint64_t writtenGeneration_ = 0;  // under saveLock_: the text on disk
    std::atomic<bool> keepUnreadable_{false};
    std::u16string keptText_;         // under saveLock_: the configuration the failed load left
    // Under saveLock_: the configuration the file was last loaded or saved with (the kept
    // one while an unreadable file is kept); none before either.
    std::optional<std::u16string> fileText_;
    // Under saveLock_: the configuration when a load found no file.
    std::optional<std::u16string> startedWithoutFile_;
    // Under saveLock_: the bytes the file held when last loaded or saved (none: no file);
    // unset before a load, when nothing is known of the file.
    std::optional<std::optional<std::vector<uint8_t>>> diskBytes_;
    // Under saveLock_: see UnreadScriptPlace.
    std::optional<std::filesystem::path> unreadPlace_;
    std::atomic<AccountsSaveFault> lastSaveFault_{AccountsSaveFault::None};
    // Whether SaveProblem found the last failed save's fault when the save met it: only
    // that check passing later forgets the fault.
    std::atomic<bool> checkSawFault_{false};
    std::set<UnnamedVideoRoute> saidUnnamedRoutes_;  // under saveLock_
    std::atomic<AccountsSaveFault> toldFault_{AccountsSaveFault::None};
};

}  // namespace silta
