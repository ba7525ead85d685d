// Reading one online device's channel settings and its remaining settings blocks into
// the configuration, request by request, without holding the network lock across a
// transfer.

#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/reader/reader_device_exchange.h"
#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

// Everything the read needs from the device, collected under one lock. The requests run from this
// copy, so the channel tables are not walked again between transfers.
struct Plan {
    DeviceRef ref;
    std::vector<ChannelBlock> analog, outputs, madiCat, videoStatus, videoMap;
};

// Each read method owns its reply buffer, has the request built under the lock, and copies the
// buffer into the device once the lock is taken again. The lambdas hold the buffer by reference,
// which works because Exchange returns only after the last of them has run.
class DeviceReader {
public:
    DeviceReader(ScanParameters& p, const DeviceRef& ref) : p_(p), ref_(ref) {}

    // False when the device failed; a device that went away ends the read quietly.
    bool Ok(ExchangeResult r) {
        // Gone counts as success: the device was removed or retyped, which is no link failure. The
        // requests that follow end the same way in ExchangeWithDevice, before anything is sent.
        if (r == ExchangeResult::Gone) gone_ = true;
        return r != ExchangeResult::Failed;
    }
    bool Gone() const { return gone_; }

    template <typename Build, typename Apply>
    bool Exchange(Build&& build, Apply&& apply, const DeviceTarget& target) {
        return Ok(ExchangeWithDevice(*p_.configuration, ref_, p_.link, p_.holder, build, apply, target));
    }

    // Item i belongs to block.channels[i] both when the request is prepared and when the reply is
    // taken in, so the buffer must keep the block's size and order.
    bool Analog(const ChannelBlock& block) {
        std::vector<AnalogChannelSetting> items(block.channels.size());
        return Exchange(
            [&](CSiltaDevice& d) -> std::optional<DeviceInstruction> {
                // The connector kind and direction come from the configuration and are in the
                // items before the instruction runs. They are read in the build step because the
                // device may only be touched under the lock.
                for (size_t i = 0; i < items.size(); ++i) {
                    items[i].connectorKind = d.GetConnectorKind(block.channels[i]);
                    items[i].input = d.IsInput(block.channels[i]) ? 1 : 0;
                }
                return Block(kInstrAnalogSettingRead, block);
            },
            [&](CSiltaDevice& d) {
                for (size_t i = 0; i < items.size(); ++i) (void)TakeAnalogReading(d, block.channels[i], items[i]);
            },
            std::span<AnalogChannelSetting>(items));
    }

    // Serves the plain output maps and the MADI CAT maps, whose items have the same form. The
    // instruction number tells them apart, and for MADI CAT the block's param1 carries the group.
    bool Sources(uint8_t number, const ChannelBlock& block) {
        std::vector<CSiltaChannelSource> items(block.channels.size());
        return Exchange([&](CSiltaDevice&) -> std::optional<DeviceInstruction> { return Block(number, block); },
                        [&](CSiltaDevice& d) {
                            for (size_t i = 0; i < items.size(); ++i) TakeSourceReading(d, block.channels[i], items[i]);
                        },
                        std::span<CSiltaChannelSource>(items));
    }

    bool VideoStatus(const ChannelBlock& block) {
        std::vector<VideoStatusItem> items(block.channels.size());
        return Exchange(
            [&](CSiltaDevice&) -> std::optional<DeviceInstruction> { return Block(kInstrVideoStatusRead, block); },
            [&](CSiltaDevice& d) {
                for (size_t i = 0; i < items.size(); ++i) {
                    // A fresh record for each item, so nothing carries over from the channel
                    // before.
                    CSiltaVideoChannelRecord rec;
                    rec.level = items[i].level;
                    // Only the low 16 bits of the value are kept.
                    rec.statusValue = uint16_t(items[i].value);
                    rec.kind = items[i].kind;
                    rec.statusCode = items[i].subKind;
                    rec.statusFlag = items[i].flag;
                    (void)d.Video().SetStatus(block.channels[i], rec);
                }
            },
            std::span<VideoStatusItem>(items));
    }

    // The device-side number and the model channel differ here: the second block starts at device
    // channel 20 but holds model channels 60 to 79, so its item 3 goes to channel 63.
    bool VideoMap(const ChannelBlock& block) {
        std::vector<int32_t> items(block.channels.size());
        return Exchange(
            [&](CSiltaDevice&) -> std::optional<DeviceInstruction> {
                return Block(kInstrVideoOutputMapRead, block);
            },
            [&](CSiltaDevice& d) {
                // The device's unrouted output reads as 0xFFFF, the word a write of -1 sends.
                for (size_t i = 0; i < items.size(); ++i)
                    TakeVideoSourceReading(d, block.channels[i], items[i] == 0xFFFF ? -1 : items[i]);
            },
            std::span<int32_t>(items));
    }

    bool Rs485() {
        CSiltaRs485Setup setup;
        return Exchange([&](CSiltaDevice& d) -> std::optional<DeviceInstruction> {
                            // The buffer starts as the configuration's copy, so a field the reply
                            // does not fill keeps its value when the whole setup is stored back.
                            setup = d.rs485;
                            return Fixed(kInstrRS485SetupRead);
                        },
                        [&](CSiltaDevice& d) { d.rs485 = setup; }, &setup);
    }

    bool VideoSetup() {
        CSiltaLocalSettings settings;
        return Exchange([&](CSiltaDevice& d) -> std::optional<DeviceInstruction> {
                            settings = d.Settings();
                            return Fixed(kInstrVideoSetupRead);
                        },
                        [&](CSiltaDevice& d) {
                            // Only the two video parts go back. The other local settings in the
                            // copy may be out of date by now, since the lock was free during the
                            // transfer.
                            d.videoA = settings.videoA;
                            d.videoB = settings.videoB;
                        },
                        &settings);
    }

    bool Health() {
        CSiltaHealth health;
        return Exchange([&](CSiltaDevice& d) -> std::optional<DeviceInstruction> {
                            // Seeded from the device for the same reason as the RS485 setup: the
                            // whole record is written back afterwards.
                            health = d.Health();
                            return Fixed(kInstrHealthRead);
                        },
                        [&](CSiltaDevice& d) { d.Health() = health; }, &health);
    }

private:
    DeviceInstruction Fixed(uint8_t number) const { return {.number = number, .deviceId = ref_.id}; }
    // The count travels in one byte, so a block may hold at most 255 channels; 256 would be sent
    // as 0.
    DeviceInstruction Block(uint8_t number, const ChannelBlock& block) const {
        return {.number = number, .deviceId = ref_.id, .param1 = block.param1,
                .firstChannel = block.firstChannel, .count = block.Count()};
    }

    ScanParameters& p_;
    DeviceRef ref_;
    bool gone_ = false;
};

}  // namespace

// False means a request failed, and BringDeviceOnline then marks the device offline. Blocks read
// before the failure stay applied. The caller must not hold the network lock, because the
// transfers run in here.
bool CSiltaNetworkReader::ReadDeviceSettings(ScanParameters& p, uint8_t id) {
    if (!p.configuration) return false;
    Plan plan;
    ShownValues shown;
    {
        CSiltaNetworkLock lock(*p.configuration);
        CSiltaDevice* device = p.configuration->GetDevice(id);
        // An empty slot has nothing to read and is no failure.
        if (!device) return true;
        // Noted before the first request, since the replies overwrite the device's values.
        shown = NoteShownValues(*device);
        plan.ref = DeviceRef::Of(*device, id);
        plan.analog = AnalogBlocks(*device);
        plan.outputs = OutputMapBlocks(*device);
        plan.madiCat = MadiCatMapBlocks(*device);
        plan.videoStatus = VideoStatusBlocks(*device);
        plan.videoMap = VideoMapBlocks(*device);
    }
    // The type can be used without the lock: Find rejects a device whose type has changed, so no
    // reply chosen by this type reaches a device of another.
    const DeviceTypeCode type = plan.ref.type;
    DeviceReader r(p, plan.ref);
    for (const ChannelBlock& b : plan.analog)
        if (!r.Analog(b)) return false;
    for (const ChannelBlock& b : plan.outputs)
        if (!r.Sources(kInstrAudioOutputMapRead, b)) return false;
    for (const ChannelBlock& b : plan.madiCat)
        if (!r.Sources(kInstrAudioOutputMapMADICATRead, b)) return false;
    for (const ChannelBlock& b : plan.videoStatus)
        if (!r.VideoStatus(b)) return false;
    // A type without the block is not asked for it, and the && skips the request without counting
    // as a failure.
    if (HasRs485Setup(type) && !r.Rs485()) return false;
    if (HasVideoSetup(type) && !r.VideoSetup()) return false;
    for (const ChannelBlock& b : plan.videoMap)
        if (!r.VideoMap(b)) return false;
    if (ReportsHealth(type) && !r.Health()) return false;
    if (shown.noted) {
        CSiltaNetworkLock lock(*p.configuration);
        // Looked up again because the slot may have been emptied or refilled during the transfers;
        // then there is nothing to report on.
        if (CSiltaDevice* device = plan.ref.Find(*p.configuration)) SayShownValuesReplaced(*device, id, shown);
    }
    return true;
}

}  // namespace silta
