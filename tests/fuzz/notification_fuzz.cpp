// Notification bodies as the online session meets them, through the model readers it
// calls: any bytes after a code byte. Beyond the sanitizers' checks: an echo that reads
// writes a message that reads back the same, and a network that fails to read whole
// (a full network, or an update that replaces the structure) stays as it was.

#include <cstdint>
#include <cstdlib>

#include "model/network/network.h"
#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"
#include "model/protocol/session_messages.h"

namespace {

using namespace silta;

// A live network of three devices: a KW57, a Q2R and a video device.
void Fill(CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    (void)n.SetDevice(5, 0);
    (void)n.SetDevice(30, 1);
    (void)n.SetDevice(69, 4);
    n.name = u"Live";
}

bool Unchanged(const CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    return n.name == u"Live" && n.GetDeviceCount() == 3 && n.GetDevice(0) && n.GetDevice(1) && n.GetDevice(4);
}

// Reads a message, and when it reads, writes it and reads that again: the same message
// must come back. (Bytes need not: a string's last unit is taken as its terminator
// whatever it holds, as the peer writes it.)
template <class Message>
void RoundTrip(CSiltaDataBuffer& body) {
    Message m;
    if (!m.Read(body)) return;
    CSiltaDataBuffer again;
    Message back;
    if (!m.Write(again) || !back.Read(again) || !(back == m) || again.Remaining() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxFrameBody) return 0;
    CSiltaDataBuffer body;
    if (!body.Allocate(uint32_t(size)) || !body.WriteBytes({data, size})) return 0;
    uint8_t code = 0;
    if (!ReadFrameCode(body, code)) return 0;

    CSiltaNetwork network;
    Fill(network);
    CSiltaNetworkLock lock(network);
    switch (code) {
    case 3: RoundTrip<StatusNotification>(body); break;
    case 4: {
        const bool replaces = size > 1 && data[1] != 0;
        NetworkUpdateNotification update{&network};
        if (!update.Read(body) && replaces && !Unchanged(network)) std::abort();
        break;
    }
    case 41:
        if (!network.ReadNetworkBlock(body) && !Unchanged(network)) std::abort();
        break;
    case 10: RoundTrip<GainWriteMessage>(body); break;
    case 11: RoundTrip<AudioOutputMapWriteMessage>(body); break;
    case 31: RoundTrip<PhantomWriteMessage>(body); break;
    case 36: case 57: RoundTrip<NameWriteMessage>(body); break;
    case 54: RoundTrip<LostConnectionNotification>(body); break;
    case 55: RoundTrip<EmulationModeSetupOnlineWriteMessage>(body); break;
    case 56: RoundTrip<VideoOutputMapWriteMessage>(body); break;
    default: break;
    }
    return 0;
}
