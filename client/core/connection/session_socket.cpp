#include "client/core/connection/session_socket.h"

#include "model/protocol/server_frame.h"

namespace silta {

CSiltaSessionSocket::~CSiltaSessionSocket() { Close(); }

bool CSiltaSessionSocket::ReceiveOne() {
    // The shared reader refuses a length of 0 or over the cap before it allocates.
    if (ReceiveServerFrame(*this, frame_)) {
        ISiltaSocketProcessor* processor = processor_.load(std::memory_order_acquire);
        if (processor && processor->Process(frame_)) return true;
    }
    if (IsRunning() && post_) post_->Post(PostMessageId::ConnectionLost, 0, 0);
    return false;
}

}  // namespace silta
