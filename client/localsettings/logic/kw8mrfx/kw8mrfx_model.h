#pragma once
// The KW8MR-FX and KW9FR-FX local settings editor: two MADI ports and MADI Cat 2, seven Tova
// ports, RS485/GPIO, video transport, System and Local Ethernet and the Ethernet setup. One
// model serves the device and network editors and the offline one.

#include <array>
#include <memory>
#include <string>

#include "client/localsettings/logic/kw8me/kw8_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/port_rows.h"

namespace silta {

class CSiltaLsKw8mrfxModel : public CSiltaLsKw8Model {
public:
    static constexpr int kPorts = 7;
    static constexpr int kMadiRows = 6;  // MADI 1 In, 1 Out, 2 In, 2 Out, Cat 2 In, Cat 2 Out

    CSiltaLsKw8mrfxModel();

    CLsCheck localEthernet{kLsIdLocalEthernet, LsField::kLocalEthernet};
    // MADI 1 In to MADI 2 Out (stream entries 0-3), MADI Cat 2 In and Out (Cat entries 2-3).
    std::array<CLsMadiRow, kMadiRows> madi{{{kLsIdMadiStandards[0], kLsIdMadiChannels[0]},
                                            {kLsIdMadiStandards[1], kLsIdMadiChannels[1]},
                                            {kLsIdMadiStandards[2], kLsIdMadiChannels[2]},
                                            {kLsIdMadiStandards[3], kLsIdMadiChannels[3]},
                                            {kLsIdCatStandards[0], kLsIdCatChannels[0], LsField::kMadiCatStreams},
                                            {kLsIdCatStandards[1], kLsIdCatChannels[1], LsField::kMadiCatStreams}}};
    // Tova ports "TP - ID 2" to "TP - ID 8": module codes 0-6.
    std::array<CLsPortRow, kPorts> ports{{{kLsIdPortKinds[0], kLsIdPortLayouts[0], 0},
                                          {kLsIdPortKinds[1], kLsIdPortLayouts[1], 1},
                                          {kLsIdPortKinds[2], kLsIdPortLayouts[2], 2},
                                          {kLsIdPortKinds[3], kLsIdPortLayouts[3], 3},
                                          {kLsIdPortKinds[4], kLsIdPortLayouts[4], 4},
                                          {kLsIdPortKinds[5], kLsIdPortLayouts[5], 5},
                                          {kLsIdPortKinds[6], kLsIdPortLayouts[6], 6}}};
    // Address bytes 1-4, mask bytes 1-4, MAC bytes 1-6.
    CLsEthernetGroup ethernet;

protected:
    // The offline type text: the row's type name.
    virtual std::u16string OfflineTypeText() const;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override { CollectUndefinedMadi(items); }
    void FillControls() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;

    void FillOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;

    void OnSelect(int id) override;

private:
    CSiltaStreamEntry& Entry(int row);
    static const CSiltaStreamEntry& EntryOf(const CSiltaLocalSettings& s, int row);
    void FillRows();
    void UpdateInputsInfo();
    void ApplyEthernetSetupMode();
    // The first failing budget check's message, none when both pass.
    std::optional<std::u16string> BudgetRefusal() const;
    void GatherRows();
    int MadiRowOf(int id) const;
    int PortOf(int id) const;
};

class CSiltaLsKw9frfxModel : public CSiltaLsKw8mrfxModel {
protected:
    std::u16string OfflineTypeText() const override;  // "KW9FR-FX" whatever the row's code
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsKw8mrfxModel(LsEditorKind kind);

}  // namespace silta
