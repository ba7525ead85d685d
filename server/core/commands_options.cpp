#include "server/core/commands_options.h"

#include <mutex>

#include "platform/settings_store.h"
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
// reconnecting (otherwise each waits for the next arming).
bool ApplyToSessionTimer(const Options& received, CSiltaPSessionOnline* session) {
    const uint32_t update = received.UpdatePeriod;
    const uint32_t reconnection = received.ReconnectionPeriod;
    bool valid = InRange(update, Options::kMinUpdatePeriod, Options::kMaxUpdatePeriod);
    if (!session)
        return valid && InRange(reconnection, Options::kMinReconnectionPeriod, Options::kMaxReconnectionPeriod);
    if (valid && update != session->GetUpdatePeriod()) {
        session->SetUpdatePeriod(update);
        valid = session->ApplyUpdatePeriod() && valid;
    }
    const uint32_t before = session->GetReconnectionPeriod();
    if (!session->SetReconnectionPeriod(reconnection)) return false;
    if (reconnection != before) {
        std::lock_guard timer(session->TimerLock());
        if (session->IsOnline() && session->IsReconnectionMode()) valid = session->SetPeriod(reconnection) && valid;
    }
    return valid;
}

bool SaveOptions(const CSiltaServerParts& server) {
    SettingsStore store = server.settingsRoot ? SettingsStore(*server.settingsRoot)
                                              : SettingsStore(SettingsScope::Machine);
    return server.options->Save(store);
}

}  // namespace

bool ApplyReceivedOptions(const Options& received, Options& options) {
    bool valid = StoreClamped(received.UpdatePeriod, Options::kMinUpdatePeriod, Options::kMaxUpdatePeriod,
                              options.UpdatePeriod);
    valid = StoreClamped(received.ReconnectionPeriod, Options::kMinReconnectionPeriod,
                         Options::kMaxReconnectionPeriod, options.ReconnectionPeriod) &&
            valid;
    valid = options.SetInterfacePort(received.InterfacePort) && valid;
    if (received.InternalCommunication > 1) {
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
    bool valid = ApplyReceivedOptions(received, *server.options);
    valid = ApplyToSessionTimer(received, server.session) && valid;
    if (server.ports) valid = server.ports->SelectInterfacePort(server.options->InterfacePort) && valid;
    (void)SaveOptions(server);  // not reported: the values are in force either way
    const bool answered = ReplyStatus(context, valid ? ServerStatus::Success : ServerStatus::InvalidParameter);
    return answered && valid;
}

void RegisterOptionsCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandOptionsWrite>(CommandCode::OptionsWrite);
}

}  // namespace silta
