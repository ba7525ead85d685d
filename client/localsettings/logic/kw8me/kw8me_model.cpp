#include "client/localsettings/logic/kw8me/kw8me_model.h"

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/traits/device_type_names.h"

namespace silta {
namespace {

constexpr int kKw8meInputRows[] = {0, 2};  // MADI 1 In, MADI 2 In
constexpr const char16_t* kKw8meUndefinedItems[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};

}  // namespace

CSiltaLocalSettingsKW8MEModel::CSiltaLocalSettingsKW8MEModel() {
    Register(ids, masterPriority, sampleRate, clockSource, termination, systemEthernet, budget);
    Register(rs485.Controls());
    Register(video.Controls());
    for (CLsMadiRow& row : madi) Register(row.Controls());
    UseIdList(ids);
}

std::u16string CSiltaLocalSettingsKW8MEModel::TypeText() const { return u"KW8ME"; }

std::u16string CSiltaLocalSettingsKW9FEModel::TypeText() const {
    if (mode() == LsMode::kOffline && settings().typeCode != kNoDeviceType)
        return std::u16string(GetDeviceTypeName(settings().typeCode));
    return u"KW9FE";
}

int CSiltaLocalSettingsKW8MEModel::MadiRowOf(int id) const {
    for (int i = 0; i < 4; ++i)
        if (madi[size_t(i)].standard.id == id || madi[size_t(i)].channels.id == id) return i;
    return -1;
}

// ---- Online hooks.

void CSiltaLocalSettingsKW8MEModel::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& d = s();
    d.globalSetup.system.sampleRate = 1;
    d.ethernet = 0;
    d.clockSource = 0;
    d.globalSetup.system.systemEthernet = 0;
    d.rs485.ports.fill(CSiltaRs485Port{255, 0});
    d.videoA = d.videoB = 255;
    // Undefined entries are left to the port repair, which also reports them.
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = d.madiStreams.entries[size_t(i)];
        if (e.standard != 255 || e.channels != 255) e = CSiltaStreamEntry{255, 64};
    }
}

void CSiltaLocalSettingsKW8MEModel::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(i)];
        if (e.standard == 255 && e.channels == 255) {
            e = CSiltaStreamEntry{255, 64};
            items.emplace_back(kKw8meUndefinedItems[i]);
        }
    }
}

// What the online and the offline editor fill alike.
void CSiltaLocalSettingsKW8MEModel::FillCommonLists() {
    typeText.text = TypeText();
    FillSampleRateList(sampleRate, 6);
    FillClockList(clockSource, ClockCoding::kAutoIntBnc);
    clockSource.SelectByData(s().clockSource);
    termination.checked = s().termination != 0;
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Fill(s().madiStreams.entries[size_t(i)]);
}

void CSiltaLocalSettingsKW8MEModel::FillControls() {
    FillIdList(ids, true);
    UpdatePasteButton();
    FillCommonLists();
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    // The System Ethernet step runs at opening too: the lists below show what fits the split.
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    video.SystemEthernetStep(s(), systemEthernet.checked);
    rs485.Fill(s().globalSetup.system, s().rs485, true);
    video.Fill(s().globalSetup.system, s().videoA, s().videoB);
    RefreshBudget();
    RefreshRs485Ports();
    masterPriority.checked = s().masterPriority != 0;
}

void CSiltaLocalSettingsKW8MEModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

void CSiltaLocalSettingsKW8MEModel::GatherMadi() {
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Gather(s().madiStreams.entries[size_t(i)]);
}

void CSiltaLocalSettingsKW8MEModel::GatherControls() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.checked ? 1 : 0;
    d.globalSetup.system.sampleRate = sampleRate.SelectedData();
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    d.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    video.Gather(d);
    rs485.Gather(d.rs485);
    GatherMadi();
}

void CSiltaLocalSettingsKW8MEModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    rs485.Paste(source.rs485, CLsRs485Group::kPorts, s().globalSetup.system);
    video.Paste(source);
    if (mode() != LsMode::kDevice) return;
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    masterPriority.checked = source.masterPriority != 0;
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    for (int i = 0; i < 4; ++i) madi[size_t(i)].Paste(source.madiStreams.entries[size_t(i)]);
    s().emulation = source.emulation;
    RefreshBudget();
}

// ---- Rules shared by the handlers.

void CSiltaLocalSettingsKW8MEModel::RefreshRs485Ports() {
    if (rs485.RefreshPorts(s().globalSetup.system)) MarkChanged();
}

void CSiltaLocalSettingsKW8MEModel::RefreshBudget() {
    unsigned selected = 0;
    for (int row : kKw8meInputRows) selected += unsigned(madi[size_t(row)].SelectedChannels());
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = InputBudgetText(limit, selected);
}

void CSiltaLocalSettingsKW8MEModel::MadiStandardChanged(int row) {
    madi[size_t(row)].OnStandardChanged(mode() != LsMode::kOffline);
    RefreshBudget();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MEModel::OnSelect(int id) {
    const int madiRow = MadiRowOf(id);
    if (id == kLsIdList) {
        RefreshBudget();
    } else if (id == kRs485InputId) {
        RefreshRs485Ports();
    } else if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
    } else if (madiRow >= 0 && id == madi[size_t(madiRow)].standard.id) {
        MadiStandardChanged(madiRow);
    } else if (madiRow >= 0) {
        RefreshBudget();
    }
}

void CSiltaLocalSettingsKW8MEModel::OnCheck(int id) {
    if (id == kSystemEthernetId && mode() != LsMode::kOffline) video.SystemEthernetStep(s(), systemEthernet.checked);
}

// ---- Offline: the configuration owns ID, master priority, sample rate and System Ethernet.

void CSiltaLocalSettingsKW8MEModel::FillOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    hardwareText.visible = serialText.visible = false;
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillCommonLists();
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    systemEthernet.checked = setup.systemEthernet != 0;
    systemEthernet.enabled = false;
    rs485.Fill(setup, s().rs485, true);
    RefreshRs485Ports();
    video.FillOffline(setup, s().videoA, s().videoB);
    RefreshBudget();
    RefreshTips();
}

void CSiltaLocalSettingsKW8MEModel::RefreshTips() {
    MarkClockOffline(clockSource, s().masterPriority);
    video.RefreshTips(s().globalSetup.system);
}

std::optional<std::u16string> CSiltaLocalSettingsKW8MEModel::ValidateOffline() {
    if (auto refusal = ClockOfflineRefusal(clockSource, s().masterPriority)) return refusal;
    return video.OfflineRefusal(s().globalSetup.system);
}

void CSiltaLocalSettingsKW8MEModel::StoreOffline() {
    CSiltaLocalSettings& d = s();
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    video.Gather(d);
    rs485.Gather(d.rs485, true);
    GatherMadi();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8meEditorModel(LsEditorKind kind) {
    if (kind == LsEditorKind::kKW9FE) return std::make_unique<CSiltaLocalSettingsKW9FEModel>();
    return std::make_unique<CSiltaLocalSettingsKW8MEModel>();
}

}  // namespace silta
