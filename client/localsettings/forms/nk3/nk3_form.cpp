// The NK3 editor's form.

#include <memory>

#include "client/localsettings/forms/cards/cards_form_parts.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

std::unique_ptr<CSiltaLsForm> MakeNk3EditorForm(CSiltaLocalSettingsEditorModel& model, QWidget* parent) {
    auto form = std::make_unique<CSiltaLsForm>(model, parent);
    CardsEthernetColumns(*form, CardsDeviceGroup(*form, {{kLsIdList, QStringLiteral("ID")},
                                                         {kCardIdSampleRate, QStringLiteral("Sample rate")},
                                                         {kCardIdClockSource, QStringLiteral("Clock source")},
                                                         {kCardIdSystemEthernet, QStringLiteral("System")}}));
    return form;
}

}  // namespace silta
