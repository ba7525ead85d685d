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
