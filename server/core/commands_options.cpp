#include "server/core/commands_options.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/options_file.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/session/online_session.h"

namespace silta {
namespace {

using Options = CSiltaOptionsServer;

bool InRange(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high; }

// Stores `v` clamped into low..high; true when it was in range.
bool StoreClamped(uint32_t v, uint32_t low, uint32_t high, uint32_t& out) {
    out = v < low ? low : v > high ? high : v;
    return InRange(v, low, high);
}

// The session timer takes the periods that are in range; a new UpdatePeriod is applied
// at once while the session polls normally, a new ReconnectionPeriod while it is
// reconnecting (otherwise each waits for the next arming). A period sent back as the
// server held it out of range (kept as read at start) leaves the timer at its own, as at
// start.
bool ApplyToSessionTimer(const Options& received, const Options& held, CSiltaPSessionOnline* session) {
    const uint32_t update = received.UpdatePeriod;
    const uint32_t reconnection = received.ReconnectionPeriod;
    const bool updateInRange = InRange(update, Options::kMinUpdatePeriod, Options::kMaxUpdatePeriod);
    const bool reconnectionInRange =
        InRange(reconnection, Options::kMinReconnectionPeriod, Options::kMaxReconnectionPeriod);
    const bool updateHeld = !updateInRange && update == held.UpdatePeriod;
    const bool reconnectionHeld = !reconnectionInRange && reconnection == held.ReconnectionPeriod;
    bool valid = updateInRange || updateHeld;
    if (!session) return valid && (reconnectionInRange || reconnectionHeld);
    if (updateInRange && update != session->GetUpdatePeriod()) {
        session->SetUpdatePeriod(update);
        valid = session->ApplyUpdatePeriod() && valid;
    }
    if (reconnectionHeld) return valid;
    const uint32_t before = session->GetReconnectionPeriod();
    if (!session->SetReconnectionPeriod(reconnection)) return false;
    if (reconnection != before) {
        std::lock_guard timer(session->TimerLock());
        if (session->IsOnline() && session->IsReconnectionMode()) valid = session->SetPeriod(reconnection) && valid;
    }
    return valid;
}

// Saves `options`; the fault when that failed.
std::optional<AccountsSaveFault> SaveOptions(const CSiltaServerParts& server, Options& options) {
    SettingsStore store = server.settingsRoot ? SettingsStore(*server.settingsRoot)
                                              : SettingsStore(SettingsScope::Machine);
    errno = 0;
    const bool kept = !server.optionsOnDisk || KeepOptionsBytesNotWritten(store, *server.optionsOnDisk);
    if (kept && options.Save(store)) {
        if (server.optionsOnDisk) NoteOptionsOnDisk(store, options, *server.optionsOnDisk);
        return std::nullopt;
    }
    int error = errno;
    const auto file = store.KeyFile(Options::kSettingsKey);
    // A folder in the file's place fails its read, which leaves no errno that says so.
    std::error_code ec;
    if (file && std::filesystem::is_directory(*file, ec)) error = EISDIR;
    LogError("The server options were not saved to " + (file ? file->string() : store.Root().string()) +
             (error ? " (" + std::string(std::strerror(error)) + ")" : std::string()) +
             "; the options are left as they were");
    return SaveFaultOfError(error);
}

}  // namespace

bool ApplyReceivedOptions(const Options& received, Options& options) {
    // A value the server holds out of range (kept as read at start) and that comes back
    // unchanged is taken as it is: the client only showed it.
    const bool updateHeld = received.UpdatePeriod == options.UpdatePeriod;
    const bool reconnectionHeld = received.ReconnectionPeriod == options.ReconnectionPeriod;
    bool valid = updateHeld || StoreClamped(received.UpdatePeriod, Options::kMinUpdatePeriod,
                                            Options::kMaxUpdatePeriod, options.UpdatePeriod);
    valid = (reconnectionHeld || StoreClamped(received.ReconnectionPeriod, Options::kMinReconnectionPeriod,
                                              Options::kMaxReconnectionPeriod, options.ReconnectionPeriod)) &&
            valid;
    valid = options.SetInterfacePort(received.InterfacePort) && valid;
    if (received.InternalCommunication == options.InternalCommunication) {
        // held as it was
    } else if (received.InternalCommunication > 1) {
        options.InternalCommunication = 0;
        valid = false;
    } else {
        options.InternalCommunication = received.InternalCommunication;
    }
    valid = StoreClamped(received.AbsentDevices, 0, Options::kMaxAbsentDevices, options.AbsentDevices) && valid;
    if (Options::IsValidSocketPort(received.SocketPort)) options.SocketPort = received.SocketPort;
    else valid = false;
    options.RemoteServer = received.RemoteServer != 0 ? 1 : 0;
    return valid;
}

// ---- 26
CSiltaSCommandOptionsWrite::CSiltaSCommandOptionsWrite(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::OptionsWrite), kAdministratorsOnly) {}

bool CSiltaSCommandOptionsWrite::Execute(CommandContext& context) {
    const CSiltaServerParts& server = context.server;
    if (!server.options) return ReplyStatus(context, ServerStatus::InternalError);
    const Options& received = request.options;
    // A port no client could reach would lock every client out at the next start: refused
    // before anything is stored.
    if (!Options::IsValidSocketPort(received.SocketPort)) return ReplyStatus(context, ServerStatus::SocketPortRefused);
    // Saved first: options that are not on disk would be undone by the next start, and
    // SocketPort and RemoteServer take effect only then.
    const Options held = *server.options;
    Options next = held;
    bool valid = ApplyReceivedOptions(received, next);
    if (const auto fault = SaveOptions(server, next)) {
        CSiltaBufferReport reply(code);
        reply.SetStatus(ServerStatus::OptionsNotSaved);
        if (!reply.WriteByte(static_cast<uint8_t>(*fault))) reply.CutBackToStatus();
        return SendReply(context, reply);
    }
    *server.options = next;
    valid = ApplyToSessionTimer(received, held, server.session) && valid;
    if (server.ports) valid = server.ports->SelectInterfacePort(server.options->InterfacePort) && valid;
    const bool answered = ReplyStatus(context, valid ? ServerStatus::Success : ServerStatus::InvalidParameter);
    return answered && valid;
}

void RegisterOptionsCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandOptionsWrite>(CommandCode::OptionsWrite);
}

}  // namespace silta
