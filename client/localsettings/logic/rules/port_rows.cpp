#include "client/localsettings/logic/rules/port_rows.h"

#include <algorithm>
#include <array>

namespace silta {
namespace {

const CLsLayoutRule* PortRuleFor(const CLsLayoutPolicy& policy, uint8_t kind, int port) {
    for (const CLsLayoutRule& rule : policy)
        if (port >= rule.firstPort && port <= rule.lastPort &&
            std::find(rule.kinds.begin(), rule.kinds.end(), kind) != rule.kinds.end())
            return &rule;
    return nullptr;
}

}  // namespace

std::u16string_view LayoutName(uint8_t layout) {
    static constexpr std::array<std::u16string_view, 8> kNames = {
        u"16 In", u"16 Out", u"8/8 Standard", u"8/8 Reverse", u"8 In Standard", u"8 In Reverse", u"8 Out Standard",
        u"8 Out Reverse"};
    return layout < kNames.size() ? kNames[layout] : u"";
}

CLsPortIo LayoutIo(uint8_t layout) {
    switch (layout) {
    case 0: return {16, 0};
    case 1: return {0, 16};
    case 2:
    case 3: return {8, 8};
    case 4:
    case 5: return {8, 0};
    case 6:
    case 7: return {0, 8};
    default: return {};
    }
}

void CLsPortRow::Fill(const std::vector<CLsModuleItem>& kinds, const CSiltaModuleCode& code,
                      const CLsLayoutPolicy& policy) {
    module.Clear();
    for (const CLsModuleItem& item : kinds) module.Add(item.text, item.kind);
    module.SelectByData(code.kind);
    layout.Clear();
    for (uint8_t l = 0; l < 8; ++l) layout.Add(std::u16string(LayoutName(l)), l);
    layout.SelectByData(code.layout);
    Rebuild(policy);
}

void CLsPortRow::Rebuild(const CLsLayoutPolicy& policy) {
    const uint8_t kind = module.SelectedData();
    if (kind == CSiltaModuleCode::kNoCard) {
        layout.enabled = false;
        return;
    }
    layout.enabled = true;
    const bool hadLayout = layout.HasSelection();
    const uint8_t remembered = layout.SelectedData();
    layout.Clear();
    const CLsLayoutRule* rule = module.HasSelection() ? PortRuleFor(policy, kind, port_) : nullptr;
    if (!rule) return;
    for (uint8_t l : rule->offered) layout.Add(std::u16string(LayoutName(l)), l);
    switch (rule->select) {
    case LayoutSelect::kRemembered:
        if (hadLayout) layout.SelectByData(remembered);
        break;
    case LayoutSelect::kRememberedElse:
        if (!hadLayout || !layout.SelectByData(remembered)) layout.SelectByData(rule->layout);
        break;
    case LayoutSelect::kFixed: layout.SelectByData(rule->layout); break;
    }
}

void CLsPortRow::Gather(CSiltaModuleCode& code) const {
    code.kind = module.SelectedData();
    code.layout = layout.SelectedData();
}

CLsPortIo CLsPortRow::Io() const {
    if (!module.HasSelection() || module.SelectedData() == CSiltaModuleCode::kNoCard || !layout.HasSelection())
        return {};
    return LayoutIo(layout.SelectedData());
}

}  // namespace silta
