#pragma once
// The KW8MR-FX and KW9FR-FX local settings editor: two MADI ports and MADI Cat 2, seven Tova
// ports, RS485/GPIO, video transport, System and Local Ethernet and the Ethernet setup. One
// model serves the device and network editors and the offline one.

#include <array>
#include <memory>
#include <string>

#include "client/localsettings/logic/kw8me/kw8_editor_base.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/port_rows.h"

namespace silta {

class CSiltaLocalSettingsKW8MRFXModel : public CSiltaKw8EditorBase {
public:
    static constexpr int kPorts = 7;
    static constexpr int kMadiRows = 6;  // MADI 1 In, 1 Out, 2 In, 2 Out, Cat 2 In, Cat 2 Out
    static constexpr int kLocalEthernetId = 1690;
    static constexpr int kSetupModeId = 2829;

    CSiltaLocalSettingsKW8MRFXModel();

    CLsCheck localEthernet{kLocalEthernetId, LsField::kLocalEthernet};
    // MADI 1 In to MADI 2 Out (stream entries 0-3), MADI Cat 2 In and Out (Cat entries 2-3).
    std::array<CLsMadiRow, kMadiRows> madi{{{1797, 1801},
                                            {1798, 1802},
                                            {1799, 1803},
                                            {1800, 1804},
                                            {1831, 1832, LsField::kMadiCatStreams},
                                            {1833, 1834, LsField::kMadiCatStreams}}};
    // Tova ports "TP - ID 2" to "TP - ID 8": module codes 0-6.
    std::array<CLsPortRow, kPorts> ports{{{1431, 1436, 0},
                                          {1432, 1437, 1},
                                          {1433, 1438, 2},
                                          {1434, 1439, 3},
                                          {1435, 1440, 4},
                                          {1441, 1442, 5},
                                          {1443, 1444, 6}}};
    // Address bytes 1-4, mask bytes 1-4, MAC bytes 1-6.
    CLsEthernetGroup ethernet{kSetupModeId, {2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836, 2854, 2852, 2850, 2848,
                                             2846, 2844}};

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

class CSiltaLocalSettingsKW9FRFXModel : public CSiltaLocalSettingsKW8MRFXModel {
protected:
    std::u16string OfflineTypeText() const override;  // "KW9FR-FX" whatever the row's code
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8mrfxEditorModel(LsEditorKind kind);

}  // namespace silta
