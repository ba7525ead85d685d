/*
 * Offers the video routings of one label as menu data and later carries out the one picked. Both
 * builders follow the same path: find the device under the network lock, make an item per channel,
 * then attach a snapshot of slot, type, row and channel. Since the lock is dropped while the menu
 * is open, the matching apply function takes it anew and compares that snapshot with the network
 * before it sets a source. A mismatch gives back a default result and writes nothing.
 */
#include "client/core/pages/video_label_menus.h"

#include <algorithm>

#include "client/core/pages/video_matrix_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"

namespace silta {

namespace {

// The device at the label's page slot when its video may be routed from a label.
const CSiltaDevice* VideoRoutableDevice(const CSiltaNetwork& network, uint8_t slot, const CSiltaPageRightsContext& rights) {
    // The range is tested before the slot is used for a lookup; a label without a slot ends here
    // as "no device".
    if (slot >= CSiltaNetwork::kSlotCount) return nullptr;
    const CSiltaDevice* d = network.GetDevice(slot);
    return d != nullptr && IsPageControlEnabled(PageControl::Matrix, d, slot, rights) ? d : nullptr;
}

// The "Matrix" submenu: the items themselves up to 20, else groups of 20 titled with
// `prefix` and their first and last possible number.
LabelMenuEntry VideoMatrixSubmenu(std::vector<LabelMenuEntry> items, std::u16string_view prefix) {
    LabelMenuEntry matrix{.command = LabelMenuCommand::Submenu, .text = u"Matrix"};
    // Exactly 20 items stay flat; a 21st brings in the groups, here two of them with 20 items and
    // 1.
    if (items.size() <= size_t(kVideoMenuGroup)) {
        matrix.submenu = std::move(items);
        return matrix;
    }
    for (size_t first = 0; first < items.size(); first += kVideoMenuGroup) {
        // The title names the full span even when fewer items remain: 45 inputs give "In 1 - 20",
        // "In 21 - 40" and "In 41 - 60", the last with five entries.
        LabelMenuEntry group{.command = LabelMenuCommand::Submenu,
                             .text = FormatVideoText(u"%s %u - %u", {Arg(prefix), Arg(first + 1),
                                                                        Arg(first + kVideoMenuGroup)})};
        const size_t last = std::min(items.size(), first + kVideoMenuGroup);
        // The groups do not overlap and only the size of `items` is read afterwards, so its
        // entries can be moved out.
        group.submenu.assign(std::make_move_iterator(items.begin() + ptrdiff_t(first)),
                             std::make_move_iterator(items.begin() + ptrdiff_t(last)));
        matrix.submenu.push_back(std::move(group));
    }
    return matrix;
}

LabelMenuEntry VideoChannelItem(std::u16string_view prefix, int number, std::u16string_view name, uint8_t slot) {
    // The text counts from 1 while the payload keeps the number from 0, which the apply functions
    // use for their lookups. Escaping comes after shortening, so that a cut cannot fall inside an
    // escape.
    return {.command = LabelMenuCommand::Channel,
            .text = EscapeMenuText(ShortenMenuText(FormatVideoText(u"%s %d %s", {Arg(prefix), Arg(number + 1),
                                                                                    Arg(name)}))),
            .payload = {slot, number}};
}

LabelRoutingSnapshot VideoSnapshotOf(const CSiltaDevice& d, uint8_t slot, int row, int channel) {
    LabelRoutingSnapshot snapshot;
    snapshot.slot = slot;
    snapshot.type = d.typeCode;
    snapshot.row = row;
    snapshot.index = channel;
    return snapshot;
}

// The device of a snapshot when it still holds: same slot, same type.
CSiltaDevice* VideoSnapshotDevice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot) {
    if (snapshot.slot >= CSiltaNetwork::kSlotCount) return nullptr;
    CSiltaDevice* d = network.GetDevice(snapshot.slot);
    // Another device of the same type put into the slot meanwhile passes this test, so the callers
    // also compare the channel. They hold the lock for as long as they use the pointer.
    return d != nullptr && d->typeCode == snapshot.type ? d : nullptr;
}

}  // namespace

CSiltaLabelMenu BuildVideoSourceLabelMenu(const CSiltaNetwork& network, const VideoLabelContext& label,
                                          const CSiltaPageRightsContext& rights) {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = VideoRoutableDevice(network, label.pageSlot, rights);
    if (d == nullptr) return {};
    const CSiltaVideoChannelSet& video = d->Video();
    const int inputs = video.GetInputCount();
    if (inputs == 0) return {};
    std::vector<LabelMenuEntry> items;
    for (int i = 0; i < inputs; ++i) {
        LabelMenuEntry item = VideoChannelItem(u"In", i, video.GetName(video.FindInput(i)), label.pageSlot);
        // A label showing no source has -1 here, which equals no `i`, so no input is checked.
        item.checked = i == label.source;
        // The pair test takes the output first: in this menu the label's row is the output and `i`
        // the input.
        item.enabled = !IsVideoPairDisabled(d->typeCode, label.row, i);
        items.push_back(std::move(item));
    }
    CSiltaLabelMenu menu;
    menu.entries.push_back(VideoMatrixSubmenu(std::move(items), u"In"));
    // "None" sits beside the "Matrix" submenu, not in it, and carries the key that the apply
    // function tells apart from an input.
    menu.entries.push_back({.command = LabelMenuCommand::None, .text = u"None", .payload = kNoSourceChoice});
    // The channel is kept along with the row, so that a shift in the order of the outputs is
    // noticed when the choice is applied.
    menu.snapshot = VideoSnapshotOf(*d, label.pageSlot, label.row, video.FindOutput(label.row));
    return menu;
}

CSiltaLabelMenu BuildVideoDestinationLabelMenu(const CSiltaNetwork& network, const VideoLabelContext& label,
                                               const CSiltaVideoDestinationMap& destinations,
                                               const CSiltaPageRightsContext& rights) {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = VideoRoutableDevice(network, label.pageSlot, rights);
    if (d == nullptr) return {};
    const CSiltaVideoChannelSet& video = d->Video();
    const int outputs = video.GetOutputCount();
    if (outputs == 0) return {};
    std::vector<LabelMenuEntry> items;
    for (int i = 0; i < outputs; ++i) {
        LabelMenuEntry item = VideoChannelItem(u"Out", i, video.GetName(video.FindOutput(i)), label.pageSlot);
        // One input may feed several outputs, so more than one item can be checked, unlike in the
        // source menu.
        item.checked = destinations.contains(i);
        // The roles are swapped against the source menu: `i` is the output, the label's row the
        // input.
        item.enabled = !IsVideoPairDisabled(d->typeCode, i, label.row);
        items.push_back(std::move(item));
    }
    CSiltaLabelMenu menu;
    menu.entries.push_back(VideoMatrixSubmenu(std::move(items), u"Out"));
    menu.snapshot = VideoSnapshotOf(*d, label.pageSlot, label.row, video.FindInput(label.row));
    return menu;
}

CSiltaVideoSourceChoice ApplyVideoSourceLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                                    const LabelChannelKey& choice, bool online) {
    const CSiltaNetworkLock lock(network);
    CSiltaDevice* d = VideoSnapshotDevice(network, snapshot);
    if (d == nullptr) return {};
    CSiltaVideoChannelSet& video = d->Video();
    const int output = video.FindOutput(snapshot.row);
    // A negative output is refused on its own: the snapshot of a row that had no output could hold
    // the same -1 and compare equal.
    if (output < 0 || output != snapshot.index) return {};
    const bool none = choice == kNoSourceChoice;
    // "None" skips these tests because its key names no input. Any other choice must belong to the
    // snapshot's slot and still be a routable input of the device, whose input count may have
    // changed while the menu was open.
    if (!none && (choice.device != snapshot.slot || choice.index < 0 || choice.index >= video.GetInputCount() ||
                  IsVideoPairDisabled(d->typeCode, snapshot.row, choice.index)))
        return {};
    const int32_t input = none ? -1 : choice.index;
    (void)video.SetSource(output, input);
    // The flag follows the new source and is set only while online; offline the choice changes
    // just the model.
    if (online) (void)video.SetFlags(output, kVideoFlagSource);
    CSiltaVideoSourceChoice done;
    done.write = {true,
                  online,
                  {PendingRefresh::kVideoMatrixTargets, PendingRefresh::kVideoInputsLabels},
                  {PendingRefresh::kVideoMatrixRowLabels}};
    done.input = input;
    // Read under the same lock as the write, so the name belongs to the input just routed.
    if (!none) done.name = video.GetName(VideoSourceChannel(video, input));
    return done;
}

CSiltaRoutingWrite ApplyVideoDestinationLabelChoice(CSiltaNetwork& network, const LabelRoutingSnapshot& snapshot,
                                                    const LabelChannelKey& choice, bool online) {
    const CSiltaNetworkLock lock(network);
    CSiltaDevice* d = VideoSnapshotDevice(network, snapshot);
    if (d == nullptr || choice.device != snapshot.slot) return {};
    CSiltaVideoChannelSet& video = d->Video();
    // Here the snapshot describes the input and the choice the output. The channel found serves
    // only for the comparison; what is stored as the source is the input's number, `snapshot.row`.
    const int input = video.FindInput(snapshot.row);
    const int output = video.FindOutput(choice.index);
    // The output has no counterpart in the snapshot, so it is only required to exist and to be
    // able to take this input.
    if (input < 0 || input != snapshot.index || output < 0 ||
        IsVideoPairDisabled(d->typeCode, choice.index, snapshot.row))
        return {};
    (void)video.SetSource(output, snapshot.row);
    if (online) (void)video.SetFlags(output, kVideoFlagSource);
    return {true,
            online,
            {PendingRefresh::kVideoMatrixTargets, PendingRefresh::kVideoOutputsRouting},
            {PendingRefresh::kVideoMatrixColumnLabels, PendingRefresh::kVideoMatrixRowLabels}};
}

}  // namespace silta
