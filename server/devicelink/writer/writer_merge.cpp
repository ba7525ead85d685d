#include "server/devicelink/writer/writer_merge.h"

#include <algorithm>
#include <vector>

#include "model/channels/pad_gain.h"
#include "model/traits/device_type_traits.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/session/session_channels.h"

namespace silta {
namespace {

bool May(const CSiltaPrivileges& who, uint8_t id, uint32_t right) {
    return who.IsAdministrator() || CSiltaPrivileges::HasRights(id, who, right);
}

int ChannelCount(const CSiltaDevice& d) { return int(d.GetChannelCount(kAllChannelsKind)); }

struct AnalogValues {
    int8_t gain;
    uint8_t pad;
    uint8_t phantom;
};

// As the device holds them, so that a gain only brought to what the device can hold
// does not count as changed.
std::vector<AnalogValues> AnalogOf(const CSiltaDevice& d, int channels) {
    std::vector<AnalogValues> values(size_t(std::max(channels, 0)));
    for (int ch = 0; ch < channels; ++ch)
        values[size_t(ch)] = {GainTheDeviceHolds(d, ch), d.GetPad(ch), d.GetPhantom(ch)};
    return values;
}

}  // namespace

void TakePadsThenGains(CSiltaDevice& config, const CSiltaDevice& client, int channels) {
    for (int ch = 0; ch < channels; ++ch) config.SetPad(ch, client.GetPad(ch));
    for (int ch = 0; ch < channels; ++ch) config.SetGain(ch, client.GetGain(ch));
}

void MergeAnalog(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty) {
    if (!HasAnalogChannels(config.typeCode)) return;
    const uint8_t id = config.id;
    const int channels = std::min(ChannelCount(config), ChannelCount(client));
    const bool gainRight = May(who, id, kRightGain);
    const bool padRight = May(who, id, kRightPad);
    const bool phantomRight = May(who, id, kRightPhantom);
    if (!gainRight && !padRight && !phantomRight) return;
    const std::vector<AnalogValues> before = AnalogOf(config, channels);
    // The client's gains already carry its PAD compensation (a dual-mic partner's too):
    // they are taken as they stand, after the PADs, never moved again.
    if (gainRight && padRight) {
        TakePadsThenGains(config, client, channels);
    } else if (gainRight) {
        for (int ch = 0; ch < channels; ++ch) config.SetGain(ch, client.GetGain(ch));
    } else if (padRight) {
        for (int ch = 0; ch < channels; ++ch) {
            const uint8_t pad = client.GetPad(ch);
            if (pad == config.GetPad(ch)) continue;
            config.SetPad(ch, pad);  // moves a dual-mic partner's gain as well
            config.SetGain(ch, PadCompensatedGain(config, ch, pad != 0));
        }
    }
    if (phantomRight)
        for (int ch = 0; ch < channels; ++ch) config.SetPhantom(ch, client.GetPhantom(ch));
    // What the device will hold and read back, as a session gain edit stores it.
    for (int ch = 0; ch < channels; ++ch) config.SetGain(ch, GainTheDeviceHolds(config, ch));
    if (!markDirty || channels == 0) return;
    if (gainRight && padRight && phantomRight) {
        config.dirtyWord |= kDirtyAnalog | kDirtyAnalog2;
        return;
    }
    // A restricted account waits only on the values it changed: the rest stays the
    // device's, so a device that returns is not given stale gains or phantom power.
    const std::vector<AnalogValues> after = AnalogOf(config, channels);
    for (int ch = 0; ch < channels; ++ch) {
        const AnalogValues& b = before[size_t(ch)];
        const AnalogValues& a = after[size_t(ch)];
        uint8_t flags = 0;
        if (a.gain != b.gain || a.pad != b.pad) flags |= kChannelFlagGainPad;
        if (a.phantom != b.phantom) flags |= kChannelFlagPhantom;
        if (flags) config.SetFlags(ch, flags);
    }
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
