/*
 * Builds the routing menus, tool tips and by-name lists of the source and destination labels, and
 * carries out the choice made in them. A source label stands for an output that receives a source;
 * a destination label stands for an input that is sent to outputs. The Build functions read the
 * network under its lock and return a snapshot of the label's row and of the device types they
 * offered. The lock is free while the user chooses, so the Apply functions take it again and
 * compare the snapshot with the network before they write. A choice that no longer fits returns an
 * empty result and changes nothing.
 */
#include "client/core/pages/channel_label_menus.h"

#include <algorithm>

#include "client/core/pages/outputs_page_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"
#include "model/text/utf16.h"

namespace silta {

namespace {

constexpr int kItemsPerSubmenu = 8;
constexpr size_t kMaxPflEntries = 8;
constexpr size_t kMaxTipLines = 10;
// Both lengths are in code points. A longer text is cut to 17 and gets three dots, which makes 20
// again.
constexpr size_t kLongestMenuText = 20;
constexpr size_t kShortenedMenuText = 17;

// A menu or tip text from a printf-style pattern.
std::u16string LabelText(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    AppendFormat(out, format, args);
    return out;
}


// The code unit where code point `n` begins; the size when there are fewer.
size_t CodePointOffset(std::u16string_view text, size_t n) {
    size_t i = 0;
    // A surrogate pair advances by two units, a lone surrogate by one, so a cut at the result
    // never splits a pair. For "a", a pair and "b", code point 2 begins at unit 3.
    for (size_t k = 0; k < n && i < text.size(); ++k)
        i += IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    return i;
}

// Shortening comes first: doubled ampersands then do not count towards the length, and the cut
// cannot fall between the two halves of one.
std::u16string MenuText(std::u16string_view text) { return EscapeMenuText(ShortenMenuText(text)); }

// Also the guard for the snapshot's `offered` table, which is indexed by device ID.
bool IsValidSlot(uint8_t slot) { return slot < CSiltaNetwork::kSlotCount; }

// The result is a count: input indices below it are on the ring.
uint32_t MappedInputs(const CSiltaNetwork& network, uint8_t id) {
    return GetAudioInputMapEntry(network.globalSetup, id);
}

// "name - ID n", or "ID n" for an unnamed device.
std::u16string DeviceText(const CSiltaDevice& d) {
    if (d.name.empty()) return std::u16string(GetDeviceIdName(d.id));
    return d.name + u" - " + std::u16string(GetDeviceIdName(d.id));
}

std::u16string ChannelText(int number, std::u16string_view name) {
    return name.empty() ? LabelText(u"%d", {Arg(number)}) : LabelText(u"%d - %s", {Arg(number), Arg(name)});
}

// A device's submenu of channel items: directly up to 8, else in groups of 8 titled by
// their first and first + 7 numbers.
LabelMenuEntry DeviceSubmenu(const CSiltaDevice& d, std::vector<LabelMenuEntry> items, std::u16string_view prefix) {
    LabelMenuEntry menu;
    // The ID stands before the name, so shortening a long title takes away the end of the name and
    // keeps the ID.
    menu.text = MenuText(std::u16string(GetDeviceIdName(d.id)) + u" " + d.name);
    if (items.size() <= size_t(kItemsPerSubmenu)) {
        menu.submenu = std::move(items);
        return menu;
    }
    // 20 inputs give the titles "In 1 - 8", "In 9 - 16" and "In 17 - 24"; the last title keeps the
    // full step although its group holds just four items.
    for (size_t first = 0; first < items.size(); first += kItemsPerSubmenu) {
        LabelMenuEntry group;
        group.text = LabelText(u"%s %u - %u", {Arg(prefix), Arg(first + 1), Arg(first + kItemsPerSubmenu)});
        const size_t end = std::min(items.size(), first + kItemsPerSubmenu);
        // The entries are moved out of `items`, which is not read again after its range has been
        // taken.
        group.submenu.assign(std::make_move_iterator(items.begin() + ptrdiff_t(first)),
                             std::make_move_iterator(items.begin() + ptrdiff_t(end)));
        menu.submenu.push_back(std::move(group));
    }
    return menu;
}

LabelMenuEntry Command(LabelMenuCommand command, std::u16string text, LabelChannelKey payload = {}) {
    LabelMenuEntry entry;
    entry.command = command;
    entry.text = std::move(text);
    entry.payload = payload;
    return entry;
}

// The outputs page's device for a source label, with the label's output channel, when
// the user may route it.
struct SourceLabelTarget {
    const CSiltaDevice* device = nullptr;
    int channel = -1;
};
SourceLabelTarget FindSourceLabelTarget(const CSiltaNetwork& network, const SourceLabelContext& label,
                                        const CSiltaPageRightsContext& rights) {
    // The slot is checked before the lookup, and a missing device is dropped here, so the rights
    // check below always gets a real one.
    const CSiltaDevice* d = IsValidSlot(label.pageSlot) ? network.GetDevice(label.pageSlot) : nullptr;
    if (d == nullptr || !IsPageControlEnabled(PageControl::Matrix, d, label.pageSlot, rights)) return {};
    // The view is made for outputs, and the result is a channel index, the form SetSource takes.
    // The destination side keeps an input index instead.
    const int channel = CSiltaChannelGroupView(*d, label.pageGroup, false).RowToChannel(label.row);
    return channel < 0 ? SourceLabelTarget{} : SourceLabelTarget{d, channel};
}

// The inputs page's device for a destination label, with the label's input index, when
// its input is on the ring and changing the matrix is enabled.
struct DestinationLabelSource {
    const CSiltaDevice* device = nullptr;
    int index = -1;
};
DestinationLabelSource FindDestinationLabelSource(const CSiltaNetwork& network, const DestinationLabelContext& label,
                                                  const CSiltaPageRightsContext& rights) {
    const CSiltaDevice* d = IsValidSlot(label.pageSlot) ? network.GetDevice(label.pageSlot) : nullptr;
    if (d == nullptr) return {};
    // The flag counts only while online; offline it is not looked at.
    if (rights.online && (rights.guiEnableFlags & gui_enable::kMatrix) == 0) return {};
    // The device-wide index is needed here, because the ring limit below and the source stored in
    // an output both count inputs that way.
    const int index = CSiltaChannelGroupView(*d, label.pageGroup, true).RowToIndex(label.row);
    if (index < 0 || uint32_t(index) >= MappedInputs(network, label.pageSlot)) return {};
    return {d, index};
}

// Whether a destination label may route into this device's outputs.
bool MayRouteInto(const CSiltaDevice& d, const CSiltaPageRightsContext& rights) {
    // The right is asked for the device that would be written to, not for the page's device, which
    // is merely the source.
    return IsValidSlot(d.id) && d.GetOutputCount(kAllChannelsKind) > 0 &&
           IsPageControlEnabled(PageControl::Matrix, &d, d.id, rights);
}

// `index` has two meanings: the output's channel for a source label, the device-wide input index
// for a destination label. SnapshotDevice must be called with the matching `inputs` value. The
// offered types are filled in later by the builder.
LabelRoutingSnapshot MakeSnapshot(const CSiltaDevice& d, uint8_t slot, const ChannelGroup& group, int row, int index) {
    LabelRoutingSnapshot s;
    s.slot = slot;
    s.type = d.typeCode;
    s.group = group;
    s.row = row;
    s.index = index;
    return s;
}

// The page's device when it still is what the snapshot saw: same type, and the row
// still stands for the same channel.
CSiltaDevice* SnapshotDevice(CSiltaNetwork& network, const LabelRoutingSnapshot& s, bool inputs) {
    CSiltaDevice* d = IsValidSlot(s.slot) ? network.GetDevice(s.slot) : nullptr;
    // A negative index is refused up front: a row that maps to nothing answers -1 and would
    // otherwise compare as unchanged.
    if (d == nullptr || d->typeCode != s.type || s.index < 0) return nullptr;
    const CSiltaChannelGroupView view(*d, s.group, inputs);
    // The row is mapped anew, so a device of the same type whose layout has changed is noticed
    // too.
    const int now = inputs ? view.RowToIndex(s.row) : view.RowToChannel(s.row);
    return now == s.index ? d : nullptr;
}

// The chosen device when it is still the type it was offered as.
CSiltaDevice* OfferedDevice(CSiltaNetwork& network, const LabelRoutingSnapshot& s, uint8_t id) {
    // The range check must stay first, since the ID indexes the table.
    if (!IsValidSlot(id) || s.offered[id] == kNoDeviceType) return nullptr;
    CSiltaDevice* d = network.GetDevice(id);
    // The device in this slot may have been exchanged while the menu was open; channel numbers
    // offered for one type mean nothing on another.
    return d != nullptr && d->typeCode == s.offered[id] ? d : nullptr;
}

// Every named input (or output) of a device, whatever the audio input map says.
void OfferNamedChannels(const CSiltaDevice& d, bool inputs, CSiltaLabelMatrixByName& result) {
    // Recorded even if no channel has a name; such a device simply adds no entries.
    result.snapshot.offered[d.id] = d.typeCode;
    const std::u16string deviceText = DeviceText(d);
    const int count = int(inputs ? d.GetInputCount(kAllChannelsKind) : d.GetOutputCount(kAllChannelsKind));
    for (int i = 0; i < count; ++i) {
        std::u16string name = d.GetName(inputs ? d.InputToChannel(i) : d.OutputToChannel(i));
        // The text shows the number counted from 1, while the entry keeps the index from 0 that
        // the Apply functions expect.
        if (!name.empty())
            result.request.entries.push_back({std::move(name), deviceText, LabelText(u"%d", {Arg(i + 1)}), d.id, i});
    }
}

}  // namespace

std::u16string SourceLabelText(std::u16string_view name, uint8_t device, int32_t channel) {
    // Any of the three tests means that no source is set. Otherwise device 4 with channel 11 and
    // the name "Mic" reads "ID 5:12 Mic".
    if (device == CSiltaChannelSource::kNoDevice || channel < 0 || channel >= CSiltaChannelSource::kNoChannel)
        return u"None";
    return LabelText(u"ID %u:%u %s", {Arg(device + 1), Arg(channel + 1), Arg(name)});
}

std::u16string DestinationToolTip(const CSiltaDestinationMap& destinations) {
    std::u16string tip;
    size_t lines = 0;
    for (const auto& [key, name] : destinations) {
        // Tested before a line is added, so exactly ten destinations show no dots; an eleventh
        // adds them and ends the list.
        if (lines == kMaxTipLines) {
            tip += u"\n...";
            break;
        }
        if (lines > 0) tip += u'\n';
        AppendFormat(tip, u"ID %d:%d %s", {Arg(key.device + 1), Arg(key.index + 1), Arg(name)});
        ++lines;
    }
    return tip;
}

std::u16string ShortenMenuText(std::u16string_view text) {
    // A text of 20 code points ends where code point 20 would begin and is returned whole. One of
    // 21 keeps its first 17.
    if (CodePointOffset(text, kLongestMenuText) >= text.size()) return std::u16string(text);
    return std::u16string(text.substr(0, CodePointOffset(text, kShortenedMenuText))) + u"...";
}

std::u16string EscapeMenuText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // A menu takes a single ampersand as the mark of a shortcut letter, so "A & B" has to be
        // passed as "A && B" to be shown as written.
        if (c == u'&') out += u'&';
        out += c;
    }
    return out;
}

bool IsPflName(std::u16string_view name) {
    // Case does not matter, but the word must end after three letters: "PFL" and "pfl 2" match,
    // "PFL2" does not.
    return (name.size() == 3 && StartsWithIgnoringCase(name, u"pfl")) || StartsWithIgnoringCase(name, u"pfl ");
}

void CSiltaDestinationLabelState::ClearDestinations() {
    destinations_.clear();
    text_.clear();
}

void CSiltaDestinationLabelState::AddDestination(int32_t output, uint8_t device, std::u16string_view name) {
    // The label shows the first destination added after a clear. This must run before the
    // insertion, as an empty map is the sign of the first one.
    if (destinations_.empty()) text_ = LabelText(u"ID %u:%u %s", {Arg(device + 1), Arg(output + 1), Arg(name)});
    // A destination added twice keeps the name it had first.
    destinations_.try_emplace(LabelChannelKey{device, output}, name);
}

CSiltaLabelMenu BuildSourceLabelMenu(const CSiltaNetwork& network, const SourceLabelContext& label,
                                     const CSiltaPageRightsContext& rights) {
    // Held until the menu is complete, because the device pointers and names are read from the
    // network throughout.
    const CSiltaNetworkLock lock(network);
    const SourceLabelTarget target = FindSourceLabelTarget(network, label, rights);
    if (target.device == nullptr) return {};
    CSiltaLabelMenu menu;
    menu.snapshot = MakeSnapshot(*target.device, label.pageSlot, label.pageGroup, label.row, target.channel);
    LabelMenuEntry byId = Command(LabelMenuCommand::Submenu, u"Matrix by ID");
    bool anyNamed = false;
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        if (d == nullptr || !IsValidSlot(d->id)) continue;
        // The menu stops at the ring's limit: 64 inputs with a map entry of 16 give 16 items.
        const int count = int(std::min(d->GetInputCount(kAllChannelsKind), MappedInputs(network, d->id)));
        // The receiving device comes first in this question and the source second; the destination
        // menu passes them the other way round.
        if (count <= 0 || !network.IsMatrixVisible(label.pageSlot, d->id)) continue;
        std::vector<LabelMenuEntry> items;
        for (int i = 0; i < count; ++i) {
            const std::u16string name = d->GetName(d->InputToChannel(i));
            // Collected over all devices, since one named input is enough to offer the search by
            // name.
            anyNamed = anyNamed || !name.empty();
            LabelMenuEntry item = Command(LabelMenuCommand::Channel, MenuText(LabelText(u"In %d %s", {Arg(i + 1), Arg(name)})),
                                          {d->id, i});
            item.checked = d->id == label.sourceDevice && i == label.sourceChannel;
            items.push_back(std::move(item));
        }
        byId.submenu.push_back(DeviceSubmenu(*d, std::move(items), u"In"));
        // ApplySourceLabelChoice accepts just devices recorded here, so one that was skipped above
        // cannot be chosen.
        menu.snapshot.offered[d->id] = d->typeCode;
    }
    // With no input to offer, the whole menu is left out, "None" included.
    if (byId.submenu.empty()) return {};
    if (anyNamed) menu.entries.push_back(Command(LabelMenuCommand::MatrixByName, u"Matrix by Name..."));
    menu.entries.push_back(std::move(byId));
    // The payload, not the command, is what ApplySourceLabelChoice recognises as removing the
    // source.
    menu.entries.push_back(Command(LabelMenuCommand::None, u"None", kNoSourceChoice));
    return menu;
}

CSiltaLabelMenu BuildDestinationLabelMenu(const CSiltaNetwork& network, const DestinationLabelContext& label,
                                          const CSiltaDestinationMap& destinations,
                                          const CSiltaPageRightsContext& rights) {
    CSiltaLabelMenu menu;
    // Added before any check, so this entry is there even when the label's input cannot be routed.
    menu.entries.push_back(Command(LabelMenuCommand::Statistics, u"Statistics"));
    const CSiltaNetworkLock lock(network);
    const DestinationLabelSource source = FindDestinationLabelSource(network, label, rights);
    if (source.device == nullptr) return menu;
    menu.snapshot = MakeSnapshot(*source.device, label.pageSlot, label.pageGroup, label.row, source.index);

    LabelMenuEntry byId = Command(LabelMenuCommand::Submenu, u"Matrix by ID");
    std::vector<LabelMenuEntry> pfl;
    bool anyNamed = false;
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        if (d == nullptr || !MayRouteInto(*d, rights)) continue;
        // Recorded for hidden devices as well, because their PFL outputs can be chosen from this
        // menu.
        menu.snapshot.offered[d->id] = d->typeCode;
        const bool visible = network.IsMatrixVisible(d->id, label.pageSlot);
        const int count = int(d->GetOutputCount(kAllChannelsKind));
        std::vector<LabelMenuEntry> items;
        for (int i = 0; i < count; ++i) {
            const std::u16string name = d->GetName(d->OutputToChannel(i));
            // PFL outputs are offered whether or not the device shows in the matrix.
            if (IsPflName(name)) pfl.push_back(Command(LabelMenuCommand::Pfl, EscapeMenuText(name), {d->id, i}));
            if (!visible) continue;
            // Names of hidden devices do not count, as the list by name leaves those devices out.
            anyNamed = anyNamed || !name.empty();
            LabelMenuEntry item = Command(LabelMenuCommand::Channel,
                                          MenuText(LabelText(u"Out %d %s", {Arg(i + 1), Arg(name)})), {d->id, i});
            // The keys hold output indices counted from 0, like the payload, and not channels.
            item.checked = destinations.contains({d->id, i});
            items.push_back(std::move(item));
        }
        if (visible) byId.submenu.push_back(DeviceSubmenu(*d, std::move(items), u"Out"));
    }
    if (!byId.submenu.empty()) {
        if (anyNamed) menu.entries.push_back(Command(LabelMenuCommand::MatrixByName, u"Matrix by Name..."));
        menu.entries.push_back(std::move(byId));
    }
    // The limit covers all devices together: with more than 8 PFL outputs, the first 8 in device
    // order remain.
    if (pfl.size() > kMaxPflEntries) pfl.resize(kMaxPflEntries);
    for (auto& entry : pfl) menu.entries.push_back(std::move(entry));
    return menu;
}

std::optional<CSiltaLabelMatrixByName> BuildSourceMatrixByName(const CSiltaNetwork& network,
                                                               const SourceLabelContext& label,
                                                               const CSiltaPageRightsContext& rights) {
    const CSiltaNetworkLock lock(network);
    const SourceLabelTarget target = FindSourceLabelTarget(network, label, rights);
    if (target.device == nullptr) return std::nullopt;
    CSiltaLabelMatrixByName result;
    result.snapshot = MakeSnapshot(*target.device, label.pageSlot, label.pageGroup, label.row, target.channel);
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        // The input map is not consulted, unlike in the menu by ID. An input beyond the map can
        // therefore be found by name, and ApplySourceLabelChoice tests it against the device's own
        // input count.
        if (d == nullptr || !IsValidSlot(d->id) || d->GetInputCount(kAllChannelsKind) == 0 ||
            !network.IsMatrixVisible(label.pageSlot, d->id))
            continue;
        OfferNamedChannels(*d, true, result);
    }
    // Nothing named means nothing to search, so there is no request at all.
    if (result.request.entries.empty()) return std::nullopt;
    const CSiltaDevice& own = *target.device;
    result.request.searchOutputs = false;
    result.request.deviceText = DeviceText(own);
    // The target is a channel, so it is turned into an index before the 1 is added for display;
    // the name is looked up by the channel itself.
    result.request.channelText = ChannelText(own.GetIndexInGroup(target.channel) + 1, own.GetName(target.channel));
    return result;
}

std::optional<CSiltaLabelMatrixByName> BuildDestinationMatrixByName(const CSiltaNetwork& network,
                                                                    const DestinationLabelContext& label,
                                                                    const CSiltaPageRightsContext& rights) {
    const CSiltaNetworkLock lock(network);
    const DestinationLabelSource source = FindDestinationLabelSource(network, label, rights);
    if (source.device == nullptr) return std::nullopt;
    CSiltaLabelMatrixByName result;
    result.snapshot = MakeSnapshot(*source.device, label.pageSlot, label.pageGroup, label.row, source.index);
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        // Visibility is required for each device here, so a PFL output of a hidden device appears
        // in the menu but not in this list.
        if (d != nullptr && MayRouteInto(*d, rights) && network.IsMatrixVisible(d->id, label.pageSlot))
            OfferNamedChannels(*d, false, result);
    }
    if (result.request.entries.empty()) return std::nullopt;
    const CSiltaDevice& own = *source.device;
    result.request.searchOutputs = true;
    result.request.deviceText = DeviceText(own);
    // Here it is the other way round from the source label: the index is at hand, and the name
    // needs the channel.
    result.request.channelText = ChannelText(source.index + 1, own.GetName(own.InputToChannel(source.index)));
    return result;
}

CSiltaSourceLabelChoice ApplySourceLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                               const LabelChannelKey& choice, bool online) {
    const CSiltaNetworkLock lock(network);
    // Asked for outputs, so snapshot.index is confirmed as a channel and can go straight to
    // SetSource.
    CSiltaDevice* d = SnapshotDevice(network, snapshot, false);
    if (d == nullptr) return {};
    CSiltaChannelSource source;  // "None" by default
    if (choice != kNoSourceChoice) {
        const CSiltaDevice* from = OfferedDevice(network, snapshot, choice.device);
        // The device may have fewer inputs than when it was offered. Staying below kNoChannel also
        // keeps a real input from being stored as the mark for no source.
        if (from == nullptr || choice.index < 0 || uint32_t(choice.index) >= from->GetInputCount(kAllChannelsKind) ||
            choice.index >= CSiltaChannelSource::kNoChannel)
            return {};
        source = {choice.device, uint16_t(choice.index)};
    }
    d->SetSource(snapshot.index, source);
    // Offline the source is changed in the model and no flag is set.
    if (online) d->SetFlags(snapshot.index, kChannelFlagSource);
    CSiltaSourceLabelChoice result;
    result.write = {true,
                    online,
                    {PendingRefresh::kMatrixTargets, PendingRefresh::kInputsOutputLabels},
                    {PendingRefresh::kMatrixRowLabels}};
    // Taken from the source just written, so the label can show the new state; after "None" the
    // device and channel are the default ones.
    result.name = GetSourceInputName(network, source);
    result.device = source.device;
    result.channel = source.channel;
    return result;
}

CSiltaRoutingWrite ApplyDestinationLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                               const LabelChannelKey& choice, bool online) {
    const CSiltaNetworkLock lock(network);
    // The page's device is only checked here, not written to. Its input index becomes the source
    // channel below and so must stay under kNoChannel.
    if (SnapshotDevice(network, snapshot, true) == nullptr || snapshot.index >= CSiltaChannelSource::kNoChannel)
        return {};
    CSiltaDevice* to = OfferedDevice(network, snapshot, choice.device);
    if (to == nullptr || choice.index < 0 || uint32_t(choice.index) >= to->GetOutputCount(kAllChannelsKind)) return {};
    // The choice holds an output index, while SetSource and SetFlags take a channel. A model
    // without a channel for it ends the call before anything is written.
    const int output = to->OutputToChannel(choice.index);
    if (output < 0) return {};
    // The roles are swapped against the source label: the chosen device receives, and the
    // snapshot's slot and input are what it gets as source.
    to->SetSource(output, {snapshot.slot, uint16_t(snapshot.index)});
    if (online) to->SetFlags(output, kChannelFlagSource);
    return {true,
            online,
            {PendingRefresh::kMatrixTargets, PendingRefresh::kOutputsSources},
            {PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels}};
}

}  // namespace silta
