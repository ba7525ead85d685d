#pragma once
// The HJ6-TP editor (online only): ID and parent, clocking, the Tova operation with its two
// channel windows, and the Ethernet setup derived from the ID and the parent.

#include <array>
#include <cstdint>
#include <string>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/rules/ethernet_group.h"

namespace silta {

namespace hj6 {
inline constexpr int kIdMasterPriority = 1459;
inline constexpr int kIdParent = 2692;
inline constexpr int kIdSampleRate = 1583;
inline constexpr int kIdClockSource = 1582;
inline constexpr int kIdRedundant = 2828;
inline constexpr int kIdDaisyChain = 2826;
inline constexpr int kIdInCount = 1688;
inline constexpr int kIdInStart = 1689;
inline constexpr int kIdOutCount = 1690;
inline constexpr int kIdOutStart = 1691;
inline constexpr int kIdEthernetMode = 2829;
// IP address bytes 1-4, mask bytes 1-4, MAC bytes 1-6.
inline constexpr std::array<int, 14> kIdEthernetBytes = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                         2836, 2854, 2852, 2850, 2848, 2846, 2844};
inline constexpr uint8_t kClockFromHost = 2;
}  // namespace hj6

class CSiltaHj6TpModel final : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaHj6TpModel();

protected:
    void FillControls() override;
    void ApplyNetworkMode() override;
    bool CheckBeforeWrite() override;
    void GatherControls() override;
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override;
    void OnSelect(int id) override;
    void OnCheck(int id) override;
    void OnClick(int id) override;

private:
    struct Window {
        CLsList count;
        CLsList start;
        const char16_t* name;  // as messages name the row
    };

    void FillWindows();
    void RebuildStartList(Window& w);
    void SetOperation(uint8_t operation);
    void SelectDefaultWindow(Window& w);
    void FollowClockSource();
    void ApplySatelliteEthernetSetupMode();

    CLsList ids_{kLsIdList, LsField::kId};
    CLsCheck masterPriority_{hj6::kIdMasterPriority, LsField::kMasterPriority};
    CLsList parent_{hj6::kIdParent, LsField::kParentId};
    CLsList rate_{hj6::kIdSampleRate, LsField::kSampleRate};
    CLsList clock_{hj6::kIdClockSource, LsField::kClockSource};
    CLsCheck redundant_{hj6::kIdRedundant, LsField::kAuxPort};
    CLsCheck daisyChain_{hj6::kIdDaisyChain, LsField::kAuxPort};
    Window in_{CLsList{hj6::kIdInCount, LsField::kAuxPort}, CLsList{hj6::kIdInStart, LsField::kAuxPort},
               u"Tova in >> Speaker"};
    Window out_{CLsList{hj6::kIdOutCount, LsField::kAuxPort}, CLsList{hj6::kIdOutStart, LsField::kAuxPort},
                u"Speaker >> Tova out"};
    CLsEthernetGroup ethernet_{hj6::kIdEthernetMode, hj6::kIdEthernetBytes};
};

}  // namespace silta
