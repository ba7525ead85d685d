#pragma once
// The device type choosers' lists: which types each configuration kind offers, in which
// list and order, which are marked as not fitting the fibre speed or rate, and the tip a
// marked list shows.

#include <string>
#include <vector>

#include "client/offline/logic/plan_items.h"
#include "model/traits/device_type_code.h"

namespace silta {

struct CSiltaChooserItem {
    DeviceTypeCode code = kNoDeviceType;
    bool marked = false;

    friend bool operator==(const CSiltaChooserItem&, const CSiltaChooserItem&) = default;
};

struct CSiltaChooserList {
    std::u16string heading;
    std::vector<CSiltaChooserItem> items;
    std::u16string tip;  // empty: the list has no tool
};

// The chooser's lists, left to right, for a plan of `kind`.
std::vector<CSiltaChooserList> ChooserLists(PlanKind kind, uint8_t fibreSpeed, uint8_t sampleRateIndex);

}  // namespace silta
