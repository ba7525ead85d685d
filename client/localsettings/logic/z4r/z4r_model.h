#pragma once
// The Z4R editor: every card satellite (Z4R, Q2R, their twisted-pair boxes and the generic
// Z4R codes), online and offline. A parent ID, the fixed card row, two AES ports whose lists
// depend on each other, six sample rates and an Ethernet setup that follows ID and parent.

#include <array>
#include <memory>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"

namespace silta {

class CSiltaLsZ4rModel : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaLsZ4rModel();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList parent{kLsIdParent, LsField::kParentId};
    CLsList sampleRate{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clock{kLsIdClockSource, LsField::kClockSource};
    // Card ports 0 ("Device"), 1 (AES port A) and 2 (AES port B).
    std::array<CLsList, 3> portKinds{CLsList{kLsIdPortKinds[0], LsField::kPortModules},
                                     CLsList{kLsIdPortKinds[1], LsField::kPortModules},
                                     CLsList{kLsIdPortKinds[2], LsField::kPortModules}};
    std::array<CLsList, 3> portLayouts{CLsList{kLsIdPortLayouts[0], LsField::kPortModules},
                                       CLsList{kLsIdPortLayouts[1], LsField::kPortModules},
                                       CLsList{kLsIdPortLayouts[2], LsField::kPortModules}};
    CLsEthernetGroup ethernet;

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
    void NamePortsKeptAsPasted();
    void OnAesPortAChanged();
    void OnAesPortBChanged();
    void ApplyEthernetSetupMode();
    void GatherPortsAndClock();
    void GatherEthernet();
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsZ4rModel(LsEditorKind kind);

}  // namespace silta
