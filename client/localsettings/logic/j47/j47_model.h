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
inline constexpr int kIdMasterPriority = 1459;
inline constexpr int kIdSampleRate = 1583;
inline constexpr int kIdClockSource = 1582;
inline constexpr int kIdTermination = 1584;
inline constexpr int kIdRs485Input = 2616;
inline constexpr std::array<int, 4> kIdRs485Channel = {1394, 1395, 1396, 1397};
inline constexpr std::array<int, 4> kIdRs485Mode = {1404, 1405, 1406, 1407};
inline constexpr int kIdSystemEthernet = 1694;
inline constexpr int kIdLocalEthernet = 1690;
inline constexpr int kIdEthernetMode = 2829;
// IP address bytes 1-4, mask bytes 1-4, MAC bytes 1-6.
inline constexpr std::array<int, 14> kIdEthernetBytes = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                         2836, 2854, 2852, 2850, 2848, 2846, 2844};
// Stream entry k: Standard and Channels.
inline constexpr std::array<int, 16> kIdStandard = {1797, 1798, 1799, 1800, 1817, 1819, 1821, 1823,
                                                    3185, 3189, 3186, 3190, 3187, 3191, 3188, 3192};
inline constexpr std::array<int, 16> kIdChannels = {1801, 1802, 1803, 1804, 1818, 1820, 1822, 1824,
                                                    3193, 3197, 3194, 3198, 3195, 3199, 3196, 3200};
// MADI Cat 2 In and Out: Standard, Channels.
inline constexpr std::array<int, 2> kIdCatStandard = {1831, 1833};
inline constexpr std::array<int, 2> kIdCatChannels = {1832, 1834};
inline constexpr std::array<int, 7> kIdRowDevice = {1432, 1433, 1434, 1435, 1441, 1443, 1445};
inline constexpr std::array<int, 7> kIdRowLayout = {1437, 1438, 1439, 1440, 1442, 1444, 1446};
inline constexpr int kIdInputBudget = 1814;
}  // namespace j47

class CSiltaJ47Model final : public CSiltaLocalSettingsEditorModel {
public:
    // `streamEntries`: 16 (J47) or 8 (J3).
    explicit CSiltaJ47Model(int streamEntries);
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
    CLsCheck masterPriority_{j47::kIdMasterPriority, LsField::kMasterPriority};
    CLsList rate_{j47::kIdSampleRate, LsField::kSampleRate};
    CLsList clock_{j47::kIdClockSource, LsField::kClockSource};
    CLsCheck termination_{j47::kIdTermination, LsField::kTermination};
    CLsRs485Group rs485_{j47::kIdRs485Input, j47::kIdRs485Channel, j47::kIdRs485Mode};
    CLsCheck system_{j47::kIdSystemEthernet, LsField::kSystemEthernet};
    CLsCheck local_{j47::kIdLocalEthernet, LsField::kLocalEthernet};
    CLsEthernetGroup ethernet_{j47::kIdEthernetMode, j47::kIdEthernetBytes};
    std::vector<CLsMadiRow> streams_;  // first-table entries 0..N-1
    std::vector<CLsMadiRow> cat_;      // second-table entries 2 and 3
    std::vector<CLsPortRow> rows_;
    CLsText budget_{j47::kIdInputBudget};
};

}  // namespace silta
