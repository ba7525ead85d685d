#include "client/localsettings/logic/generic/generic_model.h"

#include <algorithm>
#include <string>

#include "client/localsettings/logic/generic/generic_port_policy.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {


bool gen_HasTermination(DeviceTypeCode t) {
    return t == kGenericKw57eType || t == kGenericGhg75eType || t == kKw1neType;
}

// The rows whose layout is fixed by the model: a kind change changes nothing else.
bool gen_FixedPortRows(DeviceTypeCode t) { return t >= 10 && t <= 31 && !(t >= 15 && t <= 17) && t != 25; }

}  // namespace

CSiltaLsGenericModel::CSiltaLsGenericModel() {
    Register(ids, masterPriority, sampleRate, clock, termination, ethernetSystemBox, localEthernet, ethernetNote,
             systemEthernet, inputsInfo);
    for (CLsControl* c : rs485.Controls()) Register(*c);
    for (CLsControl* c : video.Controls()) Register(*c);
    for (CLsPortRow& row : ports)
        for (CLsControl* c : row.Controls()) Register(*c);
    UseIdList(ids);
    ethernetNote.text = u"Ethernet uses video channels 2 and 3: enable \"System Ethernet\" in all other devices.";
}

// ---- Online.

bool CSiltaLsGenericModel::HasUndefinedRepairs() const { return !IsAnalogSatelliteType(settings().typeCode); }

void CSiltaLsGenericModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = 1;
    if (gen_HasTermination(r.typeCode)) r.clockSource = 0;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 0;
    for (CSiltaRs485Port& port : r.rs485.ports) port = CSiltaRs485Port{255, 0};
    r.videoA = 255;
    r.videoB = 255;
    r.modules[0] = CSiltaModuleCode{0, 0};
    r.modules[1] = CSiltaModuleCode{0, 0};
    r.modules[2] = CSiltaModuleCode{0, 2};
    r.modules[3] = CSiltaModuleCode{0, 2};
}

void CSiltaLsGenericModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    if (!IsKw57Type(type())) return;
    static constexpr const char16_t* kNames[kGenericPortRows] = {u" A", u" B", u" C", u" D"};
    for (int i = 0; i < kGenericPortRows; ++i) {
        CSiltaModuleCode& code = s().modules[size_t(i)];
        if (code.kind == 255 || code.layout == 255) {
            code = CSiltaModuleCode{0, 2};
            items.emplace_back(kNames[i]);
        }
    }
}

void CSiltaLsGenericModel::FillControls() {
    const DeviceTypeCode t = type();
    const bool analog = IsAnalogSatelliteType(t);
    typeText.text = std::u16string(GetDeviceTypeName(t));
    ApplyLayout(false);
    FillIds();
    UpdatePasteButton();
    FillRates(false);
    FillClock();
    if (gen_HasTermination(t)) {
        termination.Show(s().termination);
    } else {
        termination.enabled = false;
    }
    FillRs485();
    video.Fill(s().globalSetup.system, s().videoA, s().videoB);
    if (IsGenericTn6AType(t)) video.out.enabled = false;
    if (IsGenericTn6Type(t) && !IsGenericTn6AType(t)) video.in.enabled = false;
    if (t == kKw1neType || IsGenericZ4BaseType(t)) video.in.enabled = video.out.enabled = false;
    FillPorts();
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    localEthernet.enabled = t == kKw1neType;
    if (!analog) {
        localEthernet.Show(t == kKw1neType ? s().ethernet : uint8_t(0));
        systemEthernet.Show(s().globalSetup.system.systemEthernet);
        if (t != kKw1neType) {
            // A channel the ring's setup no longer leaves is shown as it will be written.
            AddRepair(LsField::kVideo, video.SelectStored(s().globalSetup.system, s().videoA, s().videoB,
                                                          Repairs(LsField::kVideo)));
        }
        RebuildPortChannelLists();
        AddRepair(LsField::kRs485, rs485.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));
        UpdateInputsInfo();
        masterPriority.Show(s().masterPriority);
    }
}

void CSiltaLsGenericModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    ids.enabled = false;
    sampleRate.enabled = false;
    clock.enabled = false;
    termination.enabled = false;
    for (CLsPortRow& row : ports) row.module.enabled = row.layout.enabled = false;
}

void CSiltaLsGenericModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    const DeviceTypeCode t = type();
    const bool analog = IsAnalogSatelliteType(t);
    if (!analog) r.masterPriority = masterPriority.Byte();
    r.globalSetup.system.sampleRate = sampleRate.SelectedData(r.globalSetup.system.sampleRate);
    if (HasClockSourceSetup(t)) r.clockSource = clock.Gathered(r.clockSource);
    // A box this type does not fill keeps what was read.
    if (gen_HasTermination(t)) r.termination = termination.Byte();
    if (t == kKw1neType) r.ethernet = localEthernet.Byte();
    if (!analog) {
        r.globalSetup.system.systemEthernet = systemEthernet.Byte();
        if (t != kKw1neType) video.Gather(r);
        rs485.Gather(r.rs485, true);  // a "Disabled" port keeps the mode it shows
    }
    GatherPorts(WrittenPortRows());
}

void CSiltaLsGenericModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    const DeviceTypeCode t = type();
    // Its opening filters by the configuration's split with the box as read: the lists follow
    // the pasted box without a split.
    if (mode() == LsMode::kDevice && IsRingNodeTypeOrGenericFx(t)) {
        PasteSystemEthernetFirst(systemEthernet, source.globalSetup.system.systemEthernet, false);
        video.Rebuild(s().globalSetup.system);
        if (!gen_FixedPortRows(t)) (void)rs485.Rebuild(s().globalSetup.system);
    }
    if (!gen_FixedPortRows(t))
        AddRepair(LsField::kRs485, rs485.PasteNamed(source.rs485, GetRs485PortCount(t), s().globalSetup.system));
    if (!IsAnalogSatelliteType(t) && t != kKw1neType)
        AddRepair(LsField::kVideo, video.PasteShown(s().globalSetup.system, source));
    if (mode() == LsMode::kDevice) {
        if (!IsAnalogSatelliteType(t)) masterPriority.Show(source.masterPriority);
        PasteSampleRate(sampleRate, source.globalSetup.system.sampleRate);
        if (HasClockSourceSetup(t)) {
            PasteValue(clock, s().clockSource, source.clockSource);
            // A type without the box (the Z4 base models) keeps its byte; nothing shows it.
            if (gen_HasTermination(t)) termination.Show(source.termination);
        }
        // Only the KW1NE shows and writes its Local Ethernet flag.
        if (t == kKw1neType) localEthernet.Show(source.ethernet);
        // Each row the person may change is filled afresh on the pasted code, as opening fills it.
        const int rows = std::min(sourcePortCount, kGenericPortRows);
        std::vector<CLsNamedPortRow> pasted;
        std::vector<int> taken;
        for (const CLsNamedPortRow& named : NamedPortRows(rows))
            if (named.row->module.enabled) {
                taken.push_back(int(named.row - ports.data()));
                pasted.push_back(named);
            }
        CSiltaModuleCodes codes = source.modules;
        RepairUndefinedPastedPorts(codes, taken);
        for (int i : taken) {
            s().modules[size_t(i)] = codes[size_t(i)];
            FillPortRow(i);
        }
        AddRepair(LsField::kPortModules, NameUnofferedKinds(pasted));
        if (IsKw57Type(t)) AddRepair(LsField::kPortModules, NameUnofferedLayouts(pasted));
        if (SupportsEmulationMode(t) || HasMadiPorts(t)) PasteEmulation(source.emulation);
    }
    UpdateInputsInfo();
}

// ---- Offline.

void CSiltaLsGenericModel::FillOffline() {
    const DeviceTypeCode t = type();
    const CSiltaSystemSetup& system = s().globalSetup.system;
    ApplyLayout(true);
    typeText.text = std::u16string(GetDeviceTypeName(t));
    // The configuration dialog owns the ID, master priority, sample rate and System Ethernet.
    masterPriority.Show(s().masterPriority);
    masterPriority.enabled = false;
    FillRates(true);
    sampleRate.SelectByData(system.sampleRate);
    sampleRate.enabled = false;
    FillClock();
    if (gen_HasTermination(t)) {
        termination.Show(s().termination);
    } else {
        termination.enabled = false;
    }
    localEthernet.Show(s().ethernet);
    localEthernet.enabled = t == kKw1neType;
    systemEthernet.Show(system.systemEthernet);
    systemEthernet.enabled = false;
    FillRs485();
    RebuildPortChannelLists();
    // A list whose setting the type lacks is disabled and shows nothing, so nothing refuses OK.
    video.FillOffline(system, HasFirstVideoSetting(t) ? s().videoA : uint8_t(255),
                      HasSecondVideoSetting(t) ? s().videoB : uint8_t(255));
    video.in.enabled = HasFirstVideoSetting(t);
    video.out.enabled = HasSecondVideoSetting(t);
    if (!video.in.enabled) video.in.selected = -1;
    if (!video.out.enabled) video.out.selected = -1;
    FillPorts();
    UpdateInputsInfo();
    RefreshTips();
}

void CSiltaLsGenericModel::RefreshTips() {
    const DeviceTypeCode t = type();
    // The analog satellites have no master priority to set: their BNC clock is no conflict.
    if (HasClockSourceSetup(t) && !IsAnalogSatelliteType(t)) MarkClockOffline(clock, s().masterPriority);
    video.RefreshTips(s().globalSetup.system);
}

// The configuration gives every row a master priority flag, the analog satellites too: their
// "BNC" is refused as well, only not marked.
std::optional<std::u16string> CSiltaLsGenericModel::ValidateOffline() {
    if (auto refusal = ClockOfflineRefusal(clock, s().masterPriority)) return refusal;
    return video.OfflineRefusal(s().globalSetup.system, true);
}

void CSiltaLsGenericModel::StoreOffline() {
    CSiltaLocalSettings& r = s();
    const DeviceTypeCode t = type();
    if (t == kKw1neType) r.ethernet = localEthernet.Byte();
    if (HasClockSourceSetup(t)) r.clockSource = clock.Gathered(r.clockSource);
    if (gen_HasTermination(t)) r.termination = termination.Byte();
    int rs485Rows = 2;
    if (IsKw57Type(t) || t == kKw1neType) rs485Rows = 4;
    if (IsGenericZ4BaseType(t)) rs485Rows = 0;
    CSiltaRs485Setup shown = r.rs485;
    rs485.Gather(shown, true);
    r.rs485.input = shown.input;
    std::copy_n(shown.ports.begin(), rs485Rows, r.rs485.ports.begin());
    if (HasFirstVideoSetting(t)) r.videoA = video.in.Gathered(r.videoA);
    if (HasSecondVideoSetting(t)) r.videoB = video.out.Gathered(r.videoB);
    GatherPorts(WrittenPortRows());
}

// ---- User actions.

void CSiltaLsGenericModel::OnSelect(int id) {
    if (id == rs485.input.id) return RebuildPortChannelLists();
    if (rs485.IsChannelList(id)) return rs485.OnChannelChanged(rs485.PortOf(id));
    for (int i = 0; i < kGenericPortRows; ++i) {
        if (id == ports[size_t(i)].module.id) return RebuildIoConfigurationList(i);
        if (id == ports[size_t(i)].layout.id) return UpdateInputsInfo();
    }
    if (id == ids.id) UpdateInputsInfo();
}

void CSiltaLsGenericModel::OnCheck(int id) {
    if (id == systemEthernet.id && mode() != LsMode::kOffline) OnSystemEthernetClicked();
}

// ---- Rules.

void CSiltaLsGenericModel::ApplyLayout(bool offline) {
    layout_ = GenericLayoutFor(type(), offline);
    masterPriority.visible = layout_.masterPriority;
    clock.visible = layout_.clockRow;
    termination.visible = layout_.clockRow && layout_.termination;
    ethernetSystemBox.visible = layout_.ethernetGroup && layout_.ethernetSystemBox;
    ethernetSystemBox.enabled = false;  // it edits nothing
    localEthernet.visible = layout_.ethernetGroup;
    ethernetNote.visible = layout_.ethernetGroup;
    rs485.input.visible = layout_.rs485Group;
    for (int i = 0; i < kGenericPortRows; ++i) {
        const bool row = layout_.rs485Group && (i < 2 || layout_.rs485Rows34);
        rs485.channels[size_t(i)].visible = rs485.modes[size_t(i)].visible = row;
        const bool port = layout_.portGroup && (i < 2 || layout_.portRowsCD);
        ports[size_t(i)].module.visible = ports[size_t(i)].layout.visible = port;
    }
    video.in.visible = layout_.videoGroup && layout_.videoIn;
    video.out.visible = layout_.videoGroup && layout_.videoOut;
    systemEthernet.visible = layout_.systemEthernet && (layout_.videoGroup || layout_.systemEthernetInEthernetGroup);
    inputsInfo.visible = layout_.portGroup && layout_.inputsInfo;
}

void CSiltaLsGenericModel::FillIds() {
    const DeviceTypeCode t = type();
    const bool withNoId = mode() == LsMode::kNetwork || IsAnalogSatelliteType(t);
    FillIdList(ids, withNoId);
    if (t == kGenericGhg75eType && !withNoId) ids.items.resize(2);  // the GHG75E takes IDs 1 and 2
}

void CSiltaLsGenericModel::FillRates(bool sixRates) {
    int count = 4;
    if (sixRates) count = 6;
    else if (type() == 0 || type() == 3) count = 2;  // the TN6A and TN6B run at 44.1 or 48 kHz
    FillSampleRateList(sampleRate, count);
}

void CSiltaLsGenericModel::FillClock() {
    clock.Clear();
    if (!HasClockSourceSetup(type())) {
        clock.enabled = false;
        return;
    }
    FillClockList(clock, ClockCoding::kAutoIntBnc);
    clock.SelectByData(s().clockSource);
}

void CSiltaLsGenericModel::FillRs485() {
    const DeviceTypeCode t = type();
    // Offline a "Disabled" port shows (and keeps) the mode it holds; online it shows "RS485".
    rs485.Fill(s().globalSetup.system, s().rs485, mode() == LsMode::kOffline, !gen_FixedPortRows(t));
    for (int i = 0; i < kGenericPortRows; ++i) {
        if (IsGenericZ4BaseType(t) || (IsGenericTn6Type(t) && i >= 2))
            rs485.channels[size_t(i)].enabled = rs485.modes[size_t(i)].enabled = false;
    }
}

void CSiltaLsGenericModel::RebuildPortChannelLists() {
    if (gen_FixedPortRows(type())) return;
    if (rs485.RefreshPorts(s().globalSetup.system)) MarkChanged();
}

void CSiltaLsGenericModel::FillPorts() {
    for (int i = 0; i < kGenericPortRows; ++i) FillPortRow(i);
    if (mode() == LsMode::kDevice && Repairs(LsField::kPortModules) && IsKw57Type(type()))
        AddRepair(LsField::kPortModules, NameUnofferedLayouts(NamedPortRows(kGenericPortRows)));
}

void CSiltaLsGenericModel::FillPortRow(int i) {
    const DeviceTypeCode t = type();
    CLsPortRow& row = ports[size_t(i)];
    const CSiltaModuleCode& code = s().modules[size_t(i)];
    // Offline every type with ports of its own shows them (the KW57 family's lists).
    const bool ownPorts = mode() == LsMode::kOffline && HasLocalAudioPorts(t) && !IsAnalogSatelliteType(t);
    if (IsKw57Type(t) || ownPorts) {
        row.Fill(GenericKw57Kinds(), code, GenericKw57Layouts());
        // OK stores the module codes of the KW57 family only: the others show theirs locked,
        // so no choice is dropped on OK.
        if (!IsKw57Type(t)) row.module.enabled = row.layout.enabled = false;
    } else if (IsGenericZ4BaseType(t) && i < 2) {
        // The model fixes the layouts whatever kind the record holds.
        const std::vector<CLsModuleItem> kind = GenericZ4Kind(t);
        row.Fill(kind, CSiltaModuleCode{kind.front().kind, code.layout}, GenericZ4Layouts(t));
        row.module.SelectByData(code.kind);
    } else {
        // Rows this type does not have, or a type without a port layout of its own.
        row.module.Clear();
        row.layout.Clear();
        row.module.enabled = row.layout.enabled = false;
    }
}

std::vector<CLsNamedPortRow> CSiltaLsGenericModel::NamedPortRows(int rows) {
    static constexpr const char16_t* kCaptions[kGenericPortRows] = {u"Port A", u"Port B", u"Port C", u"Port D"};
    std::vector<CLsNamedPortRow> named;
    for (int i = 0; i < rows && i < kGenericPortRows; ++i) named.push_back({kCaptions[i], &ports[size_t(i)]});
    return named;
}

void CSiltaLsGenericModel::RebuildIoConfigurationList(int row) {
    if (gen_FixedPortRows(type())) return;
    ports[size_t(row)].Rebuild(GenericKw57Layouts());
    UpdateInputsInfo();
}

void CSiltaLsGenericModel::OnSystemEthernetClicked() {
    video.SystemEthernetStep(s(), systemEthernet.Byte());
    // The split may refuse System Ethernet on a full ring: show what it left, and why.
    ShowSplitSystemEthernet(systemEthernet);
    // The RS485 lists follow the new split too, so that no channel it leaves out is written.
    if (!gen_FixedPortRows(type()) && rs485.Rebuild(s().globalSetup.system)) MarkChanged();
}

void CSiltaLsGenericModel::UpdateInputsInfo() {
    const unsigned limit = mode() == LsMode::kOffline ? unsigned(inputCount())
                                                      : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    unsigned selected = 0;
    for (const CLsPortRow& row : ports) selected += unsigned(row.Io().inputs);
    inputsInfo.text = InputBudgetText(limit, selected);
}

void CSiltaLsGenericModel::GatherPorts(int rows) {
    for (int i = 0; i < rows; ++i) {
        CSiltaModuleCode& code = s().modules[size_t(i)];
        code.kind = ports[size_t(i)].module.Gathered(code.kind);
        code.layout = ports[size_t(i)].layout.Gathered(code.layout);
    }
}

int CSiltaLsGenericModel::WrittenPortRows() {
    if (IsKw57Type(type())) return kGenericPortRows;
    if (IsGenericZ4BaseType(type())) return 2;
    return 0;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsGenericModel(LsEditorKind) {
    return std::make_unique<CSiltaLsGenericModel>();
}

}  // namespace silta
