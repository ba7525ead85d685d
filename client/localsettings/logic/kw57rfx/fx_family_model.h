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

// Control ids of the family's dialogs.
inline constexpr int kKw57FxIdMasterPriority = 1459;
inline constexpr int kKw57FxIdSampleRate = 1583;
inline constexpr int kKw57FxIdClock = 1582;
inline constexpr int kKw57FxIdTermination = 1584;
inline constexpr int kKw57FxIdRs485Input = 2616;
inline constexpr std::array<int, 4> kKw57FxIdRs485Channel = {1394, 1395, 1396, 1397};
inline constexpr std::array<int, 4> kKw57FxIdRs485Mode = {1404, 1405, 1406, 1407};
inline constexpr int kKw57FxIdSystemEthernet = 1694;
inline constexpr int kKw57FxIdLocalEthernet = 1690;
inline constexpr std::array<int, kKw57FxPortCount> kKw57FxIdPortKind = {1431, 1432, 1433, 1434, 1435, 1441, 1443, 1445};
inline constexpr std::array<int, kKw57FxPortCount> kKw57FxIdPortLayout = {1436, 1437, 1438, 1439, 1440, 1442, 1444, 1446};
inline constexpr std::array<int, 2> kKw57FxIdCatStandard = {1831, 1833};  // MADI Cat 2 In, Out
inline constexpr std::array<int, 2> kKw57FxIdCatChannels = {1832, 1834};
inline constexpr int kKw57FxIdInputsInfo = 1814;
inline constexpr int kKw57FxIdEthernetMode = 2829;
// IP address bytes 1-4, subnet mask bytes 1-4, MAC bytes 1-6.
inline constexpr std::array<int, 14> kKw57FxIdEthernetBytes = {2830, 2831, 2832, 2834, 2842, 2840, 2838,
                                                           2836, 2854, 2852, 2850, 2848, 2846, 2844};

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

class CKw57FxFamilyModel : public CSiltaLocalSettingsEditorModel {
public:
    CLsList ids{kLsIdList, LsField::kId};
    CLsCheck masterPriority{kKw57FxIdMasterPriority, LsField::kMasterPriority};
    CLsList sampleRate{kKw57FxIdSampleRate, LsField::kSampleRate};
    CLsList clock{kKw57FxIdClock, LsField::kClockSource};
    CLsCheck termination{kKw57FxIdTermination, LsField::kTermination};
    CLsRs485Group rs485{kKw57FxIdRs485Input, kKw57FxIdRs485Channel, kKw57FxIdRs485Mode};
    CLsCheck systemEthernet{kKw57FxIdSystemEthernet, LsField::kSystemEthernet};
    CLsCheck localEthernet{kKw57FxIdLocalEthernet, LsField::kLocalEthernet};
    std::array<CLsPortRow, kKw57FxPortCount> ports = Kw57FxPortRows();
    std::array<CLsMadiRow, 2> cat{CLsMadiRow(kKw57FxIdCatStandard[0], kKw57FxIdCatChannels[0], LsField::kMadiCatStreams),
                                  CLsMadiRow(kKw57FxIdCatStandard[1], kKw57FxIdCatChannels[1], LsField::kMadiCatStreams)};
    CLsText inputsInfo{kKw57FxIdInputsInfo};
    CLsEthernetGroup ethernet{kKw57FxIdEthernetMode, kKw57FxIdEthernetBytes};

protected:
    explicit CKw57FxFamilyModel(CKw57FxVariant variant);

    bool offline() const { return mode() == LsMode::kOffline; }
    const CLsLayoutPolicy& LayoutPolicy() const;

    // ---- What the editors differ in.
    virtual std::vector<CLsModuleItem> PortKinds(int port) const = 0;
    virtual bool PortKindEditable(int port) const { (void)port; return true; }
    virtual bool PortLayoutEditable(int port) const { (void)port; return true; }
    // After the person changed port `port`'s kind or layout.
    virtual void OnPortChanged(int port) { (void)port; }

    // ---- Filling, in the order the editors use them.
    void FillIdAndRates();
    void FillClock();
    void FillRs485();
    void FillPorts();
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
