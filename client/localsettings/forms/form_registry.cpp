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
    SILTA_LS_FORM(kUB5, MakeLsCardsForm)
    SILTA_LS_FORM(kUF5, MakeLsCardsForm)
    SILTA_LS_FORM(kU7RTP, MakeLsCardsForm)
    SILTA_LS_FORM(kNK3, MakeLsNk3Form)
    SILTA_LS_FORM(kHJ6TP, MakeLsHj6tpForm)
    SILTA_LS_FORM(kJ3, MakeLsJ47Form)
    SILTA_LS_FORM(kJ47, MakeLsJ47Form)
    SILTA_LS_FORM(kGeneric, MakeLsGenericForm)
    SILTA_LS_FORM(kZ4R, MakeLsZ4rForm)
    SILTA_LS_FORM(kKW8ME, MakeLsKw8meForm)
    SILTA_LS_FORM(kKW9FE, MakeLsKw8meForm)
    SILTA_LS_FORM(kKW8MRFX, MakeLsKw8mrfxForm)
    SILTA_LS_FORM(kKW9FRFX, MakeLsKw8mrfxForm)
    SILTA_LS_FORM(kRax55FX, MakeLsRax55FxForm)
    SILTA_LS_FORM(kRax55MADI, MakeLsRax55MadiForm)
    SILTA_LS_FORM(kZ4RFX, MakeLsFxFamilyForm)
    SILTA_LS_FORM(kZ4RFXSRC, MakeLsFxFamilyForm)
    SILTA_LS_FORM(kKW57RFX, MakeLsFxFamilyForm)
    // ---- end of families
    (void)model;
    (void)parent;
    return nullptr;
}

#undef SILTA_LS_FORM

}  // namespace silta
