/*
 * Builds the device type lists a chooser offers, from its arguments alone and afresh on each call.
 * ChooserLists picks one builder by plan kind: the standard one sorts a fixed walk of codes into
 * lists by chooser group, the converter one takes fixed code ranges, and the Tova one filters
 * codes 0 to 119. Marked types stay in their list.
 */
#include "client/offline/logic/chooser_lists.h"

#include <array>

#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The standard chooser's fixed walk order.
std::vector<int> StandardWalk() {
    std::vector<int> walk = {5,  6,   46, 9,   61, 17,  62, 8,   15, 0,  1,  2,  3,  4,   39,  106, 40,
                             107, 41, 108, 42, 109, 32, 33,  34, 35,  36, 37, 38, 63, 104, 105, 68, 103,
                             118, 119, 43, 44,  45, 64,  65};
    for (int c = 69; c <= 88; ++c) walk.push_back(c);
    for (int c = 114; c <= 117; ++c) walk.push_back(c);
    return walk;
}

std::u16string RateTip(uint8_t rate) {
    const std::u16string name(rate <= 5 ? GetSampleRateName(rate) : u"Undefined");
    return u"Device does not support " + name + u" sample rate.";
}

std::vector<CSiltaChooserList> StandardLists(uint8_t fibreSpeed, uint8_t rate) {
    std::vector<CSiltaChooserList> lists = {
        {u"Morvane", {}, {}}, {u"Clear-Com", {}, {}}, {u"DiGiCo", {}, {}}, {u"Siltavox 1G", {}, {}}, {u"Siltavox 2G", {}, {}}};
    for (int code : StandardWalk()) {
        const DeviceTypeCode t = DeviceTypeCode(code);
        const uint8_t group = GetChooserGroup(t);
        // Groups 0 to 2 index the lists directly, so the order of the initialisers above must
        // match the group numbers. Group 3 splits by generation, and other groups are dropped.
        if (group <= 2) {
            lists[group].items.push_back({t, false});
        } else if (group == 3 && IsSecondGenerationType(t)) {
            lists[4].items.push_back({t, false});
        } else if (group == 3) {
            // Speed 1 marks the whole list. Otherwise codes 0 and 3 are marked from rate 2 up to
            // 5, the wider set only at 4 and 5: code 1 is unmarked at rate 3 and marked at 4.
            const bool marked = fibreSpeed == 1 || (rate >= 2 && rate <= 5 && (code == 0 || code == 3)) ||
                                ((rate == 4 || rate == 5) && (code <= 4 || (code >= 10 && code <= 15)));
            lists[3].items.push_back({t, marked});
        }
    }
    if (fibreSpeed == 1) lists[3].tip = u"Siltavox 1G devices do not support 2G fibre speed";
    else if (rate >= 2 && rate <= 5) lists[3].tip = RateTip(rate);
    return lists;
}

std::vector<CSiltaChooserList> ConverterLists(uint8_t rate) {
    CSiltaChooserList list{u"Siltavox", {}, {}};
    // The gaps leave out codes 15 to 17 and 25, which gives 5 + 7 + 6 = 18 items.
    for (auto [low, high] : std::array<std::pair<int, int>, 3>{{{10, 14}, {18, 24}, {26, 31}}})
        for (int c = low; c <= high; ++c)
            list.items.push_back({DeviceTypeCode(c), (rate == 4 || rate == 5) && c <= 14});
    if (rate >= 2 && rate <= 5) list.tip = RateTip(rate);
    return {list};
}

std::vector<CSiltaChooserList> TovaLists() {
    std::vector<CSiltaChooserList> lists = {{u"Clear-Com", {}, {}}, {u"Siltavox", {}, {}}};
    for (int c = 0; c <= 119; ++c) {
        const DeviceTypeCode t = DeviceTypeCode(c);
        if (!IsTpType(t)) continue;
        const uint8_t group = GetChooserGroup(t);
        if (group == 1) lists[0].items.push_back({t, false});
        else if (group == 3) lists[1].items.push_back({t, false});
    }
    return lists;
}

}  // namespace

std::vector<CSiltaChooserList> ChooserLists(PlanKind kind, uint8_t fibreSpeed, uint8_t sampleRateIndex) {
    switch (kind) {
    case PlanKind::kConverter: return ConverterLists(sampleRateIndex);
    case PlanKind::kTova: return TovaLists();
    // Leaves the switch, so a value outside the enumeration also gets the standard lists.
    case PlanKind::kSiltavox: break;
    }
    return StandardLists(fibreSpeed, sampleRateIndex);
}

}  // namespace silta
