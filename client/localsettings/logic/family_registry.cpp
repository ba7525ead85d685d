/*
 * Turns an editor kind into the model that edits it, through a constant table of kinds and factory
 * pointers. The strict lookup finds a row and calls its factory; the forgiving one wraps it, falls
 * back to the generic row and then stamps the model with the kind used. The listing function reads
 * the same table, so a new row reaches all three.
 */
#include "client/localsettings/logic/family_registry.h"

#include <algorithm>
#include <iterator>

namespace silta {

// Each factory lives in its family's own files.
LsModelMaker MakeLsGenericModel, MakeLsKw8meModel, MakeLsNk3Model, MakeLsCardsModel, MakeLsZ4rModel, MakeLsZ4rfxModel,
    MakeLsKw57rfxModel, MakeLsKw8mrfxModel, MakeLsHj6tpModel, MakeLsJ47Model, MakeLsRax55FxModel, MakeLsRax55MadiModel;

namespace {

// One row per kind, in enum order.
constexpr CLsFamilyEntry kFamilies[] = {
    {LsEditorKind::kGeneric, MakeLsGenericModel},
    {LsEditorKind::kKW8ME, MakeLsKw8meModel},
    {LsEditorKind::kKW9FE, MakeLsKw8meModel},
    {LsEditorKind::kNK3, MakeLsNk3Model},
    {LsEditorKind::kUB5, MakeLsCardsModel},
    {LsEditorKind::kUF5, MakeLsCardsModel},
    {LsEditorKind::kU7RTP, MakeLsCardsModel},
    {LsEditorKind::kZ4R, MakeLsZ4rModel},
    {LsEditorKind::kZ4RFX, MakeLsZ4rfxModel},
    {LsEditorKind::kZ4RFXSRC, MakeLsZ4rfxModel},
    {LsEditorKind::kKW57RFX, MakeLsKw57rfxModel},
    {LsEditorKind::kKW8MRFX, MakeLsKw8mrfxModel},
    {LsEditorKind::kKW9FRFX, MakeLsKw8mrfxModel},
    {LsEditorKind::kHJ6TP, MakeLsHj6tpModel},
    {LsEditorKind::kJ3, MakeLsJ47Model},
    {LsEditorKind::kJ47, MakeLsJ47Model},
    {LsEditorKind::kRax55FX, MakeLsRax55FxModel},
    {LsEditorKind::kRax55MADI, MakeLsRax55MadiModel},
};

}  // namespace

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeRegisteredEditorModel(LsEditorKind kind) {
    const auto* row = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                   [kind](const CLsFamilyEntry& e) { return e.kind == kind; });
    // The kind is passed on because rows can share a factory: kKW8ME and kKW9FE both reach
    // MakeLsKw8meModel.
    return row != std::end(kFamilies) ? row->make(kind) : nullptr;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeEditorModel(LsEditorKind kind) {
    auto model = MakeRegisteredEditorModel(kind);
    // A factory that returns null falls back just like a kind without a row. kGeneric is excluded,
    // as it would only repeat the same lookup.
    if (!model && kind != LsEditorKind::kGeneric) {
        kind = LsEditorKind::kGeneric;
        model = MakeRegisteredEditorModel(kind);
    }
    // Must follow the fallback, which overwrites `kind`.
    if (model) model->SetKind(kind);
    return model;
}

std::vector<LsEditorKind> RegisteredEditorKinds() {
    std::vector<LsEditorKind> kinds;
    for (const CLsFamilyEntry& e : kFamilies) kinds.push_back(e.kind);
    // Sorting keeps the result in enum order even if a row is added out of place.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

}  // namespace silta
