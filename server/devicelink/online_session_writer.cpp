// The writer thread: sends what the server's commands marked dirty. A flag is cleared
// under the network lock before its send and set again when the send fails, so a change
// made during the transfer leaves the item dirty and the change event wakes the writer
// for it again. Requests are built under the network lock, which is released for every
// transfer; the holder's transfer lock is held for a whole pass.

#include <chrono>
#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/online_session.h"
#include "server/devicelink/session_channels.h"
#include "server/devicelink/writer_backoff.h"

namespace silta {
namespace {

// Bits of the per-channel flags that are sent one channel at a time, tested by WriteDevice and
// cleared by WriteSingleAnalog. They share no bit with kAllAnalog, so flags of 0x11 start both
// analog writers: 0x11 & 0x85 is 0x01 and 0x11 & 0x50 is 0x10.
constexpr uint8_t kSingleAnalog = kChannelFlagGainPad | kChannelFlagPhantom | 0x80;  // 0x85
constexpr uint8_t kSingleRoute = kChannelFlagSource;
constexpr uint16_t kAllAnalog = kDirtyAnalog | kDirtyAnalog2;  // 0x50
// The flush masks join the single-channel bits to the device-wide ones because FlushDirtyDevices
// has no single-channel path. One channel with flag 0x04 already matches 0xD5 and has all analog
// blocks of its device sent.
constexpr uint32_t kFlushAnalog = kAllAnalog | kSingleAnalog;  // 0xD5
constexpr uint32_t kFlushMaps = kDirtyOutputMaps | kSingleRoute;  // 0x22

// Fills everything but the payload. The caller sets `source` to a view of its own local data,
// which must stay alive until Run returns. `count` must equal the number of entries in that view:
// 1 for a single channel, block.Count() for a whole block.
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

// Sleeps until a change is signalled, then repeats passes until one reports that nothing failed.
// Whoever clears writerEnabled_ must also signal changeEvent_, because the thread looks at the
// flag only after a wait or between the steps of a pass.
void CSiltaPSessionOnline::WriterWorker() {
    for (;;) {
        changeEvent_.Wait();
        // Checked before any lock is taken: a writer told to end never waits for the
        // transfer lock the poll thread may hold while it switches modes.
        if (!writerEnabled_.load()) return;
        // Made anew for each wake-up, so the pauses of an earlier run of failures do not carry
        // over to the next change.
        WritePassBackoff backoff;
        while (!WritePass()) {
            // Something could not be sent: try again on the next change or after a
            // growing pause, not back to back (the poll thread needs the port too).
            (void)changeEvent_.Wait(backoff.After(WritePassResult::SomeFailed));
            if (!writerEnabled_.load()) return;
        }
    }
}

// Asked before each request, since the device can go offline or the writer be told to end while
// the previous transfer runs. A flush passes over writerEnabled_ and still sends with the writer
// disabled, but the device must be online in either case. configuration_ must be set.
bool CSiltaPSessionOnline::MaySend(uint8_t slot, bool flush) {
    if (!flush && !writerEnabled_.load()) return false;
    CSiltaNetwork& network = *configuration_.load();
    CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    return device && device->onlineFlag;
}

// False asks WriterWorker for another pass after a pause. Without a configuration there is nothing
// to retry, so the result is true and the thread goes back to waiting. A device that fails does
// not keep the later slots from being tried.
bool CSiltaPSessionOnline::WritePass() {
    if (!configuration_.load()) return true;
    bool allSent = true;
    std::lock_guard transfer(holder_.TransferLock());
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        // Ending early is not a failure: the result covers only the slots visited, and the flags
        // of the others stay set.
        if (!writerEnabled_.load()) break;
        if (!WriteDevice(slot)) allSent = false;
    }
    return allSent;
}

// Takes one snapshot of the flags to choose the writers to run. The network lock is released
// before they start, so each writer looks the device up again and reads the current values itself.
// An empty slot counts as done.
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
    bool ok = true;
    // Each step runs even when an earlier one failed, so a refused analog write does not hold back
    // the routes or the video map.
    if ((flags & kSingleAnalog) && !WriteSingleAnalog(slot)) ok = false;
    if ((flags & kSingleRoute) && !WriteSingleRoutes(slot)) ok = false;
    if ((flags & kAllAnalog) && !WriteAllAnalog(slot, false)) ok = false;
    if ((flags & kDirtyOutputMaps) && !WriteAllMaps(slot, false)) ok = false;
    if (((flags & kDirtyVideoMap) || (videoFlags & kVideoFlagSource)) && !WriteVideo(slot, false)) ok = false;
    return ok;
}

// Sends each channel that has a kSingleAnalog flag as a request of its own. The block layout is
// taken once, together with the device type it belongs to; later look-ups check that type, because
// another device may have taken the slot between two transfers.
bool CSiltaPSessionOnline::WriteSingleAnalog(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    std::vector<ChannelBlock> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        type = device->typeCode;
        blocks = AnalogBlocks(*device);
    }
    bool ok = true;
    for (const ChannelBlock& block : blocks) {
        for (size_t i = 0; i < block.channels.size(); ++i) {
            // Stopping here leaves the flags of the remaining channels set, and `ok` still tells
            // of a failure among the channels already tried.
            if (!MaySend(slot, false)) return ok;
            const int ch = block.channels[i];
            AnalogChannelSetting item;
            uint8_t cleared = 0;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice* device = OnlineDevice(network, slot, type);
                if (!device) return ok;
                // Remembers exactly which bits were set, so that a failure puts back those and no
                // others: flags of 0x84 are cleared as 0x84 and restored as 0x84, without marking
                // bit 0x01. The value is read under the same lock as the clearing, so a later
                // change sets its flag anew.
                cleared = uint8_t(device->GetFlags(ch) & kSingleAnalog);
                if (!cleared) continue;
                item = AnalogEntryOf(*device, ch);
                device->ClearFlags(ch, cleared);
            }
            // Narrows the block to one channel while keeping its param1. In a block that starts at
            // channel 8, the entry at i = 3 is written with firstChannel 11 and count 1.
            ChannelBlock one = block;
            one.firstChannel = uint16_t(block.firstChannel + i);
            DeviceInstruction in = BlockWrite(kInstrAnalogSettingWrite, slot, one, 1);
            in.source = std::span<const AnalogChannelSetting>(&item, 1);
            if (Run(in)) continue;
            ok = false;
            CSiltaNetworkLock lock(network);
            // The lock was free during the transfer, so the device is looked up again. The flags
            // go back only to a device of the same type, as channel numbers of the old layout may
            // mean nothing on another.
            if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
                device->SetFlags(ch, cleared);
        }
    }
    return ok;
}

// Works as WriteSingleAnalog does, with kSingleRoute as the only flag. A failed channel is marked
// again and the loop goes on with the next one.
bool CSiltaPSessionOnline::WriteSingleRoutes(uint8_t slot) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    std::vector<std::pair<uint8_t, ChannelBlock>> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        type = device->typeCode;
        // Each block is paired with its instruction number, so the ordinary and the MADICAT maps,
        // which are written by different instructions, can share one sending loop.
        for (ChannelBlock& b : OutputMapBlocks(*device)) blocks.emplace_back(kInstrAudioOutputMapWrite, std::move(b));
        for (ChannelBlock& b : MadiCatMapBlocks(*device))
            blocks.emplace_back(kInstrAudioOutputMapMADICATWrite, std::move(b));
    }
    bool ok = true;
    for (const auto& [number, block] : blocks) {
        for (size_t i = 0; i < block.channels.size(); ++i) {
            if (!MaySend(slot, false)) return ok;
            const int ch = block.channels[i];
            CSiltaChannelSource source;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice* device = OnlineDevice(network, slot, type);
                if (!device) return ok;
                if (!(device->GetFlags(ch) & kSingleRoute)) continue;
                device->GetSource(ch, source);
                device->ClearFlags(ch, kSingleRoute);
            }
            ChannelBlock one = block;
            one.firstChannel = uint16_t(block.firstChannel + i);
            DeviceInstruction in = BlockWrite(number, slot, one, 1);
            in.source = std::span<const CSiltaChannelSource>(&source, 1);
            if (Run(in)) continue;
            ok = false;
            CSiltaNetworkLock lock(network);
            if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
                device->SetFlags(ch, kSingleRoute);
        }
    }
    return ok;
}

// Sends all analog blocks of a device, whichever channels changed. In a normal pass it clears and
// restores the device-wide bits; in a flush it leaves dirtyWord alone and gives up at the first
// failure.
bool CSiltaPSessionOnline::WriteAllAnalog(uint8_t slot, bool flush) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    std::vector<ChannelBlock> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        type = device->typeCode;
        blocks = AnalogBlocks(*device);
    }
    bool failed = false;
    for (const ChannelBlock& block : blocks) {
        // A device that went offline ends the loop without counting as a failure; only a request
        // that Run refuses makes the result false.
        if (!MaySend(slot, flush)) break;
        std::vector<AnalogChannelSetting> items;
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* device = OnlineDevice(network, slot, type);
            if (!device) break;
            // One pair of bits stands for all blocks. If the second of three blocks fails, the
            // bits are set again, the third block is sent without clearing them, and the next pass
            // sends all three.
            if (!flush && !failed) device->dirtyWord = uint16_t(device->dirtyWord & ~kAllAnalog);
            // Entries follow the order of block.channels, because the request names only the first
            // channel and a count.
            for (int ch : block.channels) items.push_back(AnalogEntryOf(*device, ch));
        }
        DeviceInstruction in = BlockWrite(kInstrAnalogSettingWrite, slot, block, block.Count());
        in.source = std::span<const AnalogChannelSetting>(items);
        if (Run(in)) continue;
        if (flush) return false;
        failed = true;
        CSiltaNetworkLock lock(network);
        if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
            device->dirtyWord = uint16_t(device->dirtyWord | kAllAnalog);
    }
    return !failed;
}

// Sends the ordinary output maps and then the MADICAT maps, both covered by the one bit
// kDirtyOutputMaps. Its handling of `flush` matches WriteAllAnalog.
bool CSiltaPSessionOnline::WriteAllMaps(uint8_t slot, bool flush) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    std::vector<std::pair<uint8_t, ChannelBlock>> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        type = device->typeCode;
        for (ChannelBlock& b : OutputMapBlocks(*device)) blocks.emplace_back(kInstrAudioOutputMapWrite, std::move(b));
        for (ChannelBlock& b : MadiCatMapBlocks(*device))
            blocks.emplace_back(kInstrAudioOutputMapMADICATWrite, std::move(b));
    }
    // Like the analog blocks: the bit is cleared before each request only while none of
    // this device's requests has failed, so a later success cannot hide an earlier loss.
    bool failed = false;
    for (const auto& [number, block] : blocks) {
        if (!MaySend(slot, flush)) break;
        // Sized before the lock is taken, since GetSource fills an existing element by reference.
        std::vector<CSiltaChannelSource> sources(block.channels.size());
        {
            CSiltaNetworkLock lock(network);
            CSiltaDevice* device = OnlineDevice(network, slot, type);
            if (!device) break;
            if (!flush && !failed) device->dirtyWord = uint16_t(device->dirtyWord & ~kDirtyOutputMaps);
            for (size_t i = 0; i < block.channels.size(); ++i) device->GetSource(block.channels[i], sources[i]);
        }
        DeviceInstruction in = BlockWrite(number, slot, block, block.Count());
        in.source = std::span<const CSiltaChannelSource>(sources);
        if (Run(in)) continue;
        if (flush) return false;
        failed = true;
        CSiltaNetworkLock lock(network);
        if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
            device->dirtyWord = uint16_t(device->dirtyWord | kDirtyOutputMaps);
    }
    return !failed;
}

// Has two modes: whole blocks for a flush or a set kDirtyVideoMap, otherwise only the channels
// flagged kVideoFlagSource, one request each. Video sources are plain int32_t values held by
// device->Video(), with flags apart from those of the audio channels.
bool CSiltaPSessionOnline::WriteVideo(uint8_t slot, bool flush) {
    CSiltaNetwork& network = *configuration_.load();
    DeviceTypeCode type = kNoDeviceType;
    bool whole = flush;
    std::vector<ChannelBlock> blocks;
    {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* device = network.GetDevice(slot);
        if (!device) return true;
        type = device->typeCode;
        // Read again here rather than handed over by WriteDevice, so a device-wide change made
        // since its snapshot still selects whole blocks.
        whole = whole || (device->dirtyWord & kDirtyVideoMap);
        blocks = VideoMapBlocks(*device);
    }
    if (whole) {
        // Cleared before the sends (not after them) so that a change made meanwhile
        // stays dirty; set again when either half failed.
        bool failed = false;
        for (const ChannelBlock& block : blocks) {
            // Reports an earlier failed block even when the device has since gone offline, so the
            // pass is repeated.
            if (!MaySend(slot, flush)) return !failed;
            std::vector<int32_t> sources;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice* device = OnlineDevice(network, slot, type);
                if (!device) return !failed;
                if (!flush && !failed) device->dirtyWord = uint16_t(device->dirtyWord & ~kDirtyVideoMap);
                for (int ch : block.channels) sources.push_back(device->Video().GetSource(ch));
            }
            DeviceInstruction in = BlockWrite(kInstrVideoOutputMapWrite, slot, block, block.Count());
            in.source = std::span<const int32_t>(sources);
            if (Run(in)) continue;
            if (flush) return false;
            failed = true;
            CSiltaNetworkLock lock(network);
            if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
                device->dirtyWord = uint16_t(device->dirtyWord | kDirtyVideoMap);
        }
        return !failed;
    }
    // Reached only when `flush` is false, which is why MaySend is called with false and flags are
    // cleared without a further test.
    bool ok = true;
    for (const ChannelBlock& block : blocks) {
        for (size_t i = 0; i < block.channels.size(); ++i) {
            if (!MaySend(slot, false)) return ok;
            const int ch = block.channels[i];
            int32_t source = -1;
            {
                CSiltaNetworkLock lock(network);
                CSiltaDevice* device = OnlineDevice(network, slot, type);
                if (!device) return ok;
                if (!(device->Video().GetFlags(ch) & kVideoFlagSource)) continue;
                source = device->Video().GetSource(ch);
                (void)device->Video().ClearFlags(ch, kVideoFlagSource);
            }
            ChannelBlock one = block;
            one.firstChannel = uint16_t(block.firstChannel + i);
            DeviceInstruction in = BlockWrite(kInstrVideoOutputMapWrite, slot, one, 1);
            in.source = std::span<const int32_t>(&source, 1);
            if (Run(in)) continue;
            ok = false;
            CSiltaNetworkLock lock(network);
            if (CSiltaDevice* device = network.GetDevice(slot); device && device->typeCode == type)
                (void)device->Video().SetFlags(ch, kVideoFlagSource);
        }
    }
    return ok;
}

// Sends pending changes of the online devices on the calling thread, whether or not the writer is
// enabled. The first failure ends it with false and leaves later slots unsent. It clears no flags,
// so the same items still count as dirty for the next writer pass. Unlike WritePass it does not
// test configuration_, which must be set before the call.
bool CSiltaPSessionOnline::FlushDirtyDevices() {
    CSiltaNetwork& network = *configuration_.load();
    std::lock_guard transfer(holder_.TransferLock());
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        uint32_t flags = 0;
        int32_t videoFlags = 0;
        {
            CSiltaNetworkLock lock(network);
            const CSiltaDevice* device = network.GetDevice(slot);
            // Offline devices are skipped without making the flush fail, and their flags stay set.
            if (!device || !device->onlineFlag) continue;
            flags = device->GetAllFlags();
            videoFlags = device->Video().GetAllFlags();
        }
        if ((flags & kFlushAnalog) && !WriteAllAnalog(slot, true)) return false;
        if ((flags & kFlushMaps) && !WriteAllMaps(slot, true)) return false;
        if (((flags & kDirtyVideoMap) || (videoFlags & kVideoFlagSource)) && !WriteVideo(slot, true)) return false;
    }
    return true;
}

}  // namespace silta
