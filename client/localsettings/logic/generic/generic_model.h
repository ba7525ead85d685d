#pragma once
// The generic local settings editor: the TN6, KW57 and Z4 base models, the KW1NE and every
// type without an editor of its own, online (device and network mode) and offline.

#include <array>
#include <memory>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/generic/generic_layout.h"
#include "client/localsettings/logic/rules/port_rows.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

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
    CLsRs485Group rs485{2616, {1394, 1395, 1396, 1397}, {1404, 1405, 1406, 1407}};
    CLsVideoGroup video{1398, 1399};  // "In" video A, "Out" video B
    CLsCheck systemEthernet{1694, LsField::kSystemEthernet};
    std::array<CLsPortRow, 4> ports{CLsPortRow{1431, 1436, 0}, CLsPortRow{1432, 1437, 1}, CLsPortRow{1433, 1438, 2},
                                    CLsPortRow{1434, 1439, 3}};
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
    void FillIds();
    void FillRates(bool sixRates);
    void FillClock();
    void FillRs485();
    void FillPorts();
    void RebuildPortChannelLists();
    void RebuildIoConfigurationList(int row);
    void OnSystemEthernetClicked();
    void UpdateInputsInfo();
    void GatherPorts(int rows);
    // The rows of port setup this type writes: 4 for the KW57 family, 2 for the Z4 base
    // models, else none.
    int WrittenPortRows();

    CGenericLayout layout_;
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeGenericLsModel(LsEditorKind kind);

}  // namespace silta
