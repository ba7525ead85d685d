#pragma once
// The video matrix page without its widget: one patch panel field holding the device's
// own video inputs as columns, one row per video output; stripes of 8 columns; the
// pairs the device's type cannot route, disabled; the row targets; the write a routing
// choice makes. Also the table of disabled pairs the video labels read.
//
// Every operation takes the network lock itself and holds it while it reads the model
// and calls the panel.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/pages/matrix_rules.h"
#include "client/core/pages/page_rights.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;
class CSiltaVideoChannelSet;

// Whether output `row` of a device of that type cannot take input `column`: the
// switching of types 110 to 113 has gaps. Every video write and menu asks this.
bool IsVideoPairDisabled(DeviceTypeCode type, int row, int column);
// Every disabled (row, column) pair of the type, rows ascending.
std::vector<std::pair<int, int>> VideoDisabledPairs(DeviceTypeCode type);

// "ID n" and, for a named device, " - " and its name.
std::u16string VideoMatrixFieldLabel(uint8_t id, std::u16string_view name);

struct CSiltaVideoStripe {
    int width = 0;
    std::u16string text;  // "%u - %u", first and last column from 1

    friend bool operator==(const CSiltaVideoStripe&, const CSiltaVideoStripe&) = default;
};
// Stripes of 8 over `inputs` columns, the last one narrower.
std::vector<CSiltaVideoStripe> VideoMatrixStripes(int inputs);

// An output's target: a connection to input `column`, or a text in place of one ("None"
// for no source, "Input %d" for an input the device lacks).
struct CSiltaVideoTarget {
    int32_t column = -1;
    std::u16string text;

    bool Connected() const { return text.empty(); }
    friend bool operator==(const CSiltaVideoTarget&, const CSiltaVideoTarget&) = default;
};
CSiltaVideoTarget VideoTargetOf(const CSiltaVideoChannelSet& video, int32_t source);

class CSiltaVideoMatrixRules {
public:
    // Rebuilds the panel for the device in `slot`.
    MatrixBuildOutcome BuildMatrix(const CSiltaNetwork& network, uint8_t slot, ISiltaPatchPanelCalls& panel);
    // Hint 24: the source of `channel` of the page's device changed.
    void UpdateRowTarget(const CSiltaNetwork& network, int channel, ISiltaPatchPanelCalls& panel) const;
    void RefreshColumnLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    void RefreshRowLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    // The row labels and every row's target.
    void RefreshTargets(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const;
    // Offline always; online by the matrix right on the device.
    void UpdatePanelEnable(const CSiltaNetwork& network, const CSiltaPageRightsContext& rights,
                           ISiltaPatchPanelCalls& panel) const;
    // The panel's vConnectionSelected: output `row` takes input `column` (-1 none), with
    // video change flag 2 while `online`. Only into a device of the type built, for a
    // pair the type can route; otherwise the row's target is set again from the model.
    CSiltaRoutingWrite OnConnectionSelected(CSiltaNetwork& network, int32_t row, int32_t column, bool online,
                                            ISiltaPatchPanelCalls& panel) const;

    uint8_t Slot() const { return slot_; }
    DeviceTypeCode Type() const { return type_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool Hidden() const { return hidden_; }

private:
    const CSiltaDevice* ShownDevice(const CSiltaNetwork& network) const;
    void SendRow(const CSiltaVideoChannelSet& video, int row, bool label, ISiltaPatchPanelCalls& panel) const;

    uint8_t slot_ = 255;
    DeviceTypeCode type_ = 255;
    int rows_ = 0;
    int columns_ = 0;
    bool hidden_ = true;
};

}  // namespace silta
