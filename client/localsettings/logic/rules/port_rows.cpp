/*
 * Keeps one port's card kind and I/O layout in two lists and words the messages about values those
 * lists lack. Fill remembers the code as read, selects its kind and layout, then lets Rebuild cut
 * the layouts down to those the policy offers for that kind and port. Shown merges the selections
 * with the remembered code, and both Gather and Io go through it, so the written code and the
 * counted channels agree. The layout a rule would pick in place of an unoffered one is only noted,
 * until UseRulesLayout applies it.
 */
#include "client/localsettings/logic/rules/port_rows.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "model/text/script_format.h"
#include "model/traits/card_module_names.h"

namespace silta {
namespace {

// `kind` none: the kind list has no selection, which only a rule for any kind matches.
const CLsLayoutRule* PortRuleFor(const CLsLayoutPolicy& policy, std::optional<uint8_t> kind, int port) {
    // The first match wins, so a rule for listed kinds must stand before a rule for any kind that
    // covers the same ports.
    for (const CLsLayoutRule& rule : policy)
        if (port >= rule.firstPort && port <= rule.lastPort &&
            (rule.kinds.empty() ||
             (kind && std::find(rule.kinds.begin(), rule.kinds.end(), *kind) != rule.kinds.end())))
            return &rule;
    return nullptr;
}

// A kind's or layout's name, "value 9" for one without a name.
std::u16string PortValueText(std::u16string_view name, uint8_t value) {
    return name.empty() ? u"value " + Utf16FromAscii(std::to_string(value)) : std::u16string(name);
}

// Selects `value`, adding an item for it when the list lacks it.
void SelectAddingItem(CLsList& list, uint8_t value, std::u16string_view name) {
    if (list.SelectByData(value)) return;
    list.Add(PortValueText(name, value), value);
    list.SelectByData(value);
}

}  // namespace

std::u16string_view LayoutName(uint8_t layout) {
    static constexpr std::array<std::u16string_view, 8> kNames = {
        u"16 In", u"16 Out", u"8/8 Standard", u"8/8 Reverse", u"8 In Standard", u"8 In Reverse", u"8 Out Standard",
        u"8 Out Reverse"};
    if (layout == CSiltaModuleCode::kNoCard) return u"Disabled";  // as a port line writes it
    // An empty name marks a value without a table entry; PortValueText then shows the number
    // instead.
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
    // Set before Rebuild, which falls back on the held layout when none is selected.
    filled_ = code;
    module.Clear();
    for (const CLsModuleItem& item : kinds) module.Add(item.text, item.kind);
    module.SelectByData(code.kind);
    layout.Clear();
    // All eight layouts go in at first so that Rebuild finds the stored one selected and can treat
    // it as remembered.
    for (uint8_t l = 0; l < 8; ++l) layout.Add(std::u16string(LayoutName(l)), l);
    layout.SelectByData(code.layout);
    Rebuild(policy);
    rulesLayout_.reset();
    // An unoffered layout must not be replaced silently. With layout 3 read and a rule offering 0
    // and 1 fixed on 0, Rebuild selects 0; that 0 goes to rulesLayout_, the selection is cleared,
    // and Gather still gives 3.
    if (module.Gathered(code.kind) == code.kind && layout.IndexOfData(code.layout) < 0 && layout.HasSelection()) {
        rulesLayout_ = layout.SelectedData();
        layout.selected = -1;
    }
}

void CLsPortRow::Paste(const CSiltaModuleCode& code, const CLsLayoutPolicy& policy) {
    // Copied out first, because Fill clears the module list the items come from.
    std::vector<CLsModuleItem> kinds;
    for (const CLsItem& item : module.items) kinds.push_back({item.text, item.data});
    Fill(kinds, code, policy);
}

std::optional<uint8_t> CLsPortRow::UseRulesLayout() {
    // Applies only while the row is as filled: a layout picked since, or another kind, makes the
    // noted one obsolete. After a success the layout has a selection, so a second call returns
    // none.
    if (!rulesLayout_ || layout.HasSelection() || !module.HasSelection() || module.SelectedData() != filled_.kind)
        return std::nullopt;
    if (!layout.SelectByData(*rulesLayout_)) return std::nullopt;
    return rulesLayout_;
}

CSiltaModuleCode CLsPortRow::Shown() const {
    const uint8_t kind = module.Gathered(filled_.kind);
    // A port whose new kind shows no layout (switched off, or a kind that offers none of its
    // own) keeps the layout it held: 255 would make it an undefined port, which the next
    // opening resets to a card.
    if (kind == filled_.kind) return {kind, layout.Gathered(filled_.layout)};
    return {kind, layout.HasSelection() ? layout.SelectedData() : filled_.layout};
}

void CLsPortRow::Rebuild(const CLsLayoutPolicy& policy) {
    const uint8_t kind = module.SelectedData();
    // The layouts stay in the list, so switching the port on again finds the earlier selection as
    // the remembered one.
    if (kind == CSiltaModuleCode::kNoCard) {
        layout.enabled = false;
        return;
    }
    layout.enabled = true;
    // The selection is read before Clear empties the list.
    const bool hadLayout = layout.HasSelection();
    // None shown: the layout the port holds stands in, so that a kind re-picked over a layout
    // the old kind lacked keeps it where the new list offers it, not a card with no layout.
    const uint8_t remembered = hadLayout ? layout.SelectedData() : filled_.layout;
    layout.Clear();
    const CLsLayoutRule* rule =
        PortRuleFor(policy, module.HasSelection() ? std::optional<uint8_t>(kind) : std::nullopt, port_);
    // Without a rule the list stays empty but enabled, and Shown gives the held layout.
    if (!rule) return;
    for (uint8_t l : rule->offered) layout.Add(std::u16string(LayoutName(l)), l);
    // With 2 shown before, 0 and 1 offered and 1 as the rule's layout, kRemembered selects nothing
    // and the other two select 1.
    switch (rule->select) {
    case LayoutSelect::kRemembered: layout.SelectByData(remembered); break;
    case LayoutSelect::kRememberedElse:
        // Only a layout that was shown counts here; the held one standing in for it gives way to
        // the rule's.
        if (!hadLayout || !layout.SelectByData(remembered)) layout.SelectByData(rule->layout);
        break;
    case LayoutSelect::kFixed: layout.SelectByData(rule->layout); break;
    }
}

// Adds items the policy may not offer and skips Rebuild, which could drop the added layout again.
void CLsPortRow::ShowAsFilled() {
    SelectAddingItem(module, filled_.kind, GetModuleKindShortName(filled_.kind));
    SelectAddingItem(layout, filled_.layout, LayoutName(filled_.layout));
}

std::u16string TovaPortCaption(int port) { return u"TP - ID " + Utf16FromAscii(std::to_string(port + 1)); }

std::optional<std::u16string> NameUnofferedLayouts(const std::vector<CLsNamedPortRow>& rows) {
    std::u16string named;
    for (const CLsNamedPortRow& r : rows) {
        CLsPortRow& row = *r.row;
        const CSiltaModuleCode& read = row.filled();
        // Changes the row as well as reporting on it: from here Gather gives the rule's layout,
        // not the one read.
        const std::optional<uint8_t> used = row.UseRulesLayout();
        if (!used) continue;
        const uint8_t shown = *used;
        if (!named.empty()) named += u"; ";
        named += r.caption + u": " + PortValueText(LayoutName(read.layout), read.layout) + u", using \"" +
                 PortValueText(LayoutName(shown), shown) + u"\"";
    }
    if (named.empty()) return std::nullopt;
    return u"Unavailable I/O configuration found (" + named + u").";
}

std::optional<std::u16string> NameUnofferedKinds(const std::vector<CLsNamedPortRow>& rows) {
    std::vector<CLsKeptPortValue> kept;
    for (const CLsNamedPortRow& r : rows) {
        const CLsPortRow& row = *r.row;
        const uint8_t kind = row.filled().kind;
        // A row with a kind selected, or whose list offers the kind read, needs no message.
        if (row.module.HasSelection() || row.module.IndexOfData(kind) >= 0) continue;
        kept.push_back({r.caption, kind});
    }
    return NameKindsKeptAsPasted(kept);
}

namespace {

std::optional<std::u16string> NameKeptAsPasted(std::u16string_view what, const std::vector<CLsKeptPortValue>& values,
                                               std::u16string_view (*name)(uint8_t)) {
    std::u16string named;
    for (const CLsKeptPortValue& v : values) {
        if (!named.empty()) named += u", ";
        named += v.caption + u": " + PortValueText(name(v.value), v.value);
    }
    if (named.empty()) return std::nullopt;
    return u"Unavailable " + std::u16string(what) + u" found (" + named + u"). Keeping it as pasted.";
}

}  // namespace

std::optional<std::u16string> NameKindsKeptAsPasted(const std::vector<CLsKeptPortValue>& kinds) {
    return NameKeptAsPasted(u"device", kinds, [](uint8_t k) { return GetModuleKindShortName(k); });
}

std::optional<std::u16string> NameKindsNotPasted(const std::vector<CLsReplacedPortKind>& kinds) {
    std::u16string named;
    for (const CLsReplacedPortKind& k : kinds) {
        // Entries are split by semicolons because each already holds a comma before "using".
        if (!named.empty()) named += u"; ";
        named += k.caption + u": " + PortValueText(GetModuleKindShortName(k.pasted), k.pasted) + u", using \"" +
                 PortValueText(GetModuleKindShortName(k.kept), k.kept) + u"\"";
    }
    if (named.empty()) return std::nullopt;
    return u"Unavailable device found (" + named + u").";
}

std::optional<std::u16string> NameLayoutsKeptAsPasted(const std::vector<CLsKeptPortValue>& layouts) {
    return NameKeptAsPasted(u"I/O configuration", layouts, [](uint8_t l) { return LayoutName(l); });
}

void CLsPortRow::Gather(CSiltaModuleCode& code) const { code = Shown(); }

CLsPortIo CLsPortRow::Io() const {
    const CSiltaModuleCode code = Shown();
    // A switched-off port keeps its layout in Shown, so without this test layout 0 would still
    // count 16 inputs.
    if (code.kind == CSiltaModuleCode::kNoCard || code.kind == 255) return {};
    return LayoutIo(code.layout);
}

}  // namespace silta
