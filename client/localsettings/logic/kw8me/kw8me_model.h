#pragma once
// The KW8ME and KW9FE local settings editor: two MADI ports, four RS485/GPIO ports, two video
// transport channels and System Ethernet. One model serves the device and network editors and
// the offline one; the KW9FE differs only in its type text.

#include <array>
#include <memory>
#include <string>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {

class CSiltaLocalSettingsKW8MEModel : public CSiltaLocalSettingsEditorModel {
public:
    static constexpr int kMasterPriorityId = 1459;
    static constexpr int kSampleRateId = 1583;
    static constexpr int kClockSourceId = 1582;
    static constexpr int kTerminationId = 1584;
    static constexpr int kRs485InputId = 2616;
    static constexpr int kVideoInId = 1398;
    static constexpr int kVideoOutId = 1399;
    static constexpr int kSystemEthernetId = 1694;
    static constexpr int kMadiStandardIds[4] = {1797, 1798, 1799, 1800};
    static constexpr int kMadiChannelIds[4] = {1801, 1802, 1803, 1804};
    static constexpr int kBudgetId = 1814;

    CSiltaLocalSettingsKW8MEModel();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kMasterPriorityId, LsField::kMasterPriority};
    CLsList sampleRate{kSampleRateId, LsField::kSampleRate};
    CLsList clockSource{kClockSourceId, LsField::kClockSource};
    CLsCheck termination{kTerminationId, LsField::kTermination};
    CLsRs485Group rs485{kRs485InputId, {1394, 1395, 1396, 1397}, {1404, 1405, 1406, 1407}};
    CLsVideoGroup video{kVideoInId, kVideoOutId};
    CLsCheck systemEthernet{kSystemEthernetId, LsField::kSystemEthernet};
    std::array<CLsMadiRow, 4> madi{{{1797, 1801}, {1798, 1802}, {1799, 1803}, {1800, 1804}}};
    CLsText budget{kBudgetId};

protected:
    // The type text: "KW8ME" here.
    virtual std::u16string TypeText() const;

    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;

    void FillOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;

    void OnSelect(int id) override;
    void OnCheck(int id) override;

private:
    void FillCommonLists();
    void RefreshRs485Ports();
    void RefreshBudget();
    void MadiStandardChanged(int row);
    void GatherMadi();
    int MadiRowOf(int id) const;
};

class CSiltaLocalSettingsKW9FEModel : public CSiltaLocalSettingsKW8MEModel {
protected:
    std::u16string TypeText() const override;
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8meEditorModel(LsEditorKind kind);

}  // namespace silta
