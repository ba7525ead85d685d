// What the server pushes, applied on the receive thread: under the network lock the
// model changes, then the main window is told after the lock is released.
//
// An echo of an edit whose change flag is set here is older than that edit: the model
// keeps the pending value, which the push thread sends next. So is a rename's echo while
// a rename this client sent is still to come back (names_in_flight.h).

#include "client/core/session/session_online.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"
#include "model/protocol/session_messages.h"

namespace silta {

namespace {

constexpr int kPadConnectorKind = 5;
constexpr uint32_t kDamagedContent = 2;

template <class Message>
uint32_t ChannelOf(const Message& m) {
    return m.channel;
}
uint32_t ChannelOf(const VideoOutputMapWriteMessage& m) { return m.output; }

}  // namespace

bool CSiltaSSessionOnline::Process(CSiltaDataBuffer& body) {
    uint8_t code = 0;
    if (!body.ReadByte(code)) return false;
    switch (CommandCode(code)) {
    case CommandCode::SetModeOffline:
        // The body repeats request 3's status, which says nothing more here.
        PostMessage(PostMessageId::OnlineModeEnded, GetStructureChanged(), 0);
        return true;
    case CommandCode::NetworkUpdate: return ProcessUpdate(body);
    case CommandCode::LostConnectionEvent: return ProcessLostClient(body);
    case CommandCode::EmulationModeSetupOnlineWrite: return ProcessEmulationMode(body);
    case CommandCode::GainWrite:
        return ProcessEcho<GainWriteMessage>(
            body, PostMessageId::ChannelSettingsChanged, [](CSiltaDevice& d, const GainWriteMessage& m) {
                const int ch = int(m.channel);
                if (d.GetFlags(ch) & kChannelFlagGainPad) return;
                d.SetGain(ch, int8_t(m.gain));
                if (d.GetConnectorKind(ch) == kPadConnectorKind) d.SetPad(ch, m.pad);
            });
    case CommandCode::AudioOutputMapWrite:
        return ProcessEcho<AudioOutputMapWriteMessage>(
            body, PostMessageId::ChannelSourceChanged, [](CSiltaDevice& d, const AudioOutputMapWriteMessage& m) {
                const int ch = int(m.channel);
                if (!(d.GetFlags(ch) & kChannelFlagSource)) d.SetSource(ch, m.source);
            });
    case CommandCode::PhantomWrite:
        return ProcessEcho<PhantomWriteMessage>(
            body, PostMessageId::ChannelSettingsChanged, [](CSiltaDevice& d, const PhantomWriteMessage& m) {
                const int ch = int(m.channel);
                if (!(d.GetFlags(ch) & kChannelFlagPhantom)) d.SetPhantom(ch, m.phantom);
            });
    case CommandCode::NameWrite:
        return ProcessEcho<NameWriteMessage>(
            body, PostMessageId::ChannelNameChanged, [this](CSiltaDevice& d, const NameWriteMessage& m) {
                const int ch = int(m.channel);
                if (!namesInFlight_.TakesEcho(m.deviceId, CSiltaNamesInFlight::Kind::kAudio, ch, m.name)) return;
                if (!(d.GetFlags(ch) & kChannelFlagName)) d.SetName(ch, m.name);
            });
    case CommandCode::VideoOutputMapWrite:
        return ProcessEcho<VideoOutputMapWriteMessage>(
            body, PostMessageId::VideoSourceChanged, [](CSiltaDevice& d, const VideoOutputMapWriteMessage& m) {
                CSiltaVideoChannelSet& video = d.Video();
                const int ch = int(m.output);
                if (!(video.GetFlags(ch) & kVideoFlagSource)) (void)video.SetSource(ch, int32_t(m.source));
            });
    case CommandCode::VideoNameWrite:
        return ProcessEcho<VideoNameWriteMessage>(
            body, PostMessageId::VideoNameChanged, [this](CSiltaDevice& d, const VideoNameWriteMessage& m) {
                CSiltaVideoChannelSet& video = d.Video();
                const int ch = int(m.channel);
                if (!namesInFlight_.TakesEcho(m.deviceId, CSiltaNamesInFlight::Kind::kVideo, ch, m.name)) return;
                if (!(video.GetFlags(ch) & kVideoFlagName)) (void)video.SetName(ch, m.name);
            });
    case CommandCode::FullNetwork: return ProcessFullNetwork(body);
    default: return false;
    }
}

template <class Message, class Apply>
bool CSiltaSSessionOnline::ProcessEcho(CSiltaDataBuffer& body, PostMessageId post, Apply apply) {
    Message message;
    if (!message.Read(body)) return false;
    {
        CSiltaNetworkLock lock(*network_);
        CSiltaDevice* device =
            message.deviceId < CSiltaNetwork::kSlotCount ? network_->GetDevice(message.deviceId) : nullptr;
        if (!device) return false;
        apply(*device, message);
    }
    // The channel as the server sent it: a 32-bit index.
    PostMessage(post, message.deviceId, intptr_t(ChannelOf(message)));
    return true;
}

bool CSiltaSSessionOnline::ProcessUpdate(CSiltaDataBuffer& body) {
    uint8_t changed = 0;
    {
        CSiltaNetworkLock lock(*network_);
        const bool wasOnline = network_->online != 0;
        if (!network_->ReadUpdate(body, &changed)) return false;
        // New devices with the server's names: the renames still out land as they come.
        if (network_->structureChanged) namesInFlight_.Clear();
        const bool isOnline = network_->online != 0;
        if (wasOnline && isOnline)
            Compare();
        else if (wasOnline)
            Detach();
        else if (isOnline)
            Attach(*network_);
    }
    structureChanged_.store(changed, std::memory_order_relaxed);
    PostMessage(PostMessageId::NetworkChanged, changed, 0);
    return true;
}

// The server sends the whole network after an update that replaced the devices: the
// update form carries none of their local settings.
bool CSiltaSSessionOnline::ProcessFullNetwork(CSiltaDataBuffer& body) {
    {
        CSiltaNetworkLock lock(*network_);
        if (!network_->ReadNetworkBlock(body)) return false;
        // New devices with the server's names, as after a replacing update.
        namesInFlight_.Clear();
    }
    PostMessage(PostMessageId::NetworkChanged, 1, 0);
    return true;
}

bool CSiltaSSessionOnline::ProcessLostClient(CSiltaDataBuffer& body) {
    LostConnectionNotification lost;
    if (!lost.Read(body)) return false;
    const uint32_t address = uint32_t(lost.address[0]) | uint32_t(lost.address[1]) << 8 |
                             uint32_t(lost.address[2]) << 16 | uint32_t(lost.address[3]) << 24;
    CSiltaNetworkLock lock(*network_);
    ReportLostClient(lost.userName, address);
    return true;
}

bool CSiltaSSessionOnline::ProcessEmulationMode(CSiltaDataBuffer& body) {
    ErrorReport report;
    if (emulationReader_.ReadReply(body, *network_, report)) return true;
    SendLog(std::move(report.text), report.caption, 1);
    return report.code != kDamagedContent;
}

}  // namespace silta
