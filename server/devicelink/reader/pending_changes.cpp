#include "server/devicelink/reader/pending_changes.h"

#include <string>

#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "platform/settings_text.h"

namespace silta {
namespace {

constexpr uint16_t kWholeAnalogPending = kDirtyAnalog | kDirtyAnalog2;
constexpr uint8_t kPendingFlags = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;
constexpr int kPortChannels = 16;

ChannelKind KindOf(const CSiltaDevice& device, int ch) {
    ChannelKind kind;
    kind.role = device.IsInput(ch) ? int8_t(1) : device.GetIndexInGroup(ch) >= 0 ? int8_t(2) : int8_t(0);
    kind.connector = device.GetConnectorKind(ch);
    return kind;
}

// "port 1 input 1 (gain, name "Vox")": the channel as the user knew it, and what of it waited.
std::string Describe(const WaitingChanges& before, const WaitingChanges::Channel& c) {
    std::string text;
    int index = c.index;
    if (GetPortSlotCount(before.type) > 0) {
        const int port = c.ch / kPortChannels;
        index = 0;
        for (int ch = port * kPortChannels; ch < c.ch && ch < int(before.kinds.size()); ++ch)
            if (before.kinds[size_t(ch)].role == c.kind.role) ++index;
        text = "port " + std::to_string(port + 1) + " ";
    }
    text += c.kind.role == 1 ? "input " : c.kind.role == 2 ? "output " : "channel ";
    text += std::to_string((c.kind.role == 0 ? c.ch : index) + 1);
    std::string what;
    const auto add = [&](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (c.flags & (kChannelFlagGainPad | kChannelAnalogWrite)) add("gain");
    if ((c.flags & kChannelFlagPhantom) && c.kind.role == 1) add("phantom power");
    if (c.flags & kChannelFlagSource) add("route");
    if (!c.name.empty()) add("name \"" + settings_text::ToUtf8(c.name).value_or("?") + "\"");
    return text + " (" + what + ")";
}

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

bool HasPendingChanges(const CSiltaDevice& device) {
    return (device.GetAllFlags() & (kPendingFlags | kWholeAnalogPending | kDirtyOutputMaps | kDirtyVideoMap)) ||
           (device.Video().GetAllFlags() & kVideoFlagSource);
}

void DropPendingChanges(CSiltaDevice& device) {
    device.dirtyWord = uint16_t(device.dirtyWord & ~(kWholeAnalogPending | kDirtyOutputMaps | kDirtyVideoMap));
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) device.ClearFlags(ch, kPendingFlags);
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        (void)device.Video().ClearFlags(ch, kVideoFlagSource);
}

WaitingChanges NoteWaitingChanges(const CSiltaDevice& device) {
    WaitingChanges waiting;
    waiting.type = device.typeCode;
    const bool wholeAnalog = device.dirtyWord & kWholeAnalogPending;
    const bool wholeMaps = device.dirtyWord & kDirtyOutputMaps;
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        const ChannelKind kind = KindOf(device, ch);
        waiting.kinds.push_back(kind);
        uint8_t flags = uint8_t(device.GetFlags(ch) & kPendingFlags);
        if (wholeAnalog && device.HasGain(ch)) flags |= kChannelFlagGainPad | kChannelFlagPhantom;
        if (wholeMaps && kind.role == 2) flags |= kChannelFlagSource;
        std::u16string name = device.GetName(ch);
        if (flags || !name.empty())
            waiting.channels.push_back({ch, kind, device.GetIndexInGroup(ch), flags, std::move(name)});
    }
    const bool wholeVideo = device.dirtyWord & kDirtyVideoMap;
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        if (device.Video().GetFlags(ch) & kVideoFlagSource || (wholeVideo && !device.Video().IsInput(ch)))
            waiting.videoRoutes.push_back(ch);
    return waiting;
}

void KeepWaitingChangesOfSameKind(CSiltaDevice& device, uint8_t id, const WaitingChanges& before) {
    std::string lost;
    const auto add = [&](const std::string& what) { lost += (lost.empty() ? "" : "; ") + what; };
    if (device.typeCode != before.type) {
        // A new device object: nothing of the old one waits any more.
        for (const WaitingChanges::Channel& c : before.channels) add(Describe(before, c));
        if (!before.videoRoutes.empty()) add(std::to_string(before.videoRoutes.size()) + " video routes");
        if (!lost.empty())
            LogWarning("ID " + std::to_string(id + 1) + " is back on the ring as another type of device: what was set " +
                       "for it was not written to it, and it is shown as the device holds it (" + lost + ").");
        return;
    }
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    const auto same = [&](int ch) {
        return ch < channels && size_t(ch) < before.kinds.size() && KindOf(device, ch) == before.kinds[size_t(ch)];
    };
    bool changed = int(before.kinds.size()) != channels;
    for (int ch = 0; ch < channels && !changed; ++ch) changed = !same(ch);
    if (!changed) return;

    // A whole-block mark would write every channel: it becomes a mark on each channel
    // that is still what it was.
    if (device.dirtyWord & kWholeAnalogPending) {
        for (int ch = 0; ch < channels; ++ch)
            if (same(ch) && device.HasGain(ch)) device.SetFlags(ch, kChannelFlagGainPad | kChannelFlagPhantom);
        device.dirtyWord = uint16_t(device.dirtyWord & ~kWholeAnalogPending);
    }
    if (device.dirtyWord & kDirtyOutputMaps) {
        for (int ch = 0; ch < channels; ++ch)
            if (same(ch) && before.kinds[size_t(ch)].role == 2) device.SetFlags(ch, kChannelFlagSource);
        device.dirtyWord = uint16_t(device.dirtyWord & ~kDirtyOutputMaps);
    }
    for (const WaitingChanges::Channel& c : before.channels) {
        if (same(c.ch)) continue;
        device.ClearFlags(c.ch, kPendingFlags);
        if (!c.name.empty()) device.SetName(c.ch, u"");
        add(Describe(before, c));
    }
    if (!lost.empty())
        LogWarning("ID " + std::to_string(id + 1) + " is back on the ring with other cards: what was set for the " +
                   "channels that are no longer what they were was not written to it, and they are shown as the " +
                   "device holds them (" + lost + ").");
}

}  // namespace silta
