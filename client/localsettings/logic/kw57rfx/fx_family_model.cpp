#include "client/localsettings/logic/kw57rfx/fx_family_model.h"

#include <algorithm>
#include <string>

#include "model/settings/system_setup.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

std::u16string fxNumber(unsigned v) {
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

constexpr uint8_t kFxNone = 255;
constexpr uint8_t kFxAes1991 = 0;

void fxFillCatChannels(CLsList& list, bool with64) {
    list.Clear();
    for (uint8_t n = 8; n <= (with64 ? 64 : 56); n = uint8_t(n + 8)) list.Add(fxNumber(n), n);
}

}  // namespace

CFxFamilyModel::CFxFamilyModel(CFxVariant variant) : variant_(std::move(variant)) {
    for (int r = 0; r < 4; ++r) {
        rs485Channel[size_t(r)] = CLsList(kFxIdRs485Channel[size_t(r)], LsField::kRs485);
        rs485Mode[size_t(r)] = CLsList(kFxIdRs485Mode[size_t(r)], LsField::kRs485);
    }
    for (int p = 0; p < kFxPortCount; ++p) {
        portKind[size_t(p)] = CLsList(kFxIdPortKind[size_t(p)], LsField::kPortModules);
        portLayout[size_t(p)] = CLsList(kFxIdPortLayout[size_t(p)], LsField::kPortModules);
    }
    for (int r = 0; r < 2; ++r) {
        catStandard[size_t(r)] = CLsList(kFxIdCatStandard[size_t(r)], LsField::kMadiCatStreams);
        catChannels[size_t(r)] = CLsList(kFxIdCatChannels[size_t(r)], LsField::kMadiCatStreams);
    }
    for (size_t b = 0; b < ethernetBytes.size(); ++b)
        ethernetBytes[b] = CLsByteEdit(kFxIdEthernetBytes[b], LsField::kEthernetSetup);

    Register(ids, masterPriority, sampleRate, clock, termination, rs485Input, systemEthernet, localEthernet,
             inputsInfo, ethernetMode);
    for (auto& c : rs485Channel) Register(c);
    for (auto& c : rs485Mode) Register(c);
    for (auto& c : portKind) Register(c);
    for (auto& c : portLayout) Register(c);
    for (auto& c : catStandard) Register(c);
    for (auto& c : catChannels) Register(c);
    for (auto& c : ethernetBytes) Register(c);
    UseIdList(ids);
}

const CFxLayoutTable& CFxFamilyModel::LayoutTable() const {
    return offline() ? *variant_.offlineLayouts : *variant_.layouts;
}

// ---- Filling.

void CFxFamilyModel::FillIdAndRates() {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    if (!offline()) UpdatePasteButton();
    sampleRate.Clear();
    const int rates = offline() ? 6 : variant_.rateCount;  // offline the configuration's six rates
    for (uint8_t r = 0; r < rates; ++r) sampleRate.Add(std::u16string(GetSampleRateName(r)), r);
    if (offline()) {
        sampleRate.SelectByData(s().globalSetup.system.sampleRate);
        sampleRate.enabled = false;
        masterPriority.enabled = false;
        systemEthernet.enabled = false;
    }
}

void CFxFamilyModel::FillClock() {
    clock.Clear();
    clock.Add(u"Auto", 0);
    clock.Add(u"Int", 1);
    clock.Add(u"BNC", 2);
    clock.SelectByData(s().clockSource);
    termination.checked = s().termination != 0;
    termination.enabled = false;
    if (offline()) MarkClock();
}

void CFxFamilyModel::MarkClock() { clock.MarkItem(2, s().masterPriority == 0); }

void CFxFamilyModel::RefreshClockTip() {
    const bool conflict = s().masterPriority == 0 && clock.SelectedData() == 2;
    clock.tip = conflict ? u"Clock source BNC is not available if 'Master priority' flag is not set." : u"";
}

void CFxFamilyModel::ShowBoxes() {
    localEthernet.checked = s().ethernet != 0;
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    masterPriority.checked = s().masterPriority != 0;
}

// ---- RS485.

void CFxFamilyModel::FillRs485() {
    const CSiltaSystemSetup& sys = s().globalSetup.system;
    rs485Input.Clear();
    static constexpr const char16_t* kGroups[8] = {u"Channel 1-4",   u"Channel 5-8",   u"Channel 9-12",
                                                   u"Channel 13-16", u"Channel 17-20", u"Channel 21-24",
                                                   u"Channel 25-28", u"Channel 29-32"};
    for (uint8_t g = 0; g < 8; ++g) {
        const bool fits = sys.digicoControl ? (sys.systemEthernet && g == 6) : sys.serialChannels >= 8 - g;
        if (fits) rs485Input.Add(kGroups[g], g);
    }
    rs485Input.Add(u"Disabled", kFxNone);
    rs485Input.SelectByData(s().rs485.input);
    for (int r = 0; r < 4; ++r) {
        FillRs485Channels(r, false);
        CLsList& mode = rs485Mode[size_t(r)];
        mode.Clear();
        mode.Add(u"RS485", 0);
        mode.Add(u"RS422", 1);
        const CSiltaRs485Port& port = s().rs485.ports[size_t(r)];
        rs485Channel[size_t(r)].SelectByData(port.channel);
        if (port.channel == kFxNone && !offline()) {
            mode.selected = 0;
        } else {
            mode.SelectByData(port.mode);
        }
        mode.enabled = port.channel != kFxNone;
    }
    RebuildPortChannelLists();
}

// At opening the online list leaves out only the input group's own channel, the offline list
// nothing; the full filter follows at once.
void CFxFamilyModel::FillRs485Channels(int row, bool fullFilter) {
    const CSiltaSystemSetup& sys = s().globalSetup.system;
    const uint8_t group = rs485Input.SelectedData();
    CLsList& list = rs485Channel[size_t(row)];
    list.Clear();
    for (uint8_t c = 0; c < 32; ++c) {
        const bool groupOwn = group < 8 && c == 4 * group + row;
        const bool fits = sys.digicoControl ? (sys.systemEthernet && c >= 24 && c <= 27)
                                            : 4 * sys.serialChannels >= 32 - c;
        if (fullFilter ? (groupOwn || !fits) : (groupOwn && !offline())) continue;
        list.Add(u"Channel " + fxNumber(c + 1u), c);
    }
    list.Add(u"Disabled", kFxNone);
}

void CFxFamilyModel::RebuildPortChannelLists() {
    for (int r = 0; r < 4; ++r) {
        CLsList& list = rs485Channel[size_t(r)];
        const bool had = list.HasSelection();
        const uint8_t remembered = list.SelectedData();
        FillRs485Channels(r, true);
        if (!had || !list.SelectByData(remembered)) {
            list.SelectByData(kFxNone);
            rs485Mode[size_t(r)].enabled = false;
            MarkChanged();
        }
    }
    MarkChanged();
}

void CFxFamilyModel::OnPortChannelChanged(int row) {
    rs485Mode[size_t(row)].enabled = rs485Channel[size_t(row)].SelectedData() != kFxNone;
}

// ---- Card ports.

void CFxFamilyModel::FillPorts() {
    for (int p = 0; p < kFxPortCount; ++p) {
        const CSiltaModuleCode stored = s().modules[size_t(p)];
        CLsList& kind = portKind[size_t(p)];
        CLsList& layout = portLayout[size_t(p)];
        kind.Clear();
        for (CFxItem& item : PortKinds(p)) kind.Add(std::move(item.text), item.data);
        kind.enabled = PortKindEditable(p);
        const bool quad = p == 0 && (offline() ? variant_.quadOnPortFxOffline : variant_.quadOnPortFxOnline);
        layout.Clear();
        for (uint8_t l : FxOpeningLayouts(quad, variant_.z4pDropsSixteenOut && stored.kind == 2))
            layout.Add(std::u16string(GetPortLayoutName(l)), l);
        layout.enabled = true;
        kind.SelectByData(stored.kind);
        layout.SelectByData(stored.layout);
        RebuildIoConfigurationList(p);
        if (variant_.reselectStoredLayout) layout.SelectByData(stored.layout);
    }
}

void CFxFamilyModel::RebuildIoConfigurationList(int port) {
    CLsList& layout = portLayout[size_t(port)];
    const uint8_t kind = portKind[size_t(port)].SelectedData();
    if (kind == kFxDisabledKind) {
        layout.enabled = false;
    } else {
        layout.enabled = PortLayoutEditable(port);
        const CFxLayoutList list = RebuildFxLayoutList(LayoutTable(), port, kind, layout.SelectedData());
        layout.Clear();
        for (uint8_t l : list.layouts) layout.Add(std::u16string(GetPortLayoutName(l)), l);
        layout.SelectByData(list.selected);
    }
    UpdateInputsInfo();
}

void CFxFamilyModel::PortTotals(unsigned& inputs, unsigned& outputs) const {
    inputs = outputs = 0;
    for (int p = 0; p < kFxPortCount; ++p) {
        if (portKind[size_t(p)].SelectedData() == kFxDisabledKind) continue;
        switch (portLayout[size_t(p)].SelectedData()) {
        case 0: inputs += 16; break;
        case 1: outputs += 16; break;
        case 2: case 3: inputs += 8; outputs += 8; break;
        case 4: case 5: inputs += 8; break;
        case 6: case 7: outputs += 8; break;
        default: break;
        }
    }
}

std::optional<std::u16string> CFxFamilyModel::BudgetRefusal() const {
    const unsigned limit = unsigned(GetTovaChannelLimit(offline() ? settings().globalSetup.system.sampleRate
                                                                  : sampleRate.SelectedData()));
    unsigned inputs = 0, outputs = 0;
    PortTotals(inputs, outputs);
    auto text = [&](const char16_t* what, unsigned total) {
        return variant_.budgetPrefix + u" setup is restricted to " + fxNumber(limit) + u" " + what + u".\n" +
               fxNumber(total) + u" " + what + u" is selected in total.\nPlease, change the setup the number of " +
               what + u" is in range.";
    };
    if (inputs > limit) return text(u"inputs", inputs);
    if (outputs > limit) return text(u"outputs", outputs);
    return std::nullopt;
}

bool CFxFamilyModel::CheckBudget() {
    if (std::optional<std::u16string> refusal = BudgetRefusal()) {
        host().Message(*refusal, kLsOk | kLsIconInformation);
        return false;
    }
    return true;
}

// ---- MADI Cat 2.

void CFxFamilyModel::FillCatRows() {
    for (int r = 0; r < 2; ++r) {
        const CSiltaStreamEntry& e = s().madiCatStreams.entries[size_t(2 + r)];
        CLsList& standard = catStandard[size_t(r)];
        standard.Clear();
        standard.Add(u"AES10-1991 (56/28 channels)", kFxAes1991);
        standard.Add(u"AES10-2003 (64/32 channels)", 1);
        standard.Add(u"Disabled", kFxNone);
        standard.SelectByData(e.standard);
        CLsList& channels = catChannels[size_t(r)];
        fxFillCatChannels(channels, e.standard != kFxAes1991);
        channels.SelectByData(e.channels);
        channels.enabled = e.standard != kFxNone;
    }
}

void CFxFamilyModel::OnMadiStandardChanged(int row) {
    CLsList& channels = catChannels[size_t(row)];
    const CLsList& standard = catStandard[size_t(row)];
    if (!standard.HasSelection()) return;
    const uint8_t chosen = standard.SelectedData();
    const uint8_t count = channels.SelectedData();
    if (chosen == kFxAes1991) {
        if (channels.items.size() != 7) {
            fxFillCatChannels(channels, false);
            channels.SelectByData(count == 64 ? 56 : count);
        }
        channels.enabled = true;
    } else if (chosen == kFxNone && offline()) {
        channels.enabled = false;
    } else {
        if (channels.items.size() != 8) {
            fxFillCatChannels(channels, true);
            channels.SelectByData(count);
        }
        channels.enabled = chosen != kFxNone;
    }
    UpdateInputsInfo();
}

void CFxFamilyModel::UpdateInputsInfo() {
    const unsigned limit = offline() ? unsigned(inputCount() < 0 ? 0 : inputCount())
                                     : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    unsigned inputs = 0, outputs = 0;
    PortTotals(inputs, outputs);
    if (catStandard[0].SelectedData() != kFxNone) {
        const uint8_t cat = catChannels[0].SelectedData(0);
        inputs += cat;
    }
    std::u16string text = u"Number of inputs restricted to " + fxNumber(limit);
    if (inputs != 0) text += u", currently selected " + fxNumber(inputs);
    inputsInfo.text = std::move(text);
}

// ---- Ethernet.

void CFxFamilyModel::FillEthernet() {
    ethernetMode.Clear();
    ethernetMode.Add(u"Auto 24x24", 0);
    ethernetMode.Add(u"Auto 24x8", 1);
    ethernetMode.Add(u"Manual", 2);
    if (!ethernetMode.SelectByData(s().ethernetSetup.mode) && !offline()) ethernetMode.SelectByData(1);
    std::vector<uint8_t> buffer;
    const CSiltaEthernetSetup& e = s().ethernetSetup;
    buffer.insert(buffer.end(), e.address.begin(), e.address.end());
    buffer.insert(buffer.end(), e.mask.begin(), e.mask.end());
    buffer.insert(buffer.end(), e.mac.begin(), e.mac.end());
    ShowEthernetBuffer(buffer);
    for (size_t b : {3u, 7u, 12u, 13u}) ethernetBytes[b].readOnly = true;
    UpdateEthernetFieldLocks();
}

void CFxFamilyModel::ShowEthernetBuffer(const std::vector<uint8_t>& buffer) {
    for (size_t b = 0; b < ethernetBytes.size(); ++b) ethernetBytes[b].text = fxNumber(buffer[b]);
}

std::vector<uint8_t> CFxFamilyModel::EthernetBuffer() const {
    std::vector<uint8_t> buffer(ethernetBytes.size(), 0);
    for (size_t b = 0; b < ethernetBytes.size(); ++b) {
        unsigned v = 0;
        for (char16_t ch : ethernetBytes[b].text) v = v * 10 + unsigned(ch - u'0');
        buffer[b] = uint8_t(v);
    }
    return buffer;
}

std::optional<std::u16string> CFxFamilyModel::CheckEthernetBytes() {
    for (const CLsByteEdit& edit : ethernetBytes) {
        bool ok = !edit.text.empty() && edit.text.size() <= 3;
        unsigned v = 0;
        for (char16_t ch : edit.text) {
            if (ch < u'0' || ch > u'9') ok = false;
            v = v * 10 + unsigned(ch - u'0');
        }
        if (!ok || v > 255) return u"Please enter an integer between 0 and 255.";
    }
    return std::nullopt;
}

uint8_t CFxFamilyModel::SelectedIdForEthernet() const { return offline() ? settings().id : ids.SelectedData(); }

void CFxFamilyModel::ApplyEthernetSetupMode() {
    if (!ethernetMode.HasSelection()) return;
    std::vector<uint8_t> b = EthernetBuffer();
    const uint8_t n = SelectedIdForEthernet();
    switch (ethernetMode.SelectedData()) {
    case 0:
        b[2] = uint8_t(n + 201);
        b[3] = 200;
        b[6] = b[7] = 0;
        break;
    case 1:
        b[3] = uint8_t(8 * n + 63);
        b[7] = 0;
        break;
    default: break;
    }
    b[12] = uint8_t(n + 1);
    b[13] = 0;
    ShowEthernetBuffer(b);
}

void CFxFamilyModel::UpdateEthernetFieldLocks() {
    if (!ethernetMode.HasSelection()) return;
    const uint8_t m = ethernetMode.SelectedData();
    ethernetBytes[2].readOnly = ethernetBytes[6].readOnly = m == 0;
    ethernetBytes[3].readOnly = ethernetBytes[7].readOnly = m != 2;
}

// ---- Network mode.

void CFxFamilyModel::ApplyCommonNetworkMode() {
    masterPriority.visible = false;
    masterPriority.enabled = false;
    for (CLsControl* c : std::initializer_list<CLsControl*>{&ids, &sampleRate, &clock, &ethernetMode})
        c->enabled = false;
    for (auto& c : portKind) c.enabled = false;
    for (auto& c : portLayout) c.enabled = false;
    for (auto& c : catStandard) c.enabled = false;
    for (auto& c : catChannels) c.enabled = false;
    for (auto& c : ethernetBytes) c.enabled = false;
}

// ---- Gathering.

void CFxFamilyModel::GatherOwnedFields() {
    CSiltaLocalSettings& t = s();
    t.masterPriority = masterPriority.checked ? 1 : 0;
    t.globalSetup.system.sampleRate = sampleRate.SelectedData();
    t.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
}

void CFxFamilyModel::GatherCommon() {
    CSiltaLocalSettings& t = s();
    t.clockSource = clock.SelectedData();
    t.ethernet = localEthernet.checked ? 1 : 0;
    t.rs485.input = rs485Input.SelectedData();
    for (size_t r = 0; r < 4; ++r) t.rs485.ports[r] = {rs485Channel[r].SelectedData(), rs485Mode[r].SelectedData()};
    for (size_t p = 0; p < kFxPortCount; ++p) t.modules[p] = {portKind[p].SelectedData(), portLayout[p].SelectedData()};
    for (size_t r = 0; r < 2; ++r)
        t.madiCatStreams.entries[2 + r] = {catStandard[r].SelectedData(), catChannels[r].SelectedData()};
    const std::vector<uint8_t> b = EthernetBuffer();
    CSiltaEthernetSetup& e = t.ethernetSetup;
    e.mode = ethernetMode.SelectedData();
    for (size_t i = 0; i < 4; ++i) e.address[i] = b[i];
    for (size_t i = 0; i < 4; ++i) e.mask[i] = b[4 + i];
    for (size_t i = 0; i < 6; ++i) e.mac[i] = b[8 + i];
}

// ---- Paste.

void CFxFamilyModel::PasteRs485(const CSiltaLocalSettings& source) {
    rs485Input.SelectByData(source.rs485.input);
    RebuildPortChannelLists();
    const int rows = std::min(4, GetRs485PortCount(source.typeCode));
    for (int r = 0; r < rows; ++r) {
        rs485Channel[size_t(r)].SelectByData(source.rs485.ports[size_t(r)].channel);
        rs485Mode[size_t(r)].SelectByData(source.rs485.ports[size_t(r)].mode);
        OnPortChannelChanged(r);
    }
}

void CFxFamilyModel::PasteDeviceFields(const CSiltaLocalSettings& source, int sourcePortCount) {
    masterPriority.checked = source.masterPriority != 0;
    const uint8_t rate = source.globalSetup.system.sampleRate;
    if (sampleRate.IndexOfData(rate) >= 0) sampleRate.SelectByData(rate);
    clock.SelectByData(source.clockSource);
    localEthernet.checked = source.ethernet != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    const int ports = std::min(kFxPortCount, sourcePortCount);
    for (int p = 0; p < ports; ++p) {
        portKind[size_t(p)].SelectByData(source.modules[size_t(p)].kind);
        RebuildIoConfigurationList(p);
        portLayout[size_t(p)].SelectByData(source.modules[size_t(p)].layout);
        OnPortChanged(p);
    }
    for (int r = 0; r < 2; ++r) {
        const CSiltaStreamEntry& e = source.madiCatStreams.entries[size_t(2 + r)];
        catStandard[size_t(r)].SelectByData(e.standard);
        OnMadiStandardChanged(r);
        catChannels[size_t(r)].SelectByData(e.channels);
    }
    UpdateInputsInfo();
    const CSiltaEthernetSetup& e = source.ethernetSetup;
    ethernetMode.SelectByData(e.mode);
    std::vector<uint8_t> buffer;
    buffer.insert(buffer.end(), e.address.begin(), e.address.end());
    buffer.insert(buffer.end(), e.mask.begin(), e.mask.end());
    buffer.insert(buffer.end(), e.mac.begin(), e.mac.end());
    ShowEthernetBuffer(buffer);
    UpdateEthernetFieldLocks();
}

// ---- Repairs.

void CFxFamilyModel::RepairUndefinedPort(int port, CSiltaModuleCode repaired, std::u16string item,
                                         std::vector<std::u16string>& items) {
    CSiltaModuleCode& code = s().modules[size_t(port)];
    if (code.kind != kFxNone && code.layout != kFxNone) return;
    code = repaired;
    items.push_back(std::move(item));
}

// ---- Handlers.

void CFxFamilyModel::OnSelect(int id) {
    if (id == kLsIdList) {
        UpdateInputsInfo();
        ApplyEthernetSetupMode();
        return;
    }
    if (id == kFxIdRs485Input) {
        RebuildPortChannelLists();
        return;
    }
    if (id == kFxIdEthernetMode) {
        ApplyEthernetSetupMode();
        UpdateEthernetFieldLocks();
        return;
    }
    if (id == kFxIdClock) {
        if (offline()) RefreshClockTip();
        return;
    }
    for (int r = 0; r < 4; ++r)
        if (id == kFxIdRs485Channel[size_t(r)]) return OnPortChannelChanged(r);
    for (int p = 0; p < kFxPortCount; ++p) {
        if (id == kFxIdPortKind[size_t(p)]) {
            RebuildIoConfigurationList(p);
            return OnPortChanged(p);
        }
        if (id == kFxIdPortLayout[size_t(p)]) {
            UpdateInputsInfo();
            return OnPortChanged(p);
        }
    }
    for (int r = 0; r < 2; ++r) {
        if (id == kFxIdCatStandard[size_t(r)]) return OnMadiStandardChanged(r);
        if (id == kFxIdCatChannels[size_t(r)]) return UpdateInputsInfo();
    }
}

void CFxFamilyModel::OnCheck(int id) { (void)id; }
void CFxFamilyModel::OnEdit(int id) { (void)id; }

}  // namespace silta
