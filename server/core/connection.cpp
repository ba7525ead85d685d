/*
 * Receives a client's frames one at a time into a reused buffer and passes each to the processor
 * on the same thread. Sending takes a separate lock, so other threads can send meanwhile.
 */
#include "server/core/connection.h"


#include <algorithm>
#include <cerrno>

#include "model/protocol/server_frame.h"
#include "server/core/command_processor.h"

namespace silta {
namespace {

constexpr uint32_t kInitialReceiveCapacity = 4;

}  // namespace

CSiltaClient::CSiltaClient(CSiltaSocket&& connection, const sockaddr_in& peer,
                           CSiltaSCommandProcessor& processor)
    : CSiltaLoopSocket(std::move(connection)), processor_(processor), peer_(peer) {
    (void)receiveBuffer_.Reserve(kInitialReceiveCapacity);
}

// Step must not run once this part of the object is gone.
CSiltaClient::~CSiltaClient() { Close(); }

std::array<uint8_t, 4> CSiltaClient::PeerAddress() const {
    const uint32_t a = ntohl(peer_.sin_addr.s_addr);
    return {uint8_t(a >> 24), uint8_t(a >> 16), uint8_t(a >> 8), uint8_t(a)};
}

uint32_t CSiltaClient::PeerAddressValue() const { return ntohl(peer_.sin_addr.s_addr); }

std::string CSiltaClient::PeerAddressText() const {
    const auto a = PeerAddress();
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

bool CSiltaClient::SendFrame(std::span<const uint8_t> frame) {
    // Held until the whole frame is out, so a slow peer also delays the next sender to this
    // connection.
    std::lock_guard lock(sendMutex_);
    return SendAll(frame);
}

bool CSiltaClient::Step() {
    if (!ReceiveServerFrame(*this, receiveBuffer_)) return false;
    return processor_.Process(receiveBuffer_, *this);
}

}  // namespace silta
