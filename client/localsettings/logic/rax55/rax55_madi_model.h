#pragma once
// The editor of the Rax55 MADI models (103, 113), online and offline: the shared Rax55
// controls, four MADI ports (eight streams) and seven TP rows on module codes 0-6; module
// code 7 has no row and is written back as read.

#include <array>
#include <memory>

#include "client/localsettings/logic/rax55/rax55_model.h"

namespace silta {

class CSiltaLsRax55MadiModel : public CSiltaLsRax55Model {
public:
    CSiltaLsRax55MadiModel();

    // "MADI 1 In", "MADI 1 Out", ... "MADI 4 Out": stream table entries 0-7.
    std::array<CLsMadiRow, 8> madi;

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
    void OnCheck(int id) override;
    int SelectedMadiInputs() const override;
    const CLsLayoutPolicy& Policy() const override;

private:
    void GatherStreams();
};

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsRax55MadiModel(LsEditorKind kind);

}  // namespace silta
