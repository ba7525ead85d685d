#pragma once
// What the Rax55 editors share (FX and MADI models, online and offline): ID, sample rate,
// clock source, clock output with its phase box, the RS485/GPIO group, the Ethernet switches
// and setup, the "MADI Cat 2" rows and the input-limit label. Each model adds its card and
// MADI rows.

#include <array>
#include <optional>
#include <string>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rax55/rax55_phase_shift.h"

namespace silta {

class CSiltaRax55EditorModel : public CSiltaLocalSettingsEditorModel {
public:
    // The phase box's pending text is read: the box lost the focus or opens its list.
    void ParsePhaseText();
    const CRax55PhaseShift& phaseShift() const { return phaseShift_; }

    CLsList ids{kLsIdList, LsField::kId};
    CLsList rates{1583, LsField::kSampleRate};
    CLsList clockSource{1582, LsField::kClockSource};
    CLsList clockOutput{3161, LsField::kClockOutput};
    CLsList phase{3157, LsField::kClockOutput};
    CLsCheck masterPriority{1459, LsField::kMasterPriority};
    CLsCheck termination{1584, LsField::kTermination};
    CLsCheck systemEthernet{1694, LsField::kSystemEthernet};
    CLsCheck localEthernet{1690, LsField::kLocalEthernet};
    CLsList rs485Input{2616, LsField::kRs485};
    std::array<CLsList, 4> rs485Channels;
    std::array<CLsList, 4> rs485Ports;
    std::array<CLsList, 2> catStandards;  // "MADI Cat 2 In", "MADI Cat 2 Out"
    std::array<CLsList, 2> catChannels;
    CLsList ethernetMode{2829, LsField::kEthernetSetup};
    std::array<CLsByteEdit, 14> ethernetBytes;  // IP, mask, MAC
    CLsText inputLabel{1814};

protected:
    explicit CSiltaRax55EditorModel(bool madi);

    // ---- Steps the models call.
    // Everything but the ID list and the card and MADI rows, from s().
    void FillShared();
    void FillRs485Lists();
    // The channel lists for the selected input group; a row whose channel is gone falls back
    // to "Disabled" (a change, unless opening).
    void RebuildRs485Channels();
    void RebuildRs485Channels(const std::array<uint8_t, 4>& previous);
    void ShowPhase();
    // The clock output changed (not while opening): "Disabled" shows "0 line", and the values
    // follow the new clock output.
    void ApplyClockOutputRule();
    // The phase box is usable only for an enabled clock output.
    void EnablePhaseBox();
    // A MADI row: the channel counts for its standard; `opening` shows the stored count.
    static void FillMadiChannels(CLsList& channels, uint8_t standard);
    // A standard changed: the count list follows it, keeping the count chosen.
    void ApplyMadiStandard(const CLsList& standard, CLsList& channels);
    void RefreshInputLabel();
    // Derived Ethernet bytes for the selected ID and mode, then the read-only fields.
    void DeriveEthernetBytes();
    void LockEthernetBytes();
    // The budget refusal text for the counts and limit, none when they fit.
    static std::optional<std::u16string> BudgetRefusal(const std::u16string& prefix, int inputs,
                                                       int outputs, int limit);
    // Shows a budget refusal (information icon) and returns false; true when none.
    bool CheckBudget(const std::optional<std::u16string>& refusal);
    // Every Ethernet byte 0-255; else the range message and false.
    bool CheckEthernetBytes();

    // Gathering: the parts both models write.
    void GatherClock();
    void GatherRs485(bool dropPortOfDisabled);
    void GatherCatRows();
    void GatherEthernet();
    void PasteClockOutputAndPhase(const CSiltaLocalSettings& source);
    void PasteRs485(const CSiltaLocalSettings& source);
    void PasteEthernet(const CSiltaLocalSettings& source);
    void PasteCatRows(const CSiltaLocalSettings& source);

    // ---- What differs per model.
    // Inputs selected on the card and MADI rows (the label's total); inputs and outputs of
    // the card rows the budget counts.
    virtual int SelectedInputs() const = 0;

    // Shared handlers; the models call them from OnSelect.
    bool OnSharedSelect(int id);

    void OnEdit(int id) override;
    void MarkOffline() override;
    void RefreshTips() override;

    uint8_t SelectedStandard() const { return clockOutput.SelectedData(); }
    static int CountLayoutInputs(uint8_t kind, uint8_t layout);
    static int CountLayoutOutputs(uint8_t kind, uint8_t layout);

    CRax55PhaseShift phaseShift_;
    const bool madi_;
};

}  // namespace silta
