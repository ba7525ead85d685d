#pragma once
// The NK3 editor: ID, sample rate, clock ("Int" or "From console"), System Ethernet and the
// Ethernet setup, whose automatic bytes follow a change of the setup mode (not of the ID).
// Offline the same form edits the clock and the Ethernet setup of a configuration row.

#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/editor_model.h"

namespace silta {

class CSiltaLsNk3Model : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaLsNk3Model();

    CLsList ids;
    CLsList rates;
    CLsList clock;
    CLsCheck systemEthernet;
    CLsEthernetGroup ethernet;

protected:
    void SetUndefinedIdDefaults() override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void FillOffline() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnSelect(int id) override;

private:
    void FillLists(int rateCount);
};

}  // namespace silta
