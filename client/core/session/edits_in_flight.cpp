/*
 * Holds edits from the moment they are marked until the answers to them have come, so that they
 * can be written back over a network state that lacks them. TakeMarked collects marked values,
 * Sent queues what went out, and TakesEcho matches incoming values against that queue. PutBack
 * restores the edits still held and follows channels whose numbers have changed. An edit can be
 * unsent and have values in `out` at the same time; it ends once neither holds. TakeMarked has to
 * run before a message is read, because PutBack clears marks on numbers that an edit has left.
 */
#include "client/core/session/edits_in_flight.h"

#include <algorithm>

#include "model/channels/change_marks.h"
#include "model/traits/device_type_traits.h"

namespace silta {

namespace {

// Channel and video flags are separate sets, so a result means something only together with
// IsVideo for the same value.
int32_t FlagOf(EditedValue what) {
    switch (what) {
    case EditedValue::kName: return kChannelFlagName;
    case EditedValue::kGainPad: return kChannelFlagGainPad;
    case EditedValue::kPhantom: return kChannelFlagPhantom;
    case EditedValue::kSource: return kChannelFlagSource;
    case EditedValue::kVideoName: return kVideoFlagName;
    case EditedValue::kVideoSource: return kVideoFlagSource;
    }
    return 0;
}

bool IsVideo(EditedValue what) { return what == EditedValue::kVideoName || what == EditedValue::kVideoSource; }

// What the edited channel is among `all`, the device's channels; video channels keep
// their numbers whatever the cards.
ChannelIdentity IdentityOf(const std::vector<ChannelIdentity>& all, const EditKey& key) {
    if (IsVideo(key.what) || key.channel < 0 || size_t(key.channel) >= all.size()) return {};
    return all[size_t(key.channel)];
}

}  // namespace

// The device's combined flags decide which walks are made at all. Source marks are looked for on
// outputs only, and an output that maps to a negative channel number is skipped.
void ForEachMarked(const CSiltaDevice& device, uint8_t slot, const std::function<void(const EditKey&)>& take) {
    const uint32_t all = device.GetAllFlags();
    constexpr uint32_t kPerChannel = kChannelFlagGainPad | kChannelFlagPhantom | kChannelFlagName;
    if (all & kPerChannel) {
        const int count = int(device.GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < count; ++ch) {
            const uint8_t flags = device.GetFlags(ch);
            if (flags & kChannelFlagGainPad) take({slot, EditedValue::kGainPad, ch});
            if (flags & kChannelFlagPhantom) take({slot, EditedValue::kPhantom, ch});
            if (flags & kChannelFlagName) take({slot, EditedValue::kName, ch});
        }
    }
    if (all & kChannelFlagSource) {
        const int outputs = int(device.GetOutputCount(kAllChannelsKind));
        for (int n = 0; n < outputs; ++n) {
            const int ch = device.OutputToChannel(n);
            if (ch >= 0 && (device.GetFlags(ch) & kChannelFlagSource)) take({slot, EditedValue::kSource, ch});
        }
    }
    const CSiltaVideoChannelSet& video = device.Video();
    const int32_t videoAll = video.GetAllFlags();
    if (videoAll & kVideoFlagSource) {
        const int outputs = video.GetOutputCount();
        for (int n = 0; n < outputs; ++n) {
            const int ch = video.FindOutput(n);
            if (ch >= 0 && (video.GetFlags(ch) & kVideoFlagSource)) take({slot, EditedValue::kVideoSource, ch});
        }
    }
    if (videoAll & kVideoFlagName) {
        const int count = GetVideoChannelCount(device.typeCode);
        for (int ch = 0; ch < count; ++ch) {
            if (video.GetFlags(ch) & kVideoFlagName) take({slot, EditedValue::kVideoName, ch});
        }
    }
}

// Fills only the fields that the kind of value uses. Gain and pad share one flag, so they are
// read, sent and restored as one value.
EditValue ValueOf(const CSiltaDevice& device, const EditKey& key) {
    EditValue v;
    const int ch = key.channel;
    switch (key.what) {
    case EditedValue::kName: v.name = device.GetName(ch); break;
    case EditedValue::kGainPad:
        v.number = device.GetGain(ch);
        v.pad = device.GetPad(ch);
        break;
    case EditedValue::kPhantom: v.number = device.GetPhantom(ch); break;
    case EditedValue::kSource: device.GetSource(ch, v.source); break;
    case EditedValue::kVideoName: v.name = device.Video().GetName(ch); break;
    case EditedValue::kVideoSource: v.number = device.Video().GetSource(ch); break;
    }
    return v;
}

// The counterpart of ValueOf: it writes back the same fields, narrowed to the types the setters
// take. It sets no change mark itself; PutBack decides about that.
void SetValue(CSiltaDevice& device, const EditKey& key, const EditValue& v) {
    const int ch = key.channel;
    switch (key.what) {
    case EditedValue::kName: device.SetName(ch, v.name); break;
    case EditedValue::kGainPad:
        device.SetGain(ch, int8_t(v.number));
        device.SetPad(ch, v.pad);
        break;
    case EditedValue::kPhantom: device.SetPhantom(ch, uint8_t(v.number)); break;
    case EditedValue::kSource: device.SetSource(ch, v.source); break;
    case EditedValue::kVideoName: (void)device.Video().SetName(ch, v.name); break;
    case EditedValue::kVideoSource: (void)device.Video().SetSource(ch, v.number); break;
    }
}

bool HasChannel(const CSiltaDevice& device, const EditKey& key) {
    if (key.channel < 0) return false;
    const uint32_t count = IsVideo(key.what) ? uint32_t(GetVideoChannelCount(device.typeCode))
                                             : device.GetChannelCount(kAllChannelsKind);
    return uint32_t(key.channel) < count;
}

bool IsMarked(const CSiltaDevice& device, const EditKey& key) {
    const int32_t flags = IsVideo(key.what) ? device.Video().GetFlags(key.channel) : device.GetFlags(key.channel);
    return (flags & FlagOf(key.what)) != 0;
}

void Mark(CSiltaDevice& device, const EditKey& key) {
    if (IsVideo(key.what))
        (void)device.Video().SetFlags(key.channel, FlagOf(key.what));
    else
        device.SetFlags(key.channel, uint8_t(FlagOf(key.what)));
}

void Unmark(CSiltaDevice& device, const EditKey& key) {
    if (IsVideo(key.what))
        (void)device.Video().ClearFlags(key.channel, FlagOf(key.what));
    else
        device.ClearFlags(key.channel, uint8_t(FlagOf(key.what)));
}

void CSiltaEditsInFlight::TakeMarked(const CSiltaNetwork& network) {
    const uint64_t marks = ChangeMarkCount();
    // An unchanged count means no new marks, which saves the walk over all slots.
    if (marks == marksSeen_) return;
    marksSeen_ = marks;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (const CSiltaDevice* device = network.GetDevice(slot)) {
            std::vector<ChannelIdentity> channels;
            ForEachMarked(*device, uint8_t(slot), [&](const EditKey& key) {
                // The identities are built at the first mark that needs them and reused for the
                // device's other marks.
                if (channels.empty() && !IsVideo(key.what)) channels = ChannelIdentities(*device);
                Take(*device, key, IdentityOf(channels, key));
            });
        }
    }
}

void CSiltaEditsInFlight::Take(const CSiltaDevice& device, const EditKey& key, const ChannelIdentity& channel) {
    // An entry that exists gets the newer value but keeps its `out` queue, since the answers to
    // earlier sends are still due.
    Edit& e = edits_[key];
    e.type = device.typeCode;
    e.channel = channel;
    e.value = ValueOf(device, key);
    e.unsent = true;
}

void CSiltaEditsInFlight::Sent(const CSiltaDevice& device, const EditKey& key, bool answered) {
    if (!answered) {
        // Never answered: nothing of it to wait for.
        const auto it = edits_.find(key);
        if (it == edits_.end()) return;
        // Values from earlier sends still await their answers and keep the entry alive; without
        // them it goes.
        if (it->second.out.empty())
            edits_.erase(it);
        else
            it->second.unsent = false;
        return;
    }
    Edit& e = edits_[key];
    e.type = device.typeCode;
    if (!IsVideo(key.what)) e.channel = IdentityOf(ChannelIdentities(device), key);
    e.value = ValueOf(device, key);
    e.unsent = false;
    // Appended in sending order: 3 and then 5, sent before any answer, leave {3, 5}.
    e.out.push_back(e.value);
}

// Undoes the latest Sent, whose value is at the back of the queue. The edit's value stays, ready
// to be sent again.
void CSiltaEditsInFlight::Unsent(const EditKey& key) {
    const auto it = edits_.find(key);
    if (it == edits_.end()) return;
    if (!it->second.out.empty()) it->second.out.pop_back();
    it->second.unsent = true;
}

// True when the incoming value may be taken, false while an edit still overrides it. With {3, 5}
// out and nothing unsent, 3 removes the front and gives false; 5 then empties the queue, ends the
// edit and gives true. A value that does not match the front leaves the queue as it is.
bool CSiltaEditsInFlight::TakesEcho(const EditKey& key, const EditValue& value) {
    const auto it = edits_.find(key);
    if (it == edits_.end()) return true;
    Edit& e = it->second;
    // For gain and pad the front goes whatever the value, so an answer that differs from what was
    // sent still counts as one.
    if (!e.out.empty() && (key.what == EditedValue::kGainPad || e.out.front() == value)) e.out.pop_front();
    if (!e.out.empty() || e.unsent) return false;
    edits_.erase(it);
    return true;
}

// Finds the number the edit's channel has now, or -1 when the edit has to be dropped. If the
// identity once at 8 is now at 16, an edit with nothing out moves to 16, while one that awaits
// answers gives -1. `now` must be the identities of this same device, as it is indexed by its
// channel numbers.
int CSiltaEditsInFlight::ChannelNow(const CSiltaDevice& device, const EditKey& key, const Edit& edit,
                                    const std::vector<ChannelIdentity>& now) {
    if (IsVideo(key.what)) return HasChannel(device, key) ? key.channel : -1;
    if (HasChannel(device, key) && now[size_t(key.channel)] == edit.channel) return key.channel;
    // Answers still to come name the old number: only an edit not sent can move.
    if (!edit.out.empty()) return -1;
    const auto at = std::find(now.begin(), now.end(), edit.channel);
    return at == now.end() ? -1 : int(at - now.begin());
}

// Returns true when at least one mark was newly set, so that there is something to send. Edits
// already on their way get their value back but no mark.
bool CSiltaEditsInFlight::PutBack(CSiltaNetwork& network, const DroppedEdit& dropped) {
    bool marked = false;
    const auto put = [&](CSiltaDevice& device, const EditKey& key, const Edit& e) {
        SetValue(device, key, e.value);
        if (e.unsent && !IsMarked(device, key)) {
            Mark(device, key);
            marked = true;
        }
    };
    std::map<int, std::vector<ChannelIdentity>> channels;  // per slot, once an edit needs them
    struct Moved {
        EditKey from, to;
        Edit edit;
    };
    // Moved edits are inserted only after the loop. If 8 moves to 16 while 16 moves to 24,
    // inserting at once would collide with an edit that is about to leave, and the loop could meet
    // the moved one again.
    std::vector<Moved> moved;
    for (auto it = edits_.begin(); it != edits_.end();) {
        const EditKey& key = it->first;
        Edit& e = it->second;
        CSiltaDevice* device = network.GetDevice(key.slot);
        int to = -1;
        // Another type in the slot means the edit no longer applies, so `to` stays -1.
        if (device && device->typeCode == e.type) {
            auto now = channels.find(key.slot);
            if (now == channels.end()) now = channels.emplace(key.slot, ChannelIdentities(*device)).first;
            to = ChannelNow(*device, key, e, now->second);
            // A mark left on the old number is not the user's: every mark was taken before
            // the message was read.
            if (to != key.channel && HasChannel(*device, key)) Unmark(*device, key);
        }
        if (to < 0) {
            // Called before the erase, because `key` and `e` refer into the map entry. The device
            // passed can be null.
            if (dropped) dropped(key, e.type, device);
            it = edits_.erase(it);
            continue;
        }
        if (to != key.channel) {
            moved.push_back({key, EditKey{key.slot, key.what, to}, std::move(e)});
            it = edits_.erase(it);
            continue;
        }
        put(*device, key, e);
        ++it;
    }
    for (Moved& m : moved) {
        CSiltaDevice& device = *network.GetDevice(m.to.slot);
        const DeviceTypeCode type = m.edit.type;
        // An edit already held at the new number wins: try_emplace leaves it alone, and the moved
        // one is reported as dropped under its old key.
        const auto [at, taken] = edits_.try_emplace(m.to, std::move(m.edit));
        if (taken)
            put(device, m.to, at->second);
        else if (dropped)
            dropped(m.from, type, &device);
    }
    return marked;
}

void CSiltaEditsInFlight::Clear() {
    edits_.clear();
    // With the count at 0, the next TakeMarked walks the devices again even if no mark was made in
    // between.
    marksSeen_ = 0;
}

}  // namespace silta
