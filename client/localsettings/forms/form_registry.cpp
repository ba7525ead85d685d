#include "client/localsettings/forms/form_registry.h"

#include "client/localsettings/logic/editor_model.h"

namespace silta {

// One line per kind: SILTA_LS_FORM(kind, factory), the factory a function of the family's
// own files, `std::unique_ptr<CSiltaLsForm> factory(CSiltaLocalSettingsEditorModel&, QWidget*)`;
// it builds its widgets and may cast the model to its family's class.
#define SILTA_LS_FORM(kindName, factory)                                                            \
    if (model.kind() == LsEditorKind::kindName) {                                                  \
        std::unique_ptr<CSiltaLsForm> factory(CSiltaLocalSettingsEditorModel&, QWidget*);          \
        return factory(model, parent);                                                              \
    }

std::unique_ptr<CSiltaLsForm> MakeEditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    // ---- families (keep one line per kind)
    SILTA_LS_FORM(kUB5, MakeCardsEditorForm)
    SILTA_LS_FORM(kUF5, MakeCardsEditorForm)
    SILTA_LS_FORM(kU7RTP, MakeCardsEditorForm)
    SILTA_LS_FORM(kNK3, MakeNk3EditorForm)
    SILTA_LS_FORM(kHJ6TP, MakeHj6TpEditorForm)
    SILTA_LS_FORM(kJ3, MakeJ47EditorForm)
    SILTA_LS_FORM(kJ47, MakeJ47EditorForm)
    SILTA_LS_FORM(kGeneric, MakeGenericLsForm)
    SILTA_LS_FORM(kZ4R, MakeZ4rLsForm)
    SILTA_LS_FORM(kKW8ME, MakeKw8meEditorForm)
    SILTA_LS_FORM(kKW9FE, MakeKw8meEditorForm)
    SILTA_LS_FORM(kKW8MRFX, MakeKw8mrfxEditorForm)
    SILTA_LS_FORM(kKW9FRFX, MakeKw8mrfxEditorForm)
    SILTA_LS_FORM(kRax55FX, MakeRax55FxForm)
    SILTA_LS_FORM(kRax55MADI, MakeRax55MadiForm)
    SILTA_LS_FORM(kZ4RFX, MakeKw57FxFamilyForm)
    SILTA_LS_FORM(kZ4RFXSRC, MakeKw57FxFamilyForm)
    SILTA_LS_FORM(kKW57RFX, MakeKw57FxFamilyForm)
    // ---- end of families
    (void)model;
    (void)parent;
    return nullptr;
}

#undef SILTA_LS_FORM

}  // namespace silta
