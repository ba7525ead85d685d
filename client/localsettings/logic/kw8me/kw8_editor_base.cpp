/*
 * Holds the device controls two editors have in common and moves their values between the controls
 * and the settings copy. Online, a fill goes through FillDeviceControls and then FinishOnlineFill,
 * and GatherDevice writes everything back. Offline, FillOfflineDevice and StoreDevice take their
 * place and leave the configuration's own fields alone. The RS485 and video lists depend on the
 * system setup in the settings copy, so that has to be up to date before they are filled.
 */
#include "client/localsettings/logic/kw8me/kw8_editor_base.h"

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"

namespace silta {
namespace {

constexpr const char16_t* kKw8UndefinedItems[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};

// Both bytes must be 255: an entry of {255, 64} counts as defined, so an entry repaired to that
// value is not reported a second time.
bool Kw8Undefined(const CSiltaStreamEntry& e) { return e.standard == 255 && e.channels == 255; }

}  // namespace

CSiltaKw8EditorBase::CSiltaKw8EditorBase() {
    Register(ids, masterPriority, sampleRate, clockSource, termination, systemEthernet, budget);
    Register(rs485.Controls());
    Register(video.Controls());
    UseIdList(ids);
}

void CSiltaKw8EditorBase::SetCommonUndefinedDefaults() {
    CSiltaLocalSettings& d = s();
    d.globalSetup.system.sampleRate = 1;
    d.ethernet = 0;
    d.clockSource = 0;
    d.globalSetup.system.systemEthernet = 0;
    d.rs485.ports.fill(CSiltaRs485Port{255, 0});
    d.videoA = d.videoB = 255;
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = d.madiStreams.entries[size_t(i)];
        // An undefined entry is skipped because overwriting it here would hide it from
        // CollectUndefinedMadi, which could then no longer name it.
        if (!Kw8Undefined(e)) e = CSiltaStreamEntry{255, 64};
    }
}

void CSiltaKw8EditorBase::CollectUndefinedMadi(std::vector<std::u16string>& items) {
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(i)];
        if (Kw8Undefined(e)) {
            e = CSiltaStreamEntry{255, 64};
            items.emplace_back(kKw8UndefinedItems[i]);
        }
    }
}

// Fills the ID and sample-rate lists without selecting the stored values; the online and offline
// fills do that afterwards, each in its own way. Clock and termination are selected here for both.
void CSiltaKw8EditorBase::FillDeviceControls(bool withNoId) {
    FillIdList(ids, withNoId);
    UpdatePasteButton();
    FillSampleRateList(sampleRate, 6);
    FillClockList(clockSource, ClockCoding::kAutoIntBnc);
    clockSource.SelectByData(s().clockSource);
    termination.checked = s().termination != 0;
}

void CSiltaKw8EditorBase::FinishOnlineFill(bool disabledShowsMode) {
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    // The System Ethernet step runs at opening too: the lists below show what fits the split.
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
    video.SystemEthernetStep(s(), systemEthernet.checked);
    // Both fills read the settings copy, which the step above may have changed; run earlier, they
    // would show lists for the old split.
    rs485.Fill(s().globalSetup.system, s().rs485, disabledShowsMode);
    video.Fill(s().globalSetup.system, s().videoA, s().videoB);
}

// This only changes what the person can reach. GatherDevice does not look at the visible or
// enabled state, so the values of these controls are still gathered.
void CSiltaKw8EditorBase::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

void CSiltaKw8EditorBase::GatherDevice() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.checked ? 1 : 0;
    d.globalSetup.system.sampleRate = sampleRate.SelectedData();
    d.clockSource = clockSource.SelectedData();
    // Boxes are stored as 0 or 1, so a stored 3 that was shown as checked is written back as 1.
    d.termination = termination.checked ? 1 : 0;
    d.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    video.Gather(d);
    rs485.Gather(d.rs485);
}

// The RS485 lists are pasted against this device's system setup, not the source's.
bool CSiltaKw8EditorBase::PasteDevice(const CSiltaLocalSettings& source) {
    rs485.Paste(source.rs485, CLsRs485Group::kPorts, s().globalSetup.system);
    video.Paste(source);
    if (mode() != LsMode::kDevice) return false;
    // An ID or sample rate this editor does not list leaves the present selection as it is.
    if (ids.IndexOfData(source.id) >= 0) ids.SelectByData(source.id);
    if (sampleRate.IndexOfData(source.globalSetup.system.sampleRate) >= 0)
        sampleRate.SelectByData(source.globalSetup.system.sampleRate);
    masterPriority.checked = source.masterPriority != 0;
    clockSource.SelectByData(source.clockSource);
    termination.checked = source.termination != 0;
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    // No control of this class shows the emulation, so it goes straight into the settings copy
    // instead of waiting for GatherDevice.
    s().emulation = source.emulation;
    return true;
}

// The editor is marked changed only when the refresh reports a change. FillOfflineDevice calls
// this as well, so an editor can count as changed right after opening.
void CSiltaKw8EditorBase::RefreshRs485Ports() {
    if (rs485.RefreshPorts(s().globalSetup.system)) MarkChanged();
}

// Online the limit follows the ID selected in the list, not the stored one, so the text has to be
// renewed after another ID is picked.
void CSiltaKw8EditorBase::ShowBudget(unsigned selected) {
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = InputBudgetText(limit, selected);
}

void CSiltaKw8EditorBase::OnCheck(int id) {
    if (id == kLsIdSystemEthernet && mode() != LsMode::kOffline) video.SystemEthernetStep(s(), systemEthernet.checked);
}

bool CSiltaKw8EditorBase::OnDeviceSelect(int id) {
    if (id == kLsIdRs485Input) {
        RefreshRs485Ports();
        return true;
    }
    if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
        return true;
    }
    // False leaves the control to the caller.
    return false;
}

// The controls disabled here are the ones StoreDevice does not write: master priority, sample rate
// and System Ethernet. The sample rate is selected after FillDeviceControls because its list is
// filled there.
void CSiltaKw8EditorBase::FillOfflineDevice() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    hardwareText.visible = serialText.visible = false;
    masterPriority.checked = s().masterPriority != 0;
    masterPriority.enabled = false;
    FillDeviceControls(false);
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    systemEthernet.checked = setup.systemEthernet != 0;
    systemEthernet.enabled = false;
    rs485.Fill(setup, s().rs485, true);
    RefreshRs485Ports();
    video.FillOffline(setup, s().videoA, s().videoB);
}

// The clock is checked before the video, and only the first refusal is returned.
std::optional<std::u16string> CSiltaKw8EditorBase::DeviceOfflineRefusal() const {
    if (auto refusal = ClockOfflineRefusal(clockSource, settings().masterPriority)) return refusal;
    return video.OfflineRefusal(settings().globalSetup.system);
}

// Offline a "Disabled" RS485 channel keeps the port mode shown.
void CSiltaKw8EditorBase::StoreDevice() {
    CSiltaLocalSettings& d = s();
    d.clockSource = clockSource.SelectedData();
    d.termination = termination.checked ? 1 : 0;
    video.Gather(d);
    rs485.Gather(d.rs485, true);
}

}  // namespace silta
