/*
 * Decides whether a command may run on a connection: Authenticate ties the connection to an
 * account, then Grant weighs the privileges stored there against the command.
 */
#include "server/core/access_check.h"

#include "model/users/user_list.h"
#include "server/core/command_processor.h"
#include "server/core/connection.h"

namespace silta {
namespace {

bool Authenticate(const CSiltaUserList* users, CSiltaClient& connection, const CSiltaSCommand& command) {
    if (connection.authenticated) return true;
    // A session command never authenticates: it needs an earlier authenticated request.
    if (!command.CarriesAuthorization() || !users) return false;
    CSiltaPrivileges privileges;
    if (!users->FindPrivileges(connection.user, privileges)) return false;
    connection.privileges = privileges;
    connection.authenticated = true;
    return true;
}

bool Grant(CSiltaClient& connection, CSiltaSCommand& command) {
    // Tested before the granted flag, so even a session command created granted needs an online
    // session.
    if (command.IsSession() && !connection.IsOnlineSession()) return false;
    if (command.granted) return true;
    const CSiltaPrivileges& privileges = connection.privileges;
    // A lower category number means more power; one equal to the command's level passes.
    if (int32_t(privileges.category) > command.level) return false;
    if (privileges.IsAdministrator() || command.SkipsDeviceCheck()) return true;
    if (command.devices.empty()) return false;
    for (const uint32_t device : command.devices)
        if (!CSiltaPrivileges::HasRights(device, privileges, command.rights)) return false;
    return true;
}

}  // namespace

bool CSiltaFireWall::Check(const CSiltaUserList* users, CSiltaClient& connection,
                           CSiltaSCommand& command) {
    // The order matters: Grant needs the privileges Authenticate stores, and reads the old granted
    // flag before this assignment replaces it.
    command.granted = Authenticate(users, connection, command) && Grant(connection, command);
    return command.granted;
}

}  // namespace silta
