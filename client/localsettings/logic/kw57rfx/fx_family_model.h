#pragma once
// What the KW57R-FX, Z4R-FX and Z4R-FX SRC editors share, online and offline: ID, master
// priority, sample rate, clock, RS485, the Ethernet boxes, eight card ports with their layout
// policy and the port budget, the MADI Cat 2 rows, the inputs line and the Ethernet setup.
// Each editor sets its variant (lists, layout policy, texts) and adds its own controls.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "client/localsettings/logic/kw57rfx/fx_port_rules.h"
#include "client/localsettings/logic/rules/ethernet_group.h"
#include "client/localsettings/logic/rules/madi_row.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/rs485_group.h"

namespace silta {

// The eight card port rows with the family's control ids.
std::array<CLsPortRow, kKw57FxPortCount> Kw57FxPortRows();

// What the family's editors differ in.
struct CKw57FxVariant {
    int rateCount = 6;                          // online: 4 (44.1-96 kHz) or 6 (up to 192 kHz)
    const CLsLayoutPolicy* layouts = nullptr;
    const CLsLayoutPolicy* offlineLayouts = nullptr;
    TovaWording budget = TovaWording::kTova;
    bool quadOnPortFxOnline = false;            // "4/4 Standard" in port FX's opening list
    bool quadOnPortFxOffline = false;
    bool reselectStoredLayout = false;          // at opening the stored layout wins where listed
};

class CSiltaLsFxFamilyModel : public CSiltaLocalSettingsEditorModel {
public:
    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kLsIdMasterPriority, LsField::kMasterPriority};
    CLsList sampleRate{kLsIdSampleRate, LsField::kSampleRate};
    CLsList clock{kLsIdClockSource, LsField::kClockSource};
    CLsCheck termination{kLsIdTermination, LsField::kTermination};
    CLsRs485Group rs485;
    CLsCheck systemEthernet{kLsIdSystemEthernet, LsField::kSystemEthernet};
    CLsCheck localEthernet{kLsIdLocalEthernet, LsField::kLocalEthernet};
    std::array<CLsPortRow, kKw57FxPortCount> ports = Kw57FxPortRows();
    std::array<CLsMadiRow, 2> cat{CLsMadiRow(kLsIdCatStandards[0], kLsIdCatChannels[0], LsField::kMadiCatStreams),
                                  CLsMadiRow(kLsIdCatStandards[1], kLsIdCatChannels[1], LsField::kMadiCatStreams)};
    CLsText inputsInfo{kLsIdInputsInfo};
    CLsEthernetGroup ethernet;

protected:
    explicit CSiltaLsFxFamilyModel(CKw57FxVariant variant);

    bool offline() const { return mode() == LsMode::kOffline; }
    const CLsLayoutPolicy& LayoutPolicy() const;

    // ---- What the editors differ in.
    virtual std::vector<CLsModuleItem> PortKinds(int port) const = 0;
    virtual bool PortKindEditable(int port) const { (void)port; return true; }
    virtual bool PortLayoutEditable(int port) const { (void)port; return true; }
    // The row's caption in the repair note ("Port A", "FX", "TP - ID 5").
    virtual std::u16string PortCaption(int port) const = 0;
    // After the person changed port `port`'s kind or layout.
    virtual void OnPortChanged(int port) { (void)port; }

    // ---- Filling, in the order the editors use them.
    void FillIdAndRates();
    void FillClock();
    void FillRs485();
    void FillPorts();
    // Port `p` filled on `stored` (opening: the code read; Paste: the code pasted).
    void FillPortRow(int p, const CSiltaModuleCode& stored);
    void FillCatRows();
    void FillEthernet();
    void ShowBoxes();
    // The master priority box hidden; what a network write cannot carry disabled.
    void ApplyNetworkMode() override;

    // ---- Rules.
    void RebuildPortChannelLists();
    void RebuildIoConfigurationList(int port);
    void OnMadiStandardChanged(int row);
    void UpdateInputsInfo();

    // ---- Write and OK.
    std::optional<std::u16string> BudgetRefusal() const;
    // Online: the budget (information icon), then every Ethernet byte (warning icon).
    bool CheckBeforeWrite() override;
    void GatherOwnedFields();  // master priority, sample rate, System Ethernet
    void GatherCommon();       // clock, Local Ethernet, RS485, ports, Cat 2, Ethernet
    void PasteRs485(const CSiltaLocalSettings& source);
    // Device mode only: everything else a Paste takes.
    void PasteDeviceFields(const CSiltaLocalSettings& source, int sourcePortCount);
    // The values an undefined ID brings that the editors share (the ports are their own).
    void SetCommonIdDefaults(uint8_t systemEthernet);
    void RepairUndefinedPort(int port, CSiltaModuleCode repaired, std::u16string item,
                             std::vector<std::u16string>& items);

    void OnSelect(int id) override;
    // System Ethernet online: the settings copy takes it with the split, and the RS485 lists
    // follow, so that no channel the split leaves out is written.
    void OnCheck(int id) override;

private:
    CKw57FxVariant variant_;
};

}  // namespace silta
