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
    SILTA_LS_FAMILY(kUB5, MakeCardsEditorModel)
    SILTA_LS_FAMILY(kUF5, MakeCardsEditorModel)
    SILTA_LS_FAMILY(kU7RTP, MakeCardsEditorModel)
    SILTA_LS_FAMILY(kNK3, MakeNk3EditorModel)
    SILTA_LS_FAMILY(kHJ6TP, MakeHj6TpEditorModel)
    SILTA_LS_FAMILY(kJ3, MakeJ47EditorModel)
    SILTA_LS_FAMILY(kJ47, MakeJ47EditorModel)
    SILTA_LS_FAMILY(kGeneric, MakeGenericLsModel)
    SILTA_LS_FAMILY(kZ4R, MakeZ4rLsModel)
    SILTA_LS_FAMILY(kKW8ME, MakeKw8meEditorModel)
    SILTA_LS_FAMILY(kKW9FE, MakeKw8meEditorModel)
    SILTA_LS_FAMILY(kKW8MRFX, MakeKw8mrfxEditorModel)
    SILTA_LS_FAMILY(kKW9FRFX, MakeKw8mrfxEditorModel)
    SILTA_LS_FAMILY(kRax55FX, MakeRax55FxEditorModel)
    SILTA_LS_FAMILY(kRax55MADI, MakeRax55MadiEditorModel)
    SILTA_LS_FAMILY(kZ4RFX, MakeZ4RFxEditorModel)
    SILTA_LS_FAMILY(kZ4RFXSRC, MakeZ4RFxEditorModel)
    SILTA_LS_FAMILY(kKW57RFX, MakeKw57RFxEditorModel)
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
