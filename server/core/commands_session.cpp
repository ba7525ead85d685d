#include "server/core/commands_session.h"

#include <optional>
#include <vector>

#include "model/channels/pad_gain.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/users/privileges.h"
#include "server/core/commands_common.h"
#include "server/core/connection.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/session/session_channels.h"
#include "server/devicelink/tasks/device_task_emulation.h"

namespace silta {
namespace {

// The connector of a dual-mic card port, the one kind whose PAD a client may switch.
constexpr int kPadConnectorKind = 5;

// The end of an edit. Runs `change` on the device in slot `id` under the network lock;
// `change` tells whether the device took the edit and leaves in `held` what it now
// holds, which is queued as the echo in the same step (client_pool.h), sent once the
// lock is released, followed by any in `alsoHeld` that `change` left. An edit the
// devices must follow (`toDevices`) wakes the session's writer. An empty slot (or no
// configuration) ends the connection: false. An edit of a channel the device does not
// have is dropped without a word.
template <class Message, class Apply>
bool ChangeAndEcho(const CSiltaSCommand& command, CommandContext& context, uint8_t id, const Message& held,
                   bool toDevices, Apply&& change, const std::vector<Message>* alsoHeld = nullptr) {
    CSiltaNetwork* network = context.server.configuration;
    if (!network) return false;
    {
        CSiltaNetworkLock lock(*network);
        CSiltaDevice* device = network->GetDevice(id);
        if (!device) return false;
        if (!change(*device)) return true;
        CSiltaBufferCommand frame(command.code);
        if (held.Write(frame)) (void)command.QueueEcho(context, frame);
        if (alsoHeld) {
            for (const Message& also : *alsoHeld) {
                CSiltaBufferCommand alsoFrame(command.code);
                if (also.Write(alsoFrame)) (void)command.QueueEcho(context, alsoFrame);
            }
        }
    }
    if (toDevices) WakeSessionWriter(context.server);
    // A failed send marks that member lost; the command itself carries on.
    (void)context.server.SendQueued();
    return true;
}

// An audio channel the device has; a name for any other is not stored.
bool HasChannel(const CSiltaDevice& device, uint32_t channel) {
    return channel < device.GetChannelCount(kAllChannelsKind);
}

// An audio output the device has: one of the outputs it counts. An input, a channel in
// no card or stream, and one past the device's channels are none.
bool HasOutput(const CSiltaDevice& device, uint32_t channel) {
    if (!HasChannel(device, channel) || device.IsInput(int(channel))) return false;
    const int n = device.GetIndexInGroup(int(channel));
    return n >= 0 && uint32_t(n) < device.GetOutputCount(kAllChannelsKind) && device.OutputToChannel(n) == int(channel);
}

// An audio channel with storage in the device (a peer may name any channel): one past the
// device's channels, or in a stream without storage, is none.
bool HasStoredChannel(const CSiltaDevice& device, uint32_t channel) {
    return HasChannel(device, channel) && device.RouteOf(int(channel)).set != nullptr;
}

bool May(const CSiltaPrivileges& who, uint8_t id, uint32_t right) {
    return who.IsAdministrator() || CSiltaPrivileges::HasRights(id, who, right);
}

// Gain, PAD and phantom power of every channel, to see what moved with an edited one.
struct SharedValues {
    int8_t gain = 0;
    uint8_t pad = 0;
    uint8_t phantom = 0;
};

std::vector<SharedValues> SharedValuesOf(const CSiltaDevice& d) {
    std::vector<SharedValues> values(d.GetChannelCount(kAllChannelsKind));
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = {d.GetGain(int(c)), d.GetPad(int(c)), d.GetPhantom(int(c))};
    return values;
}

// A dual-mic partner shares PAD and phantom power with `ch`: what moved with it is given
// to the device as well, or the next poll would read the old value back over both.
// Returns the channels whose gain the device holds other than PAD's step gave it: the
// clients, whose models take that step from the echo of `ch`, must be told them.
std::vector<int> MarkWhatMovedWith(CSiltaDevice& d, int ch, const std::vector<SharedValues>& before) {
    std::vector<int> held;
    for (size_t c = 0; c < before.size(); ++c) {
        if (int(c) == ch) continue;
        const SharedValues& b = before[c];
        if (d.GetGain(int(c)) != b.gain || d.GetPad(int(c)) != b.pad) {
            const int8_t stepped = d.GetGain(int(c));
            d.SetGain(int(c), GainTheDeviceHolds(d, int(c)));
            d.SetFlags(int(c), kChannelFlagGainPad);
            if (d.GetGain(int(c)) != stepped) held.push_back(int(c));
        }
        if (d.GetPhantom(int(c)) != b.phantom) d.SetFlags(int(c), kChannelFlagPhantom);
    }
    return held;
}

}  // namespace

// ---- 10
CSiltaSCommandGainWrite::CSiltaSCommandGainWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::GainWrite), kAnyAccount) {}

bool CSiltaSCommandGainWrite::Execute(CommandContext& context) {
    const CSiltaPrivileges& who = context.connection.privileges;
    const uint8_t id = message.deviceId;
    const bool gainRight = May(who, id, kRightGain);
    const bool padRight = May(who, id, kRightPad);
    if (!gainRight && !padRight) return true;  // nothing it may change: no echo either

    const int ch = int(message.channel);
    GainWriteMessage held = message;
    std::vector<GainWriteMessage> partners;  // echoed after the channel's
    return ChangeAndEcho(*this, context, id, held, true, [&](CSiltaDevice& d) {
        // A gain for a channel the device lacks is dropped (a peer may name any channel).
        if (!HasStoredChannel(d, message.channel)) return false;
        if (gainRight) d.SetGain(ch, int8_t(message.gain));
        if (padRight && d.GetConnectorKind(ch) == kPadConnectorKind && message.pad != d.GetPad(ch)) {
            const std::vector<SharedValues> before = SharedValuesOf(d);
            d.SetPad(ch, message.pad);
            if (!gainRight) d.SetGain(ch, PadCompensatedGain(d, ch, message.pad != 0));
            for (const int c : MarkWhatMovedWith(d, ch, before))
                partners.push_back({id, uint32_t(c), uint8_t(d.GetGain(c)), d.GetPad(c)});
        }
        // What the device will hold and read back, so that the echo, the configuration
        // and the next poll agree.
        d.SetGain(ch, GainTheDeviceHolds(d, ch));
        d.SetFlags(ch, kChannelFlagGainPad);
        held.gain = uint8_t(d.GetGain(ch));
        held.pad = d.GetPad(ch);
        return true;
    }, &partners);
}

// ---- 11
CSiltaSCommandAudioOutputMapWrite::CSiltaSCommandAudioOutputMapWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::AudioOutputMapWrite), kAnyAccount, kRightMatrix) {}

bool CSiltaSCommandAudioOutputMapWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    AudioOutputMapWriteMessage held = message;
    return ChangeAndEcho(*this, context, message.deviceId, held, true, [&](CSiltaDevice& d) {
        // Only an output the device has takes a source (a peer may name any channel):
        // any other channel is dropped, as a name for a channel the device lacks is.
        if (!HasOutput(d, message.channel)) return false;
        d.SetSource(ch, message.source);
        d.SetFlags(ch, kChannelFlagSource);
        held.source = CSiltaChannelSource{};  // what the output holds, none when it holds nothing
        d.GetSource(ch, held.source);
        return true;
    });
}

// ---- 31
CSiltaSCommandPhantomWrite::CSiltaSCommandPhantomWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::PhantomWrite), kAnyAccount, kRightPhantom) {}

bool CSiltaSCommandPhantomWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    PhantomWriteMessage held = message;
    return ChangeAndEcho(*this, context, message.deviceId, held, true, [&](CSiltaDevice& d) {
        if (!HasStoredChannel(d, message.channel)) return false;  // as a gain for it is
        const std::vector<SharedValues> before = SharedValuesOf(d);
        d.SetPhantom(ch, message.phantom);
        d.SetFlags(ch, kChannelFlagPhantom);
        MarkWhatMovedWith(d, ch, before);
        held.phantom = d.GetPhantom(ch);
        return true;
    });
}

// ---- 36: names are not sent to the devices.
CSiltaSCommandNameWrite::CSiltaSCommandNameWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::NameWrite), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandNameWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    NameWriteMessage held = message;
    return ChangeAndEcho(*this, context, message.deviceId, held, false, [&](CSiltaDevice& d) {
        if (!HasChannel(d, message.channel)) return false;
        d.SetName(ch, message.name);
        held.name = d.GetName(ch);
        return true;
    });
}

// ---- 56
CSiltaSCommandVideoOutputMapWrite::CSiltaSCommandVideoOutputMapWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::VideoOutputMapWrite), kAnyAccount, kRightMatrix) {}

bool CSiltaSCommandVideoOutputMapWrite::Execute(CommandContext& context) {
    const int output = int(message.output);
    VideoOutputMapWriteMessage held = message;
    return ChangeAndEcho(*this, context, message.deviceId, held, true, [&](CSiltaDevice& d) {
        CSiltaVideoChannelSet& video = d.Video();
        // Only an output the device has takes a source (a peer may name any of the 80
        // channels): a route to an input or to a channel the device lacks is dropped.
        const uint8_t kind = video.GetKind(output);
        if (kind != kVideoKindOutput && kind != kVideoKindOutput2) return false;
        if (!video.SetSource(output, int32_t(message.source))) return false;
        (void)video.SetFlags(output, kVideoFlagSource);
        held.source = uint32_t(video.GetSource(output));
        return true;
    });
}

// ---- 57: names are not sent to the devices.
CSiltaSCommandVideoNameWrite::CSiltaSCommandVideoNameWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::VideoNameWrite), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandVideoNameWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    VideoNameWriteMessage held = message;
    return ChangeAndEcho(*this, context, message.deviceId, held, false, [&](CSiltaDevice& d) {
        CSiltaVideoChannelSet& video = d.Video();
        // A name for a video channel the device lacks (none in use there) is dropped.
        if (video.GetKind(ch) == kVideoKindAbsent) return false;
        if (!video.SetName(ch, message.name)) return false;
        held.name = video.GetName(ch);
        return true;
    });
}

// ---- 55
CSiltaSCommandEmulationModeSetupOnlineWrite::CSiltaSCommandEmulationModeSetupOnlineWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::EmulationModeSetupOnlineWrite), kAdministratorsOnly) {}

bool CSiltaSCommandEmulationModeSetupOnlineWrite::Execute(CommandContext& context) {
    CSiltaNetwork* network = context.server.configuration;
    if (!network) return ReplyStatus(context, ServerStatus::InvalidParameter);
    const uint8_t id = message.deviceId;
    const bool online = context.server.IsOnline();
    ServerStatus refused = ServerStatus::Success;
    {
        CSiltaNetworkLock lock(*network);
        const CSiltaDevice* d = network->GetDevice(id);
        if (!d)
            refused = ServerStatus::InvalidParameter;
        // The setup names a console brand; the connection byte is an index within it.
        else if (!SupportsEmulationConnection(d->typeCode, message.setup.brand))
            refused = ServerStatus::NotSupported;
        // While online only the device itself can take the setup: nothing writes a stored
        // one to a device that joins later (it comes with its own), so it is refused as
        // the device task refuses a device that does not answer.
        else if (online && !d->onlineFlag)
            refused = ServerStatus::NetworkNotDetected;
    }
    if (refused != ServerStatus::Success) return ReplyStatus(context, refused);
    // Offline the task writes nothing and the configuration keeps the setup for a Send.
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, 0, std::nullopt);
    CSiltaPTaskEmulationModeSetupOnlineWrite task(id, message.setup, false);
    if (!task.Run(params)) {
        // The device kept its old setup: so does the configuration, which every client
        // still shows (no echo goes out). Code and status only: the client reads a longer
        // answer as an echo, and the task's data (such as status 9's instruction and slot)
        // would not read as one.
        reply.CutBackToStatus();
        return SendReply(context, reply);
    }
    return ChangeAndEcho(*this, context, id, message, false, [&](CSiltaDevice& d) {
        d.emulation = message.setup;
        return true;
    });
}

void RegisterSessionCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandGainWrite>(CommandCode::GainWrite);
    processor.Register<CSiltaSCommandAudioOutputMapWrite>(CommandCode::AudioOutputMapWrite);
    processor.Register<CSiltaSCommandPhantomWrite>(CommandCode::PhantomWrite);
    processor.Register<CSiltaSCommandNameWrite>(CommandCode::NameWrite);
    processor.Register<CSiltaSCommandVideoOutputMapWrite>(CommandCode::VideoOutputMapWrite);
    processor.Register<CSiltaSCommandVideoNameWrite>(CommandCode::VideoNameWrite);
    processor.Register<CSiltaSCommandEmulationModeSetupOnlineWrite>(CommandCode::EmulationModeSetupOnlineWrite);
}

}  // namespace silta
