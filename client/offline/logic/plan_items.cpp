/*
 * Builds the combos' item lists afresh on each call, with no state kept. Each item pairs a text
 * with the integer a selection stores, and HasItemData tells whether a held value is still offered
 * after a list was rebuilt.
 */
#include "client/offline/logic/plan_items.h"

#include <algorithm>

#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

std::u16string NumberText(int n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

}  // namespace

CSiltaPlanItems PlanKindItems() {
    return {{u"Siltavox configuration", 0}, {u"Converter configuration", 1}, {u"Tova configuration", 2}};
}

CSiltaPlanItems SampleRateItems(bool digicoControl) {
    CSiltaPlanItems items;
    // Both lists number their rates alike, so indexes 0 to 3 stay valid when the list shortens.
    const int count = digicoControl ? 4 : 6;
    for (int i = 0; i < count; ++i) items.push_back({std::u16string(GetSampleRateName(uint8_t(i))), i});
    return items;
}

CSiltaPlanItems RowInputItems(DeviceTypeCode type) {
    const bool many = type == 103 || type == 113 || type == 118 || type == 119;
    CSiltaPlanItems items;
    for (int n = 0; n <= (many ? 512 : 256); n += 8) items.push_back({NumberText(n), n});
    return items;
}

CSiltaPlanItems EmulationChannelItems() {
    return {{u"Off", 255}, {u"1", 0}, {u"2", 1}, {u"3", 2}, {u"4", 3}};
}

int ChannelsPerBlock(int sampleRate) {
    if (sampleRate == 2 || sampleRate == 3) return 4;
    if (sampleRate == 4 || sampleRate == 5) return 2;
    return 8;
}

CSiltaPlanItems AudioInputItems(PlanKind kind, bool digicoControl, uint8_t fibreSpeed, uint8_t sampleRate,
                                bool systemEthernet) {
    const int c = ChannelsPerBlock(sampleRate);
    // The data is the block count, so a rate change alters only the text: 32 blocks read 256, 128
    // or 64.
    auto item = [c](int blocks) { return CSiltaPlanItem{NumberText(blocks * c), blocks}; };
    if (kind == PlanKind::kTova) return {item(8)};
    if (digicoControl) {
        if (fibreSpeed == 1) return {item(systemEthernet ? 112 : 127)};
        return {item(systemEthernet ? 48 : 63)};
    }
    const int base = fibreSpeed == 1 ? 96 : 32;
    CSiltaPlanItems items;
    // Steps of 8, then single blocks up to base + 31: speed 1 runs 96, 104, 112, 120, then 121 to
    // 127.
    for (int b : {0, 8, 16, 24}) items.push_back(item(base + b));
    for (int b = 25; b <= 31; ++b) items.push_back(item(base + b));
    return items;
}

bool HasItemData(const CSiltaPlanItems& items, int data) {
    return std::any_of(items.begin(), items.end(), [data](const CSiltaPlanItem& i) { return i.data == data; });
}

}  // namespace silta
