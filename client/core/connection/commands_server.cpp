/*
 * Writes the requests for the server's mode, options and accounts, and reads the two replies that
 * bring data back, the options and the user list. Requests are refused with false before Finish
 * when the record has the wrong type or lacks a required pointer. Both replies are decoded into a
 * local that starts from the target's content and is assigned back after a full read.
 */
#include "client/core/connection/commands_server.h"

#include "client/core/connection/command_fields.h"

namespace silta {

using namespace command_fields;

bool CSiltaSCommandAuthorizationOnly::WriteRequest(const CSiltaSCommand::CIn& in) {
    // The cast goes to the authorization base that the records of 26 and 28 to 30 share as well,
    // so it would let them through. The code comparison stops that: a record of 26 given to the
    // command of 25 returns false.
    const auto* r = dynamic_cast<const CInAuthorization*>(&in);
    AuthorizationRequest request;
    if (!r || r->code != Code() || !Authorization(*r, request.auth)) return false;
    return Finish(*this, request);
}

// ---- 25 26

bool CSiltaSCommandOptionsRead::TakesTarget(const ReplyTarget& target) const {
    return Target<OptionsReadReply>(target) != nullptr;
}

bool CSiltaSCommandOptionsRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    // The time-out does not travel: the target keeps its own.
    OptionsReadReply* out = Target<OptionsReadReply>(target);
    OptionsReadReply decoded;
    if (!out) return false;
    decoded.options = out->options;
    // A reply that breaks off halfway spoils the local alone; the target keeps its earlier
    // options.
    if (!decoded.Read(reply)) return false;
    *out = decoded;
    return true;
}

bool CSiltaSCommandOptionsWrite::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    OptionsWriteRequest request;
    if (!r || !r->options || !Authorization(*r, request.auth)) return false;
    request.options = *r->options;
    return Finish(*this, request);
}

// ---- 27 to 30

bool CSiltaSCommandUserListRead::TakesTarget(const ReplyTarget& target) const {
    return Target<CSiltaUserList>(target) != nullptr;
}

bool CSiltaSCommandUserListRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    CSiltaUserList* out = Target<CSiltaUserList>(target);
    UserListReply decoded;
    if (!out) return false;
    decoded.list = *out;  // keeps the list's own settings (its default password)
    // As with the options, a failed read leaves the caller's list whole.
    if (!decoded.Read(reply)) return false;
    *out = decoded.list;
    return true;
}

bool CSiltaSCommandUserAccountWrite::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    UserAccountWriteRequest request;
    if (!r || !r->account || !Authorization(*r, request.auth)) return false;
    request.account = *r->account;
    return Finish(*this, request);
}

bool CSiltaSCommandUserAccountSet::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    UserAccountSetRequest request;
    // Both pointers are needed, one naming the existing user and one giving the new account;
    // either one null fails the request.
    if (!r || !r->oldUser || !r->account || !Authorization(*r, request.auth)) return false;
    request.oldUser = *r->oldUser;
    request.account = *r->account;
    return Finish(*this, request);
}

bool CSiltaSCommandUserAccountRemove::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    UserAccountRemoveRequest request;
    if (!r || !r->removed || !Authorization(*r, request.auth)) return false;
    // A removal sends the user alone, not a whole account.
    request.user = *r->removed;
    return Finish(*this, request);
}

}  // namespace silta
