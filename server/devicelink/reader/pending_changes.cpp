#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

constexpr uint16_t kWholeAnalogPending = kDirtyAnalog | kDirtyAnalog2;
constexpr uint16_t kDropsDirty = kWholeAnalogPending | kDirtyOutputMaps;
constexpr uint8_t kDropsFlags = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;

}  // namespace

bool TakeAnalogReading(CSiltaDevice& device, int ch, const AnalogChannelSetting& read) {
    const uint8_t pending = (device.dirtyWord & kWholeAnalogPending)
                                ? uint8_t(kChannelFlagGainPad | kChannelFlagPhantom)
                                : uint8_t(device.GetFlags(ch) | device.GetPartnerFlags(ch));
    bool moved = false;
    if (!(pending & kChannelFlagGainPad)) {
        if (device.GetGain(ch) != read.gain) {
            device.SetGain(ch, read.gain);
            moved = true;
        }
        if (device.GetPad(ch) != read.pad) {
            device.SetPad(ch, read.pad);
            moved = true;
        }
    }
    if (!(pending & kChannelFlagPhantom) && device.GetPhantom(ch) != read.phantom) {
        device.SetPhantom(ch, read.phantom);
        moved = true;
    }
    return moved;
}

void TakeSourceReading(CSiltaDevice& device, int ch, const CSiltaChannelSource& read) {
    if ((device.dirtyWord & kDirtyOutputMaps) || (device.GetFlags(ch) & kChannelFlagSource)) return;
    device.SetSource(ch, read);
}

void TakeVideoSourceReading(CSiltaDevice& device, int ch, int32_t read) {
    if ((device.dirtyWord & kDirtyVideoMap) || (device.Video().GetFlags(ch) & kVideoFlagSource)) return;
    (void)device.Video().SetSource(ch, read);
}

void DropPendingChanges(CSiltaDevice& device) {
    device.dirtyWord = uint16_t(device.dirtyWord & ~kDropsDirty);
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) device.ClearFlags(ch, kDropsFlags);
}

}  // namespace silta
