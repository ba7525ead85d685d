#include "client/core/session/session_online.h"

#include <fcntl.h>

#include <chrono>
#include <system_error>

#include "client/core/document/client_network.h"
#include "client/core/connection/server_connection.h"
#include "platform/log.h"

namespace silta {

CSiltaSSessionOnline::CSiltaSSessionOnline(IPostTarget* post, ILogReceiver* log) : post_(post) {
    SetLogReceiver(log);
}

CSiltaSSessionOnline::~CSiltaSSessionOnline() { Stop(); }

bool CSiltaSSessionOnline::Start(CSiltaNetwork& network, const CSiltaConnectionPoint*, const CSiltaUser& user,
                                 uint8_t, CSiltaServer& server) {
    if (IsRunning()) return true;
    CSiltaSessionSocket* session = server.Session();
    if (!session || !session->IsOpen()) return false;
    const int pushFd = ::fcntl(session->Handle(), F_DUPFD_CLOEXEC, 0);
    if (pushFd < 0) return false;

    network_ = &network;
    server_ = &server;
    user_ = user;
    pushSocket_ = CSiltaSocket(pushFd);
    wake_.Reset();
    pushFinished_.Reset();
    structureChanged_.store(0, std::memory_order_relaxed);
    sendingAllowed_.store(true, std::memory_order_release);
    running_.store(true, std::memory_order_release);

    try {
        pushThread_ = std::thread(&CSiltaSSessionOnline::PushChanges, this);
    } catch (const std::system_error&) {
        Stop();
        return false;
    }
    {
        CSiltaNetworkLock lock(network);
        if (network.online) Attach(network);
    }
    if (!server.StartReceiving(*this)) {
        Stop();
        return false;
    }
    return true;
}

bool CSiltaSSessionOnline::Stop() {
    if (!running_.exchange(false, std::memory_order_acq_rel)) return true;
    sendingAllowed_.store(false, std::memory_order_release);
    wake_.Set();
    // Closing the session stops the receive thread without a ConnectionLost and shuts
    // the socket down, which ends a send the push thread may be blocked in.
    if (server_) server_->CloseSession();
    if (pushThread_.joinable()) {
        if (!pushFinished_.Wait(std::chrono::milliseconds(kPushStopWarningMs))) {
            LogWarning("The session's push thread did not stop within 12000 ms; still waiting for it");
        }
        pushThread_.join();
    }
    (void)pushSocket_.Close();

    CSiltaNetworkLock lock(*network_);
    if (network_->online) {
        Detach();
        SetOffline(*network_);
    }
    network_->commandQueue.clear();
    edits_.Clear();
    return true;
}

bool CSiltaSSessionOnline::HoldsEdit(const EditKey& key) const {
    // Offline every value is the user's own; the network may be gone.
    if (!IsRunning()) return false;
    if (edits_.Holds(key)) return true;
    // Marked since the last message arrived.
    const CSiltaDevice* device = network_->GetDevice(key.slot);
    return device && IsMarked(*device, key);
}

void CSiltaSSessionOnline::ExpectStart(std::optional<CSiltaPlanValues> plan) {
    if (!IsRunning()) return;
    CSiltaNetworkLock lock(*network_);
    expectedStart_ = std::move(plan);
}

void CSiltaSSessionOnline::ReportRefusal(CSiltaDataBuffer& reply) {
    // The reply is positioned after the status byte, which is the byte before it.
    const uint32_t at = reply.ReadPosition();
    if (at == 0 || reply.Data() == nullptr) return;
    CSiltaChangeTracker::ReportRefusal(reply.Data()[at - 1], reply);
}

}  // namespace silta
