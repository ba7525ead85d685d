/*
 * Translates between the rows of a view, the channels of the device and its device-wide input or
 * output indices. The translating methods test the group fields in the same order (port group,
 * MADI port, MADI CAT port, card port, else the whole device), so they agree on which group is
 * meant. The public methods check the range and turn any negative answer of the model into -1. The
 * unchecked helpers do the bare mapping, and the way back from an index or channel is confirmed by
 * mapping the found row forward again.
 */
#include "client/core/pages/channel_group_view.h"

#include <algorithm>

#include "model/device/device.h"

namespace silta {

// A negative limit becomes 0, because std::clamp in Count needs an upper bound that is not below
// its lower one.
CSiltaChannelGroupView::CSiltaChannelGroupView(const CSiltaDevice& device, const ChannelGroup& group, bool inputs,
                                               int maxRows)
    : device_(device), group_(group), inputs_(inputs), maxRows_(std::max(maxRows, 0)) {}

int CSiltaChannelGroupView::GroupCount() const {
    const CSiltaDevice& d = device_;
    const ChannelGroup& g = group_;
    if (g.portGroup != -1) return inputs_ ? d.GetPortInputCount(g.portGroup) : d.GetPortOutputCount(g.portGroup);
    if (g.madiPort != -1) return inputs_ ? d.GetMadiInputCount(g.madiPort) : d.GetMadiOutputCount(g.madiPort);
    if (g.madiCatPort != -1)
        return inputs_ ? d.GetGroupInputCount(g.madiCatPort) : d.GetGroupOutputCount(g.madiCatPort);
    if (g.cardPort != -1) return inputs_ ? d.GetCardInputCount(g.cardPort) : d.GetCardOutputCount(g.cardPort);
    const uint32_t n = inputs_ ? d.GetInputCount(kWholeDeviceKind) : d.GetOutputCount(kWholeDeviceKind);
    // The limit is applied while the count is still unsigned, so a very large count cannot turn
    // negative in the cast.
    return int(std::min<uint32_t>(n, uint32_t(maxRows_)));
}

// A negative count from the model gives an empty view, in which each row is out of range.
int CSiltaChannelGroupView::Count() const { return std::clamp(GroupCount(), 0, maxRows_); }

int CSiltaChannelGroupView::RowToChannel(int row) const {
    if (row < 0 || row >= Count()) return -1;
    const CSiltaDevice& d = device_;
    const ChannelGroup& g = group_;
    int channel = -1;
    if (g.portGroup != -1) {
        channel = inputs_ ? d.PortInputToChannel(row, g.portGroup) : d.PortOutputToChannel(row, g.portGroup);
    } else if (g.madiPort != -1) {
        channel = inputs_ ? d.MadiInputToChannel(row, g.madiPort) : d.MadiOutputToChannel(row, g.madiPort);
    } else if (g.madiCatPort != -1) {
        channel = inputs_ ? d.GroupInputToChannel(row, g.madiCatPort) : d.GroupOutputToChannel(row, g.madiCatPort);
    } else if (g.cardPort != -1) {
        channel = inputs_ ? d.CardInputToChannel(row, g.cardPort) : d.CardOutputToChannel(row, g.cardPort);
    } else {
        channel = inputs_ ? d.InputToChannel(row) : d.OutputToChannel(row);
    }
    return channel < 0 ? -1 : channel;
}

// The caller checks the row first, or, as IndexToRow does, tests the row against Count() before
// mapping it back.
int CSiltaChannelGroupView::RowToIndexUnchecked(int row) const {
    const CSiltaDevice& d = device_;
    const ChannelGroup& g = group_;
    if (g.portGroup != -1) return inputs_ ? d.PortInputToInput(row, g.portGroup) : d.PortOutputToOutput(row, g.portGroup);
    if (g.madiPort != -1) return inputs_ ? d.MadiInputToInput(row, g.madiPort) : d.MadiOutputToOutput(row, g.madiPort);
    if (g.madiCatPort != -1)
        return inputs_ ? d.GroupInputToInput(row, g.madiCatPort) : d.GroupOutputToOutput(row, g.madiCatPort);
    if (g.cardPort != -1) return inputs_ ? d.CardInputToInput(row, g.cardPort) : d.CardOutputToOutput(row, g.cardPort);
    // For the whole device a row and its index are the same number.
    return row;
}

int CSiltaChannelGroupView::IndexToRowUnchecked(int index) const {
    const CSiltaDevice& d = device_;
    const ChannelGroup& g = group_;
    if (g.portGroup != -1)
        return inputs_ ? d.InputToPortInput(index, g.portGroup) : d.OutputToPortOutput(index, g.portGroup);
    if (g.madiPort != -1) return inputs_ ? d.InputToMadiInput(index, g.madiPort) : d.OutputToMadiOutput(index, g.madiPort);
    if (g.madiCatPort != -1)
        return inputs_ ? d.InputToGroupInput(index, g.madiCatPort) : d.OutputToGroupOutput(index, g.madiCatPort);
    if (g.cardPort != -1) return inputs_ ? d.InputToCardInput(index, g.cardPort) : d.OutputToCardOutput(index, g.cardPort);
    return index;
}

int CSiltaChannelGroupView::RowToIndex(int row) const {
    if (row < 0 || row >= Count()) return -1;
    const int index = RowToIndexUnchecked(row);
    return index < 0 ? -1 : index;
}

// Some models answer an index of another group with a position inside this one (the
// console card ports reduce by the card width), so a row only counts when it maps back.
int CSiltaChannelGroupView::IndexToRow(int index) const {
    if (index < 0) return -1;
    const int row = IndexToRowUnchecked(index);
    if (row < 0 || row >= Count()) return -1;
    // Say a model reduces index 70 by a width of 64 to row 6: row 6 maps forward to 6, not 70, so
    // the answer is -1.
    return RowToIndexUnchecked(row) == index ? row : -1;
}

// The direction is tested first, because an input and an output can share the same index and would
// otherwise find the same row.
int CSiltaChannelGroupView::ChannelToRow(int channel) const {
    if (channel < 0 || device_.IsInput(channel) != inputs_) return -1;
    const int row = IndexToRow(device_.GetIndexInGroup(channel));
    // The channel is compared as well, since the index alone does not prove that this row stands
    // for this channel.
    return row >= 0 && RowToChannel(row) == channel ? row : -1;
}

}  // namespace silta
