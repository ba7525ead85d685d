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

// The generic editor's own rows.
inline constexpr int kGenericIdEthernetSystemBox = 1832;  // the MADI editors' Cat 2 In channels
inline constexpr int kGenericIdEthernetNote = 1691;

class CSiltaLsGenericModel : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaLsGenericModel();

    // The rows and groups the opened type shows (the form hides group frames by it).
    const CGenericLayout& layout() const { return layout_; }

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList sampleRate{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clock{kLsIdClockSource, LsField::kClockSource};
    CLsCheck termination{kLsIdTermination, LsField::kTermination};
    CLsCheck ethernetSystemBox{kGenericIdEthernetSystemBox};  // edits nothing: only types without a layout show it
    CLsCheck localEthernet{kLsIdLocalEthernet, LsField::kLocalEthernet};
    CLsText ethernetNote{kGenericIdEthernetNote};
    CLsRs485Group rs485;
    CLsVideoGroup video;  // "In" video A, "Out" video B
    CLsCheck systemEthernet{kLsIdSystemEthernet, LsField::kSystemEthernet};
    std::array<CLsPortRow, 4> ports{CLsPortRow{kLsIdPortKinds[0], kLsIdPortLayouts[0], 0},
                                    CLsPortRow{kLsIdPortKinds[1], kLsIdPortLayouts[1], 1},
                                    CLsPortRow{kLsIdPortKinds[2], kLsIdPortLayouts[2], 2},
                                    CLsPortRow{kLsIdPortKinds[3], kLsIdPortLayouts[3], 3}};
    CLsText inputsInfo{kLsIdInputsInfo};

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
    void FillPortRow(int i);
    // The first `rows` port rows with their captions ("Port A" ...).
    std::vector<CLsNamedPortRow> NamedPortRows(int rows);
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

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsGenericModel(LsEditorKind kind);

}  // namespace silta
