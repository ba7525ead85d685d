/*
 * Declares the commands that act on the server as a whole rather than on a network or a device.
 * Those whose request is just the authorization block share one WriteRequest through a common
 * base; the others add a pointer to their data and write their own body. 25 and 27 also override
 * the reply side, so their target is checked before sending and filled afterwards. Each class
 * pairs with a nested record whose constructor sets the same code.
 */
#pragma once
// The commands on the server itself: 3 SetModeOffline and 35 SetServerOffline, 25 and 26
// its options, 27 to 30 its user accounts.

#include "client/core/connection/commands_base.h"
#include "model/options/options_server.h"
#include "model/users/user_account.h"

namespace silta {

// The commands whose body is the authorization block alone (3, 25, 27, 35).
class CSiltaSCommandAuthorizationOnly : public CSiltaSCommand {
public:
    // Serves each derived class without an override by comparing the record's code with the
    // command's own. A derived class therefore has to pass its kCode both to its record and to its
    // base constructor.
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;

protected:
    using CSiltaSCommand::CSiltaSCommand;
};

// Sent after the client's own session has stopped.
class CSiltaSCommandSetModeOffline : public CSiltaSCommandAuthorizationOnly {
public:
    static constexpr uint8_t kCode = 3;
    // The default constructor sets the code, and by that code CreateClientCommand later picks the
    // class, so callers fill in the other fields and leave it alone.
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
    };
    CSiltaSCommandSetModeOffline() : CSiltaSCommandAuthorizationOnly(kCode) {}
};

class CSiltaSCommandSetServerOffline : public CSiltaSCommandAuthorizationOnly {
public:
    static constexpr uint8_t kCode = 35;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
    };
    CSiltaSCommandSetServerOffline() : CSiltaSCommandAuthorizationOnly(kCode) {}
};

// 25: the server-online byte, then the options.
class CSiltaSCommandOptionsRead : public CSiltaSCommandAuthorizationOnly {
public:
    static constexpr uint8_t kCode = 25;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
    };
    // The request side is inherited whole; this class adds just the handling of the reply.
    CSiltaSCommandOptionsRead() : CSiltaSCommandAuthorizationOnly(kCode) {}
    // True when the target holds an OptionsReadReply; any other kind makes ExecuteRequest fail
    // before the exchange.
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

class CSiltaSCommandOptionsWrite : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 26;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
        // Borrowed, not owned: WriteRequest reads through it, so the options must stay alive until
        // that call returns. Null makes it return false.
        const CSiltaOptionsServer* options = nullptr;  // required
    };
    CSiltaSCommandOptionsWrite() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

// 27: the accounts replace the target list's.
class CSiltaSCommandUserListRead : public CSiltaSCommandAuthorizationOnly {
public:
    static constexpr uint8_t kCode = 27;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
    };
    CSiltaSCommandUserListRead() : CSiltaSCommandAuthorizationOnly(kCode) {}
    // Needs a CSiltaUserList as target, which also supplies the settings that the reply does not
    // carry.
    bool TakesTarget(const ReplyTarget& target) const override;
    // Returns false and leaves the list as it was when the reply cannot be read in full.
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

class CSiltaSCommandUserAccountWrite : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 28;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
        const CSiltaUserAccount* account = nullptr;  // required: the account to add
    };
    CSiltaSCommandUserAccountWrite() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

// Replaces one account in a single request, so the record carries both the user it applies to and
// the full new account. WriteRequest reads both pointers, and neither is owned by the record.
class CSiltaSCommandUserAccountSet : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 29;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
        const CSiltaUser* oldUser = nullptr;          // required: the account to change
        const CSiltaUserAccount* account = nullptr;   // required: its replacement
    };
    CSiltaSCommandUserAccountSet() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

class CSiltaSCommandUserAccountRemove : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 30;
    struct CIn : CSiltaSCommand::CInAuthorization {
        CIn() : CInAuthorization(kCode) {}
        // A CSiltaUser rather than a CSiltaUserAccount, so the caller need not have the full
        // account at hand. Null fails the request.
        const CSiltaUser* removed = nullptr;  // required
    };
    CSiltaSCommandUserAccountRemove() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

}  // namespace silta
