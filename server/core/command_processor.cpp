#include "server/core/command_processor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/protocol/server_frame.h"
#include "model/users/privileges.h"
#include "server/core/connection.h"
#include "server/core/notification_frames.h"
#include "server/core/users_file.h"

namespace silta {
namespace {

// 55 is the session command that answers its failures.
bool AnswersFailures(const CSiltaSCommand& command) {
    return !command.IsSession() || command.code == ToByte(CommandCode::EmulationModeSetupOnlineWrite);
}

}  // namespace

CSiltaSCommand::CSiltaSCommand(uint8_t code_, int32_t level_, uint32_t rights_, bool preGranted)
    : code(code_), rights(rights_), level(level_), granted(preGranted) {}

bool CSiltaSCommand::Deny(CommandContext& context) {
    if (!AnswersFailures(*this)) return true;
    return ReplyAccessDenied(context);
}

bool CSiltaSCommand::NamesOnlyRingDevices() const {
    return std::all_of(devices.begin(), devices.end(),
                       [](uint32_t id) { return id <= CSiltaPrivileges::kMaxDeviceId; });
}

bool CSiltaSCommand::SendReply(CommandContext& context, CSiltaBufferReport& reply) const {
    return FinishFrame(reply) && context.connection.SendFrame(reply);
}

bool CSiltaSCommand::ReplyStatus(CommandContext& context, ServerStatus status) const {
    CSiltaBufferReport reply(code);
    reply.SetStatus(status);
    return SendReply(context, reply);
}

bool CSiltaSCommand::QueueEcho(CommandContext& context, CSiltaBufferCommand& frame) const {
    if (!FinishFrame(frame)) return false;
    // The sender too: echoes go out in the order the commands ran, so two clients that
    // change one item at once both end with what the server holds.
    context.server.Queue(frame.Bytes());
    return true;
}

CSiltaSCommandProcessor::CSiltaSCommandProcessor(CSiltaServerParts& server) : server_(server) {}

void CSiltaSCommandProcessor::Register(CommandCode code, Factory factory) {
    table_[ToByte(code)] = std::move(factory);
}

std::unique_ptr<CSiltaSCommand> CSiltaSCommandProcessor::Create(uint8_t code) const {
    if (!table_[code]) return nullptr;
    return table_[code](server_);
}

bool CSiltaSCommandProcessor::Process(CSiltaDataBuffer& body, CSiltaClient& connection) {
    uint8_t code = 0;
    if (!ReadFrameCode(body, code)) return false;
    const auto command = Create(code);
    if (!command) return false;  // unknown code: no reply
    CSiltaUser sent;
    if (!command->Parse(body, sent)) return false;  // malformed: no reply, nothing applied

    // Only this connection's thread changes its authentication.
    const bool logsIn = command->CarriesAuthorization() && !connection.authenticated;
    const uint32_t address = connection.PeerAddressValue();
    if (logsIn) {
        // Paced: answered at once, unchecked, and the connection stays for a later try.
        if (logins_->Admit(address, sent.name, LoginThrottle::Clock::now())) {
            CommandContext context{connection, server_};
            return command->ReplyStatus(context, ServerStatus::LogInsPaced);
        }
    }

    std::lock_guard lock(lock_);
    if (closed_) return false;
    // The account keeps the name it authenticated with.
    if (logsIn) connection.user = std::move(sent);
    CommandContext context{connection, server_};

    // The credentials first, whatever else is wrong with the request: a failed log-in is
    // answered, logged and paced alike. A device ID beyond the ring carries no right bit.
    const bool granted = CSiltaFireWall::Check(server_.users, connection, *command);
    if (logsIn) {
        if (connection.authenticated)
            logins_->Succeeded(address, connection.user.name, LoginThrottle::Clock::now());
        else
            logins_->Failed(address, connection.user.name, LoginThrottle::Clock::now());
    }
    if (logsIn && !connection.authenticated) return command->Deny(context);
    // An ID beyond the ring names no device.
    if (!command->NamesOnlyRingDevices()) {
        if (!AnswersFailures(*command)) return false;
        return command->ReplyStatus(context, ServerStatus::InvalidParameter);
    }
    if (!granted) return command->Deny(context);
    return command->Execute(context);
}

}  // namespace silta
