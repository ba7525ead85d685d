// The push thread: sends the edits marked by their change flags, then the queued script
// commands. Values are read and flags cleared under the network lock; frames go out
// after it is released, so a slow server never holds up the model.

#include <memory>
#include <vector>

#include "client/core/connection/server_connection.h"
#include "client/core/session/session_online.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/session_messages.h"
#include "model/traits/device_type_traits.h"
#include "model/wire/buffer_socket.h"

namespace silta {

namespace {

constexpr uint8_t kGainCode = ToByte(CommandCode::GainWrite);
constexpr uint8_t kSourceCode = ToByte(CommandCode::AudioOutputMapWrite);
constexpr uint8_t kPhantomCode = ToByte(CommandCode::PhantomWrite);
constexpr uint8_t kNameCode = ToByte(CommandCode::NameWrite);
constexpr uint8_t kVideoSourceCode = ToByte(CommandCode::VideoOutputMapWrite);
constexpr uint8_t kVideoNameCode = ToByte(CommandCode::VideoNameWrite);

// The change flag each session command clears.
int32_t FlagOf(uint8_t code) {
    switch (code) {
    case kGainCode: return kChannelFlagGainPad;
    case kPhantomCode: return kChannelFlagPhantom;
    case kNameCode: return kChannelFlagName;
    case kSourceCode: return kChannelFlagSource;
    case kVideoSourceCode: return kVideoFlagSource;
    default: return kVideoFlagName;
    }
}

bool IsVideo(uint8_t code) { return code == kVideoSourceCode || code == kVideoNameCode; }
bool IsRename(uint8_t code) { return code == kNameCode || code == kVideoNameCode; }

CSiltaNamesInFlight::Kind NameKindOf(uint8_t code) {
    return IsVideo(code) ? CSiltaNamesInFlight::Kind::kVideo : CSiltaNamesInFlight::Kind::kAudio;
}

int32_t ItemFlags(const CSiltaDevice& device, uint8_t code, int channel) {
    return IsVideo(code) ? device.Video().GetFlags(channel) : int32_t(device.GetFlags(channel));
}

void ClearItemFlag(CSiltaDevice& device, uint8_t code, int channel) {
    if (IsVideo(code))
        (void)device.Video().ClearFlags(channel, FlagOf(code));
    else
        device.ClearFlags(channel, uint8_t(FlagOf(code)));
}

void SetItemFlag(CSiltaDevice& device, uint8_t code, int channel) {
    if (IsVideo(code))
        (void)device.Video().SetFlags(channel, FlagOf(code));
    else
        device.SetFlags(channel, uint8_t(FlagOf(code)));
}

// The body of one session command from the device's current values.
bool WriteItem(const CSiltaDevice& device, uint8_t slot, uint8_t code, int channel, CSiltaDataBuffer& frame) {
    const uint32_t ch = uint32_t(channel);
    switch (code) {
    case kGainCode:
        return GainWriteMessage{slot, ch, uint8_t(device.GetGain(channel)), device.GetPad(channel)}.Write(frame);
    case kPhantomCode: return PhantomWriteMessage{slot, ch, device.GetPhantom(channel)}.Write(frame);
    case kNameCode: return NameWriteMessage{slot, ch, device.GetName(channel)}.Write(frame);
    case kSourceCode: {
        AudioOutputMapWriteMessage message{slot, ch, {}};
        device.GetSource(channel, message.source);
        return message.Write(frame);
    }
    case kVideoSourceCode:
        return VideoOutputMapWriteMessage{slot, ch, uint32_t(device.Video().GetSource(channel))}.Write(frame);
    default: return NameWriteMessage{slot, ch, device.Video().GetName(channel)}.Write(frame);
    }
}

}  // namespace

void CSiltaSSessionOnline::PushChanges() {
    while (sendingAllowed_.load(std::memory_order_acquire)) {
        wake_.Wait();
        if (!sendingAllowed_.load(std::memory_order_acquire)) break;
        // One ConnectionLost per failed pass; what was not sent stays marked or queued
        // for the next wake-up.
        if (!PushPass() && sendingAllowed_.load(std::memory_order_acquire)) {
            PostMessage(PostMessageId::ConnectionLost, 0, 0);
        }
    }
    pushFinished_.Set();
}

bool CSiltaSSessionOnline::PushPass() {
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (!sendingAllowed_.load(std::memory_order_acquire)) return true;
        if (!PushSlot(slot)) return false;
    }
    return PushQueue();
}

bool CSiltaSSessionOnline::PushSlot(int slot) {
    const bool renames = CSiltaPrivileges::HasRights(uint32_t(slot), server_->Privileges(), kRightLocalSettings);
    std::vector<PushItem> items;
    const CSiltaDevice* identity = nullptr;
    {
        CSiltaNetworkLock lock(*network_);
        const CSiltaDevice* device = network_->GetDevice(slot);
        // A device that is not present keeps its flags until it is again.
        if (!device || !device->onlineFlag) return true;
        identity = device;
        const uint32_t all = device->GetAllFlags();
        if (all & kChannelPassBits) {
            const int count = int(device->GetChannelCount(kAllChannelsKind));
            for (int ch = 0; ch < count; ++ch) {
                const uint8_t flags = device->GetFlags(ch);
                if (flags & kChannelFlagGainPad) items.push_back({kGainCode, ch});
                if (flags & kChannelFlagPhantom) items.push_back({kPhantomCode, ch});
                if (flags & kChannelFlagName) items.push_back({kNameCode, ch});
            }
        }
        if (all & kChannelFlagSource) {
            const int outputs = int(device->GetOutputCount(kAllChannelsKind));
            for (int n = 0; n < outputs; ++n) {
                const int ch = device->OutputToChannel(n);
                if (ch >= 0 && (device->GetFlags(ch) & kChannelFlagSource)) items.push_back({kSourceCode, ch});
            }
        }
        const CSiltaVideoChannelSet& video = device->Video();
        const int32_t videoAll = video.GetAllFlags();
        if (videoAll & kVideoFlagSource) {
            const int outputs = video.GetOutputCount();
            for (int n = 0; n < outputs; ++n) {
                const int ch = video.FindOutput(n);
                if (ch >= 0 && (video.GetFlags(ch) & kVideoFlagSource)) items.push_back({kVideoSourceCode, ch});
            }
        }
        if (videoAll & kVideoFlagName) {
            const int count = GetVideoChannelCount(device->typeCode);
            for (int ch = 0; ch < count; ++ch) {
                if (video.GetFlags(ch) & kVideoFlagName) items.push_back({kVideoNameCode, ch});
            }
        }
    }
    for (const PushItem& item : items) {
        if (!sendingAllowed_.load(std::memory_order_acquire)) return true;
        switch (PushItemOf(slot, identity, item, renames)) {
        case SendResult::Failed: return false;
        case SendResult::SlotGone: return true;
        case SendResult::Sent:
        case SendResult::Skipped: break;
        }
    }
    return true;
}

CSiltaSSessionOnline::SendResult CSiltaSSessionOnline::PushItemOf(int slot, const CSiltaDevice* identity,
                                                                   const PushItem& item, bool renames) {
    CSiltaBufferCommand frame(item.code);
    {
        CSiltaNetworkLock lock(*network_);
        // An update may have replaced or removed the device since the items were taken.
        CSiltaDevice* device = network_->GetDevice(slot);
        if (device != identity || !device->onlineFlag) return SendResult::SlotGone;
        if (!(ItemFlags(*device, item.code, item.channel) & FlagOf(item.code))) return SendResult::Skipped;
        ClearItemFlag(*device, item.code, item.channel);
        // A value the wire cannot carry (a name too long for its count) would fail the
        // same way on every pass: it is dropped.
        if (!WriteItem(*device, uint8_t(slot), item.code, item.channel, frame)) return SendResult::Skipped;
        if (renames && IsRename(item.code)) {
            std::u16string name =
                IsVideo(item.code) ? device->Video().GetName(item.channel) : device->GetName(item.channel);
            namesInFlight_.Sent(uint8_t(slot), NameKindOf(item.code), item.channel, std::move(name));
        }
    }
    frame.SetFrameLength();
    if (Send(frame)) return SendResult::Sent;
    CSiltaNetworkLock lock(*network_);
    if (renames && IsRename(item.code)) namesInFlight_.Unsent(uint8_t(slot), NameKindOf(item.code), item.channel);
    if (CSiltaDevice* device = network_->GetDevice(slot); device == identity) {
        SetItemFlag(*device, item.code, item.channel);
    }
    return SendResult::Failed;
}

bool CSiltaSSessionOnline::PushQueue() {
    while (sendingAllowed_.load(std::memory_order_acquire)) {
        std::shared_ptr<CCmd> command;
        {
            CSiltaNetworkLock lock(*network_);
            if (network_->commandQueue.empty()) return true;
            command = network_->commandQueue.front();
        }
        auto removeHead = [&] {
            CSiltaNetworkLock lock(*network_);
            auto& queue = network_->commandQueue;
            if (!queue.empty() && queue.front() == command) queue.pop_front();
        };
        CSiltaBufferCommand frame;
        ErrorReport report;
        if (!command || !command->WriteRequest(*network_, frame, report)) {
            // It would fail the same way again: logged once and dropped.
            removeHead();
            if (command) SendLog(std::move(report.text), report.caption, 1);
            continue;
        }
        if (!Send(frame)) return false;  // stays at the head for the next pass
        removeHead();
    }
    return true;
}

bool CSiltaSSessionOnline::Send(const CSiltaDataBuffer& frame) { return SendAll(frame, pushSocket_); }

}  // namespace silta
