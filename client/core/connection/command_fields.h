#pragma once
// The fields every command class takes from its record in the same way, and the one step
// that turns a request struct of model/protocol into the command's frame.

#include <optional>

#include "client/core/connection/commands_base.h"
#include "model/protocol/blocks.h"
#include "model/protocol/requests.h"
#include "model/protocol/server_frame.h"

namespace silta::command_fields {

// The authorization block of the record's user; false without one.
[[nodiscard]] inline bool Authorization(const CSiltaSCommand::CInAuthorization& in, AuthorizationBlock& out) {
    if (!in.user) return false;
    out.user = *in.user;
    return true;
}

inline std::optional<CSiltaConnectionPoint> ConnectionPoint(const CSiltaSCommand::CInConnectionPoint& in) {
    if (!in.connectionPoint) return std::nullopt;
    return *in.connectionPoint;
}

template <class T>
std::optional<T> Optional(const T* p) {
    if (!p) return std::nullopt;
    return *p;
}

// The answers of a session-start record, each with its presence byte.
inline SessionStartAnswers Answers(const CSiltaSCommand::CInGlobalSetup& in) {
    return {Optional(in.systemSetup), Optional(in.inputMap), Optional(in.multiEmulation), ConnectionPoint(in)};
}

// The target of kind T, none when the target is of another kind.
template <class T>
T* Target(const ReplyTarget& target) {
    auto* const* p = std::get_if<T*>(&target);
    return p ? *p : nullptr;
}

// Reads a reply struct whole and only then copies `part` of it into the target.
template <class Reply, class T, class Part>
[[nodiscard]] bool ReadInto(CSiltaDataBuffer& reply, const ReplyTarget& target, Part part) {
    T* out = Target<T>(target);
    Reply decoded;
    if (!out || !decoded.Read(reply)) return false;
    *out = part(decoded);
    return true;
}

// Appends the request's body after the code and sets the frame length; only into a
// frame that holds nothing but its length placeholder and code.
template <class Request>
[[nodiscard]] bool Finish(CSiltaSCommand& frame, const Request& request) {
    return frame.Length() == 5 && BuildFrame(frame, request);
}

// Flags and connection point (2, 8, 20, 24), from a record of type Record.
template <class Record>
[[nodiscard]] bool WritePortRequest(CSiltaSCommand& frame, const CSiltaSCommand::CIn& in) {
    const auto* r = dynamic_cast<const Record*>(&in);
    PortRequest request;
    if (!r || !Authorization(*r, request.auth)) return false;
    request.flags = r->flags;
    request.connectionPoint = ConnectionPoint(*r);
    return Finish(frame, request);
}

}  // namespace silta::command_fields
