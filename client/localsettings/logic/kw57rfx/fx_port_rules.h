#pragma once
// The card-port rules of the KW57R-FX, Z4R-FX and Z4R-FX SRC editors: which module kinds a
// port offers, and which layouts a kind offers and selects when the person picks it. The
// layout rules are tables (one row per group of kinds), one table per editor variant.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/traits/device_type_code.h"

namespace silta {

inline constexpr uint8_t kFxNoLayout = 255;
inline constexpr uint8_t kFxDisabledKind = 254;
inline constexpr int kFxPortCount = 8;

struct CFxItem {
    std::u16string text;
    uint8_t data = 0;
};

// What a kind offers on the ports of one range, and what is then selected.
struct CFxLayoutChoice {
    uint16_t offered = 0;          // bit n: layout n offered
    uint8_t fallback = kFxNoLayout;  // selected when the remembered layout is not kept
    bool keepsRemembered = false;  // the remembered layout stays when still offered
};

// One row: the kinds it covers (bit k = kind k) and the choice on each port range.
struct CFxLayoutRow {
    uint32_t kinds = 0;
    CFxLayoutChoice first;  // ports below the table's split
    CFxLayoutChoice rest;
};

struct CFxLayoutTable {
    std::span<const CFxLayoutRow> rows;
    int split = 0;  // ports [0, split) use `first`, the others `rest`
};

// The KW57R-FX editor: ports A-D keep the layout they had where it is still offered.
const CFxLayoutTable& Kw57RFxLayoutTable();
// Its offline twin: "Generic" and "16AES" keep the remembered layout on every port.
const CFxLayoutTable& Kw57RFxOfflineLayoutTable();
// The Z4R-FX and Z4R-FX SRC editors (port 0 is "FX"): a kind selects its own layout.
const CFxLayoutTable& Z4RFxLayoutTable();

struct CFxLayoutList {
    std::vector<uint8_t> layouts;      // in layout order
    uint8_t selected = kFxNoLayout;    // kFxNoLayout: no selection
};
// The layout list of `port` after a kind was chosen, with `remembered` the layout selected
// before. A kind no row covers offers nothing.
CFxLayoutList RebuildFxLayoutList(const CFxLayoutTable& table, int port, uint8_t kind, uint8_t remembered);
// The layouts offered before any kind is applied: the eight, "4/4 Standard" on request,
// "16 Out" left out for a "Z4P" card.
std::vector<uint8_t> FxOpeningLayouts(bool withQuad, bool withoutSixteenOut);

// Module kind lists.
std::vector<CFxItem> Kw57RFxModuleKinds(int port);   // ports A-D, then TP - ID 5 to 8
// The Z4R-FX family's full list; `z4rNames` names kind 3 "Z4R-16AES" as the Z4R-FX editor
// does, the SRC editor says "16AES".
std::vector<CFxItem> Z4RFxModuleKinds(bool z4rNames);
// Ports "TP - ID 2" to "TP - ID 8": the full list without the intercom kinds.
std::vector<CFxItem> Z4RFxTpModuleKinds(bool z4rNames);
// Port "FX": on the types with AES cards the type's own kind, then "16AES" unless that is
// the own kind; on the others the full list (shown, never editable).
std::vector<CFxItem> Z4RFxPortFxKinds(DeviceTypeCode type, bool z4rNames);
// Port "FX"'s kind can be changed on the types with AES cards whose own card is not the
// 16AES (the list then holds two kinds); its layout on every type with AES cards.
bool Z4RFxPortFxKindEditable(DeviceTypeCode type);
bool Z4RFxPortFxLayoutEditable(DeviceTypeCode type);

}  // namespace silta
