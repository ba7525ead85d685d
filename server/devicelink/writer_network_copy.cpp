/*
 * Rebuilds a source network inside a destination, slot by slot. CopyNetworkTo takes the name and
 * global setup, then has each occupied slot filled by CopyNetworkDevice and each empty one
 * deleted. Devices are filled through their setters, not assigned whole, so what is not set here
 * stays the destination's.
 */
#include "server/devicelink/writer_network_copy.h"

#include "server/devicelink/reader.h"

namespace silta {
namespace {

// The video channels a model carries records for.
int CopiedVideoChannels(DeviceTypeCode type) {
    switch (type) {
        case 68: case 103: case 104: return 8;
        case 69: return 80;
        case 105: case 110: case 112: case 113: return 16;
        case 111: return 32;
        default: return 0;
    }
}

}  // namespace

bool CopyNetworkDevice(CSiltaNetwork& destination, const CSiltaDevice& source) {
    const uint8_t id = source.id;
    if (!destination.SetDevice(source.typeCode, id)) return false;
    CSiltaDevice& d = *destination.GetDevice(id);
    d.SetName(source.GetDeviceName());
    CSiltaLocalSettings settings = source.Settings();
    // The settings carry these three values too, so the destination's own are put in before the
    // settings are applied; otherwise the source's would be handed over with them.
    settings.hardwareRevision = d.hardwareRevision;
    settings.firmwareRevision = d.firmwareRevision;
    settings.serialNumber = d.serialNumber;
    d.ApplyLocalSettings(settings);
    const int channels = int(source.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        d.SetName(ch, source.GetName(ch));
        d.SetGain(ch, source.GetGain(ch));
        d.SetPhantom(ch, source.GetPhantom(ch));
        d.SetPad(ch, source.GetPad(ch));
        CSiltaChannelSource routed;
        source.GetSource(ch, routed);
        d.SetSource(ch, routed);
    }
    const int video = CopiedVideoChannels(source.typeCode);
    for (int ch = 0; ch < video; ++ch) {
        CSiltaVideoChannelRecord record;
        // A channel for which the source gives no record is skipped and does not fail the copy.
        if (source.Video().GetRecord(ch, record)) (void)d.Video().SetRecord(ch, record);
    }
    return true;
}

bool CopyNetworkTo(const CSiltaNetwork& source, CSiltaNetwork& destination) {
    destination.name = source.name;
    destination.globalSetup = source.globalSetup;
    bool ok = true;
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        if (const CSiltaDevice* device = source.GetDevice(id))
            ok = CopyNetworkDevice(destination, *device) && ok;
        else
            DeleteNetworkDevice(destination, id);
    }
    return ok;
}

}  // namespace silta
