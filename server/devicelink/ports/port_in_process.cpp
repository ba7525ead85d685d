/*
 * Runs each exchange against a function held in the port. Transfer seals the request once, then
 * offers the same frame up to kTries times and copies a reply out only after CheckReply accepts
 * it. The open flag serves IsOpen alone; Transfer does not look at it.
 */
#include "server/devicelink/ports/port_in_process.h"

#include <algorithm>
#include <utility>

namespace silta {

CSiltaPortInProcess::CSiltaPortInProcess(PortKind kind, Exchange exchange)
    : CSiltaPortPhysical(kind), exchange_(std::move(exchange)) {}

bool CSiltaPortInProcess::Open(PortOpenParameters&) {
    open_ = true;
    return true;
}

bool CSiltaPortInProcess::Close() {
    open_ = false;
    return true;
}

bool CSiltaPortInProcess::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (!exchange_ || request.Capacity() == 0 || reply.Capacity() == 0) return false;
    if (!SealRequest(request, form)) return false;
    const std::span<const uint8_t> frame{request.Data(), request.Capacity()};
    const std::optional<uint8_t> echo =
        Kind() == PortKind::Usb ? std::optional<uint8_t>(frame[1]) : std::nullopt;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const std::vector<uint8_t> received = exchange_(frame);
        // No reply uses up a try but leaves lastCheck_ at the result of the last reply that did
        // come.
        if (received.empty()) continue;
        lastCheck_ = CheckReply(received, reply, form, echo);
        if (lastCheck_ != ReplyCheck::Accepted) continue;
        std::copy(received.begin(), received.end(), reply.Data());
        return true;
    }
    return false;
}

}  // namespace silta
