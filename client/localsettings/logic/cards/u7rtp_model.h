#pragma once
// The U7R-TP twisted-pair card editor: card, ID and parent, clock, sample rate by card and
// the Ethernet setup, whose automatic bytes follow the ID, the parent and the mode. It
// repairs no undefined ID and runs no bandwidth split.

#include "client/localsettings/logic/cards/card_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"

namespace silta {

class CSiltaLsU7rtpModel : public CSiltaLsCardModel {
public:
    CSiltaLsU7rtpModel();

    CLsList parent;
    CLsEthernetGroup ethernet;

protected:
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void OnSelect(int id) override;

private:
    void ComputeAddresses();
};

}  // namespace silta
