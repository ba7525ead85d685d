#pragma once
// What the KW8ME and the KW8MR-FX editors share: the device controls (ID, master priority,
// sample rate, clock, 75 Ohm), RS485/GPIO, video transport with System Ethernet, the input
// budget line, and the rules over them online and offline.

#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/rs485_group.h"
#include "client/localsettings/logic/rules/video_group.h"

namespace silta {

class CSiltaKw8EditorBase : public CSiltaLocalSettingsEditorModel {
public:
    static constexpr int kMasterPriorityId = 1459;
    static constexpr int kSampleRateId = 1583;
    static constexpr int kClockSourceId = 1582;
    static constexpr int kTerminationId = 1584;
    static constexpr int kRs485InputId = 2616;
    static constexpr int kVideoInId = 1398;
    static constexpr int kVideoOutId = 1399;
    static constexpr int kSystemEthernetId = 1694;
    static constexpr int kBudgetId = 1814;

    CSiltaKw8EditorBase();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kMasterPriorityId, LsField::kMasterPriority};
    CLsList sampleRate{kSampleRateId, LsField::kSampleRate};
    CLsList clockSource{kClockSourceId, LsField::kClockSource};
    CLsCheck termination{kTerminationId, LsField::kTermination};
    CLsRs485Group rs485{kRs485InputId, {1394, 1395, 1396, 1397}, {1404, 1405, 1406, 1407}};
    CLsVideoGroup video{kVideoInId, kVideoOutId};
    CLsCheck systemEthernet{kSystemEthernetId, LsField::kSystemEthernet};
    CLsText budget{kBudgetId};

protected:
    // The defaults an undefined ID brings (sample rate, clock, Ethernet flags, RS485, video,
    // the defined MADI entries 0-3); undefined entries are left to CollectUndefinedMadi, which
    // also reports them.
    void SetCommonUndefinedDefaults();
    void CollectUndefinedMadi(std::vector<std::u16string>& items);
    // The ID list, Paste availability, the sample-rate and clock lists and 75 Ohm.
    void FillDeviceControls(bool withNoId);
    // The ID and sample-rate checks, the System Ethernet step, then RS485 and video as the
    // split leaves them.
    void FinishOnlineFill(bool disabledShowsMode);
    void ApplyNetworkMode() override;
    void GatherDevice();
    // RS485 and video; in device mode also ID, master priority, sample rate, clock, 75 Ohm
    // and the System Ethernet box. True in device mode.
    bool PasteDevice(const CSiltaLocalSettings& source);
    void RefreshRs485Ports();
    // "Number of inputs restricted to" the ID's map entry (the row's count offline).
    void ShowBudget(unsigned selected);
    void OnCheck(int id) override;
    // True when the selection handler took `id`.
    bool OnDeviceSelect(int id);

    // Offline: the configuration's own fields disabled, RS485 and the lists as the row holds.
    void FillOfflineDevice();
    std::optional<std::u16string> DeviceOfflineRefusal() const;
    void StoreDevice();
};

}  // namespace silta
