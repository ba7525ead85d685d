/*
 * Moves the NK3 settings between the record s() and the form. FillControls and FillOffline load
 * the record into the controls, and GatherControls and StoreOffline write the form back, each pair
 * for its own mode. Both check functions test the same Ethernet bytes: CheckBeforeWrite answers
 * with a bool, while ValidateOffline hands back the refusal text.
 */
#include "client/localsettings/logic/nk3/nk3_model.h"

#include <memory>

#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"

namespace silta {
namespace {

constexpr uint8_t kNk3ClockFromConsole = 1;
constexpr uint8_t kNk3Rate48 = 1;

}  // namespace

CSiltaLsNk3Model::CSiltaLsNk3Model()
    : ids(kLsIdList, LsField::kId),
      rates(kLsIdSampleRate, LsField::kSampleRate),
      clock(kLsIdClockSource, LsField::kClockSource),
      systemEthernet(kLsIdSystemEthernet, LsField::kSystemEthernet) {
    Register(ids, rates, clock, systemEthernet);
    for (CLsControl* c : ethernet.Controls()) Register(*c);
    UseIdList(ids);
    typeText.text = u"NK3";
}

// Sets the record, not the controls, so the values show only once a fill reads s() again.
void CSiltaLsNk3Model::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = kNk3Rate48;
    r.clockSource = kNk3ClockFromConsole;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 1;
}

// Selects the stored clock and shows System Ethernet but selects no rate, so each caller does that
// afterwards: FillControls through SelectSampleRate, FillOffline straight from the row.
void CSiltaLsNk3Model::FillLists(int rateCount) {
    FillSampleRateList(rates, rateCount);
    FillClockList(clock, ClockCoding::kIntFromConsole);
    clock.SelectByData(s().clockSource);
    systemEthernet.Show(s().globalSetup.system.systemEthernet);
}

void CSiltaLsNk3Model::FillControls() {
    FillIdList(ids);
    ids.SelectByData(s().id);
    UpdatePasteButton();
    FillLists(4);
    SelectSampleRate(rates);
    ethernet.Fill(s().ethernetSetup);
}

void CSiltaLsNk3Model::ApplyNetworkMode() {
    for (CLsControl* c : {static_cast<CLsControl*>(&ids), static_cast<CLsControl*>(&rates),
                          static_cast<CLsControl*>(&clock), static_cast<CLsControl*>(&ethernet.mode)})
        c->enabled = false;
    for (CLsByteEdit& b : ethernet.bytes) b.enabled = false;
}

bool CSiltaLsNk3Model::CheckBeforeWrite() {
    return CheckEthernetBytes(ethernet);
}

void CSiltaLsNk3Model::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = rates.Gathered(r.globalSetup.system.sampleRate);
    r.clockSource = clock.Gathered(r.clockSource);
    r.globalSetup.system.systemEthernet = systemEthernet.Byte();
    ethernet.Gather(r.ethernetSetup);
}

void CSiltaLsNk3Model::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    // A paste changes the form in device mode only. The source's ID is not taken over.
    if (mode() != LsMode::kDevice) return;
    PasteSampleRate(rates, source.globalSetup.system.sampleRate);
    PasteValue(clock, s().clockSource, source.clockSource);
    systemEthernet.Show(source.globalSetup.system.systemEthernet);
    ethernet.Paste(source.ethernetSetup);
}

void CSiltaLsNk3Model::OnSelect(int id) {
    if (id != ethernet.mode.id) return;
    // Only a mode change recomputes the addresses; the offline row keeps its own ID.
    const uint8_t deviceId = mode() == LsMode::kOffline ? s().id : ids.SelectedData();
    // Online the ID comes from the list, so a choice not yet written already counts for the
    // addresses.
    ethernet.ApplyMode(deviceId, s().typeCode);
    ethernet.UpdateLocks();
}

// ---- Offline.

void CSiltaLsNk3Model::FillOffline() {
    FillLists(6);
    rates.SelectByData(s().globalSetup.system.sampleRate);
    rates.enabled = false;
    systemEthernet.enabled = false;
    ethernet.Fill(s().ethernetSetup);
}

std::optional<std::u16string> CSiltaLsNk3Model::ValidateOffline() {
    return EthernetBytesRefusal(ethernet);
}

// System Ethernet is not stored: its box is disabled offline, and the row keeps the value it has.
void CSiltaLsNk3Model::StoreOffline() {
    CSiltaLocalSettings& r = s();
    // The list is disabled: without a selection the row keeps its rate.
    if (rates.HasSelection()) r.globalSetup.system.sampleRate = rates.Gathered(r.globalSetup.system.sampleRate);
    r.clockSource = clock.Gathered(r.clockSource);
    ethernet.Gather(r.ethernetSetup);
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsNk3Model(LsEditorKind kind) {
    // Null for another kind of editor, so the caller has to test the result.
    if (kind != LsEditorKind::kNK3) return nullptr;
    return std::make_unique<CSiltaLsNk3Model>();
}

}  // namespace silta
