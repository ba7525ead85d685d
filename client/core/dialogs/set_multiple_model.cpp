/*
 * Works out which channels a set-multiple dialog covers and what the user may change, then writes
 * the entries to the selected channels. The constructor turns the scope into one record per
 * channel, ParseInputs and ParseOutputs set the records' selected flags, and Apply builds the
 * scope again from the live device and pairs it with the records by index. The parse calls
 * therefore have to come before Apply, which uses the range texts only to see whether a side is
 * empty. Video mode branches off into ApplyVideo, while ApplySetMultipleVideoNames does its work
 * without a model.
 */
#include "client/core/dialogs/set_multiple_model.h"

#include <algorithm>
#include <climits>

#include "client/core/pages/gain_lists.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// Calls toChannel for rows 0 to count - 1 and keeps their order. The clamp matters for a negative
// count: cast to size_t it would ask reserve for a huge size, while now it gives an empty list.
template <typename ToChannel>
std::vector<int> ScopeChannels(int count, ToChannel&& toChannel) {
    std::vector<int> channels;
    channels.reserve(size_t(std::max(0, count)));
    for (int n = 0; n < count; ++n) channels.push_back(toChannel(n));
    return channels;
}

// Record i belongs to channels[i], and Apply relies on that pairing. Outputs keep pad 0, since
// their PAD is not read.
std::vector<SetMultipleRecord> RecordsOf(const CSiltaDevice& device, const std::vector<int>& channels, bool inputs) {
    std::vector<SetMultipleRecord> records(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        records[i].gainKind = device.GetConnectorKind(channels[i]);
        if (inputs) records[i].pad = device.GetPad(channels[i]);
    }
    return records;
}

// An administrator passes for any slot; others need the slot's bit, so mask 0x4 grants slot 2
// alone. The test against 24 comes before the shift and keeps it below the width of the mask.
bool SlotRight(uint8_t slot, const CSiltaPrivileges& user, uint32_t mask) {
    return user.IsAdministrator() || (slot < 24 && (mask >> slot & 1u) != 0);
}

}  // namespace

// Video is tested first, so a port group in the same arguments has no effect in video mode.
SetMultipleScope GetSetMultipleScope(const CSiltaDevice& device, const CSiltaSetMultipleArgs& args) {
    if (args.video != 0) {
        const CSiltaVideoChannelSet& video = device.Video();
        return {ScopeChannels(video.GetInputCount(), [&](int n) { return video.FindInput(n); }),
                ScopeChannels(video.GetOutputCount(), [&](int n) { return video.FindOutput(n); })};
    }
    const ChannelGroup group = SetMultipleGroup(args);
    if (group == ChannelGroup{}) {
        // With nothing selected, every channel of the device, its MADI and MADI CAT
        // channels too (the start numbers go to 128 and 256 for them).
        return {ScopeChannels(int(device.GetInputCount(kAllChannelsKind)), [&](int n) { return device.InputToChannel(n); }),
                ScopeChannels(int(device.GetOutputCount(kAllChannelsKind)),
                              [&](int n) { return device.OutputToChannel(n); })};
    }
    // The channels the pages show for the selected group, in their row order, all of
    // them: a page stops at 64 rows, the dialog does not.
    const CSiltaChannelGroupView in(device, group, true, INT_MAX);
    const CSiltaChannelGroupView out(device, group, false, INT_MAX);
    return {ScopeChannels(in.Count(), [&](int row) { return in.RowToChannel(row); }),
            ScopeChannels(out.Count(), [&](int row) { return out.RowToChannel(row); })};
}

// The four values go in by position, so their order has to follow that of ChannelGroup.
ChannelGroup SetMultipleGroup(const CSiltaSetMultipleArgs& args) {
    return {args.portGroup, args.madiPort, args.madiCatPort, args.cardPort};
}

// Offline, neither the user's masks nor the gain, phantom and matrix flags count; only the PAD
// still depends on a flag. Online each right needs its GUI flag and the user's bit for the slot,
// and the PAD needs two flags. With kGain set and gainMask 0x8, a user who is no administrator
// gets the gain right in slot 3 but not in slot 2.
SetMultipleRights GetSetMultipleRights(uint8_t slot, const CSiltaPageRightsContext& context) {
    const uint32_t flags = context.guiEnableFlags;
    if (!context.online) return {true, true, true, (flags & gui_enable::kPadFunction) != 0};
    const CSiltaPrivileges& user = context.user;
    return {(flags & gui_enable::kGain) != 0 && SlotRight(slot, user, user.gainMask),
            (flags & gui_enable::kPhantom) != 0 && SlotRight(slot, user, user.phantomMask),
            (flags & gui_enable::kMatrix) != 0 && SlotRight(slot, user, user.matrixMask),
            (flags & gui_enable::kPadOnline) != 0 && (flags & gui_enable::kPadFunction) != 0 &&
                SlotRight(slot, user, user.padMask)};
}

int SetMultipleNumberLimit(DeviceTypeCode type) {
    switch (type) {
    case 9: case 17: case 61: case 62: case 71: case 72: return 128;
    case 103: case 113: case 118: case 119: return 256;
    default: return 64;
    }
}

// std::to_string gives plain ASCII digits and perhaps a minus sign, so widening char by char to
// UTF-16 is exact.
std::u16string NumberedName(const std::u16string& name, int number) {
    const std::string n = std::to_string(number);
    const std::u16string digits(n.begin(), n.end());
    return name.empty() ? digits : name + u" " + digits;
}

// Without a device in the slot the records stay empty and type_ stays kNoDeviceType, but the
// rights are worked out all the same.
CSiltaSetMultipleModel::CSiltaSetMultipleModel(const CSiltaNetwork& network, const CSiltaSetMultipleArgs& args,
                                               const CSiltaPageRightsContext& rights)
    : args_(args), context_(rights), rights_(GetSetMultipleRights(args.slot, rights)) {
    const CSiltaDevice* device = network.GetDevice(args.slot);
    if (!device) return;
    hasDevice_ = true;
    type_ = device->typeCode;
    const SetMultipleScope scope = GetSetMultipleScope(*device, args);
    // These records serve for their selected flags alone. Their gainKind stays -1, so the common
    // and first kinds come out as -1 in video mode.
    if (args.video != 0) {
        // Video channels: names and sources only.
        inputs_.resize(scope.inputs.size());
        outputs_.resize(scope.outputs.size());
        return;
    }
    inputs_ = RecordsOf(*device, scope.inputs, true);
    outputs_ = RecordsOf(*device, scope.outputs, false);
}

// Each call overwrites the flag of every record, so nothing of an earlier selection remains. The
// loop needs one flag per record from the parser, whatever status it returns, because flags[i] is
// read without a check.
ChannelRangeResult CSiltaSetMultipleModel::ParseInputs(std::u16string_view text) {
    std::vector<uint8_t> flags;
    const ChannelRangeResult result = ParseChannelRanges(text, &flags, uint32_t(inputs_.size()));
    for (size_t i = 0; i < inputs_.size(); ++i) inputs_[i].selected = flags[i];
    return result;
}

ChannelRangeResult CSiltaSetMultipleModel::ParseOutputs(std::u16string_view text) {
    std::vector<uint8_t> flags;
    const ChannelRangeResult result = ParseChannelRanges(text, &flags, uint32_t(outputs_.size()));
    for (size_t i = 0; i < outputs_.size(); ++i) outputs_[i].selected = flags[i];
    return result;
}

// Stops at the first selected record that differs: selected kinds 2, 2, 5 give -1 at the third.
// Unselected records do not take part.
int CSiltaSetMultipleModel::CommonKind(const std::vector<SetMultipleRecord>& records) {
    std::optional<int> kind;
    for (const SetMultipleRecord& r : records) {
        if (!r.selected) continue;
        if (kind && *kind != r.gainKind) return -1;
        kind = r.gainKind;
    }
    return kind.value_or(-1);
}

// Works on the PAD values held in the records, not on the live device. Selected PADs 1 and 1 give
// 1, while 1 and 0 give -1; the empty optional is kept apart for no selection.
std::optional<int> CSiltaSetMultipleModel::CommonInputPad() const {
    std::optional<int> pad;
    for (const SetMultipleRecord& r : inputs_) {
        if (!r.selected) continue;
        if (pad && *pad != r.pad) return -1;
        pad = r.pad;
    }
    return pad;
}

std::vector<uint8_t> CSiltaSetMultipleModel::SourceDevices(const CSiltaNetwork& network) const {
    std::vector<uint8_t> ids;
    for (int id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* d = network.GetDevice(id);
        // The visibility word of this device's slot has one bit per source slot. The null test
        // stands first so that the lines below can use d.
        if (!d || (network.matrixVisibility[args_.slot] >> id & 1u) == 0) continue;
        if (d->GetInputCount(kAllChannelsKind) == 0 || GetAudioInputMapEntry(network.globalSetup, uint8_t(id)) == 0) {
            continue;
        }
        ids.push_back(uint8_t(id));
    }
    return ids;
}

// A device with 64 inputs and a map entry of 32 offers 32 channels. An absent device offers 0, so
// no channel index passes the range test in Apply.
int CSiltaSetMultipleModel::SourceChannelCount(const CSiltaNetwork& network, uint8_t id) {
    const CSiltaDevice* d = network.GetDevice(id);
    if (!d) return 0;
    return std::min<int>(int(d->GetInputCount(kAllChannelsKind)), GetAudioInputMapEntry(network.globalSetup, id));
}

// Holds the lock from the checks to the last write, so the device cannot be judged in one state
// and written in another. All checks come before the first write; that is what lets DeviceChanged
// mean that nothing was written.
SetMultipleOutcome CSiltaSetMultipleModel::Apply(CSiltaNetwork& network, const SetMultipleSide& in,
                                                 const SetMultipleSide& out, bool& changed) {
    changed = false;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = network.GetDevice(args_.slot);
    if (!device || device->typeCode != type_) return SetMultipleOutcome::DeviceChanged;
    const SetMultipleScope scope = GetSetMultipleScope(*device, args_);
    // Equal sizes make scope.inputs[i] and scope.outputs[i] valid for every record below. If the
    // dialog opened on 64 inputs and the scope now has 32, the call ends here.
    if (scope.inputs.size() != inputs_.size() || scope.outputs.size() != outputs_.size()) {
        return SetMultipleOutcome::DeviceChanged;
    }
    const bool online = context_.online;
    // Called after the value is set. Offline edits count as changes too, but leave no change flags
    // on the channel.
    const auto flag = [&](int ch, uint8_t bits) {
        changed = true;
        if (online) device->SetFlags(ch, bits);
    };
    if (args_.video != 0) {
        ApplyVideo(*device, scope, in, out, changed);
        return SetMultipleOutcome::Done;
    }

    // The null flags argument asks for the status only. An empty range skips all inputs, even if
    // their selected flags are still set from an earlier parse.
    if (ChannelRangeResult r = ParseChannelRanges(in.range, nullptr, uint32_t(inputs_.size()));
        r.status != ChannelRangeStatus::Empty) {
        // A user who switches the PAD apart from the gain keeps each input's PAD half.
        std::optional<int> commonPad = 1;
        const CSiltaPrivileges& user = context_.user;
        // This applies online to a user with the gain right but without the PAD bit for the slot.
        // The PADs are read afresh because they may have changed since the records were made.
        // Selected PADs 1 and 1 leave commonPad at 1 and gains are written; 1 and 0 make it -1,
        // and the gain step below is skipped for the whole selection. No selected input also gives
        // -1.
        if (online && !user.IsAdministrator() && rights_.gain && !SlotRight(args_.slot, user, user.padMask)) {
            std::optional<int> pad;
            for (size_t i = 0; i < inputs_.size(); ++i) {
                inputs_[i].pad = device->GetPad(scope.inputs[i]);
                if (!inputs_[i].selected) continue;
                if (pad && *pad != inputs_[i].pad) {
                    pad = -1;
                    break;
                }
                pad = inputs_[i].pad;
            }
            commonPad = pad.value_or(-1);
        }
        int number = in.startNumber;
        for (size_t i = 0; i < inputs_.size(); ++i) {
            const int ch = scope.inputs[i];
            // An input whose connector kind changed since the dialog opened is skipped entirely,
            // as the gain was chosen for the old kind. It uses up no number either: with start 5,
            // inputs 0, 2 and 3 selected and input 2 skipped, inputs 0 and 3 get 5 and 6.
            if (!inputs_[i].selected || device->GetConnectorKind(ch) != inputs_[i].gainKind) continue;
            if (in.setName) {
                device->SetName(ch, in.appendNumber ? NumberedName(in.name, number++) : in.name);
                flag(ch, kChannelFlagName);
            }
            // While this holds, gain and PAD are left alone, but name and phantom are still
            // written.
            const bool calibrating = device->GetExtra(ch) == 1;
            // The cast keeps eight bits, so in.gain has to lie within -128 to 127.
            if (in.setGain && !calibrating && (!online || commonPad != -1)) {
                device->SetGain(ch, int8_t(in.gain));
                // For these kinds the PAD follows from the gain value, and SetPad is called only
                // when the state really differs.
                if (HasAutomaticPad(inputs_[i].gainKind, context_.guiEnableFlags)) {
                    const uint8_t pad = AutomaticPadFor(in.gain) ? 1 : 0;
                    if (device->GetPad(ch) != pad) device->SetPad(ch, pad);
                }
                flag(ch, kChannelFlagGainPad);
            }
            // Comes after the automatic PAD, so an enabled box has the last word. It also needs
            // setGain, and commonPad plays no part here.
            if (in.setGain && in.padEnabled && !calibrating) {
                device->SetPad(ch, in.pad ? 1 : 0);
                flag(ch, kChannelFlagGainPad);
            }
            if (in.setPhantom) {
                device->SetPhantom(ch, in.phantom ? 1 : 0);
                flag(ch, kChannelFlagPhantom);
            }
        }
    }

    if (ParseChannelRanges(out.range, nullptr, uint32_t(outputs_.size())).status != ChannelRangeStatus::Empty) {
        int number = out.startNumber;
        // Counts how far the source has moved on from sourceChannel; only outputs that get as far
        // as the source step can advance it.
        int offset = 0;
        const int available = out.sourceDevice == CSiltaChannelSource::kNoDevice
                                  ? 0
                                  : SourceChannelCount(network, out.sourceDevice);
        for (size_t i = 0; i < outputs_.size(); ++i) {
            const int ch = scope.outputs[i];
            if (!outputs_[i].selected || device->GetConnectorKind(ch) != outputs_[i].gainKind) continue;
            if (out.setName) {
                device->SetName(ch, out.appendNumber ? NumberedName(out.name, number++) : out.name);
                flag(ch, kChannelFlagName);
            }
            if (out.setGain) {
                device->SetGain(ch, int8_t(out.gain));
                flag(ch, kChannelFlagGainPad);
            }
            if (!out.setSource) continue;
            if (out.sourceDevice == CSiltaChannelSource::kNoDevice) {
                device->SetSource(ch, CSiltaChannelSource{});
                flag(ch, kChannelFlagSource);
                continue;  // "None" does not advance the offset
            }
            const int source = out.sourceChannel + offset;
            // With sourceChannel 4, increment on and 6 channels available, three outputs get 4, 5
            // and nothing: the third would need 6 and keeps its old source. The offset still
            // advances past the end, so later outputs do not start over.
            if (source < available) {
                device->SetSource(ch, CSiltaChannelSource{out.sourceDevice, uint16_t(source)});
                flag(ch, kChannelFlagSource);
            }
            if (out.increment) ++offset;
        }
    }
    return SetMultipleOutcome::Done;
}

// Expects the caller to hold the lock and to have matched the scope's sizes to the records, as
// Apply does.
void CSiltaSetMultipleModel::ApplyVideo(CSiltaDevice& device, const SetMultipleScope& scope,
                                        const SetMultipleSide& in, const SetMultipleSide& out, bool& changed) {
    CSiltaVideoChannelSet& video = device.Video();
    const bool online = context_.online;
    const auto flag = [&](int ch, int32_t bits) {
        changed = true;
        if (online) (void)video.SetFlags(ch, bits);
    };
    // Shared by both sides: it names each selected channel, then hands it to `more`, which adds
    // the source step for outputs. Numbers advance per selected channel, not per row.
    const auto names = [&](const SetMultipleSide& side, const std::vector<SetMultipleRecord>& records,
                           const std::vector<int>& channels, auto&& more) {
        if (ParseChannelRanges(side.range, nullptr, uint32_t(records.size())).status == ChannelRangeStatus::Empty) {
            return;
        }
        int number = side.startNumber;
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].selected) continue;
            const int ch = channels[i];
            if (side.setName) {
                (void)video.SetName(ch, side.appendNumber ? NumberedName(side.name, number++) : side.name);
                flag(ch, kVideoFlagName);
            }
            more(ch);
        }
    };
    names(in, inputs_, scope.inputs, [](int) {});
    int offset = 0;
    // Video sources are inputs of this same device, so its own input count is the limit. With 3
    // inputs, sourceChannel 1 and increment on, the outputs get 1, 2 and then no change.
    const int available = video.GetInputCount();
    names(out, outputs_, scope.outputs, [&](int ch) {
        if (!out.setSource) return;
        if (out.sourceChannel < 0) {
            (void)video.SetSource(ch, -1);  // "None" does not advance the offset
            flag(ch, kVideoFlagSource);
            return;
        }
        const int source = out.sourceChannel + offset;
        if (source < available) {
            (void)video.SetSource(ch, source);
            flag(ch, kVideoFlagSource);
        }
        if (out.increment) ++offset;
    });
}

// `selected` needs one entry per video channel of `type`, and entry i stands for video channel i
// directly. Without firstNumber all selected channels get the same name. An empty selection
// returns Done with `changed` false.
SetMultipleOutcome ApplySetMultipleVideoNames(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode type,
                                              const std::vector<uint8_t>& selected, const std::u16string& name,
                                              std::optional<int> firstNumber, bool online, bool& changed) {
    changed = false;
    CSiltaNetworkLock lock(network);
    CSiltaDevice* device = network.GetDevice(slot);
    const int count = GetVideoChannelCount(type);
    if (!device || device->typeCode != type || size_t(count) != selected.size()) {
        return SetMultipleOutcome::DeviceChanged;
    }
    int number = firstNumber.value_or(0);
    for (int i = 0; i < count; ++i) {
        if (!selected[size_t(i)]) continue;
        (void)device->Video().SetName(i, firstNumber ? NumberedName(name, number++) : name);
        if (online) (void)device->Video().SetFlags(i, kVideoFlagName);
        changed = true;
    }
    return SetMultipleOutcome::Done;
}

}  // namespace silta
