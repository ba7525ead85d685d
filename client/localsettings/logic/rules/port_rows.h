#pragma once
// A card port row: the module-kind list and the layout list ("16 In" 0, "16 Out" 1,
// "8/8 Standard" 2, "8/8 Reverse" 3, "8 In Standard" 4, "8 In Reverse" 5, "8 Out Standard" 6,
// "8 Out Reverse" 7). Which layouts a kind offers, and which one is then selected, is a
// family's table of rules (first rule matching kind and port wins).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_controls.h"
#include "model/records/module_code.h"

namespace silta {

enum class LayoutSelect : uint8_t {
    kRemembered,      // the layout selected before, none when there was none
    kRememberedElse,  // the layout selected before when offered, else `layout`
    kFixed,           // always `layout`
};

struct CLsLayoutRule {
    std::vector<uint8_t> kinds;    // empty: any kind, also a kind list without a selection
    int firstPort = 0, lastPort = 7;
    std::vector<uint8_t> offered;  // empty: the list stays empty
    LayoutSelect select = LayoutSelect::kRememberedElse;
    uint8_t layout = 0;
};
using CLsLayoutPolicy = std::vector<CLsLayoutRule>;

// The layout name ("16 In" ...), empty for an unknown value.
std::u16string_view LayoutName(uint8_t layout);
// Inputs and outputs a layout gives a port (0, 0 for none or an unknown one).
struct CLsPortIo {
    int inputs = 0, outputs = 0;
};
CLsPortIo LayoutIo(uint8_t layout);

struct CLsModuleItem {
    std::u16string text;
    uint8_t kind;
};

class CLsPortRow {
public:
    CLsPortRow(int moduleId, int layoutId, int port)
        : module(moduleId, LsField::kPortModules), layout(layoutId, LsField::kPortModules), port_(port) {}
    std::vector<CLsControl*> Controls() { return {&module, &layout}; }
    int port() const { return port_; }

    // The kind list from `kinds`, the layout list by the policy (the stored layout remembered).
    // A layout the kind as read does not offer leaves the layout list without a selection, and
    // a kind the list lacks the kind list: the row then keeps the code as read.
    void Fill(const std::vector<CLsModuleItem>& kinds, const CSiltaModuleCode& code, const CLsLayoutPolicy& policy);
    // A configuration device's code pasted: the row filled afresh on it from the kinds it offers,
    // as opening fills it from the code read.
    void Paste(const CSiltaModuleCode& code, const CLsLayoutPolicy& policy);
    // A row nobody may edit whose code a write still carries: the lists show the code as filled,
    // with an item for a kind or layout they lack, so that the row shows and writes it as read.
    void ShowAsFilled();
    // The code the row was filled with.
    const CSiltaModuleCode& filled() const { return filled_; }
    // After a kind change: "Disabled" (254) disables the layout list; otherwise it is enabled
    // and refilled by the policy, the layout selected before remembered.
    void Rebuild(const CLsLayoutPolicy& policy);
    // The code shown; a kind or layout the lists cannot show is taken as filled while the row
    // shows the kind it was filled with.
    void Gather(CSiltaModuleCode& code) const;
    // The port's inputs and outputs by the code Gather takes; nothing while "Disabled" or
    // without a layout.
    CLsPortIo Io() const;
    // A row keeping a layout its kind does not offer selects the layout the rules chose at
    // filling instead; that layout, none when the row keeps nothing or the rules chose none.
    std::optional<uint8_t> UseRulesLayout();

    CLsList module;
    CLsList layout;

private:
    CSiltaModuleCode Shown() const;

    int port_;
    CSiltaModuleCode filled_{};
    std::optional<uint8_t> rulesLayout_;
};

struct CLsNamedPortRow {
    std::u16string caption;  // "Port A", "TP - ID 5"
    CLsPortRow* row;
};

// "TP - ID n" of card port `port`, where card port 0 is the device's own: port p is ID p + 1.
std::u16string TovaPortCaption(int port);

// Online, after filling, for an editor that replaces what the kind does not offer: the rows
// that keep the kind as read with a layout it does not offer take the rules' layout, named
// with the layout each shows instead (none when no row changed). The layout shown is what a
// write sends.
std::optional<std::u16string> NameUnofferedLayouts(const std::vector<CLsNamedPortRow>& rows);

// After a Paste: the rows whose pasted kind their list lacks, which keep the code as pasted and
// show no kind (none when every row shows its kind).
std::optional<std::u16string> NameUnofferedKinds(const std::vector<CLsNamedPortRow>& rows);

// A pasted kind or layout a list cannot show, which the write sends as pasted: the row's
// caption and the code.
struct CLsKeptPortValue {
    std::u16string caption;
    uint8_t value;
};
// The lines naming them: "Unavailable device found (...)." for kinds and "Unavailable I/O
// configuration found (...)." for layouts, each "Keeping it as pasted." (none when empty).
std::optional<std::u16string> NameKindsKeptAsPasted(const std::vector<CLsKeptPortValue>& kinds);
std::optional<std::u16string> NameLayoutsKeptAsPasted(const std::vector<CLsKeptPortValue>& layouts);

// A pasted kind a row whose kind nobody may change does not take: the row's caption, the kind
// pasted and the kind the row keeps, which the write sends.
struct CLsReplacedPortKind {
    std::u16string caption;
    uint8_t pasted;
    uint8_t kept;
};
// "Unavailable device found (FX: <pasted>, using "<kept>")." (none when empty).
std::optional<std::u16string> NameKindsNotPasted(const std::vector<CLsReplacedPortKind>& kinds);

}  // namespace silta
