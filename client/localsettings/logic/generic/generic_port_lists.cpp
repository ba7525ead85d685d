/*
 * Fills the port setup lists of the generic editor and counts the inputs that the chosen layouts
 * bring. Each function works only on the lists passed to it, so nothing is shared between calls.
 * For a KW57 port the kind list is filled first; after a kind change, gen_RuleFor turns the kind
 * into a rule and RebuildGenericLayoutList refills and reselects the layouts by it. The Z4 base
 * models take a single kind and layouts picked by device type and row.
 */
#include "client/localsettings/logic/generic/generic_port_lists.h"

#include <string>
#include <vector>

#include "model/traits/card_module_names.h"

namespace silta {
namespace {

constexpr uint8_t gen_k16In = 0;
constexpr uint8_t gen_k16Out = 1;
constexpr uint8_t gen_k88Standard = 2;
constexpr uint8_t gen_k88Reverse = 3;
constexpr uint8_t gen_k8InReverse = 5;
constexpr uint8_t gen_k8OutReverse = 7;
constexpr uint8_t gen_kLastLayout = 7;

void gen_AddLayouts(CLsList& layouts, const std::vector<uint8_t>& offered) {
    for (uint8_t layout : offered) layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
}

// What a kind offers and which layout it falls back to; `keep` false: the fallback is
// selected whatever was chosen before.
struct GenLayoutRule {
    std::vector<uint8_t> offered;
    // Without a fallback, a remembered layout that cannot be selected leaves the list with no
    // selection.
    std::optional<uint8_t> fallback;
    bool keep = true;
};

// Kinds without a case yield no rule, which the caller turns into an empty list. Kind 2 differs
// from kind 1 only in lacking layout 1, so a port going from kind 1 with layout 1 to kind 2 lands
// on layout 0.
std::optional<GenLayoutRule> gen_RuleFor(uint8_t kind) {
    switch (kind) {
        case 0: return GenLayoutRule{{0, 1, 2, 3, 4, 5, 6, 7}, std::nullopt};
        case 1: return GenLayoutRule{{0, 1, 2, 3}, gen_k16In};
        case 2: return GenLayoutRule{{0, 2, 3}, gen_k16In};
        case 7: case 8: case 9: case 11: return GenLayoutRule{{0}, gen_k16In, false};
        case 10: case 12: return GenLayoutRule{{2, 3}, gen_k88Reverse};
        case 13: return GenLayoutRule{{1}, gen_k16Out, false};
        case 14: case 15: return GenLayoutRule{{0, 2, 3, 4, 5}, gen_k8InReverse};
        case 16: return GenLayoutRule{{1, 2, 3, 6, 7}, gen_k8OutReverse};
        default: return std::nullopt;
    }
}

}  // namespace

void FillGenericDeviceKinds(CLsList& kinds) {
    kinds.Clear();
    for (uint8_t kind : {uint8_t(254), uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(7), uint8_t(8),
                         uint8_t(9), uint8_t(10), uint8_t(11), uint8_t(12), uint8_t(13),
                         uint8_t(14), uint8_t(15), uint8_t(16)}) {
        kinds.Add(std::u16string(GetModuleKindShortName(kind)), kind);
    }
}

void FillGenericLayouts(CLsList& layouts, bool withoutSixteenOut) {
    layouts.Clear();
    for (uint8_t layout = 0; layout <= gen_kLastLayout; ++layout) {
        if (withoutSixteenOut && layout == gen_k16Out) continue;
        layouts.Add(std::u16string(GetPortLayoutName(layout)), layout);
    }
}

void RebuildGenericLayoutList(CLsList& layouts, std::optional<uint8_t> kind) {
    // Returning before Clear keeps the entries and the selection, so a port that is disabled and
    // then given a kind again still has its former layout to remember.
    if (kind == CSiltaModuleCode::kNoCard) {
        layouts.enabled = false;
        return;
    }
    layouts.enabled = true;
    // Read before Clear empties the list; -1 lies outside the uint8_t range and so cannot be
    // mistaken for a layout.
    const int remembered = layouts.HasSelection() ? layouts.SelectedData() : -1;
    layouts.Clear();
    const std::optional<GenLayoutRule> rule = kind ? gen_RuleFor(*kind) : std::nullopt;
    if (!rule) return;  // kinds this editor does not offer: an empty list
    gen_AddLayouts(layouts, rule->offered);
    // For kind 10, a remembered 2 is kept, while a remembered 0 is not offered and ends in the
    // fallback 3. Kind 13 skips this step and lands on 1 whatever was chosen.
    if (rule->keep && remembered >= 0 && layouts.SelectByData(uint8_t(remembered))) return;
    if (rule->fallback) {
        layouts.SelectByData(*rule->fallback);
    } else {
        layouts.selected = -1;
    }
}

void FillZ4BaseDeviceKind(CLsList& kinds, DeviceTypeCode type) {
    kinds.Clear();
    const uint8_t kind = (type == 11 || type == 13) ? 2 : 1;  // "Z4P" models, else "Z4"
    kinds.Add(std::u16string(GetModuleKindShortName(kind)), kind);
}

// Fills the list without selecting, so the caller has to choose an entry afterwards. Types other
// than 10 to 14 get an empty list.
void FillZ4BaseLayouts(CLsList& layouts, DeviceTypeCode type, int row) {
    layouts.Clear();
    const bool portA = row == 0;
    switch (type) {
        case 10: case 11:  // 16In models
            gen_AddLayouts(layouts, {gen_k16Out});
            break;
        case 12: case 13:  // 8/8 models
            if (portA) {
                gen_AddLayouts(layouts, {gen_k88Standard});
            } else {
                gen_AddLayouts(layouts, {gen_k16Out, gen_k88Standard});
            }
            break;
        case 14:  // 16Out
            if (portA) {
                gen_AddLayouts(layouts, {gen_k16In});
            } else {
                gen_AddLayouts(layouts, {gen_k16In, gen_k16Out});
            }
            break;
        default:
            break;
    }
}

int GenericPortInputs(const CLsList& kind, const CLsList& layout) {
    // The kind is tested first because a disabled port can still carry a selected layout, which
    // must not count.
    if (!kind.HasSelection() || kind.SelectedData() == CSiltaModuleCode::kNoCard) return 0;
    if (!layout.HasSelection()) return 0;
    const uint8_t l = layout.SelectedData();
    if (l == gen_k16In) return 16;
    if (l == gen_k88Standard || l == gen_k88Reverse || l == 4 || l == gen_k8InReverse) return 8;
    // Layouts 1, 6 and 7 end here. Three enabled ports with layouts 0, 2 and 1 add up to 16 + 8 +
    // 0 = 24.
    return 0;
}

std::u16string GenericInputsInfoText(unsigned restricted, unsigned selected) {
    std::u16string text = u"Number of inputs restricted to ";
    // to_string yields plain digits, so widening them one char at a time is enough for UTF-16.
    for (char c : std::to_string(restricted)) text += char16_t(c);
    if (selected != 0) {
        text += u", currently selected ";
        for (char c : std::to_string(selected)) text += char16_t(c);
    }
    return text;
}

}  // namespace silta
