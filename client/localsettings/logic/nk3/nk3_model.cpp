#include "client/localsettings/logic/nk3/nk3_model.h"

#include <memory>

#include "client/localsettings/logic/cards/card_ids.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t kNk3ClockInt = 0;
constexpr uint8_t kNk3ClockFromConsole = 1;
constexpr uint8_t kNk3Rate48 = 1;
constexpr char16_t kNk3ByteRange[] = u"Please enter an integer between 0 and 255.";

}  // namespace

CSiltaLsNK3Model::CSiltaLsNK3Model()
    : ids(kLsIdList, LsField::kId),
      rates(kCardIdSampleRate, LsField::kSampleRate),
      clock(kCardIdClockSource, LsField::kClockSource),
      systemEthernet(kCardIdSystemEthernet, LsField::kSystemEthernet),
      ethernet(kCardIdSetupMode, kCardEthernetByteIds) {
    Register(ids, rates, clock, systemEthernet, ethernet.mode);
    for (CLsByteEdit& b : ethernet.bytes) Register(b);
    UseIdList(ids);
    typeText.text = u"NK3";
}

void CSiltaLsNK3Model::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = kNk3Rate48;
    r.clockSource = kNk3ClockFromConsole;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 1;
}

void CSiltaLsNK3Model::FillLists(uint8_t rateCount) {
    rates.Clear();
    for (uint8_t rate = 0; rate < rateCount; ++rate) rates.Add(std::u16string(GetSampleRateName(rate)), rate);
    clock.Clear();
    clock.Add(u"Int", kNk3ClockInt);
    clock.Add(u"From console", kNk3ClockFromConsole);
    clock.SelectByData(s().clockSource);
    systemEthernet.checked = s().globalSetup.system.systemEthernet != 0;
}

void CSiltaLsNK3Model::FillControls() {
    ids.Clear();
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
    ids.SelectByData(s().id);
    UpdatePasteButton();
    FillLists(4);
    SelectSampleRate(rates);
    ethernet.Fill(s().ethernetSetup);
}

void CSiltaLsNK3Model::ApplyNetworkMode() {
    for (CLsControl* c : {static_cast<CLsControl*>(&ids), static_cast<CLsControl*>(&rates),
                          static_cast<CLsControl*>(&clock), static_cast<CLsControl*>(&ethernet.mode)})
        c->enabled = false;
    for (CLsByteEdit& b : ethernet.bytes) b.enabled = false;
}

bool CSiltaLsNK3Model::CheckBeforeWrite() {
    CSiltaEthernetSetup probe;
    if (ethernet.Read(probe)) return true;
    host().Message(kNk3ByteRange, kLsOk | kLsIconWarning);
    return false;
}

void CSiltaLsNK3Model::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = rates.SelectedData();
    r.clockSource = clock.SelectedData();
    r.globalSetup.system.systemEthernet = systemEthernet.checked ? 1 : 0;
    (void)ethernet.Read(r.ethernetSetup);  // checked before the confirmation
}

void CSiltaLsNK3Model::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    if (mode() != LsMode::kDevice) return;
    rates.SelectByData(source.globalSetup.system.sampleRate);  // kept when not offered
    clock.SelectByData(source.clockSource);
    systemEthernet.checked = source.globalSetup.system.systemEthernet != 0;
    ethernet.Fill(source.ethernetSetup);
    ethernet.mode.SelectByData(source.ethernetSetup.mode);
    ethernet.ApplyReadOnly();
}

void CSiltaLsNK3Model::OnSelect(int id) {
    if (id != ethernet.mode.id) return;
    // Only a mode change recomputes the addresses; the offline row keeps its own ID.
    const uint8_t deviceId = mode() == LsMode::kOffline ? s().id : ids.SelectedData();
    ethernet.Compute(deviceId, s().typeCode, CSiltaLocalSettings::kNoId);
    ethernet.ApplyReadOnly();
}

// ---- Offline.

void CSiltaLsNK3Model::FillOffline() {
    FillLists(6);
    rates.SelectByData(s().globalSetup.system.sampleRate);
    rates.enabled = false;
    systemEthernet.enabled = false;
    ethernet.Fill(s().ethernetSetup);
    ethernet.mode.SelectByData(s().ethernetSetup.mode);  // no selection when not offered
    ethernet.ApplyReadOnly();
}

std::optional<std::u16string> CSiltaLsNK3Model::ValidateOffline() {
    CSiltaEthernetSetup probe;
    if (ethernet.Read(probe)) return std::nullopt;
    return std::u16string(kNk3ByteRange);
}

void CSiltaLsNK3Model::StoreOffline() {
    CSiltaLocalSettings& r = s();
    // The list is disabled: without a selection the row keeps its rate.
    if (rates.HasSelection()) r.globalSetup.system.sampleRate = rates.SelectedData();
    r.clockSource = clock.SelectedData();
    (void)ethernet.Read(r.ethernetSetup);
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeNk3EditorModel(LsEditorKind kind) {
    if (kind != LsEditorKind::kNK3) return nullptr;
    return std::make_unique<CSiltaLsNK3Model>();
}

}  // namespace silta
