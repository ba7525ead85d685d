// The NK3 editor's form.

#include <memory>

#include "client/localsettings/forms/cards/cards_form_parts.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

// Builds the form from the plain CSiltaLsForm, with no class of its own: CardsDeviceGroup gets
// four control ids with their captions, and its result is passed on to CardsEthernetColumns, which
// completes the form before the caller takes ownership of it.
std::unique_ptr<CSiltaLsForm> MakeLsNk3Form(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    CardsEthernetColumns(*form, CardsDeviceGroup(*form, {{kLsIdList, QStringLiteral("ID")},
                                                         {kLsIdSampleRate, QStringLiteral("Sample rate")},
                                                         {kLsIdClockSource, QStringLiteral("Clock source")},
                                                         {kLsIdSystemEthernet, QStringLiteral("System")}}));
    return form;
}

}  // namespace silta
