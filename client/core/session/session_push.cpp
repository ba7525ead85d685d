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

uint8_t CodeOf(EditedValue what) {
    switch (what) {
    case EditedValue::kName: return ToByte(CommandCode::NameWrite);
    case EditedValue::kGainPad: return ToByte(CommandCode::GainWrite);
    case EditedValue::kPhantom: return ToByte(CommandCode::PhantomWrite);
    case EditedValue::kSource: return ToByte(CommandCode::AudioOutputMapWrite);
    case EditedValue::kVideoName: return ToByte(CommandCode::VideoNameWrite);
    case EditedValue::kVideoSource: return ToByte(CommandCode::VideoOutputMapWrite);
    }
    return 0;
}

// The body of one session command from the device's current values.
bool WriteItem(const CSiltaDevice& device, const EditKey& key, CSiltaDataBuffer& frame) {
    const uint8_t slot = key.slot;
    const uint32_t ch = uint32_t(key.channel);
    const EditValue v = ValueOf(device, key);
    switch (key.what) {
    case EditedValue::kGainPad: return GainWriteMessage{slot, ch, uint8_t(v.number), v.pad}.Write(frame);
    case EditedValue::kPhantom: return PhantomWriteMessage{slot, ch, uint8_t(v.number)}.Write(frame);
    case EditedValue::kName:
    case EditedValue::kVideoName: return NameWriteMessage{slot, ch, v.name}.Write(frame);
    case EditedValue::kSource: return AudioOutputMapWriteMessage{slot, ch, v.source}.Write(frame);
    case EditedValue::kVideoSource: return VideoOutputMapWriteMessage{slot, ch, uint32_t(v.number)}.Write(frame);
    }
    return false;
}

// Whether the server answers this write: it drops, without an echo, a write the account
// has no right to and a name for a channel the device does not have.
bool Answered(const CSiltaDevice& device, const EditKey& key, const CSiltaPrivileges& who) {
    const auto may = [&](uint32_t right) { return CSiltaPrivileges::HasRights(key.slot, who, right); };
    switch (key.what) {
    case EditedValue::kGainPad: return may(kRightGain) || may(kRightPad);
    case EditedValue::kPhantom: return may(kRightPhantom);
    case EditedValue::kSource:
    case EditedValue::kVideoSource: return may(kRightMatrix);
    case EditedValue::kName:
        return may(kRightLocalSettings) && HasChannel(device, key);
    case EditedValue::kVideoName: return may(kRightLocalSettings);
    }
    return false;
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
    std::vector<EditKey> items;
    const CSiltaDevice* identity = nullptr;
    {
        CSiltaNetworkLock lock(*network_);
        const CSiltaDevice* device = network_->GetDevice(slot);
        // A device that is not present keeps its flags until it is again.
        if (!device || !device->onlineFlag) return true;
        identity = device;
        ForEachMarked(*device, uint8_t(slot), [&](const EditKey& key) { items.push_back(key); });
    }
    const CSiltaPrivileges who = server_->Privileges();
    for (const EditKey& item : items) {
        if (!sendingAllowed_.load(std::memory_order_acquire)) return true;
        switch (PushItemOf(identity, item, who)) {
        case SendResult::Failed: return false;
        case SendResult::SlotGone: return true;
        case SendResult::Sent:
        case SendResult::Skipped: break;
        }
    }
    return true;
}

CSiltaSSessionOnline::SendResult CSiltaSSessionOnline::PushItemOf(const CSiltaDevice* identity, const EditKey& item,
                                                                   const CSiltaPrivileges& who) {
    CSiltaBufferCommand frame(CodeOf(item.what));
    {
        CSiltaNetworkLock lock(*network_);
        // An update may have replaced or removed the device since the items were taken.
        CSiltaDevice* device = network_->GetDevice(item.slot);
        if (device != identity || !device->onlineFlag) return SendResult::SlotGone;
        if (!IsMarked(*device, item)) return SendResult::Skipped;
        Unmark(*device, item);
        // A value the wire cannot carry (a name too long for its count) would fail the
        // same way on every pass: it is dropped.
        const bool written = WriteItem(*device, item, frame);
        edits_.Sent(*device, item, written && Answered(*device, item, who));
        if (!written) return SendResult::Skipped;
    }
    frame.SetFrameLength();
    if (Send(frame)) return SendResult::Sent;
    CSiltaNetworkLock lock(*network_);
    edits_.Unsent(item);
    if (CSiltaDevice* device = network_->GetDevice(item.slot); device == identity) Mark(*device, item);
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
