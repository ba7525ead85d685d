#include "client/localsettings/logic/kw8mrfx/kw8mrfx_model.h"

#include <algorithm>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kKw8mrfxInputRows[] = {0, 2, 4};  // MADI 1 In, MADI 2 In, MADI Cat 2 In
constexpr const char16_t* kKw8mrfxUndefinedItems[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN",
                                                       u" MADI 2 OUT"};

// The layouts each module kind offers on a Tova port, and the one taken when the layout
// selected before is not among them. Kinds the table does not name get "16 In".
const CLsLayoutPolicy& Kw8mrfxLayoutPolicy() {
    static const CLsLayoutPolicy policy = {
        {{0, 3}, 0, 6, {0, 1, 2, 3, 4, 5, 6, 7}, LayoutSelect::kRememberedElse, 2},
        {{1}, 0, 6, {0, 1, 2, 3}, LayoutSelect::kRememberedElse, 0},
        {{2}, 0, 6, {0, 2, 3}, LayoutSelect::kRememberedElse, 0},
        {{4, 5}, 0, 6, {0, 3, 5}, LayoutSelect::kRememberedElse, 0},
        {{6}, 0, 6, {1, 2, 6}, LayoutSelect::kRememberedElse, 1},
        {{10, 12, 17, 18}, 0, 6, {2}, LayoutSelect::kRememberedElse, 2},
        {{13}, 0, 6, {1}, LayoutSelect::kRememberedElse, 1},
        {{14, 15}, 0, 6, {4}, LayoutSelect::kRememberedElse, 4},
        {{16}, 0, 6, {7}, LayoutSelect::kRememberedElse, 7},
        {{}, 0, 6, {0}, LayoutSelect::kRememberedElse, 0},
    };
    return policy;
}

const std::vector<CLsModuleItem>& Kw8mrfxModuleKinds() {
    static const std::vector<CLsModuleItem> kinds = [] {
        std::vector<CLsModuleItem> list{{u"Disabled", CSiltaModuleCode::kNoCard}};
        for (uint8_t kind : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
            list.push_back({std::u16string(GetModuleKindShortName(kind)), kind});
        return list;
    }();
    return kinds;
}

}  // namespace

CSiltaLocalSettingsKW8MRFXModel::CSiltaLocalSettingsKW8MRFXModel() {
    Register(ids, masterPriority, sampleRate, clockSource, termination, systemEthernet, localEthernet, budget);
    Register(rs485.Controls());
    Register(video.Controls());
    for (CLsMadiRow& row : madi) Register(row.Controls());
    for (CLsPortRow& row : ports) Register(row.Controls());
    Register(ethernet.Controls());
    UseIdList(ids);
}

std::u16string CSiltaLocalSettingsKW8MRFXModel::OfflineTypeText() const {
    return std::u16string(GetDeviceTypeName(settings().typeCode));
}

std::u16string CSiltaLocalSettingsKW9FRFXModel::OfflineTypeText() const { return u"KW9FR-FX"; }

// Rows 0-3 are entries 0-3 of the MADI table, rows 4-5 entries 2-3 of the MADI Cat table.
const CSiltaStreamEntry& CSiltaLocalSettingsKW8MRFXModel::EntryOf(const CSiltaLocalSettings& s, int row) {
    return row < 4 ? s.madiStreams.entries[size_t(row)] : s.madiCatStreams.entries[size_t(row - 2)];
}

CSiltaStreamEntry& CSiltaLocalSettingsKW8MRFXModel::Entry(int row) {
    return const_cast<CSiltaStreamEntry&>(EntryOf(s(), row));
}

int CSiltaLocalSettingsKW8MRFXModel::MadiRowOf(int id) const {
    for (int r = 0; r < kMadiRows; ++r)
        if (madi[size_t(r)].standard.id == id || madi[size_t(r)].channels.id == id) return r;
    return -1;
}

int CSiltaLocalSettingsKW8MRFXModel::PortOf(int id) const {
    for (int p = 0; p < kPorts; ++p)
        if (ports[size_t(p)].module.id == id || ports[size_t(p)].layout.id == id) return p;
    return -1;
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

// What the online and the offline editor fill alike.
void CSiltaLocalSettingsKW8MRFXModel::FillCommonLists() {
    FillSampleRateList(sampleRate, 6);
    FillClockList(clockSource, ClockCoding::kAutoIntBnc);
    clockSource.SelectByData(s().clockSource);
    termination.checked = s().termination != 0;
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Fill(Entry(r));
    for (CLsPortRow& row : ports)
        row.Fill(Kw8mrfxModuleKinds(), s().modules[size_t(row.port())], Kw8mrfxLayoutPolicy());
}

void CSiltaLocalSettingsKW8MRFXModel::FillControls() {
    FillIdList(ids);
    UpdatePasteButton();
    FillCommonLists();
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    localEthernet.checked = s().ethernet != 0;
    video.SystemEthernetStep(s(), systemEthernet.checked);
    rs485.Fill(s().globalSetup.system, s().rs485);
    video.Fill(s().globalSetup.system, s().videoA, s().videoB);
    UpdateInputsInfo();
    RebuildPortChannelLists();
    masterPriority.checked = s().masterPriority != 0;
    ethernet.Fill(s().ethernetSetup, 1);
    typeText.text = GetDeviceTypeName(s().typeCode);
}

void CSiltaLocalSettingsKW8MRFXModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

std::optional<std::u16string> CSiltaLocalSettingsKW8MRFXModel::BudgetRefusal() const {
    int inputs = 0;
    int outputs = 0;
    for (const CLsPortRow& row : ports) {
        inputs += row.Io().inputs;
        outputs += row.Io().outputs;
    }
    const uint8_t rate = mode() == LsMode::kOffline ? settings().globalSetup.system.sampleRate : sampleRate.SelectedData();
    return PortBudgetMessage(TovaWording::kPortTova, GetTovaChannelLimit(rate), inputs, outputs);
}

bool CSiltaLocalSettingsKW8MRFXModel::CheckBeforeWrite() {
    if (std::optional<std::u16string> refusal = BudgetRefusal()) {
        host().Message(*refusal, kLsOk | kLsIconInformation);
        return false;
    }
    return CheckEthernetBytes(ethernet);
}

void CSiltaLocalSettingsKW8MRFXModel::GatherCommon(bool disabledKeepsMode) {
    CSiltaLocalSettings& d = s();
    d.ethernet = localEthernet.checked ? 1 : 0;
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    video.Gather(d);
    rs485.Gather(d.rs485, disabledKeepsMode);
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Gather(Entry(r));
    for (const CLsPortRow& row : ports) row.Gather(d.modules[size_t(row.port())]);
    ethernet.Gather(d.ethernetSetup);
}

void CSiltaLocalSettingsKW8MRFXModel::GatherControls() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.checked ? 1 : 0;
    d.globalSetup.system.sampleRate = sampleRate.SelectedData();
    d.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    GatherCommon(false);
}

void CSiltaLocalSettingsKW8MRFXModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    rs485.Paste(source.rs485, CLsRs485Group::kPorts, s().globalSetup.system);
    video.Paste(source);
    if (mode() != LsMode::kDevice) return;
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    masterPriority.checked = source.masterPriority != 0;
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    localEthernet.checked = source.ethernet != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    for (int r = 0; r < kMadiRows; ++r) madi[size_t(r)].Paste(EntryOf(source, r));
    for (int p = 0; p < std::min(sourcePortCount, int(kPorts)); ++p) {
        CLsPortRow& row = ports[size_t(p)];
        row.module.SelectByData(source.modules[size_t(p)].kind);
        row.Rebuild(Kw8mrfxLayoutPolicy());
        row.layout.SelectByData(source.modules[size_t(p)].layout);
    }
    s().emulation = source.emulation;
    UpdateInputsInfo();
    ethernet.Paste(source.ethernetSetup);
}

// ---- Rules shared by the handlers.

void CSiltaLocalSettingsKW8MRFXModel::RebuildPortChannelLists() {
    if (rs485.RefreshPorts(s().globalSetup.system)) MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::RebuildIoConfigurationList(int port) {
    ports[size_t(port)].Rebuild(Kw8mrfxLayoutPolicy());
    UpdateInputsInfo();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::MadiStandardChanged(int row) {
    madi[size_t(row)].OnStandardChanged(mode() != LsMode::kOffline);
    UpdateInputsInfo();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MRFXModel::UpdateInputsInfo() {
    unsigned selected = 0;
    for (int row : kKw8mrfxInputRows) selected += unsigned(madi[size_t(row)].SelectedChannels());
    for (const CLsPortRow& row : ports) selected += unsigned(row.Io().inputs);
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = InputBudgetText(limit, selected);
}

// The ID is the list's online and the row's offline.
void CSiltaLocalSettingsKW8MRFXModel::ApplyEthernetSetupMode() {
    const uint8_t id = mode() == LsMode::kOffline ? settings().id : ids.SelectedData();
    if (id < 24) ethernet.ApplyMode(id, s().typeCode);
}

void CSiltaLocalSettingsKW8MRFXModel::UpdateEthernetFieldLocks() { ethernet.UpdateLocks(); }

void CSiltaLocalSettingsKW8MRFXModel::OnSelect(int id) {
    const int madiRow = MadiRowOf(id);
    const int port = PortOf(id);
    if (id == kLsIdList) {
        UpdateInputsInfo();
        ApplyEthernetSetupMode();
    } else if (id == kRs485InputId) {
        RebuildPortChannelLists();
    } else if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
    } else if (madiRow >= 0 && id == madi[size_t(madiRow)].standard.id) {
        MadiStandardChanged(madiRow);
    } else if (port >= 0 && id == ports[size_t(port)].module.id) {
        RebuildIoConfigurationList(port);
    } else if (madiRow >= 0 || port >= 0) {
        UpdateInputsInfo();
    } else if (id == kSetupModeId) {
        ApplyEthernetSetupMode();
        UpdateEthernetFieldLocks();
    } else if ((id == kVideoInId || id == kVideoOutId) && mode() == LsMode::kOffline) {
        video.RefreshTips(s().globalSetup.system);
    }
}

void CSiltaLocalSettingsKW8MRFXModel::OnCheck(int id) {
    if (id == kSystemEthernetId && mode() != LsMode::kOffline) video.SystemEthernetStep(s(), systemEthernet.checked);
}

// ---- Offline: the configuration owns ID, master priority, sample rate and System Ethernet.

void CSiltaLocalSettingsKW8MRFXModel::FillOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    hardwareText.visible = serialText.visible = false;
    typeText.text = OfflineTypeText();
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillCommonLists();
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    systemEthernet.checked = setup.systemEthernet != 0;
    systemEthernet.enabled = false;
    localEthernet.checked = s().ethernet != 0;
    rs485.Fill(setup, s().rs485, true);
    RebuildPortChannelLists();
    video.FillOffline(setup, s().videoA, s().videoB);
    // At opening only the clock list is tested; a video list gets its tip when it changes.
    video.in.tip.clear();
    video.out.tip.clear();
    ethernet.Fill(s().ethernetSetup, 255);
    RefreshTips();
    UpdateInputsInfo();
}

void CSiltaLocalSettingsKW8MRFXModel::RefreshTips() { MarkClockOffline(clockSource, s().masterPriority); }

std::optional<std::u16string> CSiltaLocalSettingsKW8MRFXModel::ValidateOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    if (auto refusal = ClockOfflineRefusal(clockSource, s().masterPriority)) return refusal;
    if (auto refusal = video.OfflineRefusal(setup)) return refusal;
    if (auto refusal = BudgetRefusal()) {
        offlineRefusalIcon = kLsIconInformation;
        return refusal;
    }
    if (std::optional<int> invalid = ethernet.FirstInvalidByte()) {
        RequestFocus(*invalid);
        return std::u16string(kLsByteRangeMessage);
    }
    return std::nullopt;
}

void CSiltaLocalSettingsKW8MRFXModel::StoreOffline() { GatherCommon(true); }

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8mrfxEditorModel(LsEditorKind kind) {
    if (kind == LsEditorKind::kKW9FRFX) return std::make_unique<CSiltaLocalSettingsKW9FRFXModel>();
    return std::make_unique<CSiltaLocalSettingsKW8MRFXModel>();
}

}  // namespace silta
