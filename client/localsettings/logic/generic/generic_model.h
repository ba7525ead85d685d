#pragma once
// The generic local settings editor: the TN6, KW57 and Z4 base models, the KW1NE and every
// type without an editor of its own, online (device and network mode) and offline.

#include <array>
#include <memory>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/generic/generic_layout.h"

namespace silta {

class CSiltaGenericLsModel : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaGenericLsModel();

    // The rows and groups the opened type shows (the form hides group frames by it).
    const CGenericLayout& layout() const { return layout_; }

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{1459, LsField::kMasterPriority};
    CLsList sampleRate{1583, LsField::kSampleRate};
    CLsList clock{1582, LsField::kClockSource};
    CLsCheck termination{1584, LsField::kTermination};
    CLsCheck ethernetSystemBox{1832};  // edits nothing: only types without a layout show it
    CLsCheck localEthernet{1690, LsField::kLocalEthernet};
    CLsText ethernetNote{1691};
    CLsList rs485Input{2616, LsField::kRs485};
    std::array<CLsList, 4> rs485Channels{CLsList{1394, LsField::kRs485}, CLsList{1395, LsField::kRs485},
                                         CLsList{1396, LsField::kRs485}, CLsList{1397, LsField::kRs485}};
    std::array<CLsList, 4> rs485Modes{CLsList{1404, LsField::kRs485}, CLsList{1405, LsField::kRs485},
                                      CLsList{1406, LsField::kRs485}, CLsList{1407, LsField::kRs485}};
    CLsList videoA{1398, LsField::kVideo};
    CLsList videoB{1399, LsField::kVideo};
    CLsCheck systemEthernet{1694, LsField::kSystemEthernet};
    std::array<CLsList, 4> portKinds{CLsList{1431, LsField::kPortModules}, CLsList{1432, LsField::kPortModules},
                                     CLsList{1433, LsField::kPortModules}, CLsList{1434, LsField::kPortModules}};
    std::array<CLsList, 4> portLayouts{CLsList{1436, LsField::kPortModules}, CLsList{1437, LsField::kPortModules},
                                       CLsList{1438, LsField::kPortModules}, CLsList{1439, LsField::kPortModules}};
    CLsText inputsInfo{1814};

protected:
    // The analog satellites (the Z4 base models) keep an undefined ID: their list offers "No ID".
    bool HasUndefinedRepairs() const override;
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
    DeviceTypeCode type() { return s().typeCode; }
    void ApplyLayout(bool offline);
    void FillIdList();
    void FillSampleRates(bool sixRates);
    void FillClock();
    void FillRs485(bool showStored);
    void FillVideo(bool offline);
    void FillPorts(bool offline);
    void SelectPorts();
    void RebuildPortChannelLists();
    void OnPortChannelChanged(int row);
    void RebuildIoConfigurationList(int row);
    void OnSystemEthernetClicked();
    void UpdateInputsInfo();
    void GatherRs485(int rows);
    void GatherPorts(int rows);
    // The rows of port setup this type writes: 4 for the KW57 family, 2 for the Z4 base
    // models, else none.
    int WrittenPortRows();

    CGenericLayout layout_;
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeGenericLsModel(LsEditorKind kind);

}  // namespace silta
