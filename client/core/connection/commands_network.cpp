/*
 * Writes the requests that carry a network or change the mode, and reads back the replies that
 * bring a network. Each WriteRequest casts the record to its command's own type, fills a request
 * structure and passes it to a shared helper; a wrong type or a missing required pointer returns
 * false. Replies are decoded without holding the target network's lock, which is taken briefly
 * before the decoding and again for the swap.
 */
#include "client/core/connection/commands_network.h"

#include <functional>

#include "client/core/connection/command_fields.h"
#include "model/device/network_online_flag.h"

namespace silta {

namespace {

using namespace command_fields;

// Reads a NetworkBlock, then `rest`, into a scratch record; `network` takes the scratch
// content over under its lock only when both read. The devices it gives up go with the
// scratch record, after the lock is released.
bool ReadNetworkReply(CSiltaDataBuffer& reply, CSiltaNetwork& network,
                      const std::function<bool(CSiltaDataBuffer&)>& rest) {
    // Declared ahead of the second lock on purpose: locals are destroyed in reverse order, so that
    // lock is gone before this record, holding the old content after the swap, is torn down.
    CSiltaNetwork scratch;
    {
        // The inner braces release the lock before decoding starts. The scratch record begins with
        // the target's own values of these two fields, since a default-built one would enter the
        // read and the swap with its own.
        CSiltaNetworkLock lock(network);
        scratch.levelWindow = network.levelWindow;
        scratch.interfaceKind = network.interfaceKind;
    }
    // A read that fails after the block leaves the process-wide online flag as it was.
    const uint8_t online = GetNetworkOnlineFlag();
    // `rest` continues where the block ended and is not called if the block failed. Either failure
    // restores the flag saved above.
    if (!scratch.ReadNetworkBlock(reply) || !rest(reply)) {
        SetNetworkOnlineFlag(online);
        return false;
    }
    CSiltaNetworkLock lock(network);
    network.SwapContent(scratch);
    return true;
}

// Succeeds without looking at the bytes that remain, so data after the block does not fail the
// reply.
bool NothingMore(CSiltaDataBuffer&) { return true; }

// The replies that are the server's network alone (6, 49).
bool ReadNetworkOnly(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    CSiltaNetwork* network = Target<CSiltaNetwork>(target);
    return network && ReadNetworkReply(reply, *network, NothingMore);
}

}  // namespace

// ---- 2

bool CSiltaSCommandSetModeOnline::WriteRequest(const CSiltaSCommand::CIn& in) {
    return WritePortRequest<CIn>(*this, in);
}

bool CSiltaSCommandSetModeOnline::TakesTarget(const ReplyTarget& target) const {
    // ExecuteRequest asks this before it sends, so a target without a network is turned down while
    // the server's mode is still unchanged.
    const auto* t = Target<SetModeOnlineTarget>(target);
    return t && t->network;
}

bool CSiltaSCommandSetModeOnline::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    auto* t = Target<SetModeOnlineTarget>(target);
    if (!t || !t->network) return false;
    // Read into a local as the last part of the reply. If it fails, neither the network nor the
    // target's privileges change.
    CSiltaPrivileges privileges;
    if (!ReadNetworkReply(reply, *t->network, [&](CSiltaDataBuffer& b) { return privileges.Read(b); })) return false;
    t->privileges = privileges;
    return true;
}

// ---- 6

bool CSiltaSCommandNetworkRead::WriteRequest(const CSiltaSCommand::CIn& in) {
    // Unqualified, CIn is this command's own record type, while the parameter is the common base.
    // The cast gives null for a record of another command.
    const auto* r = dynamic_cast<const CIn*>(&in);
    NetworkReadRequest request;
    if (!r || !r->inputMap || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.inputMap = *r->inputMap;
    request.connectionPoint = ConnectionPoint(*r);
    return Finish(*this, request);
}

bool CSiltaSCommandNetworkRead::TakesTarget(const ReplyTarget& target) const {
    return Target<CSiltaNetwork>(target) != nullptr;
}

bool CSiltaSCommandNetworkRead::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    return ReadNetworkOnly(reply, target);
}

// ---- 7 40 48 51

bool CSiltaSCommandNetworkWrite::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    NetworkWriteRequest request;
    if (!r || !r->network || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.network = r->network;
    request.connectionPoint = ConnectionPoint(*r);
    // The request holds a pointer to the network, not a copy, so the lock has to stay until Finish
    // has returned. It comes after the null check because it dereferences the pointer.
    CSiltaNetworkLock lock(*r->network);
    return Finish(*this, request);
}

// ---- 34

bool CSiltaSCommandSetServerOnline::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    SetServerOnlineRequest request;
    if (!r || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.absentDevices = r->absentDevicesMode;
    request.remember = r->remember;
    request.answers = Answers(*r);
    return Finish(*this, request);
}

// ---- 49 50

bool CSiltaSCommandNetworkReadWS::WriteRequest(const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const CIn*>(&in);
    NetworkReadWSRequest request;
    if (!r || !r->network || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.absentDevices = r->absentDevicesMode;
    request.remember = r->remember;
    request.network = r->network;
    request.answers = Answers(*r);
    // 50 runs this method too, through inheritance. The lock ends with the call and is not held
    // during the exchange, so ReadReply can lock again even when the target is this same network.
    CSiltaNetworkLock lock(*r->network);
    return Finish(*this, request);
}

bool CSiltaSCommandNetworkReadWS::TakesTarget(const ReplyTarget& target) const {
    return Target<CSiltaNetwork>(target) != nullptr;
}

bool CSiltaSCommandNetworkReadWS::ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) {
    return ReadNetworkOnly(reply, target);
}

}  // namespace silta
