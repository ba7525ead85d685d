#include "client/localsettings/logic/z4r/z4r_model.h"

#include <charconv>
#include <string>

#include "client/localsettings/logic/z4r/z4r_port_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {
namespace {

constexpr uint8_t z4r_kDisabledKind = 254;
constexpr uint8_t z4r_kManual = 2;
constexpr int z4r_kEthernetIds[14] = {2830, 2831, 2832, 2834, 2842, 2840, 2838, 2836,
                                      2854, 2852, 2850, 2848, 2846, 2844};

std::optional<uint8_t> z4r_Selected(const CLsList& list) {
    return list.HasSelection() ? std::optional<uint8_t>(list.SelectedData()) : std::nullopt;
}

// A list without a selection writes back what was read when it does not offer that value.
uint8_t z4r_Gathered(const CLsList& list, uint8_t stored) {
    if (list.HasSelection()) return list.SelectedData();
    return list.IndexOfData(stored) < 0 ? stored : uint8_t(255);
}

std::u16string z4r_ByteText(uint8_t value) {
    std::u16string text;
    for (char c : std::to_string(unsigned(value))) text += char16_t(c);
    return text;
}

std::optional<uint8_t> z4r_ParseByte(const std::u16string& text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        ascii += char(c);
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ascii.empty() || ec != std::errc() || end != ascii.data() + ascii.size() || value > 255) return std::nullopt;
    return uint8_t(value);
}

}  // namespace

CSiltaZ4rLsModel::CSiltaZ4rLsModel() {
    Register(ids, masterPriority, parent, sampleRate, clock, ethernetMode);
    for (int i = 0; i < 3; ++i) Register(portKinds[size_t(i)], portLayouts[size_t(i)]);
    for (int i = 0; i < 14; ++i) {
        ethernetBytes[size_t(i)] = CLsByteEdit(z4r_kEthernetIds[i], LsField::kEthernetSetup);
        Register(ethernetBytes[size_t(i)]);
    }
    UseIdList(ids);
    // No undefined-ID repair here: an ID the list lacks leaves it without a selection.
    hasUndefinedRepairs = false;
}

// ---- Online.

void CSiltaZ4rLsModel::FillControls() {
    FillCommonLists();
    masterPriority.checked = s().masterPriority != 0;
    UpdatePasteButton();
    SelectPorts(s());
    ids.SelectByData(s().id);
    parent.SelectByData(s().parentId);
    SelectSampleRate(sampleRate, u"Unsupported sample rate value found. Using default value.");
    if (!ethernetMode.SelectByData(s().ethernetSetup.mode)) ethernetMode.SelectByData(1);
    ShowEthernet(s().ethernetSetup);
    UpdateEthernetFieldLocks();
}

void CSiltaZ4rLsModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    for (CLsControl* c : std::initializer_list<CLsControl*>{&ids, &parent, &sampleRate, &clock, &ethernetMode})
        c->enabled = false;
    for (CLsByteEdit& edit : ethernetBytes) edit.enabled = false;
}

bool CSiltaZ4rLsModel::CheckBeforeWrite() {
    for (const CLsByteEdit& edit : ethernetBytes) {
        if (!z4r_ParseByte(edit.text)) {
            host().Message(u"Please enter an integer between 0 and 255.", kLsOk | kLsIconWarning);
            return false;
        }
    }
    return true;
}

void CSiltaZ4rLsModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority.checked ? 1 : 0;
    r.parentId = z4r_Gathered(parent, r.parentId);
    r.globalSetup.system.sampleRate = sampleRate.SelectedData(r.globalSetup.system.sampleRate);
    // A card satellite never carries System Ethernet.
    r.globalSetup.system.systemEthernet = 0;
    GatherPortsAndClock();
    (void)GatherEthernet();
}

void CSiltaZ4rLsModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    // A network write carries none of these fields: network mode pastes nothing.
    if (mode() != LsMode::kDevice) return;
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    masterPriority.checked = source.masterPriority != 0;
    parent.SelectByData(source.parentId);
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    clock.SelectByData(source.clockSource);
    SelectPorts(source);
    ethernetMode.SelectByData(source.ethernetSetup.mode);
    ShowEthernet(source.ethernetSetup);
    UpdateEthernetFieldLocks();
}

// ---- Offline.

void CSiltaZ4rLsModel::FillOffline() {
    const DeviceTypeCode t = s().typeCode;
    FillCommonLists();
    // In a Tova configuration the parent is the configuration's; elsewhere master priority is.
    masterPriority.checked = s().masterPriority != 0;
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
    ethernetMode.SelectByData(s().ethernetSetup.mode);
    ShowEthernet(s().ethernetSetup);
    UpdateEthernetFieldLocks();
}

std::optional<std::u16string> CSiltaZ4rLsModel::ValidateOffline() {
    for (const CLsByteEdit& edit : ethernetBytes)
        if (!z4r_ParseByte(edit.text)) return u"Please enter an integer between 0 and 255.";
    return std::nullopt;
}

void CSiltaZ4rLsModel::StoreOffline() {
    s().parentId = z4r_Gathered(parent, s().parentId);
    GatherPortsAndClock();
    (void)GatherEthernet();
}

// ---- User actions.

void CSiltaZ4rLsModel::OnSelect(int id) {
    if (id == portKinds[1].id) return OnAesPortAChanged();
    if (id == portKinds[2].id) return OnAesPortBChanged();
    if (id == ids.id || id == parent.id) return ApplyEthernetSetupMode();
    if (id == ethernetMode.id) {
        ApplyEthernetSetupMode();
        UpdateEthernetFieldLocks();
    }
}

// ---- Rules.

void CSiltaZ4rLsModel::FillCommonLists() {
    const DeviceTypeCode t = s().typeCode;
    typeText.text = std::u16string(GetDeviceTypeName(t));
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    parent.Clear();
    parent.Add(u"None", 255);
    for (uint8_t id = 0; id < 24; ++id) parent.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    sampleRate.Clear();
    for (uint8_t rate = 0; rate < 6; ++rate) sampleRate.Add(std::u16string(GetSampleRateName(rate)), rate);
    clock.Clear();
    clock.Add(u"Auto", 0);
    clock.Add(u"Int", 1);
    clock.Add(u"BNC", 2);
    clock.SelectByData(s().clockSource);
    FillZ4rOwnKind(portKinds[0], t);
    FillZ4rAllLayouts(portLayouts[0]);
    portKinds[0].enabled = false;
    portLayouts[0].enabled = false;
    FillZ4rAesKinds(portKinds[1], t);
    FillZ4rAesKinds(portKinds[2], t);
    ethernetMode.Clear();
    ethernetMode.Add(u"Auto 24x24", 0);
    ethernetMode.Add(u"Auto 24x8", 1);
    ethernetMode.Add(u"Manual", z4r_kManual);
}

// Ports 0, 1 and 2 in order: port A's kind rebuilds port B's list before B's kind is chosen.
void CSiltaZ4rLsModel::SelectPorts(const CSiltaLocalSettings& from) {
    portKinds[0].SelectByData(from.modules[0].kind);
    portLayouts[0].SelectByData(from.modules[0].layout);
    portKinds[1].SelectByData(from.modules[1].kind);
    OnAesPortAChanged();
    portLayouts[1].SelectByData(from.modules[1].layout);
    portKinds[2].SelectByData(from.modules[2].kind);
    OnAesPortBChanged();
    portLayouts[2].SelectByData(from.modules[2].layout);
}

void CSiltaZ4rLsModel::OnAesPortAChanged() {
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

void CSiltaZ4rLsModel::OnAesPortBChanged() {
    const std::optional<uint8_t> kindB = z4r_Selected(portKinds[2]);
    portLayouts[2].enabled = kindB != z4r_kDisabledKind;
    Z4rLayoutListForKind(portLayouts[2], kindB, Z4rAesPort::kB);
}

void CSiltaZ4rLsModel::ApplyEthernetSetupMode() {
    if (!ethernetMode.HasSelection()) return;
    const bool offline = mode() == LsMode::kOffline;
    if (!offline && !ids.HasSelection()) return;  // no ID to derive from
    const uint8_t n = offline ? s().id : ids.SelectedData();
    const uint8_t p = parent.SelectedData();
    Ipv4Bytes address{};
    Ipv4Bytes mask{};
    MacBytes mac{};
    for (int i = 0; i < 4; ++i) {
        address[size_t(i)] = z4r_ParseByte(ethernetBytes[size_t(i)].text).value_or(0);
        mask[size_t(i)] = z4r_ParseByte(ethernetBytes[size_t(4 + i)].text).value_or(0);
    }
    const DeviceTypeCode t = s().typeCode;
    switch (ethernetMode.SelectedData()) {
        case 0: FillAutoEthernetAddress24x24(n, t, p, &address, &mask, &mac); break;
        case 1: FillAutoEthernetAddress24x8(n, t, p, &address, &mask, &mac); break;
        default: FillAutoEthernetAddress24x24(n, t, p, nullptr, nullptr, &mac); break;
    }
    // Only the derived bytes change; a byte being typed elsewhere keeps its text.
    switch (ethernetMode.SelectedData()) {
        case 0:
            for (int i : {2, 3}) {
                ethernetBytes[size_t(i)].text = z4r_ByteText(address[size_t(i)]);
                ethernetBytes[size_t(4 + i)].text = z4r_ByteText(mask[size_t(i)]);
            }
            break;
        case 1:
            ethernetBytes[3].text = z4r_ByteText(address[3]);
            ethernetBytes[7].text = z4r_ByteText(mask[3]);
            break;
        default: break;
    }
    ethernetBytes[12].text = z4r_ByteText(mac[4]);
    ethernetBytes[13].text = z4r_ByteText(mac[5]);
}

void CSiltaZ4rLsModel::UpdateEthernetFieldLocks() {
    if (!ethernetMode.HasSelection()) return;
    const uint8_t m = ethernetMode.SelectedData();
    ethernetBytes[2].readOnly = ethernetBytes[6].readOnly = m == 0;
    ethernetBytes[3].readOnly = ethernetBytes[7].readOnly = m != z4r_kManual;
    ethernetBytes[12].readOnly = ethernetBytes[13].readOnly = true;
}

void CSiltaZ4rLsModel::ShowEthernet(const CSiltaEthernetSetup& setup) {
    for (int i = 0; i < 4; ++i) {
        ethernetBytes[size_t(i)].text = z4r_ByteText(setup.address[size_t(i)]);
        ethernetBytes[size_t(4 + i)].text = z4r_ByteText(setup.mask[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) ethernetBytes[size_t(8 + i)].text = z4r_ByteText(setup.mac[size_t(i)]);
}

void CSiltaZ4rLsModel::GatherPortsAndClock() {
    CSiltaLocalSettings& r = s();
    r.clockSource = z4r_Gathered(clock, r.clockSource);
    for (int i = 0; i < 3; ++i) {
        CSiltaModuleCode& code = r.modules[size_t(i)];
        code.kind = z4r_Gathered(portKinds[size_t(i)], code.kind);
        code.layout = z4r_Gathered(portLayouts[size_t(i)], code.layout);
    }
}

bool CSiltaZ4rLsModel::GatherEthernet() {
    CSiltaEthernetSetup& e = s().ethernetSetup;
    e.mode = z4r_Gathered(ethernetMode, e.mode);
    bool all = true;
    auto take = [&](int index, uint8_t& byte) {
        if (std::optional<uint8_t> v = z4r_ParseByte(ethernetBytes[size_t(index)].text)) {
            byte = *v;
        } else {
            all = false;
        }
    };
    for (int i = 0; i < 4; ++i) {
        take(i, e.address[size_t(i)]);
        take(4 + i, e.mask[size_t(i)]);
    }
    for (int i = 0; i < 6; ++i) take(8 + i, e.mac[size_t(i)]);
    return all;
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeZ4rLsModel(LsEditorKind) {
    return std::make_unique<CSiltaZ4rLsModel>();
}

}  // namespace silta
