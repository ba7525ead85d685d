#include "client/localsettings/logic/j47/j47_model.h"

#include <memory>

#include "client/localsettings/logic/j47/j47_tova_rows.h"
#include "model/settings/system_setup.h"
#include "model/text/script_format.h"
#include "model/traits/traits.h"

namespace silta {
namespace {

constexpr uint8_t j47_kAes1991 = 0;
constexpr uint8_t j47_kAes2003 = 1;
constexpr uint8_t j47_kStreamOff = 255;

std::u16string j47_Number(unsigned value) {
    std::u16string text;
    AppendFormat(text, u"%u", {Arg(value)});
    return text;
}

void j47_FillChannels(CLsList& list, bool aes1991) {
    list.Clear();
    for (uint8_t c = 8; c <= (aes1991 ? 56 : 64); c += 8) list.Add(j47_Number(c), c);
}

unsigned j47_LayoutInputs(uint8_t layout) {
    switch (layout) {
        case 0: return 16;
        case 2: case 3: case 4: case 5: return 8;
        default: return 0;
    }
}

unsigned j47_LayoutOutputs(uint8_t layout) {
    switch (layout) {
        case 1: return 16;
        case 2: case 3: case 6: case 7: return 8;
        default: return 0;
    }
}

}  // namespace

CSiltaJ47Model::CSiltaJ47Model(int streamEntries) : entries_(streamEntries == 8 ? 8 : 16) {
    Register(ids_, masterPriority_, rate_, clock_, termination_, rs485Input_, system_, local_, ethernetMode_);
    UseIdList(ids_);
    for (int p = 0; p < 4; ++p) {
        rs485Channel_[size_t(p)] = CLsList{j47::kIdRs485Channel[size_t(p)], LsField::kRs485};
        rs485Mode_[size_t(p)] = CLsList{j47::kIdRs485Mode[size_t(p)], LsField::kRs485};
        Register(rs485Channel_[size_t(p)], rs485Mode_[size_t(p)]);
    }
    for (size_t b = 0; b < ethernetBytes_.size(); ++b) {
        ethernetBytes_[b] = CLsByteEdit{j47::kIdEthernetBytes[b], LsField::kEthernetSetup};
        Register(ethernetBytes_[b]);
    }
    streams_.reserve(size_t(entries_));
    for (int k = 0; k < entries_; ++k) {
        streams_.push_back(Stream{CLsList{j47::kIdStandard[size_t(k)], LsField::kMadiStreams},
                                  CLsList{j47::kIdChannels[size_t(k)], LsField::kMadiStreams}});
    }
    for (Stream& st : streams_) Register(st.standard, st.channels);
    for (size_t c = 0; c < cat_.size(); ++c) {
        cat_[c] = Stream{CLsList{j47::kIdCatStandard[c], LsField::kMadiCatStreams},
                         CLsList{j47::kIdCatChannels[c], LsField::kMadiCatStreams}};
        Register(cat_[c].standard, cat_[c].channels);
    }
    for (size_t r = 0; r < rows_.size(); ++r) {
        rows_[r] = Row{CLsList{j47::kIdRowDevice[r], LsField::kPortModules},
                       CLsList{j47::kIdRowLayout[r], LsField::kPortModules}};
        Register(rows_[r].device, rows_[r].layout);
    }
    Register(budget_);
    termination_.enabled = false;  // shown only
}

// ---- Repairs of an undefined ID

void CSiltaJ47Model::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = 1;
    r.clockSource = 0;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 0;
    r.rs485.ports.fill(CSiltaRs485Port{});
    r.videoA = r.videoB = CSiltaLocalSettings::kVideoDisabled;
    for (int k = 0; k < entries_; ++k) r.madiStreams.entries[size_t(k)] = CSiltaStreamEntry{};
    for (int m = 0; m < j47::kTovaRowCount; ++m) r.modules[size_t(m)] = CSiltaModuleCode{254, 2};
    r.madiCatStreams.entries[2] = r.madiCatStreams.entries[3] = CSiltaStreamEntry{};
}

void CSiltaJ47Model::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    for (int k = 0; k < entries_; ++k) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(k)];
        if (e.standard != 255 || e.channels != 255) continue;
        e = CSiltaStreamEntry{};
        items.push_back(u" " + std::u16string(GetMadiStreamName(uint8_t(k))));
    }
}

// ---- Filling

void CSiltaJ47Model::FillControls() { Fill(false); }

void CSiltaJ47Model::FillOffline() {
    Fill(true);
    MarkOffline();
    RefreshTips();
}

void CSiltaJ47Model::Fill(bool off) {
    CSiltaLocalSettings& r = s();
    ids_.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids_.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    ids_.Add(u"No ID", 255);
    if (!off) UpdatePasteButton();

    rate_.Clear();
    for (uint8_t rate = 0; rate <= 5; ++rate) rate_.Add(std::u16string(GetSampleRateName(rate)), rate);
    clock_.Clear();
    clock_.Add(u"Auto", 0);
    clock_.Add(u"Int", 1);
    clock_.Add(u"BNC", j47::kClockBnc);
    clock_.SelectByData(r.clockSource);
    termination_.checked = r.termination != 0;

    FillRs485InputList();
    for (int p = 0; p < 4; ++p) {
        CLsList& ch = rs485Channel_[size_t(p)];
        ch.Clear();
        for (uint8_t c = 0; c < 32; ++c) {
            std::u16string text = u"Channel ";
            AppendFormat(text, u"%u", {Arg(unsigned(c) + 1)});
            ch.Add(std::move(text), c);
        }
        ch.Add(u"Disabled", 255);
        CLsList& mode = rs485Mode_[size_t(p)];
        mode.Clear();
        mode.Add(u"RS485", 0);
        mode.Add(u"RS422", 1);
    }

    for (int k = 0; k < entries_; ++k) FillStream(streams_[size_t(k)], r.madiStreams.entries[size_t(k)]);
    for (size_t c = 0; c < cat_.size(); ++c) FillStream(cat_[c], r.madiCatStreams.entries[2 + c]);
    for (size_t m = 0; m < rows_.size(); ++m) FillRow(rows_[m], r.modules[m]);

    if (off) {
        ids_.SelectByData(r.id);
        rate_.SelectByData(r.globalSetup.system.sampleRate);
    } else {
        SelectDeviceId(ids_);
        SelectSampleRate(rate_);
    }
    system_.checked = r.globalSetup.system.systemEthernet != 0;
    local_.checked = r.ethernet != 0;
    if (!off) {
        // Every opening normalises what was read, as a click on System would.
        AllocateSystemSetupChannels(r.globalSetup.system);
        r.Normalize();
    }

    rs485Input_.SelectByData(r.rs485.input);
    for (int p = 0; p < 4; ++p) {
        const CSiltaRs485Port& port = r.rs485.ports[size_t(p)];
        rs485Channel_[size_t(p)].SelectByData(port.channel);
        rs485Mode_[size_t(p)].SelectByData(port.mode);
        rs485Mode_[size_t(p)].enabled = port.channel != 255;
    }
    UpdateInputsInfo();
    RebuildPortChannelLists();
    masterPriority_.checked = r.masterPriority != 0;

    ethernetMode_.Clear();
    ethernetMode_.Add(u"Auto 24x24", 0);
    ethernetMode_.Add(u"Auto 24x8", 1);
    ethernetMode_.Add(u"Manual", 2);
    SelectEthernetMode(r.ethernetSetup.mode, !off);
    const CSiltaEthernetSetup& e = r.ethernetSetup;
    for (size_t b = 0; b < 14; ++b) {
        const uint8_t v = b < 4 ? e.address[b] : b < 8 ? e.mask[b - 4] : e.mac[b - 8];
        ethernetBytes_[b].text = j47_Number(v);
    }
    // IP byte 4, mask byte 4 and MAC bytes 5-6 start read-only.
    for (size_t b : {size_t(3), size_t(7), size_t(12), size_t(13)}) ethernetBytes_[b].readOnly = true;
    UpdateEthernetFieldLocks();
    typeText.text = std::u16string(GetDeviceTypeName(r.typeCode));

    if (off) {
        masterPriority_.enabled = rate_.enabled = false;
        system_.enabled = false;  // the configuration owns System Ethernet
    }
}

void CSiltaJ47Model::FillStream(Stream& st, CSiltaStreamEntry stored) {
    st.standard.Clear();
    st.standard.Add(u"AES10-1991 (56/28 channels)", j47_kAes1991);
    st.standard.Add(u"AES10-2003 (64/32 channels)", j47_kAes2003);
    st.standard.Add(u"Disabled", j47_kStreamOff);
    st.standard.SelectByData(stored.standard);
    j47_FillChannels(st.channels, stored.standard == j47_kAes1991);
    st.channels.SelectByData(stored.channels);
    st.channels.enabled = stored.standard != j47_kStreamOff;
}

void CSiltaJ47Model::OnStandardChanged(Stream& st) {
    const int previous = st.channels.HasSelection() ? st.channels.SelectedData() : -1;
    const uint8_t standard = st.standard.SelectedData();
    const bool aes1991 = standard == j47_kAes1991;
    const size_t wanted = aes1991 ? 7 : 8;
    if (st.channels.items.size() != wanted) {
        j47_FillChannels(st.channels, aes1991);
        if (previous >= 0) st.channels.SelectByData(aes1991 && previous == 64 ? 56 : uint8_t(previous));
    }
    st.channels.enabled = standard != j47_kStreamOff;
    UpdateInputsInfo();
    MarkChanged();
}

void CSiltaJ47Model::FillRow(Row& row, CSiltaModuleCode stored) {
    row.device.Clear();
    for (uint8_t kind : j47::TovaRowKinds()) row.device.Add(std::u16string(GetModuleKindShortName(kind)), kind);
    row.device.SelectByData(stored.kind);
    row.device.enabled = true;
    row.layout.Clear();
    for (uint8_t layout : j47::AllTovaRowLayouts()) row.layout.Add(std::u16string(GetPortLayoutName(layout)), layout);
    row.layout.SelectByData(stored.layout);
    RebuildLayoutList(row);
}

void CSiltaJ47Model::RebuildLayoutList(Row& row) {
    MarkChanged();
    if (row.device.SelectedData() == j47::kRowDisabled) {
        row.layout.enabled = false;
        UpdateInputsInfo();
        return;
    }
    row.layout.enabled = true;
    const int remembered = row.layout.HasSelection() ? row.layout.SelectedData() : -1;
    const j47::CJ47LayoutPolicy policy =
        row.device.HasSelection() ? j47::TovaRowLayouts(row.device.SelectedData()) : j47::CJ47LayoutPolicy{};
    row.layout.Clear();
    for (uint8_t layout : policy.offered) row.layout.Add(std::u16string(GetPortLayoutName(layout)), layout);
    if (remembered < 0 || !row.layout.SelectByData(uint8_t(remembered))) row.layout.SelectByData(policy.fallback);
    UpdateInputsInfo();
}

void CSiltaJ47Model::FillRs485InputList() {
    const CSiltaSystemSetup& sys = s().globalSetup.system;
    rs485Input_.Clear();
    for (uint8_t g = 0; g < 8; ++g) {
        const bool offered = sys.digicoControl ? (g == 6 && sys.systemEthernet) : sys.serialChannels >= 8 - g;
        if (!offered) continue;
        std::u16string text;
        AppendFormat(text, u"Channel %u-%u", {Arg(4u * g + 1), Arg(4u * g + 4)});
        rs485Input_.Add(std::move(text), g);
    }
    rs485Input_.Add(u"Disabled", 255);
}

void CSiltaJ47Model::RebuildPortChannelLists() {
    const CSiltaSystemSetup& sys = s().globalSetup.system;
    const uint8_t group = rs485Input_.SelectedData();
    for (int p = 0; p < 4; ++p) {
        CLsList& ch = rs485Channel_[size_t(p)];
        const int previous = ch.HasSelection() ? ch.SelectedData() : -1;
        ch.Clear();
        for (uint8_t c = 0; c < 32; ++c) {
            bool offered = sys.digicoControl ? (sys.systemEthernet && c >= 24 && c <= 27)
                                             : 4u * sys.serialChannels >= 32u - c;
            if (group < 8 && c == 4 * group + p) offered = false;
            if (!offered) continue;
            std::u16string text = u"Channel ";
            AppendFormat(text, u"%u", {Arg(unsigned(c) + 1)});
            ch.Add(std::move(text), c);
        }
        ch.Add(u"Disabled", 255);
        if (previous < 0 || !ch.SelectByData(uint8_t(previous))) {
            ch.SelectByData(255);
            rs485Mode_[size_t(p)].enabled = false;
            MarkChanged();
        }
    }
}

void CSiltaJ47Model::FollowPortChannel(int port) {
    rs485Mode_[size_t(port)].enabled = rs485Channel_[size_t(port)].SelectedData() != 255;
    MarkChanged();
}

// ---- Counting and the budget

unsigned CSiltaJ47Model::CountPortInputs() const {
    unsigned n = 0;
    for (const Row& row : rows_)
        if (row.device.SelectedData() != j47::kRowDisabled) n += j47_LayoutInputs(row.layout.SelectedData());
    return n;
}

unsigned CSiltaJ47Model::CountPortOutputs() const {
    unsigned n = 0;
    for (const Row& row : rows_)
        if (row.device.SelectedData() != j47::kRowDisabled) n += j47_LayoutOutputs(row.layout.SelectedData());
    return n;
}

unsigned CSiltaJ47Model::CountSelectedInputs() const {
    auto inputs = [](const Stream& st) -> unsigned {
        if (st.standard.SelectedData() == j47_kStreamOff || !st.channels.HasSelection()) return 0;
        return st.channels.SelectedData();
    };
    unsigned n = 0;
    for (int k = 0; k < entries_; k += 2) n += inputs(streams_[size_t(k)]);
    return n + inputs(cat_[0]) + CountPortInputs();
}

void CSiltaJ47Model::UpdateInputsInfo() {
    const unsigned granted = offline() ? unsigned(inputCount())
                                       : GetAudioInputMapEntry(s().globalSetup, ids_.SelectedData());
    std::u16string text;
    AppendFormat(text, u"Number of inputs restricted to %u", {Arg(granted)});
    if (const unsigned selected = CountSelectedInputs(); selected != 0)
        AppendFormat(text, u", currently selected %u", {Arg(selected)});
    budget_.text = std::move(text);
}

std::optional<std::u16string> CSiltaJ47Model::TovaBudgetMessage() const {
    const unsigned limit = unsigned(GetTovaChannelLimit(offline() ? settings().globalSetup.system.sampleRate
                                                                  : rate_.SelectedData()));
    std::u16string text;
    if (const unsigned in = CountPortInputs(); in > limit) {
        AppendFormat(text,
                     u"Port Tova setup is restricted to %u inputs.\n%u inputs is selected in total.\n"
                     u"Please, change the setup the number of inputs is in range.",
                     {Arg(limit), Arg(in)});
        return text;
    }
    if (const unsigned out = CountPortOutputs(); out > limit) {
        AppendFormat(text,
                     u"Port Tova setup is restricted to %u outputs.\n%u outputs is selected in total.\n"
                     u"Please, change the setup the number of outputs is in range.",
                     {Arg(limit), Arg(out)});
        return text;
    }
    return std::nullopt;
}

bool CSiltaJ47Model::CheckBeforeWrite() {
    if (const auto message = TovaBudgetMessage()) {
        (void)host().Message(*message, kLsIconInformation);
        return false;
    }
    return true;
}

// ---- Network mode, writing, pasting

void CSiltaJ47Model::ApplyNetworkMode() {
    masterPriority_.visible = false;
    // The clock stays as the device has it on a running ring.
    clock_.enabled = false;
}

void CSiltaJ47Model::StoreCommon(bool off) {
    CSiltaLocalSettings& r = s();
    r.clockSource = clock_.SelectedData();
    r.termination = termination_.checked ? 1 : 0;
    r.ethernet = local_.checked ? 1 : 0;
    r.rs485.input = rs485Input_.SelectedData();
    for (int p = 0; p < 4; ++p) {
        const uint8_t channel = rs485Channel_[size_t(p)].SelectedData();
        const uint8_t mode = rs485Mode_[size_t(p)].SelectedData();
        // Online a disabled port is written with the RS485 mode; offline the mode shown stays.
        r.rs485.ports[size_t(p)] = CSiltaRs485Port{channel, uint8_t(channel == 255 && !off ? 0 : mode)};
    }
    for (int k = 0; k < entries_; ++k) {
        const Stream& st = streams_[size_t(k)];
        r.madiStreams.entries[size_t(k)] = CSiltaStreamEntry{st.standard.SelectedData(), st.channels.SelectedData()};
    }
    for (size_t c = 0; c < cat_.size(); ++c)
        r.madiCatStreams.entries[2 + c] = CSiltaStreamEntry{cat_[c].standard.SelectedData(), cat_[c].channels.SelectedData()};
    for (size_t m = 0; m < rows_.size(); ++m)
        r.modules[m] = CSiltaModuleCode{rows_[m].device.SelectedData(), rows_[m].layout.SelectedData()};
    CSiltaEthernetSetup& e = r.ethernetSetup;
    e.mode = ethernetMode_.SelectedData();
    for (size_t b = 0; b < 14; ++b) {
        unsigned v = 0;
        for (char16_t ch : ethernetBytes_[b].text) v = v * 10 + unsigned(ch - u'0');
        (b < 4 ? e.address[b] : b < 8 ? e.mask[b - 4] : e.mac[b - 8]) = uint8_t(v);
    }
}

void CSiltaJ47Model::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority_.checked ? 1 : 0;
    r.globalSetup.system.sampleRate = rate_.SelectedData();
    r.globalSetup.system.systemEthernet = system_.checked ? 1 : 0;
    StoreCommon(false);
}

void CSiltaJ47Model::StoreOffline() { StoreCommon(true); }

void CSiltaJ47Model::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    rs485Input_.SelectByData(source.rs485.input);
    RebuildPortChannelLists();
    for (int p = 0; p < 4; ++p) {
        rs485Channel_[size_t(p)].SelectByData(source.rs485.ports[size_t(p)].channel);
        rs485Mode_[size_t(p)].SelectByData(source.rs485.ports[size_t(p)].mode);
        FollowPortChannel(p);
    }
    if (mode() == LsMode::kNetwork) return;

    const int id = ids_.selected;
    if (!ids_.SelectByData(source.id)) ids_.selected = id;
    masterPriority_.checked = source.masterPriority != 0;
    const int rate = rate_.selected;
    if (!rate_.SelectByData(source.globalSetup.system.sampleRate)) rate_.selected = rate;
    clock_.SelectByData(source.clockSource);
    termination_.checked = source.termination != 0;
    local_.checked = source.ethernet != 0;
    system_.checked = source.globalSetup.system.systemEthernet != 0;
    auto pasteStream = [this](Stream& st, CSiltaStreamEntry e) {
        st.standard.SelectByData(e.standard);
        OnStandardChanged(st);
        st.channels.SelectByData(e.channels);
    };
    for (int k = 0; k < entries_; ++k) pasteStream(streams_[size_t(k)], source.madiStreams.entries[size_t(k)]);
    for (size_t c = 0; c < cat_.size(); ++c) pasteStream(cat_[c], source.madiCatStreams.entries[2 + c]);
    for (int m = 0; m < sourcePortCount && m < j47::kTovaRowCount; ++m) {
        Row& row = rows_[size_t(m)];
        row.device.SelectByData(source.modules[size_t(m)].kind);
        RebuildLayoutList(row);
        row.layout.SelectByData(source.modules[size_t(m)].layout);
    }
    s().emulation = source.emulation;
    UpdateInputsInfo();
    SelectEthernetMode(source.ethernetSetup.mode, true);
    const CSiltaEthernetSetup& e = source.ethernetSetup;
    for (size_t b = 0; b < 14; ++b)
        ethernetBytes_[b].text = j47_Number(b < 4 ? e.address[b] : b < 8 ? e.mask[b - 4] : e.mac[b - 8]);
    UpdateEthernetFieldLocks();
}

// ---- Offline marks and checks

void CSiltaJ47Model::MarkOffline() { clock_.MarkItem(j47::kClockBnc, s().masterPriority == 0); }

void CSiltaJ47Model::RefreshTips() {
    if (!offline()) return;
    clock_.tip = clock_.SelectedMarked() ? u"Clock source BNC is not available if 'Master priority' flag is not set."
                                         : std::u16string();
}

std::optional<std::u16string> CSiltaJ47Model::ValidateOffline() {
    if (s().masterPriority == 0 && clock_.SelectedData() == j47::kClockBnc)
        return u"Clock source BNC is not compatible with not set master priority flag.";
    if (const auto message = TovaBudgetMessage()) {
        (void)host().Message(*message, kLsIconInformation);
        return std::u16string();
    }
    return std::nullopt;
}

// ---- User actions

void CSiltaJ47Model::OnSelect(int id) {
    if (id == kLsIdList) {
        UpdateInputsInfo();
        ApplyEthernetSetupMode();
        return;
    }
    if (id == j47::kIdRs485Input) {
        RebuildPortChannelLists();
        return;
    }
    if (id == j47::kIdEthernetMode) {
        ApplyEthernetSetupMode();
        UpdateEthernetFieldLocks();
        return;
    }
    for (int p = 0; p < 4; ++p)
        if (id == j47::kIdRs485Channel[size_t(p)]) return FollowPortChannel(p);
    for (Stream* st : {&cat_[0], &cat_[1]}) {
        if (id == st->standard.id) return OnStandardChanged(*st);
        if (id == st->channels.id) return UpdateInputsInfo();
    }
    for (Stream& st : streams_) {
        if (id == st.standard.id) return OnStandardChanged(st);
        if (id == st.channels.id) return UpdateInputsInfo();
    }
    for (Row& row : rows_) {
        if (id == row.device.id) return RebuildLayoutList(row);
        if (id == row.layout.id) return UpdateInputsInfo();
    }
}

void CSiltaJ47Model::OnCheck(int id) {
    if (id != j47::kIdSystemEthernet || offline()) return;
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.systemEthernet = system_.checked ? 1 : 0;
    AllocateSystemSetupChannels(r.globalSetup.system);
    r.Normalize();
}

// ---- Ethernet

uint8_t CSiltaJ47Model::RingIdForAddresses() const { return offline() ? settings().id : ids_.SelectedData(); }

void CSiltaJ47Model::SelectEthernetMode(uint8_t mode, bool fallBack) {
    if (!ethernetMode_.SelectByData(mode) && fallBack) ethernetMode_.SelectByData(1);
}

void CSiltaJ47Model::ApplyEthernetSetupMode() {}
void CSiltaJ47Model::UpdateEthernetFieldLocks() {}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeJ47EditorModel(LsEditorKind kind) {
    return std::make_unique<CSiltaJ47Model>(kind == LsEditorKind::kJ3 ? 8 : 16);
}

}  // namespace silta
