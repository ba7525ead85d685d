#pragma once
// The KW8MR-FX and KW9FR-FX local settings editor: two MADI ports and MADI Cat 2, seven Tova
// ports, RS485/GPIO, video transport, System and Local Ethernet and the Ethernet setup. One
// model serves the device and network editors and the offline one.

#include <array>
#include <memory>
#include <string>

#include "client/localsettings/logic/editor_model.h"

namespace silta {

class CSiltaLocalSettingsKW8MRFXModel : public CSiltaLocalSettingsEditorModel {
public:
    static constexpr int kPorts = 7;
    static constexpr int kMadiRows = 6;  // MADI 1 In, 1 Out, 2 In, 2 Out, Cat 2 In, Cat 2 Out
    static constexpr int kMasterPriorityId = 1459;
    static constexpr int kSampleRateId = 1583;
    static constexpr int kClockSourceId = 1582;
    static constexpr int kTerminationId = 1584;
    static constexpr int kRs485InputId = 2616;
    static constexpr int kRs485ChannelIds[4] = {1394, 1395, 1396, 1397};
    static constexpr int kRs485ModeIds[4] = {1404, 1405, 1406, 1407};
    static constexpr int kVideoInId = 1398;
    static constexpr int kVideoOutId = 1399;
    static constexpr int kSystemEthernetId = 1694;
    static constexpr int kLocalEthernetId = 1690;
    static constexpr int kMadiStandardIds[kMadiRows] = {1797, 1798, 1799, 1800, 1831, 1833};
    static constexpr int kMadiChannelIds[kMadiRows] = {1801, 1802, 1803, 1804, 1832, 1834};
    static constexpr int kKindIds[kPorts] = {1431, 1432, 1433, 1434, 1435, 1441, 1443};
    static constexpr int kLayoutIds[kPorts] = {1436, 1437, 1438, 1439, 1440, 1442, 1444};
    static constexpr int kSetupModeId = 2829;
    // Address bytes 1-4, mask bytes 1-4, MAC bytes 1-6.
    static constexpr int kByteIds[14] = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                         2836, 2854, 2852, 2850, 2848, 2846, 2844};
    static constexpr int kBudgetId = 1814;

    CSiltaLocalSettingsKW8MRFXModel();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kMasterPriorityId, LsField::kMasterPriority};
    CLsList sampleRate{kSampleRateId, LsField::kSampleRate};
    CLsList clockSource{kClockSourceId, LsField::kClockSource};
    CLsCheck termination{kTerminationId, LsField::kTermination};
    CLsList rs485Input{kRs485InputId, LsField::kRs485};
    std::array<CLsList, 4> rs485Channels;
    std::array<CLsList, 4> rs485Modes;
    CLsList videoIn{kVideoInId, LsField::kVideo};
    CLsList videoOut{kVideoOutId, LsField::kVideo};
    CLsCheck systemEthernet{kSystemEthernetId, LsField::kSystemEthernet};
    CLsCheck localEthernet{kLocalEthernetId, LsField::kLocalEthernet};
    std::array<CLsList, kMadiRows> madiStandards;
    std::array<CLsList, kMadiRows> madiChannels;
    std::array<CLsList, kPorts> kinds;
    std::array<CLsList, kPorts> layouts;
    CLsList setupMode{kSetupModeId, LsField::kEthernetSetup};
    std::array<CLsByteEdit, 14> bytes;
    CLsText budget{kBudgetId};

protected:
    // The offline type text: the row's type name.
    virtual std::u16string OfflineTypeText() const;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;

    void FillOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;

    void OnSelect(int id) override;
    void OnCheck(int id) override;

private:
    CSiltaStreamEntry& Entry(int row);
    void FillCommonLists();
    void SelectRs485FromSettings();
    void FillMadiAndPortRows();
    void RebuildPortChannelLists();
    void RebuildIoConfigurationList(int port);
    void MadiStandardChanged(int row);
    void UpdateInputsInfo();
    void ApplyEthernetSetupMode();
    void UpdateEthernetFieldLocks();
    // The first failing budget check's message, none when both pass.
    std::optional<std::u16string> BudgetRefusal() const;
    void GatherCommon(bool keepShownMode);
};

class CSiltaLocalSettingsKW9FRFXModel : public CSiltaLocalSettingsKW8MRFXModel {
protected:
    std::u16string OfflineTypeText() const override;  // "KW9FR-FX" whatever the row's code
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8mrfxEditorModel(LsEditorKind kind);

}  // namespace silta
