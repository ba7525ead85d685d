/*
 * Looks after changes that were set for a device but not yet written to it, and words what becomes
 * of them. The marks are of two sorts, dirty-word bits for whole blocks and flags on single
 * channels, and the Take functions let a reading in only where neither stands. Two pairs of calls
 * enclose a re-read: NoteWaitingChanges with KeepWaitingChangesOfSameKind, and NoteShownValues
 * with SayShownValuesReplaced. The first of each pair must run while the device still has its old
 * layout and values. The other functions test or clear the marks or build text.
 */
#include "server/devicelink/reader/pending_changes.h"

#include <algorithm>
#include <string>

#include "model/traits/device_type_traits.h"
#include "model/traits/gain_text.h"
#include "platform/log.h"
#include "platform/settings_text.h"
#include "server/devicelink/reader/reader_channel_blocks.h"
#include "server/devicelink/session/session_channels.h"

namespace silta {
namespace {

// The tests below treat either bit as a mark on the whole analog block.
constexpr uint16_t kWholeAnalogPending = kDirtyAnalog | kDirtyAnalog2;
// The channel flags that count as a waiting change. Other flag bits of a channel are ignored by
// the tests that use this mask and are not named when the marks are cleared.
constexpr uint8_t kPendingFlags = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;

// "port 1 input 1 (gain, name "Vox")": the channel as the user knew it, and what of it waited.
std::string Describe(const WaitingChanges& before, const WaitingChanges::Channel& c) {
    // c.ch indexes before.identities because NoteWaitingChanges takes both from the same channel
    // numbers. The old identity is used, since the device may have another layout by now.
    return DescribeChannel(before.identities[size_t(c.ch)], c.index, c.ch, c.flags, c.name);
}

}  // namespace

// Takes a reading except where a change waits, as overwriting that would lose the user's value
// before it is written. Gain and PAD share one mark and are held back together; phantom power has
// its own. The result is true only if a value differed and was set, so a reading equal to what is
// held gives false.
bool TakeAnalogReading(CSiltaDevice& device, int ch, const AnalogChannelSetting& read) {
    // A whole-block mark holds back both groups on every channel. Without it the partner's flags
    // count too: if only the partner has a gain change waiting, this channel's gain and PAD are
    // kept as well.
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

// A mark on the whole map or on this channel's source is enough to keep the source that was set;
// the reading is then dropped.
void TakeSourceReading(CSiltaDevice& device, int ch, const CSiltaChannelSource& read) {
    if ((device.dirtyWord & kDirtyOutputMaps) || (device.GetFlags(ch) & kChannelFlagSource)) return;
    device.SetSource(ch, read);
}

// Video routes have their own dirty bit and flag, so a waiting audio route does not hold back a
// video reading.
void TakeVideoSourceReading(CSiltaDevice& device, int ch, int32_t read) {
    if ((device.dirtyWord & kDirtyVideoMap) || (device.Video().GetFlags(ch) & kVideoFlagSource)) return;
    (void)device.Video().SetSource(ch, read);
}

// Looks for the same marks that DropPendingChanges clears. The ring's setup is not among them:
// globalSetupWaiting is looked at separately by DescribeWaitingChanges.
bool HasPendingChanges(const CSiltaDevice& device) {
    // The dirty word's own bits, not the channel marks GetAllFlags merges into it.
    if (device.dirtyWord & (kWholeAnalogPending | kDirtyOutputMaps | kDirtyVideoMap)) return true;
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch)
        if (device.GetFlags(ch) & kPendingFlags) return true;
    return (device.Video().GetAllFlags() & kVideoFlagSource) != 0;
}

// Clears the marks but not the values. What was set stays in the device object until a reading
// replaces it, which the missing marks now allow.
void DropPendingChanges(CSiltaDevice& device) {
    device.dirtyWord = uint16_t(device.dirtyWord & ~(kWholeAnalogPending | kDirtyOutputMaps | kDirtyVideoMap));
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) device.ClearFlags(ch, kPendingFlags);
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        (void)device.Video().ClearFlags(ch, kVideoFlagSource);
}

// Copies out marks, names and values by channel together with the old identities, so that they can
// be placed again if the channels have moved. It does not change the device.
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
        // A whole-block mark is spread over the channels it covers, because only marks on single
        // channels can follow their channel to a new place.
        if (wholeAnalog && device.HasGain(ch)) flags |= kChannelFlagGainPad | kChannelFlagPhantom;
        if (wholeMaps && id.role == 2) flags |= kChannelFlagSource;
        std::u16string name = device.GetName(ch);
        // A name alone is reason enough to keep a channel, since names have to move with their
        // channels too.
        if (!flags && name.empty()) continue;
        WaitingChanges::Channel c{ch, device.GetIndexInGroup(ch), flags, std::move(name), device.GetGain(ch),
                                  device.GetPad(ch), device.GetPhantom(ch), {}};
        device.GetSource(ch, c.source);
        waiting.channels.push_back(std::move(c));
    }
    // Only the channel numbers are kept for video: the later report needs no more than their
    // count.
    const bool wholeVideo = device.dirtyWord & kDirtyVideoMap;
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        if (device.Video().GetFlags(ch) & kVideoFlagSource || (wholeVideo && !device.Video().IsInput(ch)))
            waiting.videoRoutes.push_back(ch);
    return waiting;
}

// Has three outcomes. Another type of device gets nothing from the old one, and the loss is
// logged. The same type with the same channels needs nothing done. The same type with other
// channels has its marks, names and waiting values moved to where each channel now is, and the log
// names the changes whose channel is gone.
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
    // The marks still sit on the right channels, whole-block ones included, so they are left as
    // they stand.
    if (now == before.identities) return;
    // Holds the new number of each old channel, negative if it is gone. If moved[0] is 8, the
    // name, values and flags noted for channel 0 go to channel 8.
    const std::vector<int> moved = SameChannels(before.identities, now);

    // Every mark and name starts afresh on the new layout: a whole-block mark would
    // write every channel, so it becomes a mark on each channel that took one.
    device.dirtyWord = uint16_t(device.dirtyWord & ~(kWholeAnalogPending | kDirtyOutputMaps));
    // Every channel is cleared before the first is placed. Clearing and placing in one pass could
    // wipe a channel that had just received its name.
    for (size_t ch = 0; ch < now.size(); ++ch) {
        device.ClearFlags(int(ch), kPendingFlags);
        device.SetName(int(ch), u"");
    }
    // The pointers lead into before.channels, which does not change during this call.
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
        // Only values whose flag was noted are copied; the channel's other noted values are not
        // carried over.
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

// Lists what waits, parts separated by "; ", and returns an empty string if nothing does.
std::string DescribeWaitingChanges(const CSiltaDevice& device) {
    std::string text;
    const auto add = [&](const std::string& what) { text += (text.empty() ? "" : "; ") + what; };
    // A whole-block mark (a Send's merge) is said once, not channel by channel.
    const bool wholeAnalog = device.dirtyWord & kWholeAnalogPending;
    const bool wholeMaps = device.dirtyWord & kDirtyOutputMaps;
    if (wholeAnalog) add("every channel's gain, PAD and phantom power");
    if (wholeMaps) add("every route");
    const std::vector<ChannelIdentity> identities = ChannelIdentities(device);
    for (size_t i = 0; i < identities.size(); ++i) {
        const int ch = int(i);
        uint8_t flags = uint8_t(device.GetFlags(ch) & kPendingFlags);
        // What the whole-block text already covers is taken off the channel. With the whole analog
        // block marked, a channel flagged for gain and route is listed for its route only.
        if (wholeAnalog) flags &= uint8_t(~(kChannelFlagGainPad | kChannelFlagPhantom | kChannelAnalogWrite));
        if (wholeMaps) flags &= uint8_t(~kChannelFlagSource);
        if (!flags) continue;
        add(DescribeChannel(identities[i], device.GetIndexInGroup(ch), ch, flags, device.GetName(ch)));
    }
    if (device.dirtyWord & kDirtyVideoMap) {
        add("every video route");
    } else {
        // Single video routes are counted, not named: three flagged channels give "3 video
        // routes".
        int video = 0;
        for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
            if (device.Video().GetFlags(ch) & kVideoFlagSource) ++video;
        if (video) add(std::to_string(video) + " video routes");
    }
    // A mark that names no channel the device now has.
    if (text.empty() && HasPendingChanges(device)) add("its channel settings");
    // This comes after the fallback above, which would otherwise be skipped for a device whose
    // only other text is the ring's setup.
    if (device.globalSetupWaiting) add("the ring's system setup and input map");
    return text;
}

// Words the two ways of stopping. When the program ends, the waiting changes are forgotten; when
// the server only goes offline, they stay in memory and are written once it is online and finds
// the devices. The ids and the list of changes are inserted as given.
std::string WaitingAtStopText(int devices, const std::string& ids, const std::string& what, bool programEnds,
                              bool ringSetupWaits) {
    // Chooses singular or plural throughout; any count other than 1 reads as plural.
    const bool one = devices == 1;
    const std::string device = one ? "the device" : "the devices";
    const std::string own = one ? "its own values" : "their own values";
    // A device's own setup never replaces the ring's: the ring is refused until it is written.
    const std::string setup =
        ringSetupWaits ? " A device that holds another system setup or input map than the ring's keeps it: while it is "
                         "on the ring, Server Online answers that the devices' setups differ until one system setup and "
                         "input map is chosen there for every device, or a console in workstation mode sends the plan "
                         "with Send All."
                       : "";
    // An exception added to both messages, because the ring's setup is kept in the saved
    // configuration while the other changes are not.
    const std::string keptSetup =
        ringSetupWaits ? ", all but the ring's system setup and input map, which the saved configuration keeps" : "";
    if (programEnds)
        return "The server program stops with changes not yet written to " + ids +
               ". They are forgotten as the program stops: the saved configuration shows them as set until " + device +
               (one ? " is" : " are") + " read, and " + own + " replace them then" + keptSetup + ". Not yet written: " + what + "." +
               setup;
    return "The server went offline with changes not yet written to " + ids + ". They wait for " + device +
           " and are written when the server is online again and finds " + (one ? "it" : "them") +
           " on the ring. If the server program stops first, they are forgotten: " + device +
           (one ? " keeps " : " keep ") + own + ", which replace them when " + (one ? "it is" : "they are") + " read" +
           keptSetup + ". Not yet written: " + what + ".";
}

// Takes a copy of the values on show, for comparison after the device has been read.
ShownValues NoteShownValues(const CSiltaDevice& device) {
    ShownValues shown;
    // Zero means the values have no such source to check against. The result then has noted false,
    // and SayShownValuesReplaced returns at once.
    if (!device.shownFromScript) return shown;
    shown.noted = true;
    shown.source = device.shownFromScript;
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        // The comparison calls GainTheDeviceHolds as well, so both sides are worked out the same
        // way.
        ShownValues::Channel c{GainTheDeviceHolds(device, ch), {}};
        device.GetSource(ch, c.source);
        shown.channels.push_back(c);
    }
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch)
        shown.videoSources.push_back(device.Video().GetSource(ch));
    return shown;
}

// Run after the reading: compares it channel by channel with the noted values and logs the
// differences in one warning.
void SayShownValuesReplaced(CSiltaDevice& device, uint8_t id, const ShownValues& before) {
    if (!before.noted) return;
    // Cleared even if nothing differs, so that the next NoteShownValues notes nothing and the same
    // values are not reported again.
    device.shownFromScript = 0;
    const std::vector<ChannelIdentity> identities = ChannelIdentities(device);
    // If the number of channels has changed, only those present on both sides are compared.
    const size_t channels = std::min(identities.size(), before.channels.size());
    std::string text;
    const auto add = [&](const std::string& what) { text += (text.empty() ? "" : "; ") + what; };
    // Both values, so that whoever reads the log can tell what was replaced.
    const auto gainText = [](int8_t gain) { return settings_text::ToUtf8(FormatGainDb(gain)).value_or("?"); };
    const auto routeText = [](const CSiltaChannelSource& source) {
        // Either sentinel alone means no route. Otherwise both numbers are shown from 1: device 2,
        // channel 4 reads "the route from ID 3 channel 5".
        if (source.device == CSiltaChannelSource::kNoDevice || source.channel == CSiltaChannelSource::kNoChannel)
            return std::string("no route");
        return "the route from ID " + std::to_string(source.device + 1) + " channel " +
               std::to_string(source.channel + 1);
    };
    for (size_t i = 0; i < channels; ++i) {
        const int ch = int(i);
        const ShownValues::Channel& was = before.channels[i];
        const ChannelIdentity& what = identities[i];
        if (what.role == 0) continue;  // no channel a user sets
        std::string values;
        const auto value = [&](const std::string& part) { values += (values.empty() ? "" : "; ") + part; };
        if (const int8_t held = GainTheDeviceHolds(device, ch); device.HasGain(ch) && held != was.gain)
            value("gain " + gainText(was.gain) + ", the device holds " + gainText(held));
        CSiltaChannelSource source;
        device.GetSource(ch, source);
        if (what.role == 2 && source != was.source)
            value(routeText(was.source) + ", the device holds " + routeText(source));
        if (values.empty()) continue;
        // Flags 0 and an empty name make DescribeChannel return the bare place, so the only
        // brackets are those with the values.
        add(DescribeChannel(what, device.GetIndexInGroup(ch), ch, 0, u"") + " (" + values + ")");
    }
    int video = 0;
    // The video outputs the type has (the map's read covers 40-79 for every video type).
    const size_t videoOutputs = std::min(before.videoSources.size(), size_t(GetVideoChannelCount(device.typeCode)));
    // A source no script line names was saved "Disabled" (and said so as it was saved).
    const auto savedAsDisabled = [&](int32_t shown, int32_t held) {
        // Such a source could not be written in the script, so a difference here comes from saving
        // and not from the device. With shown at -1 and a held source the script can name, the
        // route is still counted.
        return before.source == CSiltaDevice::kShownFromScript && shown < 0 && !IsVideoSourceScriptable(held);
    };
    // Starts at the first output, so video inputs are not compared. The upper bound is also held
    // to the number of sources noted.
    if (HasVideoOutputMap(device.typeCode))
        for (size_t ch = kFirstVideoOutput; ch < videoOutputs; ++ch)
            if (const int32_t held = device.Video().GetSource(int(ch));
                held != before.videoSources[ch] && !savedAsDisabled(before.videoSources[ch], held))
                ++video;
    if (video) add(std::to_string(video) + " video routes");
    if (text.empty()) return;
    // The source noted before the reading picks the explanation; the list of differences is the
    // same in all three.
    if (before.source == CSiltaDevice::kShownFromOfflineSend)
        LogWarning("ID " + std::to_string(id + 1) + " was read for the first time since a Send while the server " +
                   "was offline and holds other values than were sent for it; they are shown as the device holds " +
                   "them (" + text + ").");
    else if (before.source == CSiltaDevice::kShownFromStartNetwork)
        LogWarning("ID " + std::to_string(id + 1) + " was read by the Server Online whose network gave it values " +
                   "and holds other values than were sent for it; they are shown as the device holds them (" +
                   text + ").");
    else
        LogWarning("ID " + std::to_string(id + 1) + " was read for the first time since the server program " +
                   "started and holds other values than the saved configuration showed for it; they are shown as " +
                   "the device holds them (" + text + ").");
}

// Lists each setting that differs, as the plain numbers stored. The result is empty when both
// setups agree in all fields compared here, so a caller can test for that.
std::string GlobalSetupReplacedText(const CSiltaGlobalSetup& shown, const CSiltaGlobalSetup& held) {
    std::string text;
    const auto add = [&text](const std::string& what, int was, int now) {
        if (was == now) return;
        text += (text.empty() ? "" : "; ") + what + " " + std::to_string(was) + ", the ring holds " +
                std::to_string(now);
    };
    const CSiltaSystemSetup& a = shown.system;
    const CSiltaSystemSetup& b = held.system;
    add("System Ethernet", a.systemEthernet, b.systemEthernet);
    add("fibre speed", a.fibreSpeed, b.fibreSpeed);
    add("sample rate", a.sampleRate, b.sampleRate);
    add("console control", a.digicoControl, b.digicoControl);
    add("audio channels", a.audioChannels, b.audioChannels);
    add("video channels", a.videoChannels, b.videoChannels);
    add("serial channels", a.serialChannels, b.serialChannels);
    // Entry 2 changing from 8 to 16 reads "input map ID 3 8, the ring holds 16".
    for (int id = 0; id < CSiltaAudioInputMap::kEntryCount; ++id)
        add("input map ID " + std::to_string(id + 1), shown.inputMap.entries[size_t(id)],
            held.inputMap.entries[size_t(id)]);
    if (text.empty()) return text;
    return "The ring holds another system setup or input map than the configuration showed; it is shown as the ring "
           "holds it (" + text + ").";
}

// Builds the place first, then in brackets what waits and the name, if there is either.
std::string DescribeChannel(const ChannelIdentity& id, int index, int ch, uint8_t flags, std::u16string_view name) {
    std::string text;
    switch (id.part) {
    case ChannelIdentity::Part::CardPort: text = "port " + std::to_string(id.group + 1) + " "; break;
    case ChannelIdentity::Part::MadiStream: text = "MADI " + std::to_string(id.group + 1) + " "; break;
    case ChannelIdentity::Part::Group: text = "MADI CAT " + std::to_string(id.group + 1) + " "; break;
    case ChannelIdentity::Part::Device: break;
    }
    const bool own = id.part == ChannelIdentity::Part::Device;
    text += id.role == 1 ? "input " : id.role == 2 ? "output " : "channel ";
    // Role 0 counts by the device's channel number, a channel of the device itself by the index
    // passed in, and others by their index within the card or stream. A MadiStream output with
    // group 1 and index 6 reads "MADI 2 output 7".
    text += std::to_string((id.role == 0 ? ch : own ? index : id.index) + 1);
    std::string what;
    const auto add = [&](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
    if (flags & (kChannelFlagGainPad | kChannelAnalogWrite)) add("gain");
    // Spreading a whole-block mark flags phantom power on every channel that has a gain, so the
    // role is checked here to name it for inputs only.
    if ((flags & kChannelFlagPhantom) && id.role == 1) add("phantom power");
    if (flags & kChannelFlagSource) add("route");
    // A name that cannot be converted to UTF-8 is shown as "?".
    if (!name.empty()) add("name \"" + settings_text::ToUtf8(std::u16string(name)).value_or("?") + "\"");
    return what.empty() ? text : text + " (" + what + ")";
}

}  // namespace silta
