#pragma once
// The KW57R-FX editor (KW57R-FX, WD70-AES-FX), online and offline: ports A-D and TP - ID 5
// to 8, the video channels and the System Ethernet step that recomputes the ring's budget.

#include "client/localsettings/logic/kw57rfx/fx_family_model.h"

namespace silta {

inline constexpr int kKw57IdVideoIn = 1398;
inline constexpr int kKw57IdVideoOut = 1399;

class CKw57RFxModel : public CFxFamilyModel {
public:
    CKw57RFxModel();

    CLsList videoIn{kKw57IdVideoIn, LsField::kVideo};    // video channel A
    CLsList videoOut{kKw57IdVideoOut, LsField::kVideo};  // video channel B

protected:
    std::vector<CFxItem> PortKinds(int port) const override;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnCheck(int id) override;

private:
    void FillVideoList(CLsList& list, uint8_t keep);
    void OnSystemEthernetClicked();
    std::optional<std::u16string> VideoRefusal(const CLsList& list) const;
};

}  // namespace silta
