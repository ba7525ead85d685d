/*
 * Supplies the two fixed tables behind a Tova row: the module kinds in list order and the layout
 * rules per kind. Each is built on the first call and then shared by reference, so callers must
 * not expect a copy of their own.
 */
#include "client/localsettings/logic/j47/j47_tova_rows.h"

#include <string>

#include "model/traits/card_module_names.h"

namespace silta::j47 {

const std::vector<CLsModuleItem>& TovaRowKinds() {
    static const std::vector<CLsModuleItem> kinds = [] {
        std::vector<CLsModuleItem> k;
        // The order here is the order of the list. Kinds 1 and 2 are not offered.
        for (uint8_t kind : {254, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
            k.push_back({std::u16string(GetModuleKindShortName(kind)), kind});
        return k;
    }();
    return kinds;
}

// In each entry the kinds come first, the offered layouts fourth and the fallback last: kind 5
// offers 0, 3 and 5 and falls back to 0.
const CLsLayoutPolicy& TovaRowPolicy() {
    // Layouts: 0 "16 In", 1 "16 Out", 2 "8/8 Standard", 3 "8/8 Reverse", 4 "8 In Standard",
    // 5 "8 In Reverse", 6 "8 Out Standard", 7 "8 Out Reverse".
    static const CLsLayoutPolicy policy = {
        {{0, 3}, 0, 6, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kRememberedElse, 2},
        {{4, 5}, 0, 6, {0, 3, 5}, LayoutSelect::kRememberedElse, 0},
        {{6}, 0, 6, {1, 2, 6}, LayoutSelect::kRememberedElse, 1},
        {{7, 8, 9, 11}, 0, 6, {0}, LayoutSelect::kRememberedElse, 0},
        {{10, 12, 17, 18}, 0, 6, {2}, LayoutSelect::kRememberedElse, 2},
        {{13}, 0, 6, {1}, LayoutSelect::kRememberedElse, 1},
        {{14, 15}, 0, 6, {4}, LayoutSelect::kRememberedElse, 4},
        {{16}, 0, 6, {7}, LayoutSelect::kRememberedElse, 7},
    };
    return policy;
}

}  // namespace silta::j47
