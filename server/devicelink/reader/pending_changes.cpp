#include "server/devicelink/reader/pending_changes.h"

#include <string>

#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "platform/settings_text.h"

namespace silta {
namespace {

constexpr uint16_t kWholeAnalogPending = kDirtyAnalog | kDirtyAnalog2;
constexpr uint8_t kPendingFlags = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;

// "port 1 input 1 (gain, name "Vox")": the channel as the user knew it, and what of it waited.
std::string Describe(const WaitingChanges& before, const WaitingChanges::Channel& c) {
    const ChannelIdentity& id = before.identities[size_t(c.ch)];
    const bool inPort = id.part == ChannelIdentity::Part::CardPort;
    return DescribeChannel(id, inPort ? id.index : c.index, c.ch, c.flags, c.name);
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
    waiting.identities = ChannelIdentities(device);
    const bool wholeAnalog = device.dirtyWord & kWholeAnalogPending;
    const bool wholeMaps = device.dirtyWord & kDirtyOutputMaps;
    for (size_t i = 0; i < waiting.identities.size(); ++i) {
        const int ch = int(i);
        const ChannelIdentity& id = waiting.identities[i];
        uint8_t flags = uint8_t(device.GetFlags(ch) & kPendingFlags);
        if (wholeAnalog && device.HasGain(ch)) flags |= kChannelFlagGainPad | kChannelFlagPhantom;
        if (wholeMaps && id.role == 2) flags |= kChannelFlagSource;
        std::u16string name = device.GetName(ch);
        if (!flags && name.empty()) continue;
        WaitingChanges::Channel c{ch, device.GetIndexInGroup(ch), flags, std::move(name), device.GetGain(ch),
                                  device.GetPad(ch), device.GetPhantom(ch), {}};
        device.GetSource(ch, c.source);
        waiting.channels.push_back(std::move(c));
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
        for (const WaitingChanges::Channel& c : before.channels)
            if (c.flags) add(Describe(before, c));
        if (!before.videoRoutes.empty()) add(std::to_string(before.videoRoutes.size()) + " video routes");
        if (!lost.empty())
            LogWarning("ID " + std::to_string(id + 1) + " is back on the ring as another type of device: what was set " +
                       "for it was not written to it, and it is shown as the device holds it (" + lost + ").");
        return;
    }
    const std::vector<ChannelIdentity> now = ChannelIdentities(device);
    if (now == before.identities) return;
    const std::vector<int> moved = SameChannels(before.identities, now);

    // Every mark and name starts afresh on the new layout: a whole-block mark would
    // write every channel, so it becomes a mark on each channel that took one.
    device.dirtyWord = uint16_t(device.dirtyWord & ~(kWholeAnalogPending | kDirtyOutputMaps));
    for (size_t ch = 0; ch < now.size(); ++ch) {
        device.ClearFlags(int(ch), kPendingFlags);
        device.SetName(int(ch), u"");
    }
    std::vector<std::pair<int, const WaitingChanges::Channel*>> placed;
    for (const WaitingChanges::Channel& c : before.channels) {
        const int to = moved[size_t(c.ch)];
        if (to < 0) {
            if (c.flags) add(Describe(before, c));
            continue;
        }
        device.SetName(to, c.name);
        if (c.flags) placed.emplace_back(to, &c);
    }
    // PADs before gains: a dual-mic PAD moves its partner's gain, which then takes its own.
    for (const auto& [to, c] : placed)
        if (c->flags & (kChannelFlagGainPad | kChannelAnalogWrite)) device.SetPad(to, c->pad);
    for (const auto& [to, c] : placed) {
        if (c->flags & (kChannelFlagGainPad | kChannelAnalogWrite)) device.SetGain(to, c->gain);
        if (c->flags & kChannelFlagPhantom) device.SetPhantom(to, c->phantom);
        if (c->flags & kChannelFlagSource) device.SetSource(to, c->source);
        device.SetFlags(to, c->flags);
    }
    if (!lost.empty())
        LogWarning("ID " + std::to_string(id + 1) + " is back on the ring with other cards: what was set for the " +
                   "channels it no longer has was not written to it, and they are shown as the device holds " +
                   "them (" + lost + ").");
}

std::string DescribeChannel(const ChannelIdentity& id, int index, int ch, uint8_t flags, std::u16string_view name) {
    std::string text;
    if (id.part == ChannelIdentity::Part::CardPort) text = "port " + std::to_string(id.group + 1) + " ";
    text += id.role == 1 ? "input " : id.role == 2 ? "output " : "channel ";
    text += std::to_string((id.role == 0 ? ch : index) + 1);
    std::string what;
    const auto add = [&](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (flags & (kChannelFlagGainPad | kChannelAnalogWrite)) add("gain");
    if ((flags & kChannelFlagPhantom) && id.role == 1) add("phantom power");
    if (flags & kChannelFlagSource) add("route");
    if (!name.empty()) add("name \"" + settings_text::ToUtf8(std::u16string(name)).value_or("?") + "\"");
    return what.empty() ? text : text + " (" + what + ")";
}

}  // namespace silta
