#pragma once
// The Z4R editor: every card satellite (Z4R, Q2R, their twisted-pair boxes and the generic
// Z4R codes), online and offline. A parent ID, the fixed card row, two AES ports whose lists
// depend on each other, six sample rates and an Ethernet setup that follows ID and parent.

#include <array>
#include <memory>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"

namespace silta {

class CSiltaZ4rLsModel : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaZ4rLsModel();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{1459, LsField::kMasterPriority};
    CLsList parent{2692, LsField::kParentId};
    CLsList sampleRate{1583, LsField::kSampleRate};
    CLsList clock{1582, LsField::kClockSource};
    // Card ports 0 ("Device"), 1 (AES port A) and 2 (AES port B).
    std::array<CLsList, 3> portKinds{CLsList{1431, LsField::kPortModules}, CLsList{1432, LsField::kPortModules},
                                     CLsList{1433, LsField::kPortModules}};
    std::array<CLsList, 3> portLayouts{CLsList{1436, LsField::kPortModules}, CLsList{1437, LsField::kPortModules},
                                       CLsList{1438, LsField::kPortModules}};
    CLsEthernetGroup ethernet{2829, {2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836, 2854, 2852, 2850, 2848, 2846,
                                     2844}};

protected:
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;

    void FillOffline() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;

    void OnSelect(int id) override;

private:
    void FillCommonLists();
    void SelectPorts(const CSiltaLocalSettings& from);
    void OnAesPortAChanged();
    void OnAesPortBChanged();
    void ApplyEthernetSetupMode();
    void GatherPortsAndClock();
    void GatherEthernet();
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeZ4rLsModel(LsEditorKind kind);

}  // namespace silta
