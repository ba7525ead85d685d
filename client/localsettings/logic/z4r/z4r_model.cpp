#include "client/localsettings/logic/z4r/z4r_model.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_rows.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "client/localsettings/logic/z4r/z4r_port_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr uint8_t z4r_kDisabledKind = 254;
std::optional<uint8_t> z4r_Selected(const CLsList& list) {
    return list.HasSelection() ? std::optional<uint8_t>(list.SelectedData()) : std::nullopt;
}

}  // namespace

CSiltaLsZ4rModel::CSiltaLsZ4rModel() {
    Register(ids, masterPriority, parent, sampleRate, clock);
    for (int i = 0; i < 3; ++i) Register(portKinds[size_t(i)], portLayouts[size_t(i)]);
    for (CLsControl* c : ethernet.Controls()) Register(*c);
    UseIdList(ids);
    // No undefined-ID repair here: an ID the list lacks leaves it without a selection.
    hasUndefinedRepairs = false;
}

// ---- Online.

void CSiltaLsZ4rModel::FillControls() {
    FillCommonLists();
    masterPriority.Show(s().masterPriority);
    UpdatePasteButton();
    SelectPorts(s());
    // Port A's kind cleared the box: a write sends it so.
    // In network mode the hidden box goes out as the device holds it: shown as read.
    if (s().masterPriority != 0 && !masterPriority.checked &&
        !Repair(masterPriority.field, u"Inconsistent master priority value found. Disabling."))
        masterPriority.checked = true;
    ids.SelectByData(s().id);
    parent.SelectByData(s().parentId);
    SelectSampleRate(sampleRate, u"Unsupported sample rate value found. Using default value.");
    ethernet.Fill(s().ethernetSetup);
}

void CSiltaLsZ4rModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    for (CLsControl* c : std::initializer_list<CLsControl*>{&ids, &parent, &sampleRate, &clock}) c->enabled = false;
    for (CLsControl* c : ethernet.Controls()) c->enabled = false;
}

bool CSiltaLsZ4rModel::CheckBeforeWrite() {
    return CheckEthernetBytes(ethernet);
}

void CSiltaLsZ4rModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority.Byte();
    r.parentId = parent.Gathered(r.parentId);
    r.globalSetup.system.sampleRate = sampleRate.SelectedData(r.globalSetup.system.sampleRate);
    GatherPortsAndClock();
    GatherEthernet();
}

void CSiltaLsZ4rModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    // A network write carries none of these fields: network mode pastes nothing.
    if (mode() != LsMode::kDevice) return;
    masterPriority.Show(source.masterPriority);
    PasteValue(parent, s().parentId, source.parentId);
    PasteSampleRate(sampleRate, source.globalSetup.system.sampleRate);
    PasteValue(clock, s().clockSource, source.clockSource);
    // The ports take the pasted codes as opening takes the codes read: the model's own port
    // too, whose layout a configuration may plan.
    for (size_t i = 0; i < portKinds.size(); ++i) s().modules[i] = source.modules[i];
    SelectPorts(s());
    NamePortsKeptAsPasted();
    if (source.masterPriority != 0 && !masterPriority.checked)
        (void)Repair(masterPriority.field, u"Inconsistent master priority value found. Disabling.");
    ethernet.Paste(source.ethernetSetup);
}

// ---- Offline.

void CSiltaLsZ4rModel::FillOffline() {
    const DeviceTypeCode t = s().typeCode;
    FillCommonLists();
    // In a Tova configuration the parent is the configuration's; elsewhere master priority is.
    masterPriority.Show(s().masterPriority);
    masterPriority.enabled = false;
    masterPriority.visible = tova();
    parent.enabled = !tova();
    sampleRate.enabled = false;
    if (tova()) {
        FillZ4rGenericOrDisabled(portKinds[1]);
        FillZ4rGenericOrDisabled(portKinds[2]);
    } else {
        for (int i = 1; i <= 2; ++i) {
            portKinds[size_t(i)].Clear();
            if (t != 25) FillZ4rOwnKind(portKinds[size_t(i)], t);
        }
    }
    parent.SelectByData(s().parentId);
    sampleRate.SelectByData(s().globalSetup.system.sampleRate);
    SelectPorts(s());
    portLayouts[0].enabled = t >= 25 && t <= 28;
    ethernet.Fill(s().ethernetSetup);
}

std::optional<std::u16string> CSiltaLsZ4rModel::ValidateOffline() {
    return EthernetBytesRefusal(ethernet);
}

void CSiltaLsZ4rModel::StoreOffline() {
    s().parentId = parent.Gathered(s().parentId);
    GatherPortsAndClock();
    GatherEthernet();
}

// ---- User actions.

void CSiltaLsZ4rModel::OnSelect(int id) {
    if (id == portKinds[1].id) return OnAesPortAChanged();
    if (id == portKinds[2].id) return OnAesPortBChanged();
    if (id == ids.id || id == parent.id) return ApplyEthernetSetupMode();
    if (id == ethernet.mode.id) {
        ApplyEthernetSetupMode();
        ethernet.UpdateLocks();
    }
}

// ---- Rules.

void CSiltaLsZ4rModel::FillCommonLists() {
    const DeviceTypeCode t = s().typeCode;
    typeText.text = std::u16string(GetDeviceTypeName(t));
    FillIdList(ids);
    FillParentIdList(parent);
    FillSampleRateList(sampleRate, 6);
    FillClockList(clock, ClockCoding::kAutoIntBnc);
    clock.SelectByData(s().clockSource);
    FillZ4rOwnKind(portKinds[0], t);
    FillZ4rAllLayouts(portLayouts[0]);
    portKinds[0].enabled = false;
    portLayouts[0].enabled = false;
    FillZ4rAesKinds(portKinds[1], t);
    FillZ4rAesKinds(portKinds[2], t);
}

// Ports 0, 1 and 2 in order: port A's kind rebuilds port B's list before B's kind is chosen.
void CSiltaLsZ4rModel::SelectPorts(const CSiltaLocalSettings& from) {
    portKinds[0].SelectByData(from.modules[0].kind);
    portLayouts[0].SelectByData(from.modules[0].layout);
    portKinds[1].SelectByData(from.modules[1].kind);
    OnAesPortAChanged();
    portLayouts[1].SelectByData(from.modules[1].layout);
    portKinds[2].SelectByData(from.modules[2].kind);
    OnAesPortBChanged();
    portLayouts[2].SelectByData(from.modules[2].layout);
}

// After a Paste: a pasted kind or layout its list lacks shows no selection and goes out as
// pasted, so it is named before any Write.
void CSiltaLsZ4rModel::NamePortsKeptAsPasted() {
    static constexpr std::array<std::u16string_view, 3> kCaptions = {u"Device", u"AES port A", u"AES port B"};
    std::vector<CLsKeptPortValue> kinds;
    std::vector<CLsKeptPortValue> layouts;
    for (size_t i = 0; i < portKinds.size(); ++i) {
        const CSiltaModuleCode& code = s().modules[i];
        const std::u16string caption(kCaptions[i]);
        if (!portKinds[i].HasSelection())
            kinds.push_back({caption, code.kind});
        else if (!portLayouts[i].HasSelection())
            layouts.push_back({caption, code.layout});
    }
    AddRepair(LsField::kPortModules, NameKindsKeptAsPasted(kinds));
    AddRepair(LsField::kPortModules, NameLayoutsKeptAsPasted(layouts));
}

void CSiltaLsZ4rModel::OnAesPortAChanged() {
    const std::optional<uint8_t> kindA = z4r_Selected(portKinds[1]);
    portLayouts[1].enabled = kindA != z4r_kDisabledKind;
    Z4rLayoutListForKind(portLayouts[1], kindA, Z4rAesPort::kA);
    // Without a kind on port A (a value its list lacks) port B keeps what it has.
    if (!kindA) return;
    const bool online = mode() != LsMode::kOffline;
    CLsList& kindsB = portKinds[2];
    if (Z4rPortALocksPortB(kindA)) {
        if (kindsB.items.size() != 1) FillZ4rOwnKind(kindsB, s().typeCode);
        kindsB.selected = 0;
        OnAesPortBChanged();
        if (online) {
            masterPriority.checked = false;
            masterPriority.enabled = false;
        }
    } else {
        if (kindsB.items.size() != 2) FillZ4rGenericOrDisabled(kindsB);
        kindsB.SelectByData(z4r_kDisabledKind);
        OnAesPortBChanged();
        if (online) masterPriority.enabled = true;
    }
}

void CSiltaLsZ4rModel::OnAesPortBChanged() {
    const std::optional<uint8_t> kindB = z4r_Selected(portKinds[2]);
    portLayouts[2].enabled = kindB != z4r_kDisabledKind;
    Z4rLayoutListForKind(portLayouts[2], kindB, Z4rAesPort::kB);
}

void CSiltaLsZ4rModel::ApplyEthernetSetupMode() {
    const bool offline = mode() == LsMode::kOffline;
    if (!offline && !ids.HasSelection()) return;  // no ID to derive from
    ethernet.ApplyMode(offline ? s().id : ids.SelectedData(), s().typeCode, parent.SelectedData());
}

void CSiltaLsZ4rModel::GatherPortsAndClock() {
    CSiltaLocalSettings& r = s();
    r.clockSource = clock.Gathered(r.clockSource);
    for (int i = 0; i < 3; ++i) {
        CSiltaModuleCode& code = r.modules[size_t(i)];
        code.kind = portKinds[size_t(i)].Gathered(code.kind);
        code.layout = portLayouts[size_t(i)].Gathered(code.layout);
    }
}

void CSiltaLsZ4rModel::GatherEthernet() {
    ethernet.Gather(s().ethernetSetup);
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsZ4rModel(LsEditorKind) {
    return std::make_unique<CSiltaLsZ4rModel>();
}

}  // namespace silta
