#pragma once
// The user accounts, administered by clients (all for Administrators only):
//   27  UserListRead        every account in list order
//   28  UserAccountWrite    adds an account; status 28 when it cannot be added
//   29  UserAccountSet      replaces an account; status 30 when it cannot
//   30  UserAccountRemove   removes an account; status 29 when there was none; the
//                           default Administrator is back when no Administrator is left
// The list is saved after each change; when it cannot be saved the change is undone and
// the answer is status 41 with the reason (AccountsSaveFault). A new account whose name is empty, only spaces
// or holds a control character is refused with status 8; one whose category is neither
// Administrator (0) nor User (1) with 28 or 30.
// Connections that authenticated already keep the privileges they copied.

#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandUserListRead final : public CSiltaSRequestCommand<UserListReadRequest> {
public:
    explicit CSiltaSCommandUserListRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandUserAccountWrite final : public CSiltaSRequestCommand<UserAccountWriteRequest> {
public:
    explicit CSiltaSCommandUserAccountWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandUserAccountSet final : public CSiltaSRequestCommand<UserAccountSetRequest> {
public:
    explicit CSiltaSCommandUserAccountSet(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandUserAccountRemove final : public CSiltaSRequestCommand<UserAccountRemoveRequest> {
public:
    explicit CSiltaSCommandUserAccountRemove(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

void RegisterAccountCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
