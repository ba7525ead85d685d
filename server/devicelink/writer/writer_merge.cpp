#include "server/devicelink/writer/writer_merge.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/session/session_channels.h"

namespace silta {
namespace {

bool May(const CSiltaPrivileges& who, uint8_t id, uint32_t right) {
    return who.IsAdministrator() || CSiltaPrivileges::HasRights(id, who, right);
}

int ChannelCount(const CSiltaDevice& d) { return int(d.GetChannelCount(kAllChannelsKind)); }

// The gain after a PAD change made without the gain right, kept within what the
// channel (and the gain byte) can hold.
int8_t CompensatedGain(const CSiltaDevice& d, int ch, bool padOn) {
    int gain = int(d.GetGain(ch)) + (padOn ? -kPadGainCompensation : kPadGainCompensation);
    int low = d.GetGainMin(ch), high = d.GetGainMax(ch);
    if (low >= high) low = -128, high = 127;  // the model gives no range
    return int8_t(std::clamp(gain, std::max(low, -128), std::min(high, 127)));
}

}  // namespace

void MergeAnalog(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty) {
    if (!HasAnalogChannels(config.typeCode)) return;
    const uint8_t id = config.id;
    const int channels = std::min(ChannelCount(config), ChannelCount(client));
    bool done = false;
    const bool gainRight = May(who, id, kRightGain);
    if (gainRight) {
        for (int ch = 0; ch < channels; ++ch) config.SetGain(ch, client.GetGain(ch));
        done = true;
    }
    if (May(who, id, kRightPhantom)) {
        for (int ch = 0; ch < channels; ++ch) config.SetPhantom(ch, client.GetPhantom(ch));
        done = true;
    }
    if (May(who, id, kRightPad)) {
        for (int ch = 0; ch < channels; ++ch) {
            const uint8_t pad = client.GetPad(ch);
            if (pad == config.GetPad(ch)) continue;
            config.SetPad(ch, pad);
            if (!gainRight) config.SetGain(ch, CompensatedGain(config, ch, pad != 0));
        }
        done = true;
    }
    if (!done) return;
    // What the device will hold and read back, as a session gain edit stores it.
    for (int ch = 0; ch < channels; ++ch) config.SetGain(ch, GainTheDeviceHolds(config, ch));
    if (markDirty && channels > 0) config.dirtyWord |= kDirtyAnalog | kDirtyAnalog2;
}

void MergeOutputMaps(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who,
                     bool markDirty) {
    if (!IsResettableType(config.typeCode) || !May(who, config.id, kRightMatrix)) return;
    const uint32_t outputs = std::min(config.GetOutputCount(kAllChannelsKind), client.GetOutputCount(kAllChannelsKind));
    for (uint32_t n = 0; n < outputs; ++n) {
        const int ch = config.OutputToChannel(int(n));
        CSiltaChannelSource source;
        client.GetSource(ch, source);
        config.SetSource(ch, source);
    }
    if (markDirty) config.dirtyWord |= kDirtyOutputMaps;
}

void MergeVideoMap(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty) {
    if (!HasVideoOutputMap(config.typeCode) || !May(who, config.id, kRightMatrix)) return;
    for (int ch = kFirstVideoOutput; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        (void)config.Video().SetSource(ch, client.Video().GetSource(ch));
    if (markDirty) config.dirtyWord |= kDirtyVideoMap;
}

void MergeNames(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who) {
    if (!May(who, config.id, kRightLocalSettings)) return;
    config.SetName(client.GetDeviceName());
    const int channels = std::min(ChannelCount(config), ChannelCount(client));
    for (int ch = 0; ch < channels; ++ch) config.SetName(ch, client.GetName(ch));
    // Both devices are of one type (the comparison held), so one count serves both.
    const int video = GetVideoChannelCount(config.typeCode);
    for (int ch = 0; ch < video; ++ch) (void)config.Video().SetName(ch, client.Video().GetName(ch));
}

void MergeDevice(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty) {
    MergeAnalog(config, client, who, markDirty);
    MergeOutputMaps(config, client, who, markDirty);
    MergeVideoMap(config, client, who, markDirty);
    MergeNames(config, client, who);
}

}  // namespace silta
