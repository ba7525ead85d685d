#include "client/localsettings/logic/generic/generic_model.h"

#include <string>

#include "client/localsettings/logic/generic/generic_port_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t gen_kDisabled = 255;
constexpr uint8_t gen_kBnc = 2;

std::u16string gen_Number(unsigned n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    return text;
}

// A list the person never set to a value writes back what was read when the list does not
// offer that value: a device setting this editor cannot show is kept, not made undefined.
uint8_t gen_Gathered(const CLsList& list, uint8_t stored) {
    if (list.HasSelection()) return list.SelectedData();
    return list.IndexOfData(stored) < 0 ? stored : uint8_t(255);
}

}  // namespace

CSiltaGenericLsModel::CSiltaGenericLsModel() {
    Register(ids, masterPriority, sampleRate, clock, termination, ethernetSystemBox, localEthernet,
             ethernetNote, rs485Input, videoA, videoB, systemEthernet, inputsInfo);
    for (int i = 0; i < 4; ++i) Register(rs485Channels[i], rs485Modes[i], portKinds[i], portLayouts[i]);
    UseIdList(ids);
    ethernetNote.text = u"Ethernet uses video channels 2 and 3: enable \"System Ethernet\" in all other devices.";
}

// ---- Online.

bool CSiltaGenericLsModel::HasUndefinedRepairs() const { return !IsAnalogSatelliteType(settings().typeCode); }

void CSiltaGenericLsModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = 1;
    if (r.typeCode == kGenericKw57eType || r.typeCode == kGenericGhg75eType || r.typeCode == kKw1neType)
        r.clockSource = 0;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 0;
    for (CSiltaRs485Port& port : r.rs485.ports) port = CSiltaRs485Port{gen_kDisabled, 0};
    r.videoA = gen_kDisabled;
    r.videoB = gen_kDisabled;
    r.modules[0] = CSiltaModuleCode{0, 0};
    r.modules[1] = CSiltaModuleCode{0, 0};
    r.modules[2] = CSiltaModuleCode{0, 2};
    r.modules[3] = CSiltaModuleCode{0, 2};
}

void CSiltaGenericLsModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    if (!IsKw57Type(type())) return;
    static constexpr const char16_t* kNames[4] = {u" A", u" B", u" C", u" D"};
    for (int i = 0; i < kGenericPortRows; ++i) {
        CSiltaModuleCode& code = s().modules[size_t(i)];
        if (code.kind == 255 || code.layout == 255) {
            code = CSiltaModuleCode{0, 2};
            items.emplace_back(kNames[i]);
        }
    }
}

void CSiltaGenericLsModel::FillControls() {
    const DeviceTypeCode t = type();
    const bool analog = IsAnalogSatelliteType(t);
    ApplyLayout(false);
    FillIdList();
    UpdatePasteButton();
    FillSampleRates(false);
    FillClock();
    if (t == kGenericKw57eType || t == kGenericGhg75eType || t == kKw1neType) {
        termination.checked = s().termination != 0;
    } else {
        termination.enabled = false;
    }
    FillRs485(false);
    FillVideo(false);
    FillPorts(false);
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    localEthernet.enabled = t == kKw1neType;
    if (!analog) {
        localEthernet.checked = t == kKw1neType && s().ethernet != 0;
        systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
        FillRs485(true);
        if (t != kKw1neType) {
            videoA.SelectByData(s().videoA);
            videoB.SelectByData(s().videoB);
        }
        RebuildPortChannelLists();
        UpdateInputsInfo();
        masterPriority.checked = s().masterPriority != 0;
    }
    typeText.text = std::u16string(GetDeviceTypeName(t));
}

void CSiltaGenericLsModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    ids.enabled = false;
    sampleRate.enabled = false;
    clock.enabled = false;
    termination.enabled = false;
    for (int i = 0; i < kGenericPortRows; ++i) {
        portKinds[size_t(i)].enabled = false;
        portLayouts[size_t(i)].enabled = false;
    }
}

void CSiltaGenericLsModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    const DeviceTypeCode t = type();
    const bool analog = IsAnalogSatelliteType(t);
    if (!analog) r.masterPriority = masterPriority.checked ? 1 : 0;
    r.globalSetup.system.sampleRate = sampleRate.SelectedData(r.globalSetup.system.sampleRate);
    if (HasClockSourceSetup(t)) {
        r.clockSource = gen_Gathered(clock, r.clockSource);
        r.termination = termination.checked ? 1 : 0;
    }
    if (t == kKw1neType) r.ethernet = localEthernet.checked ? 1 : 0;
    r.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    if (!analog) {
        if (t != kKw1neType) {
            r.videoA = videoA.SelectedData();
            r.videoB = videoB.SelectedData();
        }
        GatherRs485(4);
    }
    GatherPorts(WrittenPortRows());
}

void CSiltaGenericLsModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    const DeviceTypeCode t = type();
    rs485Input.SelectByData(source.rs485.input);
    RebuildPortChannelLists();
    const int rs485Rows = std::min(GetRs485PortCount(t), 4);
    for (int i = 0; i < rs485Rows; ++i) {
        rs485Channels[size_t(i)].SelectByData(source.rs485.ports[size_t(i)].channel);
        rs485Modes[size_t(i)].SelectByData(source.rs485.ports[size_t(i)].mode);
        OnPortChannelChanged(i);
    }
    if (HasFirstVideoSetting(t)) videoA.SelectByData(source.videoA);
    if (HasSecondVideoSetting(t)) videoB.SelectByData(source.videoB);
    if (mode() == LsMode::kDevice) {
        if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
        if (!IsAnalogSatelliteType(t)) masterPriority.checked = source.masterPriority != 0;
        if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
            sampleRate.SelectByData(source.globalSetup.system.sampleRate);
        if (HasClockSourceSetup(t)) {
            clock.SelectByData(source.clockSource);
            termination.checked = source.termination != 0;
        }
        if (HasDeviceEthernetSwitch(t)) localEthernet.checked = source.ethernet != 0;
        if (IsRingNodeTypeOrGenericFx(t)) systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
        const int ports = std::min(sourcePortCount, kGenericPortRows);
        for (int i = 0; i < ports; ++i) {
            portKinds[size_t(i)].SelectByData(source.modules[size_t(i)].kind);
            RebuildIoConfigurationList(i);
            portLayouts[size_t(i)].SelectByData(source.modules[size_t(i)].layout);
        }
        if (SupportsEmulationMode(t) || HasMadiPorts(t)) s().emulation = source.emulation;
    }
    UpdateInputsInfo();
}

// ---- Offline.

void CSiltaGenericLsModel::FillOffline() {
    const DeviceTypeCode t = type();
    const bool analog = IsAnalogSatelliteType(t);
    ApplyLayout(true);
    typeText.text = std::u16string(GetDeviceTypeName(t));
    // The configuration dialog owns the ID, master priority, sample rate and System Ethernet.
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillSampleRates(true);
    sampleRate.SelectByData(s().globalSetup.system.sampleRate);
    sampleRate.enabled = false;
    FillClock();
    if (HasClockSourceSetup(t) && !analog && s().masterPriority == 0) clock.MarkItem(gen_kBnc);
    if (t == kGenericKw57eType || t == kGenericGhg75eType || t == kKw1neType) {
        termination.checked = s().termination != 0;
    } else {
        termination.enabled = false;
    }
    localEthernet.checked = s().ethernet != 0;
    localEthernet.enabled = t == kKw1neType;
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    systemEthernet.enabled = false;
    FillRs485(false);
    FillRs485(true);
    RebuildPortChannelLists();
    FillVideo(true);
    FillPorts(true);
    UpdateInputsInfo();
    RefreshTips();
}

void CSiltaGenericLsModel::RefreshTips() {
    const DeviceTypeCode t = type();
    clock.tip.clear();
    if (HasClockSourceSetup(t) && !IsAnalogSatelliteType(t) && s().masterPriority == 0 &&
        clock.HasSelection() && clock.SelectedData() == gen_kBnc)
        clock.tip = u"Clock source BNC is not available if 'Master priority' flag is not set.";
    const CSiltaSystemSetup& system = s().globalSetup.system;
    for (CLsList* video : {&videoA, &videoB}) {
        video->tip.clear();
        const uint8_t d = video->SelectedData();
        if (IsVideoChannelAllowed(system, d)) continue;
        video->tip = system.systemEthernet && (d == 1 || d == 2)
                         ? u"For enabled System Ethernet video channels 2 and 3 are not available."
                         : u"Video channel is not available.";
    }
}

std::optional<std::u16string> CSiltaGenericLsModel::ValidateOffline() {
    const DeviceTypeCode t = type();
    // The analog satellites have no master priority to set: their BNC clock is never a conflict.
    if (HasClockSourceSetup(t) && !IsAnalogSatelliteType(t) && s().masterPriority == 0 &&
        clock.HasSelection() && clock.SelectedData() == gen_kBnc)
        return u"Clock source BNC is not compatible with not set master priority flag.";
    const CSiltaSystemSetup& system = s().globalSetup.system;
    auto refused = [&](const CLsList& video) -> std::optional<std::u16string> {
        const uint8_t d = video.SelectedData();
        if (IsVideoChannelAllowed(system, d)) return std::nullopt;
        if (system.systemEthernet && (d == 1 || d == 2))
            return u"Video channels 2 and 3 are disabled if System Ethernet is on.";
        return u"Selected video channel is not available.";
    };
    if (HasFirstVideoSetting(t)) {
        if (auto message = refused(videoA)) return message;
    }
    if (HasSecondVideoSetting(t)) {
        if (auto message = refused(videoB)) return message;
    }
    return std::nullopt;
}

void CSiltaGenericLsModel::StoreOffline() {
    CSiltaLocalSettings& r = s();
    const DeviceTypeCode t = type();
    if (t == kKw1neType) r.ethernet = localEthernet.checked ? 1 : 0;
    if (HasClockSourceSetup(t)) r.clockSource = gen_Gathered(clock, r.clockSource);
    if (SupportsSystemEthernet(t)) r.termination = termination.checked ? 1 : 0;
    r.rs485.input = rs485Input.SelectedData();
    int rs485Rows = 2;
    if (IsKw57Type(t) || t == kKw1neType) rs485Rows = 4;
    if (IsGenericZ4BaseType(t)) rs485Rows = 0;
    for (int i = 0; i < rs485Rows; ++i) {
        CSiltaRs485Port& port = r.rs485.ports[size_t(i)];
        port.channel = rs485Channels[size_t(i)].SelectedData();
        port.mode = rs485Modes[size_t(i)].SelectedData(port.mode);
    }
    if (HasFirstVideoSetting(t)) r.videoA = videoA.SelectedData();
    if (HasSecondVideoSetting(t)) r.videoB = videoB.SelectedData();
    GatherPorts(WrittenPortRows());
}

// ---- User actions.

void CSiltaGenericLsModel::OnSelect(int id) {
    if (id == rs485Input.id) {
        RebuildPortChannelLists();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (id == rs485Channels[size_t(i)].id) return OnPortChannelChanged(i);
        if (id == portKinds[size_t(i)].id) return RebuildIoConfigurationList(i);
        if (id == portLayouts[size_t(i)].id) return UpdateInputsInfo();
    }
    if (id == ids.id) UpdateInputsInfo();
}

void CSiltaGenericLsModel::OnCheck(int id) {
    if (id == systemEthernet.id && mode() != LsMode::kOffline) OnSystemEthernetClicked();
}

// ---- Rules.

void CSiltaGenericLsModel::ApplyLayout(bool offline) {
    layout_ = GenericLayoutFor(type(), offline);
    masterPriority.visible = layout_.masterPriority;
    clock.visible = layout_.clockRow;
    termination.visible = layout_.clockRow && layout_.termination;
    ethernetSystemBox.visible = layout_.ethernetGroup && layout_.ethernetSystemBox;
    // The box edits nothing; types that show it have no other use for it either.
    ethernetSystemBox.enabled = false;
    localEthernet.visible = layout_.ethernetGroup;
    ethernetNote.visible = layout_.ethernetGroup;
    rs485Input.visible = layout_.rs485Group;
    for (int i = 0; i < 4; ++i) {
        const bool row = layout_.rs485Group && (i < 2 || layout_.rs485Rows34);
        rs485Channels[size_t(i)].visible = row;
        rs485Modes[size_t(i)].visible = row;
        const bool port = layout_.portGroup && (i < 2 || layout_.portRowsCD);
        portKinds[size_t(i)].visible = port;
        portLayouts[size_t(i)].visible = port;
    }
    videoA.visible = layout_.videoGroup && layout_.videoIn;
    videoB.visible = layout_.videoGroup && layout_.videoOut;
    systemEthernet.visible = layout_.systemEthernet && (layout_.videoGroup || layout_.systemEthernetInEthernetGroup);
    inputsInfo.visible = layout_.portGroup && layout_.inputsInfo;
}

void CSiltaGenericLsModel::FillIdList() {
    ids.Clear();
    const DeviceTypeCode t = type();
    const bool withNoId = mode() == LsMode::kNetwork || IsAnalogSatelliteType(t);
    const uint8_t count = t == kGenericGhg75eType && !withNoId ? 2 : 24;
    for (uint8_t id = 0; id < count; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    if (withNoId) ids.Add(u"No ID", CSiltaLocalSettings::kNoId);
}

void CSiltaGenericLsModel::FillSampleRates(bool sixRates) {
    sampleRate.Clear();
    uint8_t count = 4;
    if (sixRates) count = 6;
    else if (type() == 0 || type() == 3) count = 2;  // the TN6A and TN6B run at 44.1 or 48 kHz
    for (uint8_t rate = 0; rate < count; ++rate) sampleRate.Add(std::u16string(GetSampleRateName(rate)), rate);
}

void CSiltaGenericLsModel::FillClock() {
    clock.Clear();
    if (!HasClockSourceSetup(type())) {
        clock.enabled = false;
        return;
    }
    clock.Add(u"Auto", 0);
    clock.Add(u"Int", 1);
    clock.Add(u"BNC", gen_kBnc);
    clock.SelectByData(s().clockSource);
}

// `showStored` false: the lists; true: the stored selections.
void CSiltaGenericLsModel::FillRs485(bool showStored) {
    const CSiltaRs485Setup& rs = s().rs485;
    if (!showStored) {
        const CSiltaSystemSetup& system = s().globalSetup.system;
        rs485Input.Clear();
        for (uint8_t g = 0; g < 8; ++g) {
            const bool fits = system.digicoControl ? (g == 6 && system.systemEthernet != 0)
                                                   : system.serialChannels >= 8 - g;
            if (fits) rs485Input.Add(u"Channel " + gen_Number(4u * g + 1) + u"-" + gen_Number(4u * g + 4), g);
        }
        rs485Input.Add(u"Disabled", gen_kDisabled);
        const DeviceTypeCode t = type();
        for (int i = 0; i < 4; ++i) {
            CLsList& modes = rs485Modes[size_t(i)];
            modes.Clear();
            modes.Add(u"RS485", 0);
            modes.Add(u"RS422", 1);
            const bool rowDisabled = IsGenericZ4BaseType(t) || (IsGenericTn6Type(t) && i >= 2);
            if (rowDisabled) {
                rs485Channels[size_t(i)].enabled = false;
                modes.enabled = false;
            }
        }
        return;
    }
    rs485Input.SelectByData(rs.input);
    for (int i = 0; i < 4; ++i) {
        CLsList& channels = rs485Channels[size_t(i)];
        CLsList& modes = rs485Modes[size_t(i)];
        channels.Clear();
        for (uint8_t c = 0; c < 32; ++c) channels.Add(u"Channel " + gen_Number(c + 1u), c);
        channels.Add(u"Disabled", gen_kDisabled);
        channels.SelectByData(rs.ports[size_t(i)].channel);
        if (rs.ports[size_t(i)].channel == gen_kDisabled) {
            modes.SelectByData(0);
            modes.enabled = false;
        } else {
            modes.SelectByData(rs.ports[size_t(i)].mode);
        }
    }
}

void CSiltaGenericLsModel::RebuildPortChannelLists() {
    const DeviceTypeCode t = type();
    if (t >= 10 && t <= 31 && !(t >= 15 && t <= 17) && t != 25) return;
    const CSiltaSystemSetup& system = s().globalSetup.system;
    const uint8_t group = rs485Input.SelectedData();
    for (int i = 0; i < 4; ++i) {
        CLsList& channels = rs485Channels[size_t(i)];
        const uint8_t remembered = channels.SelectedData();
        channels.Clear();
        for (uint8_t c = 0; c < 32; ++c) {
            const bool fits = system.digicoControl ? (c >= 24 && c <= 27 && system.systemEthernet != 0)
                                                   : 4 * system.serialChannels >= 32 - c;
            const bool taken = group != gen_kDisabled && c == 4 * group + i;
            if (fits && !taken) channels.Add(u"Channel " + gen_Number(c + 1u), c);
        }
        channels.Add(u"Disabled", gen_kDisabled);
        if (channels.SelectByData(remembered) && remembered != gen_kDisabled) continue;
        if (remembered != gen_kDisabled || !channels.HasSelection()) {
            channels.SelectByData(gen_kDisabled);
            MarkChanged();
        }
        rs485Modes[size_t(i)].enabled = false;
    }
}

void CSiltaGenericLsModel::OnPortChannelChanged(int row) {
    rs485Modes[size_t(row)].enabled = rs485Channels[size_t(row)].SelectedData() != gen_kDisabled;
}

void CSiltaGenericLsModel::FillVideo(bool offline) {
    const DeviceTypeCode t = type();
    const CSiltaSystemSetup& system = s().globalSetup.system;
    for (CLsList* video : {&videoA, &videoB}) {
        video->Clear();
        for (uint8_t v = 0; v < 3; ++v) {
            if (!offline && !IsVideoChannelAllowed(system, v)) continue;
            video->Add(u"Channel " + gen_Number(v + 1u), v);
            if (offline && !IsVideoChannelAllowed(system, v)) video->MarkItem(v);
        }
        video->Add(u"Disabled", gen_kDisabled);
    }
    if (offline) {
        videoA.enabled = HasFirstVideoSetting(t);
        videoB.enabled = HasSecondVideoSetting(t);
        if (videoA.enabled) videoA.SelectByData(s().videoA);
        if (videoB.enabled) videoB.SelectByData(s().videoB);
        return;
    }
    if (IsGenericTn6AType(t)) videoB.enabled = false;
    if (IsGenericTn6Type(t) && !IsGenericTn6AType(t)) videoA.enabled = false;
    if (t == kKw1neType || IsGenericZ4BaseType(t)) {
        videoA.enabled = false;
        videoB.enabled = false;
    }
}

void CSiltaGenericLsModel::FillPorts(bool offline) {
    const DeviceTypeCode t = type();
    for (int i = 0; i < kGenericPortRows; ++i) {
        CLsList& kinds = portKinds[size_t(i)];
        CLsList& layouts = portLayouts[size_t(i)];
        kinds.Clear();
        layouts.Clear();
        const CSiltaModuleCode& code = s().modules[size_t(i)];
        if (IsKw57Type(t)) {
            FillGenericDeviceKinds(kinds);
            FillGenericLayouts(layouts, code.kind == 2);
            kinds.SelectByData(code.kind);
            layouts.SelectByData(code.layout);
            RebuildIoConfigurationList(i);
        } else if (IsGenericZ4BaseType(t) && i < 2) {
            FillZ4BaseDeviceKind(kinds, t);
            FillZ4BaseLayouts(layouts, t, i);
            kinds.SelectByData(code.kind);
            layouts.SelectByData(code.layout);
        } else {
            // Rows this type does not have, or a type without a port layout of its own.
            kinds.enabled = false;
            layouts.enabled = false;
        }
    }
    (void)offline;
}

void CSiltaGenericLsModel::RebuildIoConfigurationList(int row) {
    const DeviceTypeCode t = type();
    if (t >= 10 && t <= 31 && !(t >= 15 && t <= 17) && t != 25) return;  // fixed rows
    const CLsList& kinds = portKinds[size_t(row)];
    RebuildGenericLayoutList(portLayouts[size_t(row)],
                             kinds.HasSelection() ? std::optional<uint8_t>(kinds.SelectedData()) : std::nullopt);
    UpdateInputsInfo();
}

void CSiltaGenericLsModel::OnSystemEthernetClicked() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    AllocateSystemSetupChannels(r.globalSetup.system);
    r.Normalize();
    // The split may refuse System Ethernet on a full ring: show what it left.
    systemEthernet.checked = r.globalSetup.system.systemEthernet != 0;
    const uint8_t a = videoA.SelectedData();
    const uint8_t b = videoB.SelectedData();
    FillVideo(false);
    if (!videoA.SelectByData(a)) videoA.SelectByData(gen_kDisabled);
    if (!videoB.SelectByData(b)) videoB.SelectByData(gen_kDisabled);
}

void CSiltaGenericLsModel::UpdateInputsInfo() {
    unsigned restricted = 0;
    if (mode() == LsMode::kOffline) {
        restricted = unsigned(inputCount());
    } else {
        restricted = GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    }
    unsigned selected = 0;
    for (int i = 0; i < kGenericPortRows; ++i)
        selected += unsigned(GenericPortInputs(portKinds[size_t(i)], portLayouts[size_t(i)]));
    inputsInfo.text = GenericInputsInfoText(restricted, selected);
}

void CSiltaGenericLsModel::GatherRs485(int rows) {
    CSiltaRs485Setup& rs = s().rs485;
    rs.input = rs485Input.SelectedData();
    for (int i = 0; i < rows; ++i) {
        rs.ports[size_t(i)].channel = rs485Channels[size_t(i)].SelectedData();
        rs.ports[size_t(i)].mode = rs485Modes[size_t(i)].SelectedData(rs.ports[size_t(i)].mode);
    }
}

void CSiltaGenericLsModel::GatherPorts(int rows) {
    for (int i = 0; i < rows; ++i) {
        CSiltaModuleCode& code = s().modules[size_t(i)];
        code.kind = gen_Gathered(portKinds[size_t(i)], code.kind);
        code.layout = gen_Gathered(portLayouts[size_t(i)], code.layout);
    }
}

int CSiltaGenericLsModel::WrittenPortRows() {
    if (IsKw57Type(type())) return 4;
    if (IsGenericZ4BaseType(type())) return 2;
    return 0;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeGenericLsModel(LsEditorKind) {
    return std::make_unique<CSiltaGenericLsModel>();
}

}  // namespace silta
