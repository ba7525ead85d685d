/*
 * Finds the form factory for an editor kind in a constant table and calls it. Several kinds may
 * share a factory, which then tells them apart by the model's kind or class. Control passes from
 * MakeEditorForm to the row's factory, and the finished form comes back to the caller as its
 * owner.
 */
#include "client/localsettings/forms/form_registry.h"

#include <algorithm>
#include <iterator>

#include "client/localsettings/logic/editor_model.h"

namespace silta {

// Each factory lives in its family's own files.
LsFormMaker MakeLsGenericForm, MakeLsKw8meForm, MakeLsNk3Form, MakeLsCardsForm, MakeLsZ4rForm, MakeLsFxFamilyForm,
    MakeLsKw8mrfxForm, MakeLsHj6tpForm, MakeLsJ47Form, MakeLsRax55FxForm, MakeLsRax55MadiForm;

namespace {

// One row per kind, in enum order.
constexpr CLsFormEntry kForms[] = {
    {LsEditorKind::kGeneric, MakeLsGenericForm},
    {LsEditorKind::kKW8ME, MakeLsKw8meForm},
    {LsEditorKind::kKW9FE, MakeLsKw8meForm},
    {LsEditorKind::kNK3, MakeLsNk3Form},
    {LsEditorKind::kUB5, MakeLsCardsForm},
    {LsEditorKind::kUF5, MakeLsCardsForm},
    {LsEditorKind::kU7RTP, MakeLsCardsForm},
    {LsEditorKind::kZ4R, MakeLsZ4rForm},
    {LsEditorKind::kZ4RFX, MakeLsFxFamilyForm},
    {LsEditorKind::kZ4RFXSRC, MakeLsFxFamilyForm},
    {LsEditorKind::kKW57RFX, MakeLsFxFamilyForm},
    {LsEditorKind::kKW8MRFX, MakeLsKw8mrfxForm},
    {LsEditorKind::kKW9FRFX, MakeLsKw8mrfxForm},
    {LsEditorKind::kHJ6TP, MakeLsHj6tpForm},
    {LsEditorKind::kJ3, MakeLsJ47Form},
    {LsEditorKind::kJ47, MakeLsJ47Form},
    {LsEditorKind::kRax55FX, MakeLsRax55FxForm},
    {LsEditorKind::kRax55MADI, MakeLsRax55MadiForm},
};

}  // namespace

// Null has two sources: no row for the kind, or a factory that declines the model, as the generic
// one does when its cast fails. Callers must check the result. The search stops at the first
// match, so a second row for a kind would have no effect.
std::unique_ptr<CSiltaLsForm> MakeEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    const auto* row = std::find_if(std::begin(kForms), std::end(kForms),
                                   [&model](const CLsFormEntry& e) { return e.kind == model.kind(); });
    return row != std::end(kForms) ? row->make(model, parent) : nullptr;
}

std::vector<LsEditorKind> RegisteredFormKinds() {
    std::vector<LsEditorKind> kinds;
    for (const CLsFormEntry& e : kForms) kinds.push_back(e.kind);
    // Sorting by enum value keeps the promised order even when the table's rows are not in that
    // order.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

}  // namespace silta
