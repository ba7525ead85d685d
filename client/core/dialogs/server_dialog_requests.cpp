/*
 * Wraps server commands as plain calls for dialogs: a function fills a command record, runs it in
 * the ordinary runner mode and returns what Run returns. Reads pass the caller's object to Run as
 * the place for the reply, while writes pass an empty one and carry their data in the record.
 */
#include "client/core/dialogs/server_dialog_requests.h"

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_server.h"
#include "client/core/runner/runner_mode.h"

namespace silta {

bool ReadServerOptions(OptionsReadReply& reply) {
    CSiltaSCommandOptionsRead::CIn record;
    return record.Run(&reply, kRunnerOrdinary);
}

bool WriteServerOptions(const CSiltaOptionsServer& options) {
    CSiltaSCommandOptionsWrite::CIn record;
    // The record keeps a pointer, not a copy, so the options must stay alive and unchanged until
    // Run returns.
    record.options = &options;
    return record.Run({}, kRunnerOrdinary);
}

bool ReadUserList(CSiltaUserList& list) {
    CSiltaSCommandUserListRead::CIn record;
    return record.Run(&list, kRunnerOrdinary);
}

bool ReadDeviceHealth(uint8_t slot, CSiltaHealth& health) {
    CSiltaSCommandHealthRead::CIn record;
    record.deviceId = slot;
    return record.Run(&health, kRunnerOrdinary);
}

bool CSiltaRunnerAccountRequests::Add(const CSiltaUserAccount& account) {
    CSiltaSCommandUserAccountWrite::CIn record;
    record.account = &account;
    return record.Run({}, kRunnerOrdinary);
}

bool CSiltaRunnerAccountRequests::Modify(const CSiltaUser& oldUser, const CSiltaUserAccount& account) {
    CSiltaSCommandUserAccountSet::CIn record;
    // Both arguments are passed by pointer and have to outlive the call to Run.
    record.oldUser = &oldUser;
    record.account = &account;
    return record.Run({}, kRunnerOrdinary);
}

bool CSiltaRunnerAccountRequests::Remove(const CSiltaUser& user) {
    CSiltaSCommandUserAccountRemove::CIn record;
    record.removed = &user;
    return record.Run({}, kRunnerOrdinary);
}

// Shares the free function, so both ways of reading the list send the same command.
bool CSiltaRunnerAccountRequests::Read(CSiltaUserList& list) { return ReadUserList(list); }

}  // namespace silta
