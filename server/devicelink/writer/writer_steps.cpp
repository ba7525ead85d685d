/*
 * Turns one device's stored settings into write requests and sends them one after another through
 * RunOnPort. WriteDeviceSteps walks a list of steps, WriteDeviceStep drops those the type does not
 * use, and the rest go out either as one whole structure or as a series of channel blocks. A
 * failed request returns false straight up the chain, so nothing after it is sent and nothing
 * before it is undone. The ring's system setup has its own path: it is completed once, then
 * written to a device or stored on it to wait.
 */
#include "server/devicelink/writer/writer_steps.h"

#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/reader/reader_device_exchange.h"

namespace silta {
namespace {

constexpr uint8_t kClockTargetRing = 1;
constexpr DeviceTypeCode kNoClockType = 65;

// A request for one structure sent whole; the parameters and channel range keep their defaults,
// and the clock step fills in more afterwards. `source` points at the caller's data, which must
// outlive the RunOnPort call.
DeviceInstruction Fixed(uint8_t number, const CSiltaDevice& d, DeviceSource source) {
    return {.number = number, .deviceId = d.id, .source = source};
}

// Carries a block's address and range but no data: the caller must set `source`, with items in the
// order of `b.channels`, before running it.
DeviceInstruction Block(uint8_t number, const CSiltaDevice& d, const ChannelBlock& b) {
    return {.number = number, .deviceId = d.id, .param1 = b.param1, .firstChannel = b.firstChannel,
            .count = b.Count()};
}

// Each item's channel comes from the block's own list, not from counting up from firstChannel. If
// the second block fails, the first has already reached the device, and a repeat sends both again.
bool Analog(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaDevice& d) {
    for (const ChannelBlock& b : AnalogBlocks(d)) {
        std::vector<AnalogChannelSetting> items(b.channels.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const int ch = b.channels[i];
            items[i] = {d.GetConnectorKind(ch), uint8_t(d.IsInput(ch) ? 1 : 0), d.GetPhantom(ch), d.GetPad(ch),
                        d.GetGain(ch)};
        }
        // The span does not own the items, so the vector has to live until RunOnPort returns.
        DeviceInstruction in = Block(kInstrAnalogSettingWrite, d, b);
        in.source = std::span<const AnalogChannelSetting>(items);
        if (!RunOnPort(link, holder, in)) return false;
    }
    return true;
}

// Serves both output map instructions, which differ only in number and block list. An empty list
// sends nothing and counts as success.
bool Sources(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaDevice& d, uint8_t number,
             const std::vector<ChannelBlock>& blocks) {
    for (const ChannelBlock& b : blocks) {
        std::vector<CSiltaChannelSource> items(b.channels.size());
        for (size_t i = 0; i < items.size(); ++i) d.GetSource(b.channels[i], items[i]);
        DeviceInstruction in = Block(number, d, b);
        in.source = std::span<const CSiltaChannelSource>(items);
        if (!RunOnPort(link, holder, in)) return false;
    }
    return true;
}

// Sources come from the device's video channel set as plain 32-bit numbers, not as the
// CSiltaChannelSource records of the audio maps.
bool VideoMap(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaDevice& d) {
    for (const ChannelBlock& b : VideoMapBlocks(d)) {
        std::vector<int32_t> items(b.channels.size());
        for (size_t i = 0; i < items.size(); ++i) items[i] = d.Video().GetSource(b.channels[i]);
        DeviceInstruction in = Block(kInstrVideoOutputMapWrite, d, b);
        in.source = std::span<const int32_t>(items);
        if (!RunOnPort(link, holder, in)) return false;
    }
    return true;
}

}  // namespace

// WriteDeviceStep relies on this to skip a step, so a type wrongly answered false here is reported
// as written although nothing was sent.
bool WriteStepApplies(WriteStep step, DeviceTypeCode type) {
    switch (step) {
        // Every device: each scan compares every device's map with the PC device's (a card
        // satellite's too, and the PC device may be one).
        case WriteStep::InputMap: return true;
        // A MADI type qualifies even without emulation support, so it gets both this step and the
        // Madi step.
        case WriteStep::Emulation: return SupportsEmulationMode(type) || HasMadiPorts(type);
        case WriteStep::Rs485: return HasRs485Setup(type);
        case WriteStep::VideoSetup: return HasVideoSetup(type);
        case WriteStep::Ports: return HasLocalAudioPorts(type);
        case WriteStep::Ethernet: return HasDeviceEthernetSwitch(type);
        case WriteStep::Madi: return HasMadiPorts(type);
        case WriteStep::MadiCat: return IsFxType(type);
        case WriteStep::Card: return HasCardSetup(type);
        case WriteStep::Clock: return type != kNoClockType;
        case WriteStep::Analog: return HasAnalogChannels(type);
        case WriteStep::OutputMaps: return IsResettableType(type);
        case WriteStep::VideoMap: return HasVideoOutputMap(type);
    }
    return false;
}

// Several steps send the same local settings and differ only in the instruction number. The
// pointers lead into `d` and `sent`, so both must stay unchanged until the request is done.
bool WriteDeviceStep(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaNetwork& sent,
                     const CSiltaDevice& d, WriteStep step) {
    const DeviceTypeCode type = d.typeCode;
    if (!WriteStepApplies(step, type)) return true;
    const CSiltaLocalSettings* settings = &d.Settings();
    switch (step) {
        case WriteStep::InputMap:
            // The map is the network's, not the copy in the device's own global setup, so all
            // devices written from one network get the same map.
            return RunOnPort(link, holder, Fixed(kInstrAudioInputMapWrite, d, &sent.globalSetup.inputMap));
        case WriteStep::Emulation:
            return RunOnPort(link, holder, Fixed(kInstrEmulationModeSetupWrite, d, &d.emulation));
        case WriteStep::Rs485: return RunOnPort(link, holder, Fixed(kInstrRS485SetupWrite, d, &d.rs485));
        case WriteStep::VideoSetup: return RunOnPort(link, holder, Fixed(kInstrVideoSetupWrite, d, settings));
        case WriteStep::Ports: return RunOnPort(link, holder, Fixed(kInstrPortSetupWrite, d, settings));
        case WriteStep::Ethernet: return RunOnPort(link, holder, Fixed(kInstrEthernetSetupWrite, d, &d.ethernet));
        case WriteStep::Madi:
            return RunOnPort(link, holder,
                             Fixed(type == 119 ? kInstrPortMADISetupSpecialWrite : kInstrPortMADISetupWrite, d,
                                   settings));
        case WriteStep::MadiCat: return RunOnPort(link, holder, Fixed(kInstrPortMADICATSetupWrite, d, settings));
        case WriteStep::Card: return RunOnPort(link, holder, Fixed(kInstrCardSetupWrite, d, settings));
        case WriteStep::Clock: {
            // Begins as ClockSourceWrite. Rax55 and ASRC types keep the device ID, settings and
            // target but switch to ClockSetupWrite, with param2 1 for an ASRC type and 0 for a
            // Rax55 type that is not ASRC.
            DeviceInstruction in = Fixed(kInstrClockSourceWrite, d, settings);
            in.param1 = kClockTargetRing;
            if (IsRax55Type(type) || IsAsrcType(type)) {
                in.number = kInstrClockSetupWrite;
                in.param2 = IsAsrcType(type) ? 1 : 0;
            }
            return RunOnPort(link, holder, in);
        }
        case WriteStep::Analog: return Analog(link, holder, d);
        case WriteStep::OutputMaps:
            // The MADICAT map is only sent once the ordinary map has gone through.
            return Sources(link, holder, d, kInstrAudioOutputMapWrite, OutputMapBlocks(d)) &&
                   Sources(link, holder, d, kInstrAudioOutputMapMADICATWrite, MadiCatMapBlocks(d));
        case WriteStep::VideoMap: return VideoMap(link, holder, d);
    }
    return true;
}

// The result does not tell which step failed; an empty list gives true.
bool WriteDeviceSteps(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaNetwork& sent,
                      const CSiltaDevice& device, std::span<const WriteStep> steps) {
    for (WriteStep step : steps)
        if (!WriteDeviceStep(link, holder, sent, device, step)) return false;
    return true;
}

// Completes a copy, so the sent network keeps its setup as it came.
CSiltaSystemSetup RingSystemSetup(const CSiltaNetwork& sent) {
    CSiltaSystemSetup setup = sent.globalSetup.system;
    AllocateSystemSetupChannels(setup);
    return setup;
}

bool WriteRingSystemSetup(const DeviceLinkContext& link, InterfacePortHolder* holder, const CSiltaDevice& device,
                          const CSiltaSystemSetup& ring) {
    // The merged setup exists only for this request; the device's stored setup is not changed,
    // unlike in KeepRingSetupWaiting.
    const CSiltaSystemSetup setup = WithRingSystemSetup(device.globalSetup.system, ring);
    return RunOnPort(link, holder, {.number = kInstrSystemSetupWrite, .deviceId = device.id, .source = &setup});
}

// The system setup is merged with the device's own, while the input map is replaced whole. A
// second call lays the newer ring values over the earlier ones and the flag stays 1.
void KeepRingSetupWaiting(CSiltaDevice& device, const CSiltaGlobalSetup& ring) {
    device.globalSetup.system = WithRingSystemSetup(device.globalSetup.system, ring.system);
    device.globalSetup.inputMap = ring.inputMap;
    device.globalSetupWaiting = 1;
}

// IDs 0 and 4 appended to an empty string give "ID 1, ID 5".
void AppendDeviceId(std::string& ids, uint8_t id) { ids += (ids.empty() ? "ID " : ", ID ") + std::to_string(id + 1); }

}  // namespace silta
