#pragma once
// The KW57R-FX editor (KW57R-FX, WD70-AES-FX), online and offline: ports A-D and TP - ID 5
// to 8, the video channels and the System Ethernet step that recomputes the ring's budget.

#include "client/localsettings/logic/kw57rfx/fx_family_model.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {

class CSiltaLsKw57rfxModel : public CSiltaLsFxFamilyModel {
public:
    CSiltaLsKw57rfxModel();

    CLsVideoGroup video;

protected:
    std::vector<CLsModuleItem> PortKinds(int port) const override;
    std::u16string PortCaption(int port) const override;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnCheck(int id) override;
};

}  // namespace silta
