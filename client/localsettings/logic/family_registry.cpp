#include "client/localsettings/logic/family_registry.h"

namespace silta {

// One line per kind: SILTA_LS_FAMILY(kind, factory), the factory a function of the family's
// own files, `std::unique_ptr<CSiltaLocalSettingsEditorModel> factory(LsEditorKind)`.
#define SILTA_LS_FAMILY(kindName, factory)                                        \
    if (kind == LsEditorKind::kindName) {                                         \
        std::unique_ptr<CSiltaLocalSettingsEditorModel> factory(LsEditorKind);    \
        return factory(kind);                                                     \
    }

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeRegisteredEditorModel(LsEditorKind kind) {
    // ---- families (keep one line per kind)
    SILTA_LS_FAMILY(kUB5, MakeLsCardsModel)
    SILTA_LS_FAMILY(kUF5, MakeLsCardsModel)
    SILTA_LS_FAMILY(kU7RTP, MakeLsCardsModel)
    SILTA_LS_FAMILY(kNK3, MakeLsNk3Model)
    SILTA_LS_FAMILY(kHJ6TP, MakeLsHj6tpModel)
    SILTA_LS_FAMILY(kJ3, MakeLsJ47Model)
    SILTA_LS_FAMILY(kJ47, MakeLsJ47Model)
    SILTA_LS_FAMILY(kGeneric, MakeLsGenericModel)
    SILTA_LS_FAMILY(kZ4R, MakeLsZ4rModel)
    SILTA_LS_FAMILY(kKW8ME, MakeLsKw8meModel)
    SILTA_LS_FAMILY(kKW9FE, MakeLsKw8meModel)
    SILTA_LS_FAMILY(kKW8MRFX, MakeLsKw8mrfxModel)
    SILTA_LS_FAMILY(kKW9FRFX, MakeLsKw8mrfxModel)
    SILTA_LS_FAMILY(kRax55FX, MakeLsRax55FxModel)
    SILTA_LS_FAMILY(kRax55MADI, MakeLsRax55MadiModel)
    SILTA_LS_FAMILY(kZ4RFX, MakeLsZ4rfxModel)
    SILTA_LS_FAMILY(kZ4RFXSRC, MakeLsZ4rfxModel)
    SILTA_LS_FAMILY(kKW57RFX, MakeLsKw57rfxModel)
    // ---- end of families
    (void)kind;
    return nullptr;
}

#undef SILTA_LS_FAMILY

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeEditorModel(LsEditorKind kind) {
    auto model = MakeRegisteredEditorModel(kind);
    if (!model && kind != LsEditorKind::kGeneric) {
        kind = LsEditorKind::kGeneric;
        model = MakeRegisteredEditorModel(kind);
    }
    if (model) model->SetKind(kind);
    return model;
}

std::vector<LsEditorKind> RegisteredEditorKinds() {
    std::vector<LsEditorKind> kinds;
    for (int k = 0; k < kLsEditorKindCount; ++k)
        if (MakeRegisteredEditorModel(LsEditorKind(k))) kinds.push_back(LsEditorKind(k));
    return kinds;
}

}  // namespace silta
