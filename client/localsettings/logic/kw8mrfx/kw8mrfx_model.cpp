#include "client/localsettings/logic/kw8mrfx/kw8mrfx_model.h"

#include <algorithm>

#include "client/localsettings/logic/kw8me/kw8_interim_rules.h"
#include "client/localsettings/logic/kw8mrfx/kw8mrfx_tova_layouts.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kKw8mrfxInputRows[] = {0, 2, 4};  // MADI 1 In, MADI 2 In, MADI Cat 2 In
constexpr const char16_t* kKw8mrfxUndefinedItems[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN",
                                                       u" MADI 2 OUT"};

template <size_t N>
int Kw8mrfxRowOf(const int (&list)[N], int id) {
    for (size_t i = 0; i < N; ++i)
        if (list[i] == id) return int(i);
    return -1;
}

}  // namespace

CSiltaLocalSettingsKW8MRFXModel::CSiltaLocalSettingsKW8MRFXModel() {
    for (int i = 0; i < 4; ++i) {
        rs485Channels[size_t(i)] = CLsList(kRs485ChannelIds[i], LsField::kRs485);
        rs485Modes[size_t(i)] = CLsList(kRs485ModeIds[i], LsField::kRs485);
        Register(rs485Channels[size_t(i)], rs485Modes[size_t(i)]);
    }
    for (int r = 0; r < kMadiRows; ++r) {
        const LsField field = r < 4 ? LsField::kMadiStreams : LsField::kMadiCatStreams;
        madiStandards[size_t(r)] = CLsList(kMadiStandardIds[r], field);
        madiChannels[size_t(r)] = CLsList(kMadiChannelIds[r], field);
        Register(madiStandards[size_t(r)], madiChannels[size_t(r)]);
    }
    for (int p = 0; p < kPorts; ++p) {
        kinds[size_t(p)] = CLsList(kKindIds[p], LsField::kPortModules);
        layouts[size_t(p)] = CLsList(kLayoutIds[p], LsField::kPortModules);
        Register(kinds[size_t(p)], layouts[size_t(p)]);
    }
    for (size_t b = 0; b < bytes.size(); ++b) {
        bytes[b] = CLsByteEdit(kByteIds[b], LsField::kEthernetSetup);
        Register(bytes[b]);
    }
    Register(ids, masterPriority, sampleRate, clockSource, termination, rs485Input, videoIn, videoOut,
             systemEthernet, localEthernet, setupMode, budget);
    UseIdList(ids);
}

std::u16string CSiltaLocalSettingsKW8MRFXModel::OfflineTypeText() const {
    return std::u16string(GetDeviceTypeName(settings().typeCode));
}

std::u16string CSiltaLocalSettingsKW9FRFXModel::OfflineTypeText() const { return u"KW9FR-FX"; }

// Rows 0-3 are entries 0-3 of the MADI table, rows 4-5 entries 2-3 of the MADI Cat table.
CSiltaStreamEntry& CSiltaLocalSettingsKW8MRFXModel::Entry(int row) {
    return row < 4 ? s().madiStreams.entries[size_t(row)] : s().madiCatStreams.entries[size_t(row - 2)];
}

// ---- Online hooks.

void CSiltaLocalSettingsKW8MRFXModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& d = s();
    d.globalSetup.system.sampleRate = 1;
    d.clockSource = 0;
    d.ethernet = 0;
    d.globalSetup.system.systemEthernet = 0;
    d.rs485.ports.fill(CSiltaRs485Port{255, 0});
    d.videoA = d.videoB = 255;
    // Undefined MADI entries are left to the port repair, which also reports them.
    for (int r = 0; r < kMadiRows; ++r) {
        CSiltaStreamEntry& e = Entry(r);
        if (r >= 4 || e.standard != 255 || e.channels != 255) e = CSiltaStreamEntry{255, 64};
    }
    for (int p = 0; p < kPorts; ++p) d.modules[size_t(p)] = CSiltaModuleCode{CSiltaModuleCode::kNoCard, 2};
}

void CSiltaLocalSettingsKW8MRFXModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    for (int r = 0; r < 4; ++r) {
        CSiltaStreamEntry& e = Entry(r);
        if (e.standard == 255 && e.channels == 255) {
            e.channels = 64;
            items.emplace_back(kKw8mrfxUndefinedItems[r]);
        }
    }
}

void CSiltaLocalSettingsKW8MRFXModel::FillCommonLists() {
    sampleRate.Clear();
    for (uint8_t r = 0; r < 6; ++r) sampleRate.Add(std::u16string(GetSampleRateName(r)), r);
    clockSource.Clear();
    clockSource.Add(u"Auto", 0);
    clockSource.Add(u"Int", 1);
    clockSource.Add(u"BNC", 2);
    termination.checked = s().termination != 0;
    kw8interim::FillRs485InputList(rs485Input, s().globalSetup.system);
    for (int i = 0; i < 4; ++i) {
        kw8interim::FillRs485ChannelListFull(rs485Channels[size_t(i)]);
        kw8interim::FillRs485ModeList(rs485Modes[size_t(i)]);
    }
}

// A row without a channel shows mode "RS485", disabled.
void CSiltaLocalSettingsKW8MRFXModel::SelectRs485FromSettings() {
    rs485Input.SelectByData(s().rs485.input);
    for (int i = 0; i < 4; ++i) {
        const CSiltaRs485Port& p = s().rs485.ports[size_t(i)];
        rs485Channels[size_t(i)].SelectByData(p.channel);
        rs485Modes[size_t(i)].SelectByData(p.channel == 255 ? 0 : p.mode);
        rs485Modes[size_t(i)].enabled = p.channel != 255;
    }
}

void CSiltaLocalSettingsKW8MRFXModel::FillMadiAndPortRows() {
    for (int r = 0; r < kMadiRows; ++r) {
        const CSiltaStreamEntry& e = Entry(r);
        kw8interim::FillMadiStandardList(madiStandards[size_t(r)]);
        kw8interim::FillMadiChannelList(madiChannels[size_t(r)], e.standard);
        madiStandards[size_t(r)].SelectByData(e.standard);
        madiChannels[size_t(r)].SelectByData(e.channels);
        madiChannels[size_t(r)].enabled = e.standard != 255;
    }
    for (int p = 0; p < kPorts; ++p) {
        const CSiltaModuleCode& code = s().modules[size_t(p)];
        FillKw8mrfxTovaKindList(kinds[size_t(p)]);
        kinds[size_t(p)].SelectByData(code.kind);
        kinds[size_t(p)].enabled = true;
        FillKw8mrfxLayoutList(layouts[size_t(p)], 0, code.layout);
        layouts[size_t(p)].SelectByData(code.layout);
        RebuildIoConfigurationList(p);
    }
}

void CSiltaLocalSettingsKW8MRFXModel::FillControls() {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    UpdatePasteButton();
    FillCommonLists();
    clockSource.SelectByData(s().clockSource);
    kw8interim::FillVideoList(videoIn, s().globalSetup.system, true);
    kw8interim::FillVideoList(videoOut, s().globalSetup.system, true);
    FillMadiAndPortRows();
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    localEthernet.checked = s().ethernet != 0;
    kw8interim::SystemEthernetStep(s(), systemEthernet.checked, videoIn, videoOut);
    SelectRs485FromSettings();
    videoIn.SelectByData(s().videoA);
    videoOut.SelectByData(s().videoB);
    UpdateInputsInfo();
    RebuildPortChannelLists();
    masterPriority.checked = s().masterPriority != 0;
    kw8interim::FillEthernetModeList(setupMode);
    if (!setupMode.SelectByData(s().ethernetSetup.mode)) setupMode.SelectByData(1);
    kw8interim::ShowEthernet(bytes, s().ethernetSetup);
    UpdateEthernetFieldLocks();
    typeText.text = GetDeviceTypeName(s().typeCode);
}

void CSiltaLocalSettingsKW8MRFXModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

std::optional<std::u16string> CSiltaLocalSettingsKW8MRFXModel::BudgetRefusal() const {
    unsigned in = 0;
    unsigned out = 0;
    for (int p = 0; p < kPorts; ++p) {
        const CSiltaModuleCode code{kinds[size_t(p)].SelectedData(), layouts[size_t(p)].SelectedData()};
        in += kw8interim::PortInputs(code);
        out += kw8interim::PortOutputs(code);
    }
    const uint8_t rate = mode() == LsMode::kOffline ? settings().globalSetup.system.sampleRate : sampleRate.SelectedData();
    const unsigned limit = unsigned(GetTovaChannelLimit(rate));
    if (in > limit) return kw8interim::PortTovaBudgetMessage(true, limit, in);
    if (out > limit) return kw8interim::PortTovaBudgetMessage(false, limit, out);
    return std::nullopt;
}

bool CSiltaLocalSettingsKW8MRFXModel::CheckBeforeWrite() {
    if (std::optional<std::u16string> refusal = BudgetRefusal()) {
        host().Message(*refusal, kLsOk | kLsIconInformation);
        return false;
    }
    // Every byte is checked before the question, so a bad one never leaves stale bytes behind.
    CSiltaEthernetSetup probe = s().ethernetSetup;
    if (!kw8interim::ReadEthernet(bytes, probe)) {
        host().Message(kw8interim::kByteRangeMessage, kLsOk | kLsIconWarning);
        return false;
    }
    return true;
}

void CSiltaLocalSettingsKW8MRFXModel::GatherCommon(bool keepShownMode) {
    CSiltaLocalSettings& d = s();
    d.ethernet = localEthernet.checked ? 1 : 0;
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    d.videoA = videoIn.SelectedData();
    d.videoB = videoOut.SelectedData();
    d.rs485.input = rs485Input.SelectedData();
    for (int i = 0; i < 4; ++i) {
        CSiltaRs485Port& p = d.rs485.ports[size_t(i)];
        p.channel = rs485Channels[size_t(i)].SelectedData();
        p.mode = p.channel == 255 && !keepShownMode ? 0 : rs485Modes[size_t(i)].SelectedData();
    }
    for (int r = 0; r < kMadiRows; ++r)
        Entry(r) = CSiltaStreamEntry{madiStandards[size_t(r)].SelectedData(), madiChannels[size_t(r)].SelectedData()};
    for (int p = 0; p < kPorts; ++p)
        d.modules[size_t(p)] = CSiltaModuleCode{kinds[size_t(p)].SelectedData(), layouts[size_t(p)].SelectedData()};
    d.ethernetSetup.mode = setupMode.SelectedData();
    (void)kw8interim::ReadEthernet(bytes, d.ethernetSetup);
}

void CSiltaLocalSettingsKW8MRFXModel::GatherControls() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.checked ? 1 : 0;
    d.globalSetup.system.sampleRate = sampleRate.SelectedData();
    d.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    GatherCommon(false);
}

void CSiltaLocalSettingsKW8MRFXModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    rs485Input.SelectByData(source.rs485.input);
    RebuildPortChannelLists();
    for (int i = 0; i < 4; ++i) {
        const CSiltaRs485Port& p = source.rs485.ports[size_t(i)];
        rs485Channels[size_t(i)].SelectByData(p.channel);
        rs485Modes[size_t(i)].SelectByData(p.mode);
        rs485Modes[size_t(i)].enabled = rs485Channels[size_t(i)].SelectedData() != 255;
    }
    videoIn.SelectByData(source.videoA);
    videoOut.SelectByData(source.videoB);
    if (mode() != LsMode::kDevice) return;
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    masterPriority.checked = source.masterPriority != 0;
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    localEthernet.checked = source.ethernet != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    for (int r = 0; r < kMadiRows; ++r) {
        const CSiltaStreamEntry& e =
            r < 4 ? source.madiStreams.entries[size_t(r)] : source.madiCatStreams.entries[size_t(r - 2)];
        madiStandards[size_t(r)].SelectByData(e.standard);
        MadiStandardChanged(r);
        madiChannels[size_t(r)].SelectByData(e.channels);
    }
    for (int p = 0; p < std::min(sourcePortCount, kPorts); ++p) {
        kinds[size_t(p)].SelectByData(source.modules[size_t(p)].kind);
        RebuildIoConfigurationList(p);
        layouts[size_t(p)].SelectByData(source.modules[size_t(p)].layout);
    }
    s().emulation = source.emulation;
    UpdateInputsInfo();
    setupMode.SelectByData(source.ethernetSetup.mode);
    kw8interim::ShowEthernet(bytes, source.ethernetSetup);
    UpdateEthernetFieldLocks();
}

// ---- Rules shared by the handlers.

void CSiltaLocalSettingsKW8MRFXModel::RebuildPortChannelLists() {
    if (kw8interim::RefreshRs485Ports(rs485Channels, rs485Modes, s().globalSetup.system, rs485Input.SelectedData()))
        MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::RebuildIoConfigurationList(int port) {
    CLsList& layout = layouts[size_t(port)];
    const uint8_t kind = kinds[size_t(port)].SelectedData();
    if (kind == CSiltaModuleCode::kNoCard) {
        layout.enabled = false;
    } else {
        layout.enabled = true;
        FillKw8mrfxLayoutList(layout, kind, layout.SelectedData());
    }
    UpdateInputsInfo();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::MadiStandardChanged(int row) {
    kw8interim::MadiStandardChanged(madiStandards[size_t(row)].SelectedData(), madiChannels[size_t(row)],
                                    mode() != LsMode::kOffline);
    UpdateInputsInfo();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::UpdateInputsInfo() {
    unsigned selected = 0;
    for (int row : kKw8mrfxInputRows)
        if (madiStandards[size_t(row)].SelectedData() != 255) selected += madiChannels[size_t(row)].SelectedData(0);
    for (int p = 0; p < kPorts; ++p)
        selected += kw8interim::PortInputs({kinds[size_t(p)].SelectedData(), layouts[size_t(p)].SelectedData()});
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = kw8interim::InputBudgetText(limit, selected);
}

// Bytes typed by hand survive: the edits are read back before the automatic ones are derived.
void CSiltaLocalSettingsKW8MRFXModel::ApplyEthernetSetupMode() {
    CSiltaEthernetSetup& e = s().ethernetSetup;
    (void)kw8interim::ReadEthernet(bytes, e);
    const uint8_t id = mode() == LsMode::kOffline ? settings().id : ids.SelectedData();
    if (id < 24) kw8interim::DeriveEthernet(e, setupMode.SelectedData(), id, s().typeCode);
    kw8interim::ShowEthernet(bytes, e);
}

void CSiltaLocalSettingsKW8MRFXModel::UpdateEthernetFieldLocks() { kw8interim::LockEthernet(bytes, setupMode.SelectedData()); }

void CSiltaLocalSettingsKW8MRFXModel::OnSelect(int id) {
    if (id == kLsIdList) {
        UpdateInputsInfo();
        ApplyEthernetSetupMode();
    } else if (id == kRs485InputId) {
        RebuildPortChannelLists();
    } else if (int row = Kw8mrfxRowOf(kRs485ChannelIds, id); row >= 0) {
        rs485Modes[size_t(row)].enabled = rs485Channels[size_t(row)].SelectedData() != 255;
    } else if (int madiRow = Kw8mrfxRowOf(kMadiStandardIds, id); madiRow >= 0) {
        MadiStandardChanged(madiRow);
    } else if (Kw8mrfxRowOf(kMadiChannelIds, id) >= 0 || Kw8mrfxRowOf(kLayoutIds, id) >= 0) {
        UpdateInputsInfo();
    } else if (int port = Kw8mrfxRowOf(kKindIds, id); port >= 0) {
        RebuildIoConfigurationList(port);
    } else if (id == kSetupModeId) {
        ApplyEthernetSetupMode();
        UpdateEthernetFieldLocks();
    } else if (mode() == LsMode::kOffline && (id == kVideoInId || id == kVideoOutId)) {
        CLsList& list = id == kVideoInId ? videoIn : videoOut;
        list.tip = kw8interim::VideoTip(s().globalSetup.system, list.SelectedData());
    }
}

void CSiltaLocalSettingsKW8MRFXModel::OnCheck(int id) {
    if (id == kSystemEthernetId && mode() != LsMode::kOffline)
        kw8interim::SystemEthernetStep(s(), systemEthernet.checked, videoIn, videoOut);
}

// ---- Offline.

void CSiltaLocalSettingsKW8MRFXModel::FillOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    typeText.text = OfflineTypeText();
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillCommonLists();
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    kw8interim::MarkClockList(clockSource, masterPriority.checked);
    clockSource.SelectByData(s().clockSource);
    systemEthernet.checked = setup.systemEthernet != 0;
    systemEthernet.enabled = false;
    localEthernet.checked = s().ethernet != 0;
    rs485Input.SelectByData(s().rs485.input);
    for (int i = 0; i < 4; ++i) {
        const CSiltaRs485Port& p = s().rs485.ports[size_t(i)];
        rs485Channels[size_t(i)].SelectByData(p.channel);
        rs485Modes[size_t(i)].SelectByData(p.mode);
        rs485Modes[size_t(i)].enabled = p.channel != 255;
    }
    RebuildPortChannelLists();
    for (CLsList* list : {&videoIn, &videoOut}) {
        kw8interim::FillVideoList(*list, setup, false);
        kw8interim::MarkVideoList(*list, setup);
    }
    videoIn.SelectByData(s().videoA);
    videoOut.SelectByData(s().videoB);
    FillMadiAndPortRows();
    kw8interim::FillEthernetModeList(setupMode);
    setupMode.SelectByData(s().ethernetSetup.mode);
    kw8interim::ShowEthernet(bytes, s().ethernetSetup);
    UpdateEthernetFieldLocks();
    RefreshTips();
    UpdateInputsInfo();
}

// Only the clock list's tip is refreshed after any action; a video list's tip changes with
// its own selection (OnSelect).
void CSiltaLocalSettingsKW8MRFXModel::RefreshTips() {
    clockSource.tip = kw8interim::ClockTip(masterPriority.checked, clockSource.SelectedData());
}

std::optional<std::u16string> CSiltaLocalSettingsKW8MRFXModel::ValidateOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    if (auto refusal = kw8interim::ClockRefusal(masterPriority.checked, clockSource.SelectedData())) return refusal;
    if (auto refusal = kw8interim::VideoRefusal(setup, videoOut.SelectedData())) return refusal;
    if (auto refusal = kw8interim::VideoRefusal(setup, videoIn.SelectedData())) return refusal;
    if (auto refusal = BudgetRefusal()) return refusal;
    CSiltaEthernetSetup probe = s().ethernetSetup;
    if (!kw8interim::ReadEthernet(bytes, probe)) return std::u16string(kw8interim::kByteRangeMessage);
    return std::nullopt;
}

void CSiltaLocalSettingsKW8MRFXModel::StoreOffline() { GatherCommon(true); }

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8mrfxEditorModel(LsEditorKind kind) {
    if (kind == LsEditorKind::kKW9FRFX) return std::make_unique<CSiltaLocalSettingsKW9FRFXModel>();
    return std::make_unique<CSiltaLocalSettingsKW8MRFXModel>();
}

}  // namespace silta
