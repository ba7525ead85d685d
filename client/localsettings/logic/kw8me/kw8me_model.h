#pragma once
// The KW8ME and KW9FE local settings editor: two MADI ports, four RS485/GPIO ports, two video
// transport channels and System Ethernet. One model serves the device and network editors and
// the offline one; the KW9FE differs only in its type text.

#include <array>
#include <memory>
#include <string>

#include "client/localsettings/logic/kw8me/kw8_model.h"
#include "client/localsettings/logic/rules/madi_row.h"

namespace silta {

class CSiltaLsKw8meModel : public CSiltaLsKw8Model {
public:
    CSiltaLsKw8meModel();

    // MADI 1 In, MADI 1 Out, MADI 2 In, MADI 2 Out: stream entries 0-3.
    std::array<CLsMadiRow, 4> madi{{{kLsIdMadiStandards[0], kLsIdMadiChannels[0]},
                                    {kLsIdMadiStandards[1], kLsIdMadiChannels[1]},
                                    {kLsIdMadiStandards[2], kLsIdMadiChannels[2]},
                                    {kLsIdMadiStandards[3], kLsIdMadiChannels[3]}}};

protected:
    // The type text: "KW8ME" here.
    virtual std::u16string TypeText() const;

    void SetUndefinedIdDefaults() override { SetCommonUndefinedDefaults(); }
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override { CollectUndefinedMadi(items); }
    void FillControls() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;

    void FillOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override { return DeviceOfflineRefusal(); }
    void StoreOffline() override;

    void OnSelect(int id) override;

private:
    void FillMadi();
    void RefreshBudget();
    void GatherMadi();
    int MadiRowOf(int id) const;
};

class CSiltaLsKw9feModel : public CSiltaLsKw8meModel {
protected:
    std::u16string TypeText() const override;
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsKw8meModel(LsEditorKind kind);

}  // namespace silta
