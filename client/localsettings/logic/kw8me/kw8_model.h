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

class CSiltaLsKw8Model : public CSiltaLocalSettingsEditorModel {
public:

    CSiltaLsKw8Model();

    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList sampleRate{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clockSource{kLsIdClockSource, LsField::kClockSource};
    CLsCheck termination{kLsIdTermination, LsField::kTermination};
    CLsRs485Group rs485;
    CLsVideoGroup video;
    CLsCheck systemEthernet{kLsIdSystemEthernet, LsField::kSystemEthernet};
    CLsText budget{kLsIdInputsInfo};

protected:
    // The defaults an undefined ID brings (sample rate, clock, Ethernet flags, RS485, video,
    // the defined MADI entries 0-3); undefined entries are left to CollectUndefinedMadi, which
    // also reports them.
    void SetCommonUndefinedDefaults();
    void CollectUndefinedMadi(std::vector<std::u16string>& items);
    // The ID list, Paste availability, the sample-rate and clock lists and 75 Ohm.
    void FillDeviceControls(bool withNoId);
    // The ID and sample-rate checks, the System Ethernet step, then RS485 (with the port
    // refresh) and video as the split leaves them; what they cannot show is named.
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
