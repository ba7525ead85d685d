#pragma once
// The UF5 console card editor: the card ID alone, device mode only. No ID, no Paste, no
// global setup and no bandwidth split: a card change is written as it stands.

#include "client/localsettings/logic/editor_model.h"

namespace silta {

class CSiltaLsUf5Model : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaLsUf5Model();

    CLsList cards;

protected:
    void FillControls() override;
    void GatherControls() override;
};

}  // namespace silta
