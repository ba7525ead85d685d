#pragma once
// The J47 and J3 editors (one design: 16 or 8 MADI stream entries), online and offline:
// ID and clocking, RS485, the Ethernet transport and setup, the MADI streams, the two MADI
// Cat 2 streams, seven Tova port rows and the input budget text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/port_rows.h"
#include "client/localsettings/logic/rules/rs485_group.h"

namespace silta {

namespace j47 {
// Stream entry k: Standard and Channels; the J47's entries 8-15 are its own.
inline constexpr std::array<int, 16> kIdStandard =
    LsIds(kLsIdMadiStandards, std::array<int, 8>{3185, 3189, 3186, 3190, 3187, 3191, 3188, 3192});
inline constexpr std::array<int, 16> kIdChannels =
    LsIds(kLsIdMadiChannels, std::array<int, 8>{3193, 3197, 3194, 3198, 3195, 3199, 3196, 3200});
// The Tova rows "TP - ID 2" to "TP - ID 8": the card port rows after the device's own.
inline constexpr std::array<int, 7> kIdRowDevice = LsIds<7>(kLsIdPortKinds, 1);
inline constexpr std::array<int, 7> kIdRowLayout = LsIds<7>(kLsIdPortLayouts, 1);
}  // namespace j47

class CSiltaLsJ47Model final : public CSiltaLocalSettingsEditorModel {
public:
    // `streamEntries`: 16 (J47) or 8 (J3).
    explicit CSiltaLsJ47Model(int streamEntries);
    int streamEntries() const { return entries_; }

    // The inputs the streams, Cat 2 In and the Tova rows select; the rows' inputs and outputs.
    unsigned CountSelectedInputs() const;
    unsigned CountPortInputs() const;
    unsigned CountPortOutputs() const;

protected:
    void SetUndefinedIdDefaults() override;
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override;
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void FillOffline() override;
    void MarkOffline() override;
    void RefreshTips() override;
    std::optional<std::u16string> ValidateOffline() override;
    void StoreOffline() override;
    void OnSelect(int id) override;
    void OnCheck(int id) override;

private:
    bool offline() const { return mode() == LsMode::kOffline; }
    void Fill(bool offline);
    void OnStandardChanged(CLsMadiRow& row);
    void RebuildLayoutList(CLsPortRow& row);
    void UpdateInputsInfo();
    // The budget refusal when the Tova rows exceed the limit of the selected sample rate.
    std::optional<std::u16string> TovaBudgetMessage() const;
    void StoreCommon(bool offline);
    void ApplyEthernetSetupMode();

    int entries_;
    CLsList ids_{kLsIdList, LsField::kId};
    CLsCheck masterPriority_{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList rate_{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clock_{kLsIdClockSource, LsField::kClockSource};
    CLsCheck termination_{kLsIdTermination, LsField::kTermination};
    CLsRs485Group rs485_;
    CLsCheck system_{kLsIdSystemEthernet, LsField::kSystemEthernet};
    CLsCheck local_{kLsIdLocalEthernet, LsField::kLocalEthernet};
    CLsEthernetGroup ethernet_;
    std::vector<CLsMadiRow> streams_;  // first-table entries 0..N-1
    std::vector<CLsMadiRow> cat_;      // second-table entries 2 and 3
    std::vector<CLsPortRow> rows_;
    CLsText budget_{kLsIdInputsInfo};
};

}  // namespace silta
