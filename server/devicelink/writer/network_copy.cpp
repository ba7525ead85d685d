#include "server/devicelink/writer/network_copy.h"

#include "model/channels/channel_set_interface.h"
#include "model/records/channel_source.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/writer/writer_merge.h"

namespace silta {

// The same counts as the type's video channels: 8, 16, 32 or 80 for the video models.
int CopiedVideoChannelCount(DeviceTypeCode type) { return GetVideoChannelCount(type); }

bool CopyDevice(CSiltaNetwork& destination, const CSiltaDevice& source) {
    // The ring's setup waits for the device on the ring in that slot, whatever the plan
    // makes of the slot: the mark stays when the plan gives it another type (the scan that
    // finds the device gives it the ring's setup as it then is).
    const CSiltaDevice* held = destination.GetDevice(source.id);
    const bool waiting = held && held != &source && held->globalSetupWaiting;
    if (!destination.SetDevice(source.typeCode, source.id)) return false;
    CSiltaDevice& device = *destination.GetDevice(source.id);
    if (&device == &source) return true;
    if (waiting) device.globalSetupWaiting = 1;

    device.SetName(source.GetDeviceName());
    device.shownFromScript = source.shownFromScript;

    CSiltaLocalSettings settings = source.Settings();
    settings.hardwareRevision = device.hardwareRevision;
    settings.firmwareRevision = device.firmwareRevision;
    settings.serialNumber = device.serialNumber;
    // Also re-applies ports, MADI and MADI CAT streams and the console card through the
    // model's setters, so that the model rebuilds its channels before they are copied.
    device.ApplyLocalSettings(settings);

    const uint32_t channels = source.GetChannelCount(kAllChannelsKind);
    for (uint32_t i = 0; i < channels; ++i) {
        const int ch = int(i);
        device.SetName(ch, source.GetName(ch));
        device.SetPhantom(ch, source.GetPhantom(ch));
        CSiltaChannelSource routing;
        source.GetSource(ch, routing);
        device.SetSource(ch, routing);
    }
    TakePadsThenGains(device, source, int(channels));

    const int video = CopiedVideoChannelCount(source.typeCode);
    for (int ch = 0; ch < video; ++ch) {
        CSiltaVideoChannelRecord record;
        if (source.Video().GetRecord(ch, record)) (void)device.Video().SetRecord(ch, record);
    }
    return true;
}

bool CopyTo(const CSiltaNetwork& source, CSiltaNetwork& destination) {
    if (&source == &destination) return true;
    destination.name = source.name;
    destination.globalSetup = source.globalSetup;
    bool ok = true;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (const CSiltaDevice* device = source.GetDevice(slot)) {
            ok = CopyDevice(destination, *device) && ok;
        } else if (destination.GetDevice(slot)) {
            // SetDevice with no type empties the slot and keeps the count right.
            (void)destination.SetDevice(kNoDeviceType, uint8_t(slot));
        }
    }
    return ok;
}

}  // namespace silta
