#pragma once
// The UB5 console card editor: card, ID, clock, sample rate by card, SUB cards and their
// input budget, the "HA remote" rows and the two Ethernet switches. Offline it marks the
// choices a high sample rate or a clear master priority refuse instead of leaving them out.

#include "client/localsettings/logic/cards/card_model.h"
#include "client/localsettings/logic/cards/ub5_ha_remote.h"

namespace silta {

class CSiltaLsUb5Model : public CSiltaLsCardModel {
public:
    CSiltaLsUb5Model();

    CUb5HaRemote ha;
    CLsCheck systemEthernet;
    CLsCheck localEthernet;
    CLsList subCards;
    CLsText budget;

protected:
    void SetUndefinedIdDefaults() override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void FillOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnSelect(int id) override;
    // System Ethernet online: the settings copy takes it with the split, and the HA remote
    // lists follow, so that no channel the split leaves out is written.
    void OnCheck(int id) override;

private:
    void FillIds();
    void ApplySubCardRule();
    // A clock source the list lacks: "Int", with its line (at opening and after a Paste).
    void RepairUndefinedClock();
    void ShowBudget();
    void ChangeCard();
    void MarkSubCards();
    uint8_t OfflineRate() const { return rates.SelectedData(); }
};

}  // namespace silta
