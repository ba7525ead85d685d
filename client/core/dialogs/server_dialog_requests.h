#pragma once
// The requests of the server options and user accounts dialogs, through the process's
// request runner (ordinary mode); each true when the server accepted.

#include "client/core/dialogs/user_accounts_model.h"
#include "model/device/health.h"
#include "model/protocol/replies.h"

namespace silta {

[[nodiscard]] bool ReadServerOptions(OptionsReadReply& reply);
[[nodiscard]] bool WriteServerOptions(const CSiltaOptionsServer& options);
// The whole list or nothing: a reply that ends early fails and leaves `list` as it was.
[[nodiscard]] bool ReadUserList(CSiltaUserList& list);
// Request 53: the health of the device in ring slot `slot`, as the server reads it now.
[[nodiscard]] bool ReadDeviceHealth(uint8_t slot, CSiltaHealth& health);

class CSiltaRunnerAccountRequests final : public ISiltaAccountRequests {
public:
    [[nodiscard]] bool Add(const CSiltaUserAccount& account) override;
    [[nodiscard]] bool Modify(const CSiltaUser& oldUser, const CSiltaUserAccount& account) override;
    [[nodiscard]] bool Remove(const CSiltaUser& user) override;
    [[nodiscard]] bool Read(CSiltaUserList& list) override;
};

}  // namespace silta
