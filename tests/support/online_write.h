#pragma once
// The parameters of a client's online write as an Administrator, through the port `holder` holds.

#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/writer/comparator.h"

namespace silta::test {

inline OnlineWriteParameters AdministratorOnlineWrite(const CSiltaNetwork& client, CSiltaNetwork& configuration,
                                                      CSiltaBufferReport& reply, InterfacePortHolder& holder) {
    OnlineWriteParameters write;
    write.client = &client;
    write.configuration = &configuration;
    write.reply = &reply;
    write.privileges.category = CSiltaPrivileges::kAdministrator;
    write.online = 1;
    write.link = {holder.CurrentPort(), &reply, false};
    write.holder = &holder;
    return write;
}

}  // namespace silta::test
