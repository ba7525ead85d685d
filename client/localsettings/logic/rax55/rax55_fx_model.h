#pragma once
// The editor of the Rax55 card models (68, 104, 105, 110-112), online and offline: the shared
// Rax55 controls and eight card rows, "FX" (the model's own card, shown and kept as read) and
// "TP - ID 2" to "TP - ID 8", whose layouts follow their kind.

#include <memory>

#include "client/localsettings/logic/rax55/rax55_model.h"

namespace silta {

class CSiltaLsRax55FxModel : public CSiltaLsRax55Model {
public:
    CSiltaLsRax55FxModel();

protected:
    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnSelect(int id) override;
    const CLsLayoutPolicy& Policy() const override;
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsRax55FxModel(LsEditorKind kind);

}  // namespace silta
