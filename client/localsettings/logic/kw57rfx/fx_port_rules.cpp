#include "client/localsettings/logic/kw57rfx/fx_port_rules.h"

#include <array>
#include <initializer_list>

#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// Layout bits, in layout order: "16 In", "16 Out", "8/8 Standard", "8/8 Reverse",
// "8 In Standard", "8 In Reverse", "8 Out Standard", "8 Out Reverse", "4/4 Standard".
constexpr uint16_t fxL(std::initializer_list<int> layouts) {
    uint16_t bits = 0;
    for (int l : layouts) bits = uint16_t(bits | (1u << l));
    return bits;
}
constexpr uint32_t fxK(std::initializer_list<int> kinds) {
    uint32_t bits = 0;
    for (int k : kinds) bits |= 1u << k;
    return bits;
}
constexpr uint16_t kFxAllEight = 0xFF;
constexpr CFxLayoutChoice fxKeep(uint16_t offered, uint8_t fallback) { return {offered, fallback, true}; }
constexpr CFxLayoutChoice fxFixed(uint16_t offered, uint8_t fallback) { return {offered, fallback, false}; }
constexpr CFxLayoutRow fxSame(uint32_t kinds, CFxLayoutChoice c) { return {kinds, c, c}; }

// Ports A-D and TP - ID 5 to 8 of the KW57R-FX.
constexpr std::array<CFxLayoutRow, 11> kFxKw57Rows = {{
    {fxK({0, 3}), fxKeep(kFxAllEight, kFxNoLayout), fxFixed(kFxAllEight, 2)},
    fxSame(fxK({1}), fxKeep(fxL({0, 1, 2, 3}), 0)),
    fxSame(fxK({2}), fxKeep(fxL({0, 2, 3}), 0)),
    fxSame(fxK({4, 5}), fxKeep(fxL({0, 3, 5}), 0)),
    fxSame(fxK({6}), fxKeep(fxL({1, 2, 6}), 1)),
    fxSame(fxK({7, 8, 9, 11}), fxKeep(fxL({0}), 0)),
    {fxK({10, 12, 17}), fxKeep(fxL({2, 3}), 3), fxKeep(fxL({2}), 2)},
    fxSame(fxK({13}), fxKeep(fxL({1}), 1)),
    {fxK({14, 15}), fxKeep(fxL({0, 2, 3, 4, 5}), 5), fxKeep(fxL({4}), 4)},
    {fxK({16}), fxKeep(fxL({1, 2, 3, 6, 7}), 7), fxKeep(fxL({7}), 7)},
    fxSame(fxK({18}), fxKeep(fxL({2}), 2)),
}};

// The offline twin keeps the layout of "Generic" and "16AES" on the TP ports as well.
constexpr std::array<CFxLayoutRow, 11> fxOfflineRows() {
    auto rows = kFxKw57Rows;
    rows[0].rest = fxKeep(kFxAllEight, kFxNoLayout);
    return rows;
}
constexpr std::array<CFxLayoutRow, 11> kFxKw57OfflineRows = fxOfflineRows();

// Port FX, then TP - ID 2 to 8 of the Z4R-FX models: a kind always selects its own layout.
constexpr std::array<CFxLayoutRow, 11> kFxZ4RRows = {{
    fxSame(fxK({0, 1}), fxFixed(kFxAllEight, 2)),
    fxSame(fxK({2}), fxFixed(fxL({0, 2, 3, 4, 5, 6, 7}), 0)),
    {fxK({3}), fxFixed(fxL({0, 1, 2, 3}), 2), fxFixed(kFxAllEight, 2)},
    {fxK({4, 5}), fxFixed(fxL({0, 3}), 0), fxFixed(fxL({0, 3, 5}), 0)},
    {fxK({6}), fxFixed(fxL({1, 2}), 1), fxFixed(fxL({1, 2, 6}), 1)},
    fxSame(fxK({7, 8, 9, 11}), fxFixed(fxL({0}), 0)),
    fxSame(fxK({10, 12, 17}), fxFixed(fxL({2}), 2)),
    fxSame(fxK({13}), fxFixed(fxL({1}), 1)),
    fxSame(fxK({14, 15}), fxFixed(fxL({4}), 4)),
    fxSame(fxK({16}), fxFixed(fxL({7}), 7)),
    fxSame(fxK({18}), fxFixed(fxL({2}), 2)),
}};

constexpr CFxLayoutTable kFxKw57Table{kFxKw57Rows, 4};
constexpr CFxLayoutTable kFxKw57OfflineTable{kFxKw57OfflineRows, 4};
constexpr CFxLayoutTable kFxZ4RTable{kFxZ4RRows, 1};

void fxAddKinds(std::vector<CFxItem>& items, std::initializer_list<int> kinds, bool z4rNames) {
    for (int k : kinds) {
        const auto kind = uint8_t(k);
        std::u16string text(kind == 3 && z4rNames ? GetModuleKindName(kind) : GetModuleKindShortName(kind));
        items.push_back({std::move(text), kind});
    }
}

}  // namespace

const CFxLayoutTable& Kw57RFxLayoutTable() { return kFxKw57Table; }
const CFxLayoutTable& Kw57RFxOfflineLayoutTable() { return kFxKw57OfflineTable; }
const CFxLayoutTable& Z4RFxLayoutTable() { return kFxZ4RTable; }

CFxLayoutList RebuildFxLayoutList(const CFxLayoutTable& table, int port, uint8_t kind, uint8_t remembered) {
    CFxLayoutList list;
    if (kind >= 32) return list;
    for (const CFxLayoutRow& row : table.rows) {
        if (!(row.kinds & (1u << kind))) continue;
        const CFxLayoutChoice& c = port < table.split ? row.first : row.rest;
        for (int l = 0; l < 16; ++l)
            if (c.offered & (1u << l)) list.layouts.push_back(uint8_t(l));
        const bool keep = c.keepsRemembered && remembered < 16 && (c.offered & (1u << remembered));
        list.selected = keep ? remembered : c.fallback;
        return list;
    }
    return list;
}

std::vector<uint8_t> FxOpeningLayouts(bool withQuad, bool withoutSixteenOut) {
    std::vector<uint8_t> layouts;
    for (uint8_t l = 0; l < 8; ++l)
        if (!(withoutSixteenOut && l == 1)) layouts.push_back(l);
    if (withQuad) layouts.push_back(8);
    return layouts;
}

std::vector<CFxItem> Kw57RFxModuleKinds(int port) {
    std::vector<CFxItem> items;
    fxAddKinds(items, {kFxDisabledKind, 0}, false);
    if (port < 4)
        fxAddKinds(items, {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false);
    else
        fxAddKinds(items, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, false);
    return items;
}

std::vector<CFxItem> Z4RFxModuleKinds(bool z4rNames) {
    std::vector<CFxItem> items = Z4RFxTpModuleKinds(z4rNames);
    fxAddKinds(items, {17, 18}, z4rNames);
    return items;
}

std::vector<CFxItem> Z4RFxTpModuleKinds(bool z4rNames) {
    std::vector<CFxItem> items;
    fxAddKinds(items, {kFxDisabledKind, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, z4rNames);
    return items;
}

std::vector<CFxItem> Z4RFxPortFxKinds(DeviceTypeCode type, bool z4rNames) {
    if (!Z4RFxPortFxLayoutEditable(type)) return Z4RFxModuleKinds(z4rNames);
    std::vector<CFxItem> items;
    const uint8_t own = GetModuleKindOfType(type);
    fxAddKinds(items, {own}, false);
    if (own != 3) fxAddKinds(items, {3}, false);
    return items;
}

bool Z4RFxPortFxKindEditable(DeviceTypeCode type) { return HasAesCards(type) && GetModuleKindOfType(type) != 3; }
bool Z4RFxPortFxLayoutEditable(DeviceTypeCode type) { return HasAesCards(type); }

}  // namespace silta
