/*
 * Expresses the port setup rows as data: which kinds a port offers and, for each kind and range of
 * rows, which layouts are allowed and how one is selected. The KW57 tables are the same for every
 * port and are shared, while the Z4 ones are built per call from the device type.
 */
#include "client/localsettings/logic/generic/generic_port_policy.h"

#include <string>

#include "model/traits/card_module_names.h"

namespace silta {
namespace {

CLsModuleItem gen_Kind(uint8_t kind) { return {std::u16string(GetModuleKindShortName(kind)), kind}; }

}  // namespace

const std::vector<CLsModuleItem>& GenericKw57Kinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CLsModuleItem> kinds = [] {
        std::vector<CLsModuleItem> k;
        for (uint8_t kind : {254, 0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) k.push_back(gen_Kind(kind));
        return k;
    }();
    return kinds;
}

const CLsLayoutPolicy& GenericKw57Layouts() {
    using S = LayoutSelect;
    // Each kind stands in one rule. Kind 10 keeps a remembered 2 or 3 and otherwise takes 3; kind
    // 13 is fixed to 1.
    static const CLsLayoutPolicy policy = {
        {{0}, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, S::kRemembered, 0},
        {{1}, 0, 7, {0, 1, 2, 3}, S::kRememberedElse, 0},
        {{2}, 0, 7, {0, 2, 3}, S::kRememberedElse, 0},
        {{7, 8, 9, 11}, 0, 7, {0}, S::kFixed, 0},
        {{10, 12}, 0, 7, {2, 3}, S::kRememberedElse, 3},
        {{13}, 0, 7, {1}, S::kFixed, 1},
        {{14, 15}, 0, 7, {0, 2, 3, 4, 5}, S::kRememberedElse, 5},
        {{16}, 0, 7, {1, 2, 3, 6, 7}, S::kRememberedElse, 7},
    };
    return policy;
}

std::vector<CLsModuleItem> GenericZ4Kind(DeviceTypeCode type) {
    return {gen_Kind(type == 11 || type == 13 ? 2 : 1)};  // the Z4P models, else "Z4"
}

CLsLayoutPolicy GenericZ4Layouts(DeviceTypeCode type) {
    using S = LayoutSelect;
    const std::vector<uint8_t> kinds = {1, 2};
    switch (type) {
        case 10: case 11:  // 16In: "16 Out" on both ports
            return {{kinds, 0, 1, {1}, S::kRemembered, 0}};
        case 12: case 13:  // 8/8
            // The two numbers after the kinds are the first and last row: 0, 0 is port A alone and
            // 1, 1 port B alone.
            return {{kinds, 0, 0, {2}, S::kRemembered, 0}, {kinds, 1, 1, {1, 2}, S::kRemembered, 0}};
        case 14:  // 16Out
            return {{kinds, 0, 0, {0}, S::kRemembered, 0}, {kinds, 1, 1, {0, 1}, S::kRemembered, 0}};
        default: return {};
    }
}

}  // namespace silta
