/*
 * Builds the tables that decide which layouts a module kind offers on a port and which one is
 * selected, and the lists of kinds a port offers. A policy row holds the kinds, the first and last
 * port, the offered layouts, the selection rule and the layout that goes with that rule. Each
 * policy is built once, at its first request, and handed out by reference, while the kind lists
 * are built anew at each call.
 */
#include "client/localsettings/logic/kw57rfx/fx_port_rules.h"

#include <initializer_list>

#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

using Kw57FxSel = LayoutSelect;
// Layout 8, kKw57FxQuadLayout, is in no policy row; an editor asks for it through its variant's
// quadOnPortFx flags.
const std::vector<uint8_t> kKw57FxAllEight = {0, 1, 2, 3, 4, 5, 6, 7};

// Ports A-D (0-3) and TP - ID 5 to 8 (4-7) of the KW57R-FX; `tpKeepsGeneric` for the twin.
CLsLayoutPolicy kw57Policy(bool tpKeepsGeneric) {
    // On each port exactly one row names a given kind from 0 to 18, so the ranges of a split kind
    // must cover ports 0 to 7 without overlap. The last number is one of the row's own layouts.
    // Kind 10, for example, offers 2 and 3 on port 1 and goes with 3, but offers only 2 on port 5.
    return {
        {{0, 3}, 0, 3, kKw57FxAllEight, Kw57FxSel::kRemembered, 0},
        {{0, 3}, 4, 7, kKw57FxAllEight, tpKeepsGeneric ? Kw57FxSel::kRemembered : Kw57FxSel::kFixed, 2},
        {{1}, 0, 7, {0, 1, 2, 3}, Kw57FxSel::kRememberedElse, 0},
        {{2}, 0, 7, {0, 2, 3}, Kw57FxSel::kRememberedElse, 0},
        {{4, 5}, 0, 7, {0, 3, 5}, Kw57FxSel::kRememberedElse, 0},
        {{6}, 0, 7, {1, 2, 6}, Kw57FxSel::kRememberedElse, 1},
        {{7, 8, 9, 11}, 0, 7, {0}, Kw57FxSel::kRememberedElse, 0},
        {{10, 12, 17}, 0, 3, {2, 3}, Kw57FxSel::kRememberedElse, 3},
        {{10, 12, 17}, 4, 7, {2}, Kw57FxSel::kRememberedElse, 2},
        {{13}, 0, 7, {1}, Kw57FxSel::kRememberedElse, 1},
        {{14, 15}, 0, 3, {0, 2, 3, 4, 5}, Kw57FxSel::kRememberedElse, 5},
        {{14, 15}, 4, 7, {4}, Kw57FxSel::kRememberedElse, 4},
        {{16}, 0, 3, {1, 2, 3, 6, 7}, Kw57FxSel::kRememberedElse, 7},
        {{16}, 4, 7, {7}, Kw57FxSel::kRememberedElse, 7},
        {{18}, 0, 7, {2}, Kw57FxSel::kRememberedElse, 2},
    };
}

// Port FX (0), then TP - ID 2 to 8 (1-7) of the Z4R-FX models.
CLsLayoutPolicy kw57Z4RPolicy() {
    // Kind 3 offers layouts 0 to 3 on port 0 and all eight on port 4, and selects 2 on both.
    return {
        {{0, 1}, 0, 7, kKw57FxAllEight, Kw57FxSel::kFixed, 2},
        {{2}, 0, 7, {0, 2, 3, 4, 5, 6, 7}, Kw57FxSel::kFixed, 0},
        {{3}, 0, 0, {0, 1, 2, 3}, Kw57FxSel::kFixed, 2},
        {{3}, 1, 7, kKw57FxAllEight, Kw57FxSel::kFixed, 2},
        {{4, 5}, 0, 0, {0, 3}, Kw57FxSel::kFixed, 0},
        {{4, 5}, 1, 7, {0, 3, 5}, Kw57FxSel::kFixed, 0},
        {{6}, 0, 0, {1, 2}, Kw57FxSel::kFixed, 1},
        {{6}, 1, 7, {1, 2, 6}, Kw57FxSel::kFixed, 1},
        {{7, 8, 9, 11}, 0, 7, {0}, Kw57FxSel::kFixed, 0},
        {{10, 12, 17, 18}, 0, 7, {2}, Kw57FxSel::kFixed, 2},
        {{13}, 0, 7, {1}, Kw57FxSel::kFixed, 1},
        {{14, 15}, 0, 7, {4}, Kw57FxSel::kFixed, 4},
        {{16}, 0, 7, {7}, Kw57FxSel::kFixed, 7},
    };
}

void kw57AddKinds(std::vector<CLsModuleItem>& items, std::initializer_list<int> kinds, bool z4rNames) {
    for (int k : kinds) {
        const auto kind = uint8_t(k);
        std::u16string text(kind == 3 && z4rNames ? GetModuleKindName(kind) : GetModuleKindShortName(kind));
        items.push_back({std::move(text), kind});
    }
}

}  // namespace

// The static object lives until the program ends, so a variant can keep its address.
const CLsLayoutPolicy& Kw57RFxLayoutPolicy() {
    static const CLsLayoutPolicy policy = kw57Policy(false);
    return policy;
}

const CLsLayoutPolicy& Kw57RFxOfflineLayoutPolicy() {
    static const CLsLayoutPolicy policy = kw57Policy(true);
    return policy;
}

const CLsLayoutPolicy& Z4RFxLayoutPolicy() {
    static const CLsLayoutPolicy policy = kw57Z4RPolicy();
    return policy;
}

// Kinds 1 and 2 are offered only below port 4, kinds 3 to 6, 17 and 18 only from port 4 on.
std::vector<CLsModuleItem> Kw57RFxModuleKinds(int port) {
    std::vector<CLsModuleItem> items;
    kw57AddKinds(items, {CSiltaModuleCode::kNoCard, 0}, false);
    if (port < 4)
        kw57AddKinds(items, {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, false);
    else
        kw57AddKinds(items, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, false);
    return items;
}

std::vector<CLsModuleItem> Z4RFxModuleKinds(bool z4rNames) {
    std::vector<CLsModuleItem> items = Z4RFxTpModuleKinds(z4rNames);
    kw57AddKinds(items, {17, 18}, z4rNames);
    return items;
}

std::vector<CLsModuleItem> Z4RFxTpModuleKinds(bool z4rNames) {
    std::vector<CLsModuleItem> items;
    kw57AddKinds(items, {CSiltaModuleCode::kNoCard, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, z4rNames);
    return items;
}

// With own kind 3 the list has one entry, since 3 is not added twice. `z4rNames` matters only for
// the full list; the short list uses the short names.
std::vector<CLsModuleItem> Z4RFxPortFxKinds(DeviceTypeCode type, bool z4rNames) {
    if (!Z4RFxPortFxLayoutEditable(type)) return Z4RFxModuleKinds(z4rNames);
    std::vector<CLsModuleItem> items;
    const uint8_t own = GetModuleKindOfType(type);
    kw57AddKinds(items, {own}, false);
    if (own != 3) kw57AddKinds(items, {3}, false);
    return items;
}

bool Z4RFxPortFxKindEditable(DeviceTypeCode type) { return HasAesCards(type) && GetModuleKindOfType(type) != 3; }
bool Z4RFxPortFxLayoutEditable(DeviceTypeCode type) { return HasAesCards(type); }

}  // namespace silta
