#include "server/core/commands_accounts.h"

#include "platform/log.h"
#include "server/core/users_file.h"

namespace silta {
namespace {

// Saves the list and answers `done` or `failure`. The change stays in force when the
// file cannot be written; the operator learns of it from the log.
bool SaveAndReply(const CSiltaSCommand& command, CommandContext& context, bool done, ServerStatus failure) {
    if (!context.server.users->Save()) LogError("The user list could not be saved");
    return command.ReplyStatus(context, done ? ServerStatus::Success : failure);
}

}  // namespace

// ---- 27
CSiltaSCommandUserListRead::CSiltaSCommandUserListRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserListRead), kAdministratorsOnly) {}

bool CSiltaSCommandUserListRead::Execute(CommandContext& context) {
    if (!context.server.users) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    if (!context.server.users->Write(reply)) return false;  // nothing sent: the connection ends
    return SendReply(context, reply);
}

// ---- 28
CSiltaSCommandUserAccountWrite::CSiltaSCommandUserAccountWrite(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserAccountWrite), kAdministratorsOnly) {}

bool CSiltaSCommandUserAccountWrite::Execute(CommandContext& context) {
    CSiltaServerUserList* users = context.server.users;
    if (!users) return ReplyStatus(context, ServerStatus::AccountAddFailed);
    const bool added = users->StoreAccount(request.account.privileges, request.account.user);
    return SaveAndReply(*this, context, added, ServerStatus::AccountAddFailed);
}

// ---- 29
CSiltaSCommandUserAccountSet::CSiltaSCommandUserAccountSet(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserAccountSet), kAdministratorsOnly) {}

bool CSiltaSCommandUserAccountSet::Execute(CommandContext& context) {
    CSiltaServerUserList* users = context.server.users;
    if (!users) return ReplyStatus(context, ServerStatus::AccountModifyFailed);
    const bool replaced = users->ReplaceAccount(request.oldUser, request.account);
    return SaveAndReply(*this, context, replaced, ServerStatus::AccountModifyFailed);
}

// ---- 30
CSiltaSCommandUserAccountRemove::CSiltaSCommandUserAccountRemove(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserAccountRemove), kAdministratorsOnly) {}

bool CSiltaSCommandUserAccountRemove::Execute(CommandContext& context) {
    CSiltaServerUserList* users = context.server.users;
    if (!users) return ReplyStatus(context, ServerStatus::AccountRemoveFailed);
    const bool removed = users->RemoveAccount(request.user) > 0;
    // The server must stay administrable.
    if (!users->HasAdministrator()) (void)users->AddDefaultAdministrator();
    return SaveAndReply(*this, context, removed, ServerStatus::AccountRemoveFailed);
}

void RegisterAccountCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandUserListRead>(CommandCode::UserListRead);
    processor.Register<CSiltaSCommandUserAccountWrite>(CommandCode::UserAccountWrite);
    processor.Register<CSiltaSCommandUserAccountSet>(CommandCode::UserAccountSet);
    processor.Register<CSiltaSCommandUserAccountRemove>(CommandCode::UserAccountRemove);
}

}  // namespace silta
