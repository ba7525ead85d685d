// The poll thread's per-tick reads: levels of every online device, and analog settings,
// video status and health of the devices chosen for this tick. Each request is built
// under the network lock, sent with only the holder's transfer lock held, and its reply
// applied under the network lock to the same device, if it is still there.

#include <algorithm>
#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/reader/pending_changes.h"
#include "server/devicelink/session/online_session.h"
#include "server/devicelink/session/session_channels.h"

namespace silta {
namespace {

constexpr uint32_t kAllAnalogPending = kDirtyAnalog | kDirtyAnalog2;

}  // namespace

CSiltaDevice* CSiltaPSessionOnline::OnlineDevice(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode type) {
    CSiltaDevice* device = network.GetDevice(slot);
    if (!device || !device->onlineFlag || device->typeCode != type) return nullptr;
    return device;
}

void CSiltaPSessionOnline::ReadLevels() {
    CSiltaNetwork* network = configuration_.load();
    if (!network) return;
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (!IsRunning()) return;
        std::lock_guard transfer(holder_.TransferLock());
        std::vector<LevelBlock> reads;
        DeviceTypeCode type = kNoDeviceType;
        {
            CSiltaNetworkLock lock(*network);
            const CSiltaDevice* device = network->GetDevice(slot);
            if (!device || !device->onlineFlag) continue;
            type = device->typeCode;
            reads = LevelBlocks(*device);
        }
        for (const LevelBlock& read : reads) {
            std::vector<int8_t> levels(read.block.channels.size());
            DeviceInstruction in;
            in.number = read.number;
            in.deviceId = slot;
            in.param1 = read.block.param1;
            in.firstChannel = read.block.firstChannel;
            in.count = read.block.Count();
            if (!Run(in, std::span<int8_t>(levels))) break;  // on to the next device
            CSiltaNetworkLock lock(*network);
            CSiltaDevice* device = OnlineDevice(*network, slot, type);
            if (!device) break;
            for (size_t i = 0; i < levels.size(); ++i) device->AddLevelSample(read.block.channels[i], levels[i]);
        }
    }
}

void CSiltaPSessionOnline::PollDevices(const std::vector<uint8_t>& ids) {
    CSiltaNetwork* network = configuration_.load();
    if (!network) return;
    for (uint8_t id : ids) {
        if (!IsRunning()) return;
        std::lock_guard transfer(holder_.TransferLock());
        {
            CSiltaNetworkLock lock(*network);
            const CSiltaDevice* device = network->GetDevice(id);
            if (!device || !device->onlineFlag) continue;
        }
        // A failed instruction moves on to the next device.
        if (!PollAnalog(id) || !IsRunning()) continue;
        if (!PollVideoStatus(id) || !IsRunning()) continue;
        (void)PollHealth(id);
    }
}

bool CSiltaPSessionOnline::PollAnalog(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    ChannelBlock block;
    std::vector<AnalogChannelSetting> items;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device || !device->onlineFlag || !HasAnalogChannels(device->typeCode)) return true;
        // A whole-device write is pending: the device still holds older values.
        if (device->GetAllFlags() & kAllAnalogPending) return true;
        const std::vector<ChannelBlock> blocks = AnalogBlocks(*device);
        if (blocks.empty()) return true;
        type = device->typeCode;
        block = blocks.front();  // the first 64 analog channels
        for (int ch : block.channels) {
            AnalogChannelSetting item;
            item.connectorKind = device->GetConnectorKind(ch);
            item.input = device->IsInput(ch) ? 1 : 0;
            items.push_back(item);
        }
    }
    DeviceInstruction in;
    in.number = kInstrAnalogSettingRead;
    in.deviceId = slot;
    in.firstChannel = block.firstChannel;
    in.count = block.Count();
    if (!Run(in, std::span<AnalogChannelSetting>(items))) return false;

    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = OnlineDevice(network, slot, type);
    if (!device) return true;
    std::vector<int> changed;
    for (size_t i = 0; i < items.size(); ++i)
        if (TakeAnalogReading(*device, block.channels[i], items[i])) changed.push_back(block.channels[i]);
    if (changed.empty()) return true;
    // Only the update that carries the change clears the flag: a later poll that finds
    // nothing new must not take back one that no update has carried yet.
    device->analogChanged = 1;
    // The short update form carries the inputs' values only; a change anywhere else goes
    // out in the full form.
    const std::vector<int> section = device->AnalogSectionChannels();
    for (int ch : changed) {
        if (std::find(section.begin(), section.end(), ch) == section.end()) {
            device->settingsReread = 1;
            break;
        }
    }
    return true;
}

bool CSiltaPSessionOnline::PollVideoStatus(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    std::vector<ChannelBlock> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device || !device->onlineFlag) return true;
        type = device->typeCode;
        blocks = VideoStatusBlocks(*device);
    }
    bool changed = false;
    for (const ChannelBlock& block : blocks) {
        std::vector<VideoStatusItem> items(block.channels.size());
        DeviceInstruction in;
        in.number = kInstrVideoStatusRead;
        in.deviceId = slot;
        in.firstChannel = block.firstChannel;
        in.count = block.Count();
        if (!Run(in, std::span<VideoStatusItem>(items))) return false;
        CSiltaNetworkLock lock(network);
        CSiltaDevice* device = OnlineDevice(network, slot, type);
        if (!device) return true;
        CSiltaVideoChannelSet& video = device->Video();
        for (size_t i = 0; i < items.size(); ++i) {
            const int ch = block.channels[i];
            CSiltaVideoChannelRecord rec;
            if (!video.GetRecord(ch, rec)) continue;
            const VideoStatusItem& got = items[i];
            if (rec.level == got.level && rec.statusValue == uint16_t(got.value) && rec.statusCode == got.subKind &&
                rec.statusFlag == got.flag)
                continue;
            rec.level = got.level;
            rec.statusValue = uint16_t(got.value);
            rec.kind = got.kind;
            rec.statusCode = got.subKind;
            rec.statusFlag = got.flag;
            (void)video.SetStatus(ch, rec);
            changed = true;
        }
    }
    CSiltaNetworkLock lock(network);
    // As for the analog values: cleared only by the update that carries the change.
    if (CSiltaDevice* device = OnlineDevice(network, slot, type); device && changed) device->videoChanged = 1;
    return true;
}

bool CSiltaPSessionOnline::PollHealth(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device || !device->onlineFlag || !ReportsHealth(device->typeCode)) return true;
        type = device->typeCode;
    }
    CSiltaHealth health;
    DeviceInstruction in;
    in.number = kInstrHealthRead;
    in.deviceId = slot;
    if (!Run(in, &health)) return false;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = OnlineDevice(network, slot, type);
    if (!device) return true;
    device->Health() = health;
    device->healthRead = 1;
    return true;
}

}  // namespace silta
