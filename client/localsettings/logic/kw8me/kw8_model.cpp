/*
 * Moves the shared device fields between the settings in s() and the controls, for derived models
 * that add their own rows. Online, FillDeviceControls must run before FinishOnlineFill, which
 * selects in the lists it filled, and GatherDevice writes the controls back. Offline,
 * FillOfflineDevice and StoreDevice take those parts, with DeviceOfflineRefusal as the check.
 * RS485 and video depend on the split in globalSetup.system, so a change of the System Ethernet
 * box updates both.
 */
#include "client/localsettings/logic/kw8me/kw8_model.h"

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"

namespace silta {
namespace {

constexpr const char16_t* kKw8UndefinedItems[4] = {u" MADI 1 IN", u" MADI 1 OUT", u" MADI 2 IN", u" MADI 2 OUT"};

// Both bytes must be 255; a disabled entry of {255, 64} counts as defined.
bool Kw8Undefined(const CSiltaStreamEntry& e) { return e.standard == 255 && e.channels == 255; }

}  // namespace

CSiltaLsKw8Model::CSiltaLsKw8Model() {
    Register(ids, masterPriority, sampleRate, clockSource, termination, systemEthernet, budget);
    Register(rs485.Controls());
    Register(video.Controls());
    UseIdList(ids);
}

void CSiltaLsKw8Model::SetCommonUndefinedDefaults() {
    CSiltaLocalSettings& d = s();
    d.globalSetup.system.sampleRate = 1;
    d.ethernet = 0;
    d.clockSource = 0;
    d.globalSetup.system.systemEthernet = 0;
    d.rs485.ports.fill(CSiltaRs485Port{255, 0});
    d.videoA = d.videoB = 255;
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = d.madiStreams.entries[size_t(i)];
        // An entry {1, 56} becomes {255, 64}, while {255, 255} is passed over so that
        // CollectUndefinedMadi can still find it.
        if (!Kw8Undefined(e)) e = CSiltaStreamEntry{255, 64};
    }
}

void CSiltaLsKw8Model::CollectUndefinedMadi(std::vector<std::u16string>& items) {
    for (int i = 0; i < 4; ++i) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(i)];
        if (Kw8Undefined(e)) {
            // The new value is no longer undefined, so a second call reports nothing.
            e = CSiltaStreamEntry{255, 64};
            items.emplace_back(kKw8UndefinedItems[i]);
        }
    }
}

void CSiltaLsKw8Model::FillDeviceControls(bool withNoId) {
    FillIdList(ids, withNoId);
    UpdatePasteButton();
    FillSampleRateList(sampleRate, 6);
    FillClockList(clockSource, ClockCoding::kAutoIntBnc);
    // The clock can be selected only once its list is filled. The sample rate is left to the
    // caller, which selects it differently online and offline.
    clockSource.SelectByData(s().clockSource);
    termination.Show(s().termination);
}

void CSiltaLsKw8Model::FinishOnlineFill(bool disabledShowsMode) {
    SelectDeviceId(ids);
    SelectSampleRate(sampleRate);
    // The System Ethernet step runs at opening too: the lists below show what fits the split.
    // A video channel the split no longer leaves is named.
    systemEthernet.Show(s().globalSetup.system.systemEthernet);
    AddRepair(LsField::kVideo, video.OpeningSystemEthernetStep(s(), systemEthernet.checked, Repairs(LsField::kVideo),
                                                          Repairs(LsField::kRs485)));
    // Fill and the port refresh read the system setup, so they follow the System Ethernet step.
    // The naming comes last and works from opened(), not from s(), which these steps work on.
    rs485.Fill(s().globalSetup.system, s().rs485, disabledShowsMode);
    RefreshRs485Ports();
    AddRepair(LsField::kRs485, rs485.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));
}

void CSiltaLsKw8Model::ApplyNetworkMode() {
    masterPriority.visible = false;
    clockSource.enabled = false;
    termination.enabled = false;
}

void CSiltaLsKw8Model::GatherDevice() {
    CSiltaLocalSettings& d = s();
    d.masterPriority = masterPriority.Byte();
    d.globalSetup.system.sampleRate = sampleRate.Gathered(d.globalSetup.system.sampleRate);
    d.clockSource = clockSource.Gathered(d.clockSource);
    d.termination = termination.Byte();
    d.globalSetup.system.systemEthernet = systemEthernet.Byte();
    video.Gather(d);
    rs485.Gather(d.rs485);
}

bool CSiltaLsKw8Model::PasteDevice(const CSiltaLocalSettings& source) {
    const bool device = mode() == LsMode::kDevice;
    // System Ethernet goes first because the RS485 and video pastes below are given the system
    // setup. In network mode this is skipped, and the false result tells the caller to leave out
    // its device-only fields.
    if (device) PasteSystemEthernetFirst(systemEthernet, source.globalSetup.system.systemEthernet);
    AddRepair(LsField::kRs485, rs485.PasteNamed(source.rs485, CLsRs485Group::kPorts, s().globalSetup.system));
    AddRepair(LsField::kVideo, video.PasteShown(s().globalSetup.system, source));
    if (!device) return false;
    PasteSampleRate(sampleRate, source.globalSetup.system.sampleRate);
    masterPriority.Show(source.masterPriority);
    PasteValue(clockSource, s().clockSource, source.clockSource);
    termination.Show(source.termination);
    PasteEmulation(source.emulation);
    return true;
}

void CSiltaLsKw8Model::RefreshRs485Ports() {
    if (rs485.RefreshPorts(s().globalSetup.system)) MarkChanged();
}

void CSiltaLsKw8Model::ShowBudget(unsigned selected) {
    // Online the limit belongs to the selected ID, so the line must be shown again when the ID
    // changes.
    const unsigned limit =
        mode() == LsMode::kOffline ? unsigned(inputCount()) : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    budget.text = InputBudgetText(limit, selected);
}

void CSiltaLsKw8Model::OnCheck(int id) {
    // Offline the box is disabled and only shows the configuration's value, so no new split is
    // made here.
    if (id != kLsIdSystemEthernet || mode() == LsMode::kOffline) return;
    video.SystemEthernetStep(s(), systemEthernet.Byte());
    ShowSplitSystemEthernet(systemEthernet);
    // The RS485 lists follow the new split too, so that no channel it leaves out is written.
    if (rs485.Rebuild(s().globalSetup.system)) MarkChanged();
}

// True ends the caller's own handling. A new input group refreshes the ports together, while a
// channel list concerns its own port.
bool CSiltaLsKw8Model::OnDeviceSelect(int id) {
    if (id == kLsIdRs485Input) {
        RefreshRs485Ports();
        return true;
    }
    if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
        return true;
    }
    return false;
}

void CSiltaLsKw8Model::FillOfflineDevice() {
    const CSiltaSystemSetup& setup = s().globalSetup.system;
    hardwareText.visible = serialText.visible = false;
    masterPriority.Show(s().masterPriority);
    masterPriority.enabled = false;
    FillDeviceControls(false);
    sampleRate.SelectByData(setup.sampleRate);
    sampleRate.enabled = false;
    systemEthernet.Show(setup.systemEthernet);
    systemEthernet.enabled = false;
    rs485.Fill(setup, s().rs485, true);
    RefreshRs485Ports();
    video.FillOffline(setup, s().videoA, s().videoB);
}

std::optional<std::u16string> CSiltaLsKw8Model::DeviceOfflineRefusal() const {
    // The clock is tested first, so when both fail only the clock text is returned.
    if (auto refusal = ClockOfflineRefusal(clockSource, settings().masterPriority)) return refusal;
    return video.OfflineRefusal(settings().globalSetup.system);
}

// Offline a "Disabled" RS485 channel keeps the port mode shown.
void CSiltaLsKw8Model::StoreDevice() {
    // Master priority, sample rate and System Ethernet are not written, since FillOfflineDevice
    // shows them disabled.
    CSiltaLocalSettings& d = s();
    d.clockSource = clockSource.Gathered(d.clockSource);
    d.termination = termination.Byte();
    video.Gather(d);
    rs485.Gather(d.rs485, true);
}

}  // namespace silta
