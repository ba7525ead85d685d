#pragma once
// The item lists of the network plan's combos: text and the data a selection stores.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/traits/device_type_code.h"

namespace silta {

struct CSiltaPlanItem {
    std::u16string text;
    int data = 0;

    friend bool operator==(const CSiltaPlanItem&, const CSiltaPlanItem&) = default;
};
using CSiltaPlanItems = std::vector<CSiltaPlanItem>;

enum class PlanKind : int { kSiltavox = 0, kConverter = 1, kTova = 2 };

CSiltaPlanItems PlanKindItems();
// "44.1 kHz" ... "192 kHz"; with console control only up to 96 kHz.
CSiltaPlanItems SampleRateItems(bool digicoControl);
// "0", "8" ... "256", or up to "512" for the types with many inputs.
CSiltaPlanItems RowInputItems(DeviceTypeCode type);
// "Off" 255, "1" 0 ... "4" 3.
CSiltaPlanItems EmulationChannelItems();
// Block counts, shown as channels at the rate's class.
CSiltaPlanItems AudioInputItems(PlanKind kind, bool digicoControl, uint8_t fibreSpeed, uint8_t sampleRate,
                                bool systemEthernet);
// Channels an audio input block carries at a rate index: 8, 4 at 88.2/96, 2 at 176.4/192 kHz.
int ChannelsPerBlock(int sampleRate);

bool HasItemData(const CSiltaPlanItems& items, int data);

}  // namespace silta
