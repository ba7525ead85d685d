// Notification bodies through the online session's Process, on a running session whose
// receive thread waits on a loopback peer that never writes. Beyond the sanitizers'
// checks: an echo that names a slot above 23 or an empty slot is refused, an echo never
// changes which devices the network holds, and a code outside the notification table is
// refused.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "client/core/connection/server_connection.h"
#include "client/core/session/session_online.h"
#include "model/network/network.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/server_frame.h"
#include "platform/process_kind.h"

namespace {

using namespace silta;

constexpr uint8_t kSlots[] = {0, 3, 4, 5};
constexpr DeviceTypeCode kTypes[] = {5, 29, 69, 31};

// A KW57, a Q2R-8MicIn, a video device and a Q2R-8LineOut; online.
void Fill(CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    n.DeleteDevices();
    for (size_t i = 0; i < std::size(kSlots); ++i) (void)n.SetDevice(kTypes[i], kSlots[i]);
    (void)n.GetDevice(4)->Video().SetKind(10, 1);
    n.name = u"Live";
    n.online = 1;
    n.structureChanged = 0;
}

struct Harness {
    Harness() {
        SetProcessKind(ProcessKind::Client);
        listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = MakeIpv4Address(INADDR_LOOPBACK, 0);
        socklen_t len = sizeof a;
        if (::bind(listen, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(listen, 1) != 0 ||
            ::getsockname(listen, reinterpret_cast<sockaddr*>(&a), &len) != 0 || !server.OpenSession(a))
            std::abort();
        peer = ::accept4(listen, nullptr, nullptr, SOCK_CLOEXEC);
        Fill(network);
        if (peer < 0 || !session.Start(network, nullptr, CSiltaUser{}, 0, server)) std::abort();
        session.SetLogOverrange(true);
    }

    int listen = -1;
    int peer = -1;
    CSiltaNetwork network;
    CSiltaServer server{nullptr};
    CSiltaSSessionOnline session{nullptr, nullptr};
};

bool IsEcho(uint8_t code) {
    return code == 10 || code == 11 || code == 31 || code == 36 || code == 56 || code == 57;
}

bool IsTableCode(uint8_t code) {
    return IsNotificationCode(code);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness h;
    if (size > kMaxFrameBody) return 0;
    Fill(h.network);
    CSiltaDataBuffer body;
    if (size > 0 && (!body.Allocate(uint32_t(size)) || !body.WriteBytes({data, size}))) return 0;

    const bool handled = h.session.Process(body);
    if (size == 0 || !IsTableCode(data[0])) {
        if (handled) std::abort();
        return 0;
    }
    if (IsEcho(data[0])) {
        const bool named = size > 1 && data[1] < CSiltaNetwork::kSlotCount;
        CSiltaNetworkLock lock(h.network);
        const bool occupied = named && h.network.GetDevice(data[1]) != nullptr;
        if (handled && !occupied) std::abort();
        if (h.network.GetDeviceCount() != std::size(kSlots)) std::abort();
    }
    return 0;
}
