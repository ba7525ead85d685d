#include "server/core/commands_session.h"

#include <algorithm>
#include <optional>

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
constexpr int kPadGainCompensation = 15;

struct Change {
    bool found = false;  // the slot holds a device
    bool held = false;   // the device took the edit: there is something to echo
};

// Runs `change` on the device in slot `id` under the network lock; `change` tells
// whether the device holds what it was given. Not found when there is no configuration
// or the slot is empty.
template <class Apply>
Change ChangeDevice(const CommandContext& context, uint8_t id, Apply&& change) {
    CSiltaNetwork* network = context.server.configuration;
    if (!network) return {};
    CSiltaNetworkLock lock(*network);
    CSiltaDevice* device = network->GetDevice(id);
    if (!device) return {};
    return {true, change(*device)};
}

// An audio channel the device has; a name for any other is not stored.
bool HasChannel(const CSiltaDevice& device, uint32_t channel) {
    return channel < device.GetChannelCount(kAllChannelsKind);
}

// The echo goes out after the network lock was released. A failed send marks that
// member lost; the command itself carries on.
template <class Message>
void EchoMessage(const CSiltaSCommand& command, CommandContext& context, const Message& message) {
    CSiltaBufferCommand frame(command.code);
    if (message.Write(frame)) (void)command.Echo(context, frame);
}

// The end of a channel command: an empty slot ends the connection; an edit the device
// took wakes the session's writer (`toDevices`) and is echoed with what is held; an
// edit of a channel the device does not have is dropped without a word.
template <class Message>
bool Finish(const CSiltaSCommand& command, CommandContext& context, const Change& change, const Message& held,
            bool toDevices) {
    if (!change.found) return false;
    if (!change.held) return true;
    if (toDevices) WakeSessionWriter(context.server);
    EchoMessage(command, context, held);
    return true;
}

bool May(const CSiltaPrivileges& who, uint8_t id, uint32_t right) {
    return who.IsAdministrator() || CSiltaPrivileges::HasRights(id, who, right);
}

}  // namespace

int8_t PadCompensatedGain(const CSiltaDevice& device, int ch, bool padOn) {
    const int gain = int(device.GetGain(ch)) + (padOn ? -kPadGainCompensation : kPadGainCompensation);
    int low = device.GetGainMin(ch), high = device.GetGainMax(ch);
    if (low >= high) low = -128, high = 127;  // the model gives no range
    return int8_t(std::clamp(gain, std::max(low, -128), std::min(high, 127)));
}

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
    const Change change = ChangeDevice(context, id, [&](CSiltaDevice& d) {
        if (gainRight) d.SetGain(ch, int8_t(message.gain));
        if (padRight && d.GetConnectorKind(ch) == kPadConnectorKind && message.pad != d.GetPad(ch)) {
            d.SetPad(ch, message.pad);
            if (!gainRight) d.SetGain(ch, PadCompensatedGain(d, ch, message.pad != 0));
        }
        // What the device will hold and read back, so that the echo, the configuration
        // and the next poll agree.
        d.SetGain(ch, GainTheDeviceHolds(d, ch));
        d.SetFlags(ch, kChannelFlagGainPad);
        held.gain = uint8_t(d.GetGain(ch));
        held.pad = d.GetPad(ch);
        return true;
    });
    return Finish(*this, context, change, held, true);
}

// ---- 11
CSiltaSCommandAudioOutputMapWrite::CSiltaSCommandAudioOutputMapWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::AudioOutputMapWrite), kAnyAccount, kRightMatrix) {}

bool CSiltaSCommandAudioOutputMapWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    AudioOutputMapWriteMessage held = message;
    const Change change = ChangeDevice(context, message.deviceId, [&](CSiltaDevice& d) {
        d.SetSource(ch, message.source);
        d.SetFlags(ch, kChannelFlagSource);
        d.GetSource(ch, held.source);
        return true;
    });
    return Finish(*this, context, change, held, true);
}

// ---- 31
CSiltaSCommandPhantomWrite::CSiltaSCommandPhantomWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::PhantomWrite), kAnyAccount, kRightPhantom) {}

bool CSiltaSCommandPhantomWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    PhantomWriteMessage held = message;
    const Change change = ChangeDevice(context, message.deviceId, [&](CSiltaDevice& d) {
        d.SetPhantom(ch, message.phantom);
        d.SetFlags(ch, kChannelFlagPhantom);
        held.phantom = d.GetPhantom(ch);
        return true;
    });
    return Finish(*this, context, change, held, true);
}

// ---- 36: names are not sent to the devices.
CSiltaSCommandNameWrite::CSiltaSCommandNameWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::NameWrite), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandNameWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    NameWriteMessage held = message;
    const Change change = ChangeDevice(context, message.deviceId, [&](CSiltaDevice& d) {
        if (!HasChannel(d, message.channel)) return false;
        d.SetName(ch, message.name);
        held.name = d.GetName(ch);
        return true;
    });
    return Finish(*this, context, change, held, false);
}

// ---- 56
CSiltaSCommandVideoOutputMapWrite::CSiltaSCommandVideoOutputMapWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::VideoOutputMapWrite), kAnyAccount, kRightMatrix) {}

bool CSiltaSCommandVideoOutputMapWrite::Execute(CommandContext& context) {
    const int output = int(message.output);
    VideoOutputMapWriteMessage held = message;
    const Change change = ChangeDevice(context, message.deviceId, [&](CSiltaDevice& d) {
        CSiltaVideoChannelSet& video = d.Video();
        if (!video.SetSource(output, int32_t(message.source))) return false;
        (void)video.SetFlags(output, kVideoFlagSource);
        held.source = uint32_t(video.GetSource(output));
        return true;
    });
    return Finish(*this, context, change, held, true);
}

// ---- 57: names are not sent to the devices.
CSiltaSCommandVideoNameWrite::CSiltaSCommandVideoNameWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::VideoNameWrite), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandVideoNameWrite::Execute(CommandContext& context) {
    const int ch = int(message.channel);
    VideoNameWriteMessage held = message;
    const Change change = ChangeDevice(context, message.deviceId, [&](CSiltaDevice& d) {
        CSiltaVideoChannelSet& video = d.Video();
        if (!video.SetName(ch, message.name)) return false;
        held.name = video.GetName(ch);
        return true;
    });
    return Finish(*this, context, change, held, false);
}

// ---- 55
CSiltaSCommandEmulationModeSetupOnlineWrite::CSiltaSCommandEmulationModeSetupOnlineWrite(CSiltaServerParts&)
    : CSiltaSSessionCommand(ToByte(CommandCode::EmulationModeSetupOnlineWrite), kAdministratorsOnly) {}

bool CSiltaSCommandEmulationModeSetupOnlineWrite::Execute(CommandContext& context) {
    CSiltaNetwork* network = context.server.configuration;
    if (!network) return ReplyStatus(context, ServerStatus::InvalidParameter);
    const uint8_t id = message.deviceId;
    std::optional<CSiltaEmulationModeSetup> previous;
    bool present = false;
    {
        CSiltaNetworkLock lock(*network);
        CSiltaDevice* d = network->GetDevice(id);
        if (!d) return ReplyStatus(context, ServerStatus::InvalidParameter);
        // The setup names a console brand; the connection byte is an index within it.
        if (!SupportsEmulationConnection(d->typeCode, message.setup.brand))
            return ReplyStatus(context, ServerStatus::NotSupported);
        previous = d->emulation;
        d->emulation = message.setup;
        present = d->onlineFlag != 0;
    }
    if (present) {
        CSiltaBufferReport reply(code);
        TaskPortParameters params = TaskParameters(context.server, reply, 0, std::nullopt);
        CSiltaPTaskEmulationModeSetupOnlineWrite task(id, message.setup, false);
        if (!task.Run(params)) {
            // The device kept its old setup: so does the configuration, which every
            // client still shows (no echo goes out).
            {
                CSiltaNetworkLock lock(*network);
                if (CSiltaDevice* d = network->GetDevice(id)) d->emulation = *previous;
            }
            // Code and status only: the client reads a longer answer as an echo, and the
            // task's data (such as status 9's instruction and slot) would not read as one.
            reply.CutBackToStatus();
            return SendReply(context, reply);
        }
    }
    EchoMessage(*this, context, message);
    return true;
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
