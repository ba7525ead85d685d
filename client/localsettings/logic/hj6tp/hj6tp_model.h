/*
 * Declares the editor for the HJ6-TP together with its control ids. The overrides load, check,
 * gather and paste the controls, and the private helpers keep the two channel windows, the master
 * priority and the Ethernet setup consistent with what they depend on. Both windows go through the
 * same helpers, which take the one to work on as an argument.
 */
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
inline constexpr int kIdRedundant = 2828;
inline constexpr int kIdDaisyChain = 2826;
inline constexpr int kIdInCount = 1688;
inline constexpr int kIdInStart = 1689;
inline constexpr int kIdOutCount = 1690;
inline constexpr int kIdOutStart = 1691;
// Clock source value that forces the master priority on and locks its box.
inline constexpr uint8_t kClockFromHost = 2;
}  // namespace hj6

class CSiltaLsHj6tpModel final : public CSiltaLocalSettingsEditorModel {
public:
    CSiltaLsHj6tpModel();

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
        // Not owned: it points at a string literal, so it stays valid as long as the program runs.
        const char16_t* name;  // as messages name the row
    };

    void FillWindows();
    void ShowWindowsAsRead();
    static void FillWindowLists(Window& w);
    void RebuildStartList(Window& w);
    // Reports a misfit only; RebuildStartList must follow to move the start.
    void RepairWindowPastTheLastChannel(Window& w);
    void SetOperation(uint8_t operation);
    void SelectDefaultWindow(Window& w);
    void FollowClockSource();
    void ApplySatelliteEthernetSetupMode();

    CLsList ids_{kLsIdList, LsField::kId};
    CLsCheck masterPriority_{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList parent_{kLsIdParent, LsField::kParentId};
    CLsList rate_{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clock_{kLsIdClockSource, LsField::kClockSource};
    // The two boxes and the four window lists share kAuxPort, so a single Repairs answer decides
    // for all six whether stored values may be corrected.
    CLsCheck redundant_{hj6::kIdRedundant, LsField::kAuxPort};
    CLsCheck daisyChain_{hj6::kIdDaisyChain, LsField::kAuxPort};
    Window in_{CLsList{hj6::kIdInCount, LsField::kAuxPort}, CLsList{hj6::kIdInStart, LsField::kAuxPort},
               u"Tova in >> Speaker"};
    Window out_{CLsList{hj6::kIdOutCount, LsField::kAuxPort}, CLsList{hj6::kIdOutStart, LsField::kAuxPort},
                u"Speaker >> Tova out"};
    CLsEthernetGroup ethernet_;
};

}  // namespace silta
