// The writer thread: sends what the server's commands marked dirty. A flag is cleared
// under the network lock before its send and set again when the send fails, so a change
// made during the transfer leaves the item dirty and the change event wakes the writer
// for it again. Requests are built under the network lock, which is released for every
// transfer; the holder's transfer lock is held for a whole pass.

#include <chrono>
#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/reader/pending_changes.h"
#include "server/devicelink/session/online_session.h"
#include "server/devicelink/session/session_channels.h"
#include "server/devicelink/writer/writer_backoff.h"

namespace silta {
namespace {

constexpr uint8_t kSingleAnalog = kChannelFlagGainPad | kChannelFlagPhantom | 0x80;  // 0x85
constexpr uint8_t kSingleRoute = kChannelFlagSource;
constexpr uint16_t kAllAnalog = kDirtyAnalog | kDirtyAnalog2;  // 0x50
constexpr uint32_t kFlushAnalog = kAllAnalog | kSingleAnalog;  // 0xD5
constexpr uint32_t kFlushMaps = kDirtyOutputMaps | kSingleRoute;  // 0x22

DeviceInstruction BlockWrite(uint8_t number, uint8_t slot, const ChannelBlock& block, uint8_t count) {
    DeviceInstruction in;
    in.number = number;
    in.deviceId = slot;
    in.param1 = block.param1;
    in.firstChannel = block.firstChannel;
    in.count = count;
    return in;
}

}  // namespace

void CSiltaPSessionOnline::WriterWorker() {
    for (;;) {
        changeEvent_.Wait();
        // Checked before any lock is taken: a writer told to end never waits for the
        // transfer lock the poll thread may hold while it switches modes.
        if (!writerEnabled_.load()) return;
        WritePassBackoff backoff;
        while (!WritePass()) {
            // Something could not be sent: the device, or the whole ring, may be gone,
            // which only the poll's status read tells. The pause is served whole, even
            // when a change comes meanwhile (the next pass sends it too), so that the
            // poll thread waiting for the port gets it.
            using Clock = std::chrono::steady_clock;
            const Clock::time_point end = Clock::now() + backoff.After(WritePassResult::SomeFailed);
            for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
                (void)changeEvent_.Wait(std::chrono::ceil<std::chrono::milliseconds>(end - now));
                if (!writerEnabled_.load()) return;
            }
        }
    }
}

bool CSiltaPSessionOnline::MaySend(uint8_t slot, bool flush) {
    if (!flush && !writerEnabled_.load()) return false;
    CSiltaNetwork& network = *configuration_.load();
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    return device && device->onlineFlag;
}

bool CSiltaPSessionOnline::WritePass() {
    if (!configuration_.load()) return true;
    std::lock_guard transfer(holder_.TransferLock());
    // A failed send ends the pass: with the port silent every device's would fail, each
    // after all its tries, while the poll that would notice waits for the port. The next
    // pass begins with the device after it, so one that refuses holds back no other.
    for (uint8_t n = 0; n < CSiltaNetwork::kSlotCount; ++n) {
        if (!writerEnabled_.load()) break;
        const uint8_t slot = uint8_t((writeFrom_ + n) % CSiltaNetwork::kSlotCount);
        if (WriteDevice(slot)) continue;
        writeFrom_ = uint8_t((slot + 1) % CSiltaNetwork::kSlotCount);
        return false;
    }
    return true;
}

bool CSiltaPSessionOnline::WriteDevice(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    uint32_t flags = 0;
    int32_t videoFlags = 0;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        flags = device->GetAllFlags();
        videoFlags = device->Video().GetAllFlags();
    }
    // The first failure ends the device's turn in this pass (SendFlaggedChannels).
    if (!WriteWaitingGlobalSetup(slot, false)) return false;
    if ((flags & kSingleAnalog) && !WriteSingleAnalog(slot)) return false;
    if ((flags & kSingleRoute) && !WriteSingleRoutes(slot)) return false;
    if ((flags & kAllAnalog) && !WriteAllAnalog(slot, false)) return false;
    if ((flags & kDirtyOutputMaps) && !WriteAllMaps(slot, false)) return false;
    if (((flags & kDirtyVideoMap) || (videoFlags & kVideoFlagSource)) && !WriteVideo(slot, false)) return false;
    return true;
}

bool CSiltaPSessionOnline::WriteWaitingGlobalSetup(uint8_t slot, bool flush) {
    CSiltaNetwork& network = *configuration_.load();
    CSiltaGlobalSetup setup;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device || !device->onlineFlag || !device->globalSetupWaiting) return true;
        setup = device->globalSetup;
    }
    if (!MaySend(slot, flush)) return true;
    if (!Run({.number = kInstrSystemSetupWrite, .deviceId = slot, .source = &setup.system}) ||
        !Run({.number = kInstrAudioInputMapWrite, .deviceId = slot, .source = &setup.inputMap}))
        return false;  // it waits on: the next pass, or the scan that next finds the device
    CSiltaNetworkLock lock(network);
    // Unless another Send changed it meanwhile: that setup waits for the next pass.
    if (CSiltaDevice* device = network.GetDevice(slot); device && device->globalSetup == setup)
        device->globalSetupWaiting = 0;
    return true;
}

template <class Make>
bool CSiltaPSessionOnline::DeviceBlocks(uint8_t slot, Make make, DeviceTypeCode& type, NumberedBlocks& blocks) {
    CSiltaNetwork& network = *configuration_.load();
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    if (!device) return false;
    type = device->typeCode;
    make(*device, blocks);
    return true;
}

template <class Item, class Take, class Restore>
bool CSiltaPSessionOnline::SendFlaggedChannels(uint8_t slot, DeviceTypeCode type, const NumberedBlocks& blocks,
                                               Take take, Restore restore) {
    CSiltaNetwork& network = *configuration_.load();
    for (const auto& [number, block] : blocks) {
        for (size_t i = 0; i < block.channels.size(); ++i) {
            if (!MaySend(slot, false)) return true;
            const int ch = block.channels[i];
            Item item{};
            int32_t cleared = 0;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice* device = OnlineDevice(network, slot, type);
                if (!device) return true;
                cleared = take(*device, ch, item);
                if (!cleared) continue;
            }
            ChannelBlock one = block;
            one.firstChannel = uint16_t(block.firstChannel + i);
            DeviceInstruction in = BlockWrite(number, slot, one, 1);
            in.source = std::span<const Item>(&item, 1);
            if (Run(in)) continue;
            // A device that did not take one write is not sent the rest in this pass:
            // each failure costs every try's time-out while the pass holds the port,
            // and the poll must get in to see whether the device is still there.
            CSiltaNetworkLock lock(network);
            if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
                restore(*device, ch, cleared);
            return false;
        }
    }
    return true;
}

template <class Item, class Gather>
bool CSiltaPSessionOnline::SendWholeBlocks(uint8_t slot, DeviceTypeCode type, const NumberedBlocks& blocks, bool flush,
                                           uint16_t dirtyBit, Gather gather) {
    CSiltaNetwork& network = *configuration_.load();
    // The bit is cleared before each request (not after the sends, so a change made
    // meanwhile stays dirty); a failure sets it again and ends the sends, so a later
    // success cannot hide the loss.
    for (const auto& [number, block] : blocks) {
        if (!MaySend(slot, flush)) break;
        std::vector<Item> items;
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* device = OnlineDevice(network, slot, type);
            if (!device) break;
            if (!flush) device->dirtyWord = uint16_t(device->dirtyWord & ~dirtyBit);
            for (int ch : block.channels) items.push_back(gather(*device, ch));
        }
        DeviceInstruction in = BlockWrite(number, slot, block, block.Count());
        in.source = std::span<const Item>(items);
        if (Run(in)) continue;
        if (flush) return false;
        CSiltaNetworkLock lock(network);
        if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
            device->dirtyWord = uint16_t(device->dirtyWord | dirtyBit);
        return false;  // the rest waits for the next pass, as in SendFlaggedChannels
    }
    return true;
}

namespace {

using NumberedBlocks = std::vector<std::pair<uint8_t, ChannelBlock>>;

void AnalogRequests(const CSiltaDevice& device, NumberedBlocks& blocks) {
    for (ChannelBlock& b : AnalogBlocks(device)) blocks.emplace_back(kInstrAnalogSettingWrite, std::move(b));
}

void MapRequests(const CSiltaDevice& device, NumberedBlocks& blocks) {
    for (ChannelBlock& b : OutputMapBlocks(device)) blocks.emplace_back(kInstrAudioOutputMapWrite, std::move(b));
    for (ChannelBlock& b : MadiCatMapBlocks(device)) blocks.emplace_back(kInstrAudioOutputMapMADICATWrite, std::move(b));
}

void VideoRequests(const CSiltaDevice& device, NumberedBlocks& blocks) {
    for (ChannelBlock& b : VideoMapBlocks(device)) blocks.emplace_back(kInstrVideoOutputMapWrite, std::move(b));
}

CSiltaChannelSource SourceOf(const CSiltaDevice& device, int ch) {
    CSiltaChannelSource source;
    device.GetSource(ch, source);
    return source;
}

}  // namespace

bool CSiltaPSessionOnline::WriteSingleAnalog(uint8_t slot) {
    DeviceTypeCode type = kNoDeviceType;
    NumberedBlocks blocks;
    if (!DeviceBlocks(slot, AnalogRequests, type, blocks)) return true;
    return SendFlaggedChannels<AnalogChannelSetting>(
        slot, type, blocks,
        [](CSiltaDevice& d, int ch, AnalogChannelSetting& item) -> int32_t {
            const uint8_t cleared = uint8_t(d.GetFlags(ch) & kSingleAnalog);
            if (cleared) {
                item = AnalogEntryOf(d, ch);
                d.ClearFlags(ch, cleared);
            }
            return cleared;
        },
        [](CSiltaDevice& d, int ch, int32_t cleared) { d.SetFlags(ch, uint8_t(cleared)); });
}

bool CSiltaPSessionOnline::WriteSingleRoutes(uint8_t slot) {
    DeviceTypeCode type = kNoDeviceType;
    NumberedBlocks blocks;
    if (!DeviceBlocks(slot, MapRequests, type, blocks)) return true;
    return SendFlaggedChannels<CSiltaChannelSource>(
        slot, type, blocks,
        [](CSiltaDevice& d, int ch, CSiltaChannelSource& item) -> int32_t {
            if (!(d.GetFlags(ch) & kSingleRoute)) return 0;
            item = SourceOf(d, ch);
            d.ClearFlags(ch, kSingleRoute);
            return kSingleRoute;
        },
        [](CSiltaDevice& d, int ch, int32_t) { d.SetFlags(ch, kSingleRoute); });
}

bool CSiltaPSessionOnline::WriteAllAnalog(uint8_t slot, bool flush) {
    DeviceTypeCode type = kNoDeviceType;
    NumberedBlocks blocks;
    if (!DeviceBlocks(slot, AnalogRequests, type, blocks)) return true;
    return SendWholeBlocks<AnalogChannelSetting>(slot, type, blocks, flush, kAllAnalog, AnalogEntryOf);
}

bool CSiltaPSessionOnline::WriteAllMaps(uint8_t slot, bool flush) {
    DeviceTypeCode type = kNoDeviceType;
    NumberedBlocks blocks;
    if (!DeviceBlocks(slot, MapRequests, type, blocks)) return true;
    return SendWholeBlocks<CSiltaChannelSource>(slot, type, blocks, flush, kDirtyOutputMaps, SourceOf);
}

bool CSiltaPSessionOnline::WriteVideo(uint8_t slot, bool flush) {
    DeviceTypeCode type = kNoDeviceType;
    NumberedBlocks blocks;
    bool whole = flush;
    if (!DeviceBlocks(
            slot,
            [&](const CSiltaDevice& d, NumberedBlocks& out) {
                whole = whole || (d.dirtyWord & kDirtyVideoMap);
                VideoRequests(d, out);
            },
            type, blocks))
        return true;
    if (whole) {
        return SendWholeBlocks<int32_t>(slot, type, blocks, flush, kDirtyVideoMap,
                                        [](CSiltaDevice& d, int ch) { return d.Video().GetSource(ch); });
    }
    return SendFlaggedChannels<int32_t>(
        slot, type, blocks,
        [](CSiltaDevice& d, int ch, int32_t& item) -> int32_t {
            if (!(d.Video().GetFlags(ch) & kVideoFlagSource)) return 0;
            item = d.Video().GetSource(ch);
            (void)d.Video().ClearFlags(ch, kVideoFlagSource);
            return kVideoFlagSource;
        },
        [](CSiltaDevice& d, int ch, int32_t) { (void)d.Video().SetFlags(ch, kVideoFlagSource); });
}

bool CSiltaPSessionOnline::FlushDirtyDevices() {
    CSiltaNetwork& network = *configuration_.load();
    std::lock_guard transfer(holder_.TransferLock());
    // The writer's pass the stop ended may not have reached a device: one on the ring
    // would otherwise keep another setup than the ring's until the next start. This pass
    // comes first so that no device's failed write below keeps it from the others; one
    // that does not take it still waits for that start, and the stop's warning names it.
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) (void)WriteWaitingGlobalSetup(slot, true);
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        uint32_t flags = 0;
        int32_t videoFlags = 0;
        {
            CSiltaNetworkLock lock(network);
            const CSiltaDevice* device = network.GetDevice(slot);
            if (!device || !device->onlineFlag) continue;
            flags = device->GetAllFlags();
            videoFlags = device->Video().GetAllFlags();
        }
        if ((flags & kFlushAnalog) && !WriteAllAnalog(slot, true)) return false;
        if ((flags & kFlushMaps) && !WriteAllMaps(slot, true)) return false;
        if (((flags & kDirtyVideoMap) || (videoFlags & kVideoFlagSource)) && !WriteVideo(slot, true)) return false;
        // The device holds all of it now; a mark kept would win over what it reports at
        // the next start.
        CSiltaNetworkLock lock(network);
        if (CSiltaDevice* device = network.GetDevice(slot)) DropPendingChanges(*device);
    }
    return true;
}

}  // namespace silta
