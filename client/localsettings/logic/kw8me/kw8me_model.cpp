#include "client/localsettings/logic/kw8me/kw8me_model.h"

#include "client/localsettings/logic/kw8me/kw8_interim_rules.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr int kKw8meInputRows[] = {0, 2};  // MADI 1 In, MADI 2 In

}  // namespace

CSiltaLocalSettingsKW8MEModel::CSiltaLocalSettingsKW8MEModel() {
    for (int i = 0; i < 4; ++i) {
        rs485Channels[size_t(i)] = CLsList(kRs485ChannelIds[i], LsField::kRs485);
        rs485Modes[size_t(i)] = CLsList(kRs485ModeIds[i], LsField::kRs485);
        madiStandards[size_t(i)] = CLsList(kMadiStandardIds[i], LsField::kMadiStreams);
        madiChannels[size_t(i)] = CLsList(kMadiChannelIds[i], LsField::kMadiStreams);
    }
    Register(ids, masterPriority, sampleRate, clockSource, termination, rs485Input, videoIn, videoOut,
             systemEthernet, budget);
    for (int i = 0; i < 4; ++i)
        Register(rs485Channels[size_t(i)], rs485Modes[size_t(i)], madiStandards[size_t(i)], madiChannels[size_t(i)]);
    UseIdList(ids);
}

std::u16string CSiltaLocalSettingsKW8MEModel::TypeText() const { return u"KW8ME"; }

std::u16string CSiltaLocalSettingsKW9FEModel::TypeText() const {
    if (mode() == LsMode::kOffline && settings().typeCode != kNoDeviceType)
        return std::u16string(GetDeviceTypeName(settings().typeCode));
    return u"KW9FE";
}

int CSiltaLocalSettingsKW8MEModel::RowOf(const int (&list)[4], int id) const {
    for (int i = 0; i < 4; ++i)
        if (list[i] == id) return i;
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
    static constexpr const char16_t* kNames[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(i)];
        if (e.standard == 255 && e.channels == 255) {
            e = CSiltaStreamEntry{255, 64};
            items.emplace_back(kNames[i]);
        }
    }
}

// The lists both the online and the offline editor fill the same way.
void CSiltaLocalSettingsKW8MEModel::FillCommonLists() {
    typeText.text = TypeText();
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

void CSiltaLocalSettingsKW8MEModel::SelectRs485FromSettings() {
    rs485Input.SelectByData(s().rs485.input);
    for (int i = 0; i < 4; ++i) {
        const CSiltaRs485Port& p = s().rs485.ports[size_t(i)];
        rs485Channels[size_t(i)].SelectByData(p.channel);
        rs485Modes[size_t(i)].SelectByData(p.mode);
        rs485Modes[size_t(i)].enabled = p.channel != 255;
    }
}

void CSiltaLocalSettingsKW8MEModel::SelectMadiFromSettings(bool offline) {
    (void)offline;
    for (int i = 0; i < 4; ++i) {
        const CSiltaStreamEntry& e = s().madiStreams.entries[size_t(i)];
        kw8interim::FillMadiStandardList(madiStandards[size_t(i)]);
        kw8interim::FillMadiChannelList(madiChannels[size_t(i)], e.standard);
        madiStandards[size_t(i)].SelectByData(e.standard);
        madiChannels[size_t(i)].SelectByData(e.channels);
        madiChannels[size_t(i)].enabled = e.standard != 255;
    }
}

void CSiltaLocalSettingsKW8MEModel::FillControls() {
    ids.Clear();
    for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    ids.Add(u"No ID", 255);
    UpdatePasteButton();
    FillCommonLists();
    clockSource.SelectByData(s().clockSource);
    kw8interim::FillVideoList(videoIn, s().globalSetup.system, true);
    kw8interim::FillVideoList(videoOut, s().globalSetup.system, true);
    SelectMadiFromSettings(false);
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    kw8interim::SystemEthernetStep(s(), systemEthernet.checked, videoIn, videoOut);
    SelectRs485FromSettings();
    videoIn.SelectByData(s().videoA);
    videoOut.SelectByData(s().videoB);
    RefreshBudget();
    RefreshRs485Ports();
    masterPriority.checked = s().masterPriority != 0;
}

void CSiltaLocalSettingsKW8MEModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

void CSiltaLocalSettingsKW8MEModel::GatherRs485(bool keepShownMode) {
    s().rs485.input = rs485Input.SelectedData();
    for (int i = 0; i < 4; ++i) {
        CSiltaRs485Port& p = s().rs485.ports[size_t(i)];
        p.channel = rs485Channels[size_t(i)].SelectedData();
        p.mode = p.channel == 255 && !keepShownMode ? 0 : rs485Modes[size_t(i)].SelectedData();
    }
}

void CSiltaLocalSettingsKW8MEModel::GatherMadi() {
    for (int i = 0; i < 4; ++i)
        s().madiStreams.entries[size_t(i)] =
            CSiltaStreamEntry{madiStandards[size_t(i)].SelectedData(), madiChannels[size_t(i)].SelectedData()};
}

void CSiltaLocalSettingsKW8MEModel::GatherControls() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.checked ? 1 : 0;
    d.globalSetup.system.sampleRate = sampleRate.SelectedData();
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    d.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    d.videoA = videoIn.SelectedData();
    d.videoB = videoOut.SelectedData();
    GatherRs485(false);
    GatherMadi();
}

void CSiltaLocalSettingsKW8MEModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    rs485Input.SelectByData(source.rs485.input);
    RefreshRs485Ports();
    for (int i = 0; i < 4; ++i) {
        const CSiltaRs485Port& p = source.rs485.ports[size_t(i)];
        rs485Channels[size_t(i)].SelectByData(p.channel);
        rs485Modes[size_t(i)].enabled = rs485Channels[size_t(i)].SelectedData() != 255;
        rs485Modes[size_t(i)].SelectByData(p.mode);
    }
    videoIn.SelectByData(source.videoA);
    videoOut.SelectByData(source.videoB);
    if (mode() != LsMode::kDevice) return;
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    masterPriority.checked = source.masterPriority != 0;
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    for (int i = 0; i < 4; ++i) {
        const CSiltaStreamEntry& e = source.madiStreams.entries[size_t(i)];
        madiStandards[size_t(i)].SelectByData(e.standard);
        MadiStandardChanged(i);
        madiChannels[size_t(i)].SelectByData(e.channels);
    }
    s().emulation = source.emulation;
    RefreshBudget();
}

// ---- Rules shared by the handlers.

void CSiltaLocalSettingsKW8MEModel::RefreshRs485Ports() {
    if (kw8interim::RefreshRs485Ports(rs485Channels, rs485Modes, s().globalSetup.system, rs485Input.SelectedData()))
        MarkChanged();
}

void CSiltaLocalSettingsKW8MEModel::RefreshBudget() {
    unsigned selected = 0;
    for (int row : kKw8meInputRows)
        if (madiStandards[size_t(row)].SelectedData() != 255) selected += madiChannels[size_t(row)].SelectedData(0);
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = kw8interim::InputBudgetText(limit, selected);
}

void CSiltaLocalSettingsKW8MEModel::MadiStandardChanged(int row) {
    kw8interim::MadiStandardChanged(madiStandards[size_t(row)].SelectedData(), madiChannels[size_t(row)],
                                    mode() != LsMode::kOffline);
    RefreshBudget();
    MarkChanged();
}

void CSiltaLocalSettingsKW8MEModel::OnSelect(int id) {
    if (id == kLsIdList) {
        RefreshBudget();
    } else if (id == kRs485InputId) {
        RefreshRs485Ports();
    } else if (int row = RowOf(kRs485ChannelIds, id); row >= 0) {
        rs485Modes[size_t(row)].enabled = rs485Channels[size_t(row)].SelectedData() != 255;
    } else if (int madiRow = RowOf(kMadiStandardIds, id); madiRow >= 0) {
        MadiStandardChanged(madiRow);
    } else if (RowOf(kMadiChannelIds, id) >= 0) {
        RefreshBudget();
    }
}

void CSiltaLocalSettingsKW8MEModel::OnCheck(int id) {
    if (id == kSystemEthernetId && mode() != LsMode::kOffline)
        kw8interim::SystemEthernetStep(s(), systemEthernet.checked, videoIn, videoOut);
}

// ---- Offline.

void CSiltaLocalSettingsKW8MEModel::FillOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillCommonLists();
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    kw8interim::MarkClockList(clockSource, masterPriority.checked);
    clockSource.SelectByData(s().clockSource);
    systemEthernet.checked = setup.systemEthernet != 0;
    systemEthernet.enabled = false;
    SelectRs485FromSettings();
    RefreshRs485Ports();
    for (CLsList* list : {&videoIn, &videoOut}) {
        kw8interim::FillVideoList(*list, setup, false);
        kw8interim::MarkVideoList(*list, setup);
    }
    videoOut.SelectByData(s().videoB);
    videoIn.SelectByData(s().videoA);
    SelectMadiFromSettings(true);
    RefreshBudget();
    RefreshTips();
}

void CSiltaLocalSettingsKW8MEModel::RefreshTips() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    clockSource.tip = kw8interim::ClockTip(masterPriority.checked, clockSource.SelectedData());
    videoIn.tip = kw8interim::VideoTip(setup, videoIn.SelectedData());
    videoOut.tip = kw8interim::VideoTip(setup, videoOut.SelectedData());
}

std::optional<std::u16string> CSiltaLocalSettingsKW8MEModel::ValidateOffline() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    if (auto refusal = kw8interim::ClockRefusal(masterPriority.checked, clockSource.SelectedData())) return refusal;
    if (auto refusal = kw8interim::VideoRefusal(setup, videoOut.SelectedData())) return refusal;
    return kw8interim::VideoRefusal(setup, videoIn.SelectedData());
}

void CSiltaLocalSettingsKW8MEModel::StoreOffline() {
    CSiltaLocalSettings& d = s();
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    d.videoA = videoIn.SelectedData();
    d.videoB = videoOut.SelectedData();
    GatherRs485(true);
    GatherMadi();
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeKw8meEditorModel(LsEditorKind kind) {
    if (kind == LsEditorKind::kKW9FE) return std::make_unique<CSiltaLocalSettingsKW9FEModel>();
    return std::make_unique<CSiltaLocalSettingsKW8MEModel>();
}

}  // namespace silta
