/*
 * Keeps a one-field patch panel in step with the video routing of one device. BuildMatrix comes
 * first: it records slot, type and size and fills the panel, and the refresh methods then rely on
 * that record, doing nothing once the slot no longer holds a device of the recorded type. Row
 * targets reach the panel through SendRow, which reads the source from the model and turns it into
 * a column or a text. A connection made on the panel is checked against the model, then either
 * written or undone on the panel.
 */
#include "client/core/pages/video_matrix_rules.h"

#include <algorithm>

#include "client/core/pages/video_page_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

// Equal to the half below by value only: this one shapes the column headings, the other the
// routing gaps.
constexpr int kVideoStripeWidth = 8;
constexpr int kVideoHalf = 8;

// Within eight outputs and eight inputs: outputs 4-5 cannot take inputs 2-3, outputs 6-7
// not inputs 0-1.
bool IsPairDisabledInBlock(int row, int column) {
    // Rows are outputs and columns inputs, both from 0, so the pair (4, 2) is the fifth output
    // with the third input.
    if (row == 4 || row == 5) return column == 2 || column == 3;
    if (row == 6 || row == 7) return column == 0 || column == 1;
    return false;
}

}  // namespace

bool IsVideoPairDisabled(DeviceTypeCode type, int row, int column) {
    // False here does not mean that the pair exists. Callers check the ranges themselves, and "no
    // source" (-1) must not count as a disabled pair.
    if (row < 0 || column < 0) return false;
    switch (type) {
    case 110:
    case 112:
    // Only the first eight by eight have gaps for these types: output 4 with input 2 is disabled,
    // output 4 with input 10 is not.
    case 113: return row < kVideoHalf && column < kVideoHalf && IsPairDisabledInBlock(row, column);
    case 111:
        if (row >= 2 * kVideoHalf || column >= 2 * kVideoHalf) return false;
        // Each half of the outputs switches only its own half of the inputs.
        if ((row < kVideoHalf) != (column < kVideoHalf)) return true;
        // Both numbers lie in the same half by now, so the gaps repeat there: output 12 with input
        // 10 becomes (4, 2) and is disabled. Output 3 with input 9 was already refused for
        // crossing the halves.
        return IsPairDisabledInBlock(row % kVideoHalf, column % kVideoHalf);
    default: return false;
    }
}

std::vector<std::pair<int, int>> VideoDisabledPairs(DeviceTypeCode type) {
    std::vector<std::pair<int, int>> pairs;
    // Sixteen by sixteen covers all that IsVideoPairDisabled can refuse, since it answers false
    // from 16 on. The pairs may exceed the device's real size, so the caller filters them.
    for (int row = 0; row < 2 * kVideoHalf; ++row)
        for (int column = 0; column < 2 * kVideoHalf; ++column)
            if (IsVideoPairDisabled(type, row, column)) pairs.emplace_back(row, column);
    return pairs;
}

std::u16string VideoMatrixFieldLabel(uint8_t id, std::u16string_view name) {
    std::u16string label(GetDeviceIdName(id));
    if (!name.empty()) {
        label += u" - ";
        label += name;
    }
    return label;
}

std::vector<CSiltaVideoStripe> VideoMatrixStripes(int inputs) {
    std::vector<CSiltaVideoStripe> stripes;
    for (int first = 0; first < inputs; first += kVideoStripeWidth) {
        // Twenty inputs give widths 8, 8 and 4, titled "1 - 8", "9 - 16" and "17 - 20"; none give
        // no stripe at all.
        const int width = std::min(kVideoStripeWidth, inputs - first);
        stripes.push_back({width, FormatVideoText(u"%u - %u", {Arg(first + 1), Arg(first + width)})});
    }
    return stripes;
}

CSiltaVideoTarget VideoTargetOf(const CSiltaVideoChannelSet& video, int32_t source) {
    if (source == -1) return {-1, u"None"};
    // The number is widened before 1 is added, so the largest source cannot overflow. Source 20 on
    // a device with 16 inputs shows "Input 21".
    if (VideoSourceChannel(video, source) < 0) return {-1, FormatVideoText(u"Input %d", {Arg(int64_t(source) + 1)})};
    // The empty text is what marks the target as connected, so the two unconnected results above
    // must carry one.
    return {source, {}};
}

const CSiltaDevice* CSiltaVideoMatrixRules::ShownDevice(const CSiltaNetwork& network) const {
    // Before the first build, and after one that found no outputs, `hidden_` keeps every refresh
    // away from the panel.
    if (hidden_ || slot_ >= CSiltaNetwork::kSlotCount) return nullptr;
    const CSiltaDevice* d = network.GetDevice(slot_);
    // Only the type is compared, so a different device of the same type in the slot counts as the
    // one shown.
    return d != nullptr && d->typeCode == type_ ? d : nullptr;
}

void CSiltaVideoMatrixRules::SendRow(const CSiltaVideoChannelSet& video, int row, bool label,
                                     ISiltaPatchPanelCalls& panel) const {
    const int channel = video.FindOutput(row);
    if (label) panel.bSetRowLabel(row, video.GetName(channel));
    // The channel is where the output's record lies, while the source stored in it is an input
    // number, which is also the panel's column.
    const CSiltaVideoTarget target = VideoTargetOf(video, video.GetSource(channel));
    if (target.Connected()) panel.bSetTarget(row, 0, target.column);
    else panel.bSetTargetImplicit(row, target.text);
}

MatrixBuildOutcome CSiltaVideoMatrixRules::BuildMatrix(const CSiltaNetwork& network, uint8_t slot,
                                                       ISiltaPatchPanelCalls& panel) {
    // Both early exits leave the earlier slot, type and size as they were.
    if (slot >= CSiltaNetwork::kSlotCount) return MatrixBuildOutcome::NotBuilt;
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    if (device == nullptr) return MatrixBuildOutcome::NotBuilt;
    const CSiltaVideoChannelSet& video = device->Video();
    slot_ = slot;
    type_ = device->typeCode;
    rows_ = video.GetOutputCount();
    columns_ = video.GetInputCount();
    // The record is updated even for a device without outputs, but the panel is not touched then.
    hidden_ = rows_ == 0;
    if (hidden_) return MatrixBuildOutcome::Hidden;

    // The size is set before anything that addresses a row or column.
    panel.bSetDimensions(rows_, 1);
    panel.bSetFieldColumns(0, columns_);
    // The table is made for the type alone, so pairs outside this device's rows and columns are
    // dropped here.
    for (const auto& [row, column] : VideoDisabledPairs(type_))
        if (row < rows_ && column < columns_) panel.bSetTargetDisabled(row, 0, column);
    panel.bSetFieldLabel(0, VideoMatrixFieldLabel(device->id, device->name));
    for (const CSiltaVideoStripe& stripe : VideoMatrixStripes(columns_))
        panel.bSetFieldStripe(0, stripe.width, stripe.text);
    for (int k = 0; k < columns_; ++k) panel.bSetColumnLabel(0, k, video.GetName(video.FindInput(k)));
    for (int k = 0; k < rows_; ++k) SendRow(video, k, true, panel);
    return MatrixBuildOutcome::Built;
}

void CSiltaVideoMatrixRules::UpdateRowTarget(const CSiltaNetwork& network, int channel,
                                             ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaVideoChannelSet& video = d->Video();
    // Gives -1 for an input's channel or a row beyond those built; there is nothing to redraw
    // then.
    const int row = VideoChannelRow(video, VideoPageKind::Outputs, channel, rows_);
    if (row >= 0) SendRow(video, row, false, panel);
}

void CSiltaVideoMatrixRules::RefreshColumnLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaVideoChannelSet& video = d->Video();
    // The number of inputs may differ from that at build time, so labels go only to columns both
    // present on the panel and known to the model.
    const int columns = std::min(columns_, video.GetInputCount());
    for (int k = 0; k < columns; ++k) panel.bSetColumnLabel(0, k, video.GetName(video.FindInput(k)));
}

void CSiltaVideoMatrixRules::RefreshRowLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaVideoChannelSet& video = d->Video();
    const int rows = std::min(rows_, video.GetOutputCount());
    for (int k = 0; k < rows; ++k) panel.bSetRowLabel(k, video.GetName(video.FindOutput(k)));
}

void CSiltaVideoMatrixRules::RefreshTargets(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaVideoChannelSet& video = d->Video();
    const int rows = std::min(rows_, video.GetOutputCount());
    for (int k = 0; k < rows; ++k) SendRow(video, k, true, panel);
}

void CSiltaVideoMatrixRules::UpdatePanelEnable(const CSiltaNetwork& network, const CSiltaPageRightsContext& rights,
                                               ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    panel.vSetEnabled(IsPageControlEnabled(PageControl::Matrix, d, slot_, rights));
}

CSiltaRoutingWrite CSiltaVideoMatrixRules::OnConnectionSelected(CSiltaNetwork& network, int32_t row, int32_t column,
                                                                bool online, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    // Tested against the built size, which is 0 while hidden, so nothing below runs without a
    // panel.
    if (row < 0 || row >= rows_) return {};
    CSiltaDevice* d = network.GetDevice(slot_);
    const bool sameDevice = d != nullptr && ShownDevice(network) == d;
    const int channel = sameDevice ? d->Video().FindOutput(row) : -1;
    // Column -1 disconnects and is allowed on any row; other columns must name an input the device
    // has now.
    const bool routable = sameDevice && (column == -1 || (column >= 0 && column < d->Video().GetInputCount() &&
                                                          !IsVideoPairDisabled(type_, row, column)));
    // The panel already shows the user's choice, so a refusal must put the row back. With a
    // channel the model supplies the target; without one no model row is left to read, and the row
    // is set to -1 for field and column.
    if (channel < 0 || !sameDevice || !routable) {
        // The network changed under the panel, or the pair cannot be routed: show the model.
        if (channel >= 0) SendRow(d->Video(), row, false, panel);
        else panel.bSetTarget(row, -1, -1);
        return {};
    }
    CSiltaVideoChannelSet& video = d->Video();
    (void)video.SetSource(channel, column);
    // The flag marks the output's source as changed and is set only while online, as in the label
    // menus.
    if (online) (void)video.SetFlags(channel, kVideoFlagSource);
    return {true,
            online,
            {PendingRefresh::kVideoOutputsRouting, PendingRefresh::kVideoInputsLabels},
            {PendingRefresh::kVideoMatrixColumnLabels, PendingRefresh::kVideoMatrixRowLabels}};
}

}  // namespace silta
