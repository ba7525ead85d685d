#pragma once
// The rules of the outputs page that need no widget: the row layout kind and columns of
// a device type, the height its gain panel takes, which row controls the rights enable,
// and where an output's routing source and meter reading come from. The source lookup is
// the one the channel labels, the matrix page and the floaters use too.
//
// The outputs page keeps its focus rows in a CSiltaFocusMemory (by slot and group, every
// MADI port included), its last layout in an InputsLayoutCache filled with outputs, and
// selects gains with the inputs page's SelectComboItemByData and CommitTypedGain (by the
// outputs page's own typed-gain rule).

#include <cstdint>
#include <optional>
#include <string>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/level_meter_rules.h"
#include "client/core/pages/page_rights.h"
#include "model/records/channel_source.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaDevice;
class CSiltaNetwork;

// ---- Per device type.

// 0 the template's columns, 1 the gain column in the input column's place, 2 no gains
// (the level column in the gain column's place), 3 the template's columns with tall levers.
int GetOutputsLayoutKind(DeviceTypeCode type);

// The columns shown besides the name and the level.
struct OutputsColumns {
    bool source = false;  // the "Input" header and the source labels
    bool gain = false;    // the "Gain" header, the gain lists and the gain panel

    friend bool operator==(const OutputsColumns&, const OutputsColumns&) = default;
};
OutputsColumns GetOutputsColumns(DeviceTypeCode type);

// The lever height of the gain panel the page sets up, and so the height it reserves
// above the rows; 0 for the kind without a gain panel.
int16_t GetOutputsPanelLeverHeight(DeviceTypeCode type);

// Whether the page's content width takes in the gain panel's width.
bool OutputsWidthTakesPanel(DeviceTypeCode type);

// ---- Routing sources.

// The input an output is routed to, when it lies in the network: the source slot is
// below 24 and holds a device, and that device has the input. Absent devices (present
// state byte 0) are found too: they keep their channel names.
struct CSiltaFoundSource {
    const CSiltaDevice* device = nullptr;
    int channel = -1;  // the input's channel index in that device
};
// The caller holds the network lock while it uses the result.
std::optional<CSiltaFoundSource> FindChannelSource(const CSiltaNetwork& network, const CSiltaChannelSource& source);

// Whether a source names no input: device 255 or input 0xFFFF (input 255 is an input).
constexpr bool IsNoSource(const CSiltaChannelSource& source) {
    return source.device == CSiltaChannelSource::kNoDevice || source.channel == CSiltaChannelSource::kNoChannel;
}

// The name a source label shows for a source: the input's name when it is found, else
// empty. The caller holds the network lock.
std::u16string GetSourceInputName(const CSiltaNetwork& network, const CSiltaChannelSource& source);

// ---- Rows.

// What an output row's meter shows: the output's own level on the analog satellites,
// otherwise the level of its source input while that input's device is live; 0 while
// meters are off. The caller holds the network lock.
MeterReading GetOutputMeterReading(const CSiltaNetwork& network, const CSiltaDevice& device, int channel,
                                   bool metersOn);

struct OutputsRowEnable {
    bool name = false;
    bool sourceLabel = false;
    bool gainCombo = false;
    bool gainLever = false;  // bSetGainLeverEnabled

    friend bool operator==(const OutputsRowEnable&, const OutputsRowEnable&) = default;
};
// `labelsEnabled` from OutputsLabelsEnabled, `hasGain` of the row's channel.
OutputsRowEnable GetOutputsRowEnable(const CSiltaPageRights& rights, bool labelsEnabled, bool hasGain);
// Source labels stay enabled offline and online while the device is present; their menus
// check the routing right themselves.
bool OutputsLabelsEnabled(const CSiltaDevice* device, const CSiltaPageRightsContext& context);

}  // namespace silta
