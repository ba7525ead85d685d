/*
 * Builds the data a card row works from: the kinds it lists and the port layouts each kind
 * accepts. Each model brings its own rules for kinds 0 to 3, and the shared rules for kinds 4 to
 * 18 are appended behind them.
 */
#include "client/localsettings/logic/rax55/rax55_card_rows.h"

#include <string>

#include "model/traits/card_module_names.h"

namespace silta {
namespace {

// The rules from kind 4 on, the same for both models but for how the layout is chosen.
CLsLayoutPolicy Rax55Policy(LayoutSelect select, std::vector<CLsLayoutRule> first) {
    // In each rule the last number is also one of the layouts in its list; keep it so when
    // changing either.
    const std::vector<CLsLayoutRule> common = {
        {{4, 5}, 0, 7, {0, 3, 5}, select, 0},     {{6}, 0, 7, {1, 2, 6}, select, 1},
        {{7, 8, 9, 11}, 0, 7, {0}, select, 0},    {{10, 12, 17, 18}, 0, 7, {2}, select, 2},
        {{13}, 0, 7, {1}, select, 1},             {{14, 15}, 0, 7, {4}, select, 4},
        {{16}, 0, 7, {7}, select, 7},
    };
    first.insert(first.end(), common.begin(), common.end());
    return first;
}

}  // namespace

std::vector<CLsModuleItem> Rax55RowKinds(bool intercom) {
    std::vector<CLsModuleItem> kinds = {{u"Disabled", 254}, {u"Generic", 0}};
    const uint8_t last = intercom ? 18 : 16;
    // Kinds 1 and 2 are not offered, though the policies have rules for them. With `intercom` the
    // row has 18 entries, without it 16.
    for (uint8_t kind = 3; kind <= last; ++kind) kinds.push_back({std::u16string(GetModuleKindShortName(kind)), kind});
    return kinds;
}

const CLsLayoutPolicy& Rax55FxLayoutPolicy() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const CLsLayoutPolicy policy = Rax55Policy(
        LayoutSelect::kFixed, {{{0, 1, 3}, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kFixed, 2},
                               {{2}, 0, 7, {0, 2, 3, 4, 5, 6, 7}, LayoutSelect::kFixed, 0}});
    return policy;
}

const CLsLayoutPolicy& Rax55TpLayoutPolicy() {
    static const CLsLayoutPolicy policy = Rax55Policy(
        LayoutSelect::kRememberedElse, {{{0, 3}, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kRememberedElse, 2},
                                        {{1}, 0, 7, {0, 1, 2, 3}, LayoutSelect::kRememberedElse, 0},
                                        {{2}, 0, 7, {0, 2, 3}, LayoutSelect::kRememberedElse, 0}});
    return policy;
}

}  // namespace silta
