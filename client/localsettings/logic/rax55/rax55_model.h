#pragma once
// What the Rax55 editors share (FX and MADI models, online and offline): ID, sample rate,
// clock source, clock output with its phase box, the RS485/GPIO group, the Ethernet switches
// and setup, the "MADI Cat 2" rows and the input-limit label. Each model adds its card and
// MADI rows.

#include <array>
#include <optional>
#include <string>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rax55/rax55_ids.h"
#include "client/localsettings/logic/rax55/rax55_phase_shift.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/port_rows.h"
#include "client/localsettings/logic/rules/rs485_group.h"

namespace silta {

class CSiltaLsRax55Model : public CSiltaLocalSettingsEditorModel {
public:
    // The phase box's pending text is read: the box lost the focus or opens its list.
    void ParsePhaseText();
    const CRax55PhaseShift& phaseShift() const { return phaseShift_; }

    CLsList ids{kLsIdList, LsField::kId};
    CLsList rates{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clockSource{kLsIdClockSource, LsField::kClockSource};
    CLsList clockOutput{rax55::kClockOutput, LsField::kClockOutput};
    CLsList phase{rax55::kPhase, LsField::kClockOutput};
    CLsCheck masterPriority{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsCheck termination{kLsIdTermination, LsField::kTermination};
    CLsCheck systemEthernet{kLsIdSystemEthernet, LsField::kSystemEthernet};
    CLsCheck localEthernet{kLsIdLocalEthernet, LsField::kLocalEthernet};
    CLsRs485Group rs485;
    // "MADI Cat 2 In", "MADI Cat 2 Out".
    std::array<CLsMadiRow, 2> cat{CLsMadiRow(kLsIdCatStandards[0], kLsIdCatChannels[0], LsField::kMadiCatStreams),
                                  CLsMadiRow(kLsIdCatStandards[1], kLsIdCatChannels[1], LsField::kMadiCatStreams)};
    CLsEthernetGroup ethernet;
    CLsText inputLabel{kLsIdInputsInfo};
    // The card rows, by module code from 0.
    std::vector<CLsPortRow> cardRows;

protected:
    CSiltaLsRax55Model();

    // ---- Steps the models call.
    // The undefined-ID defaults both models share; System Ethernet differs.
    void SetSharedUndefinedIdDefaults(uint8_t systemEthernet);
    // Everything but the ID list and the card and MADI rows, from s().
    void FillShared();
    void ShowPhase();
    // The clock output changed: "Disabled" shows "0 line" and disables the box; the values
    // follow the new clock output.
    void ApplyClockOutputRule();
    // The phase box is usable only for an enabled clock output.
    void EnablePhaseBox();
    void RefreshInputLabel();
    // The budget refusal of the card rows (information icon) and false; true when they fit.
    bool CheckBudget(TovaWording wording, uint8_t rate);
    template <std::size_t N>
    void MakeCardRows(const std::array<int, N>& kindIds, const std::array<int, N>& layoutIds) {
        cardRows.reserve(N);  // registered by address: never reallocated
        for (std::size_t r = 0; r < N; ++r) {
            cardRows.emplace_back(kindIds[r], layoutIds[r], int(r));
            Register(cardRows.back().Controls());
        }
    }
    // Every card row from s(); the rows below `intercomRows` also offer the intercom kinds.
    void FillCardRows(std::size_t intercomRows);

    // Gathering and pasting the parts both models write.
    void GatherClock();
    void GatherCardRows(std::size_t first);
    int CardInputs() const;
    int CardOutputs() const;
    void PasteClockOutputAndPhase(const CSiltaLocalSettings& source);
    void PasteRs485(const CSiltaLocalSettings& source);
    // The rows from `first` on (up to `count`) filled on the pasted codes; each named "TP - ID n"
    // with n = row + captionShift + 1; `storedLayout`: the pasted layout selected where offered.
    void PasteCardRows(const CSiltaLocalSettings& source, std::size_t first, std::size_t count, int captionShift,
                       bool storedLayout);
    void ApplyCardRowRule(std::size_t row);

    // Inputs selected on the MADI rows; the card rows and "MADI Cat 2 In" count anyway.
    virtual int SelectedMadiInputs() const { return 0; }
    virtual const CLsLayoutPolicy& Policy() const = 0;
    // Which card row a control belongs to, -1 none.
    int CardRowOf(int id) const;

    // Shared handlers; the models' own rows come after.
    bool OnSharedSelect(int id);
    void OnCheck(int id) override;
    void OnEdit(int id) override;
    void MarkOffline() override;
    void RefreshTips() override;

    CRax55PhaseShift phaseShift_;
};

}  // namespace silta
