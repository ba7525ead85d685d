#include "server/core/commands_accounts.h"

#include <algorithm>
#include <optional>

#include "platform/log.h"
#include "server/core/users_file.h"

namespace silta {
namespace {

// Answers `failure` when the list operation refused the change; otherwise saves the
// list and answers 0, or, when it cannot be saved, puts the list back as it was and
// answers status 41 with the reason: a change that is not on disk would be undone by
// the next start.
bool SaveAndReply(const CSiltaSCommand& command, CommandContext& context, const CSiltaUserList& before, bool done,
                  ServerStatus failure) {
    CSiltaServerUserList& users = *context.server.users;
    if (!done) {
        static_cast<CSiltaUserList&>(users) = before;
        return command.ReplyStatus(context, failure);
    }
    if (users.Save()) return command.ReplyStatus(context, ServerStatus::Success);
    static_cast<CSiltaUserList&>(users) = before;
    CSiltaBufferReport reply(command.code);
    reply.SetStatus(ServerStatus::AccountsNotSaved);
    if (!reply.WriteByte(static_cast<uint8_t>(users.LastSaveFault()))) reply.CutBackToStatus();
    return command.SendReply(context, reply);
}

// A reason to refuse a new account, before the list is asked: a category the access
// check does not know (it would list as an Administrator and be refused everything), or
// a name that shows as a blank row or holds characters no log-in can type.
std::optional<ServerStatus> RefusedAccount(const CSiltaUserAccount& account, ServerStatus badCategory) {
    const std::u16string& name = account.user.name;
    const bool blank = name.find_first_not_of(u' ') == std::u16string::npos;
    const bool control = std::any_of(name.begin(), name.end(),
                                     [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
    if (blank || control) return ServerStatus::InvalidParameter;
    const uint8_t category = account.privileges.category;
    if (category != CSiltaPrivileges::kAdministrator && category != CSiltaPrivileges::kUser) return badCategory;
    return std::nullopt;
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
    if (const auto refused = RefusedAccount(request.account, ServerStatus::AccountAddFailed))
        return ReplyStatus(context, *refused);
    const CSiltaUserList before = *users;
    const bool added = users->StoreAccount(request.account.privileges, request.account.user);
    return SaveAndReply(*this, context, before, added, ServerStatus::AccountAddFailed);
}

// ---- 29
CSiltaSCommandUserAccountSet::CSiltaSCommandUserAccountSet(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserAccountSet), kAdministratorsOnly) {}

bool CSiltaSCommandUserAccountSet::Execute(CommandContext& context) {
    CSiltaServerUserList* users = context.server.users;
    if (!users) return ReplyStatus(context, ServerStatus::AccountModifyFailed);
    if (const auto refused = RefusedAccount(request.account, ServerStatus::AccountModifyFailed))
        return ReplyStatus(context, *refused);
    const CSiltaUserList before = *users;
    const bool replaced = users->ReplaceAccount(request.oldUser, request.account);
    return SaveAndReply(*this, context, before, replaced, ServerStatus::AccountModifyFailed);
}

// ---- 30
CSiltaSCommandUserAccountRemove::CSiltaSCommandUserAccountRemove(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::UserAccountRemove), kAdministratorsOnly) {}

bool CSiltaSCommandUserAccountRemove::Execute(CommandContext& context) {
    CSiltaServerUserList* users = context.server.users;
    if (!users) return ReplyStatus(context, ServerStatus::AccountRemoveFailed);
    const CSiltaUserList before = *users;
    const bool removed = users->RemoveAccount(request.user) > 0;
    // The server must stay administrable.
    if (!users->HasAdministrator()) (void)users->AddDefaultAdministrator();
    return SaveAndReply(*this, context, before, removed, ServerStatus::AccountRemoveFailed);
}

void RegisterAccountCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandUserListRead>(CommandCode::UserListRead);
    processor.Register<CSiltaSCommandUserAccountWrite>(CommandCode::UserAccountWrite);
    processor.Register<CSiltaSCommandUserAccountSet>(CommandCode::UserAccountSet);
    processor.Register<CSiltaSCommandUserAccountRemove>(CommandCode::UserAccountRemove);
}

}  // namespace silta
