#include "client/offline/logic/network_plan.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "client/core/dialogs/fibre_speed_rule.h"
#include "client/core/document/client_network.h"
#include "model/settings/settings_wire.h"
#include "model/settings/system_setup_preset.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"
#include "model/traits/ethernet_auto_address.h"

namespace silta {
namespace {

constexpr uint8_t kNoCard = CSiltaModuleCode::kNoCard;

bool IsOneOf(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// The block count at which the ring has no room left for System Ethernet.
int SystemEthernetBlockLimit(uint8_t fibreSpeed) { return fibreSpeed == 1 ? 105 : 41; }

// The most blocks a ring of the speed carries: its channel allocation keeps up to that many.
int CarriedBlocks(uint8_t fibreSpeed) {
    CSiltaSystemSetup setup;
    setup.fibreSpeed = fibreSpeed;
    return GetRingChannelTotal(setup);
}

std::u16string ToU16(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

CSiltaNetworkPlan::CSiltaNetworkPlan() {
    ResetRows();
    rateItems_ = SampleRateItems(false);
    audioItems_ = AudioInputItems(kind_, false, fibreSpeed_, sampleRateIndex_, true);
}

void CSiltaNetworkPlan::ResetRows() {
    for (int n = 0; n < kRowCount; ++n) {
        CSiltaDeviceDescriptor& row = rows_[size_t(n)];
        CSiltaSystemSetup system = row.globalSetup.system;
        row = CSiltaDeviceDescriptor{};
        row.globalSetup.system = system;
        row.typeCode = kNoDeviceType;
        row.parentId = 255;
        row.id = uint8_t(n);
        row.masterPriority = 0;
        row.termination = 0;
        row.clockSource = 0;
        row.ethernet = 1;
        row.clockOutput = {0, 0.0, 0};
        row.globalSetup.system.systemEthernet = 0;
        row.globalSetup.system.sampleRate = 1;
        row.videoA = row.videoB = 255;
        row.consoleCard = {0, 0};
        row.rs485 = CSiltaRs485Setup{};
        for (int i = 0; i < 4; ++i) {
            row.madiStreams.entries[size_t(i)] = {255, 64};
            row.madiCatStreams.entries[size_t(i)] = {255, 64};
        }
        InitEmulationModeSetup(row.emulation);
        row.emulation.channelGroup = 255;
        row.emulation.brand = 0;
        row.emulation.connection = 0;
        row.emulation.gainOffset = 0;
        row.emulation.managePad = 1;
        row.emulation.managePhantom = 1;
        for (int p = 0; p < 8; ++p) {
            CSiltaModuleCode& code = row.modules[size_t(p)];
            switch (kind_) {
            case PlanKind::kSiltavox: code = {0, 2}; break;
            case PlanKind::kConverter: code = p < 2 ? CSiltaModuleCode{2, 1} : CSiltaModuleCode{0, 0}; break;
            case PlanKind::kTova: code = {kNoCard, 2}; break;
            }
        }
    }
}

void CSiltaNetworkPlan::LoadRows(const CSiltaNetwork& network) {
    ResetRows();
    for (int n = 0; n < kRowCount; ++n) {
        CSiltaDeviceDescriptor& row = rows_[size_t(n)];
        const CSiltaDevice* device = network.GetDevice(n);
        if (device) {
            const CSiltaLocalSettings& s = device->Settings();
            const DeviceTypeCode t = s.typeCode;
            row.present = 1;
            row.name = device->GetDeviceName();
            row.typeCode = t;
            row.globalSetup.system = s.globalSetup.system;
            if (t < 10 || t > 31 || IsOneOf(t, {15, 16, 17, 25})) row.masterPriority = s.masterPriority;
            if (IsCardSatelliteType(t) || t == 66 || t == 67) row.parentId = s.parentId;
            if (HasClockSourceSetup(t)) {
                row.clockSource = s.clockSource;
                row.masterPriority = s.masterPriority;
                row.termination = s.termination;
            }
            if (t == 68 || (t >= 103 && t <= 105) || (t >= 110 && t <= 113)) row.clockOutput = s.clockOutput;
            if (HasDeviceEthernetSwitch(t)) row.ethernet = s.ethernet;
            if (HasFirstVideoSetting(t)) row.videoA = s.videoA;
            if (HasSecondVideoSetting(t)) row.videoB = s.videoB;
            if (IsOneOf(t, {15, 16, 66})) row.consoleCard = s.consoleCard;
            if (SupportsEmulationMode(t) || HasMadiPorts(t)) row.emulation = s.emulation;
            if (IsNewFamilyType(t)) row.ethernetSetup = s.ethernetSetup;
            if ((t >= 106 && t <= 109) || (t >= 114 && t <= 117)) row.srcMask = s.srcMask;
            row.rs485.input = s.rs485.input;
            for (int i = 0; i < std::min(GetRs485PortCount(t), 4); ++i) row.rs485.ports[size_t(i)] = s.rs485.ports[size_t(i)];
            for (int i = 0; i < std::min(GetPortSlotCount(t), CSiltaLocalSettings::kModuleCount); ++i)
                row.modules[size_t(i)] = s.modules[size_t(i)];
            // Stream counts stay as loaded at every rate: halving them here would erode a
            // row on every OK.
            for (int i = 0; i < std::min(GetMadiStreamCount(t), 16); ++i)
                row.madiStreams.entries[size_t(i)] = s.madiStreams.entries[size_t(i)];
            for (int i = 0; i < std::min(GetMadiCatStreamCount(t), 16); ++i)
                row.madiCatStreams.entries[size_t(i)] = s.madiCatStreams.entries[size_t(i)];
        }
        row.inputCount = GetAudioInputMapEntry(network.globalSetup, uint8_t(n));
    }
}

void CSiltaNetworkPlan::Open(const CSiltaNetwork& network) {
    name_ = network.name;
    networkSystem_ = network.globalSetup.system;
    kind_ = PlanKind(int(GetLinkFamily(network)));
    fibreSpeed_ = networkSystem_.fibreSpeed;
    systemEthernet_ = networkSystem_.systemEthernet;
    digicoControl_ = networkSystem_.digicoControl;
    presetInForce_ = GetSystemSetupPreset().has_value();
    LoadRows(network);
    // The ring's setup is the network's, however it was set (a script line, a macro, this
    // dialog, a read): a Send All writes it into every device. The rows show it, counted at
    // its rate, whatever copy a device still holds.
    for (CSiltaDeviceDescriptor& row : rows_)
        if (row.present) row.globalSetup.system = WithRingSystemSetup(row.globalSetup.system, networkSystem_);
    for (int n = 0; n < kRowCount; ++n) openedSystem_[size_t(n)] = rows_[size_t(n)].globalSetup.system;
    rateItems_ = SampleRateItems(digicoControl_ != 0);
    // A stored rate or block count the list lacks (console control at 176.4 or 192 kHz, a
    // preset's 24 blocks) is kept, shown with no item selected: an untouched OK keeps it.
    selectedRate_ = networkSystem_.sampleRate;
    sampleRateIndex_ = networkSystem_.sampleRate;
    SetGlobalControlsByKind(true);
    FillAudioInputs(networkSystem_.audioChannels);
    if (!HasItemData(audioItems_, networkSystem_.audioChannels)) selectedBlocks_ = networkSystem_.audioChannels;
    openingLine_.reset();
    pickBack_.reset();
    fibreMove_.reset();
    // The converter and Tova kinds lock the speed: a stored 2 Gb some device cannot carry
    // would refuse every OK, so the ring opens at the kind's 1 Gb and the line says so.
    if (kind_ != PlanKind::kSiltavox && fibreSpeed_ == 1) {
        std::vector<std::u16string> slow;
        for (const CSiltaDeviceDescriptor& row : rows_)
            if (row.present && !CarriesFibreSpeed(row.typeCode, 1)) slow.emplace_back(GetDeviceTypeName(row.typeCode));
        if (!slow.empty()) {
            ApplyFibreSpeed(0);
            openingLine_ = FibreSpeedRefusal(slow) + u" Fibre speed set to 1 Gb.";
        }
    }
}

void CSiltaNetworkPlan::SetGlobalControlsByKind(bool opening) {
    switch (kind_) {
    case PlanKind::kSiltavox:
        fibreSpeed_ = networkSystem_.fibreSpeed;
        systemEthernetEnabled_ = networkSystem_.digicoControl != 0 ||
                                 networkSystem_.audioChannels < SystemEthernetBlockLimit(fibreSpeed_);
        systemEthernet_ = networkSystem_.systemEthernet;
        digicoControl_ = networkSystem_.digicoControl;
        break;
    case PlanKind::kConverter:
        // The kinds' fixed globals belong to a plan the person makes: an opened ring keeps
        // its own (the boxes stay locked), so that an untouched OK changes nothing.
        if (opening) break;
        fibreSpeed_ = 0;
        systemEthernet_ = 0;
        systemEthernetEnabled_ = false;
        digicoControl_ = 0;
        break;
    case PlanKind::kTova:
        if (opening) break;
        fibreSpeed_ = 0;
        systemEthernet_ = 1;
        systemEthernetEnabled_ = false;
        digicoControl_ = 0;
        break;
    }
    // The rate list follows console control whichever way it changed; at opening a stored
    // rate it lacks stays, shown with no item selected, and no device's rate moves.
    if (opening && kind_ != PlanKind::kSiltavox) systemEthernetEnabled_ = false;
    if (opening)
        rateItems_ = SampleRateItems(digicoControl_ != 0);
    else if (rateItems_ != SampleRateItems(digicoControl_ != 0))
        FillSampleRates(selectedRate_);
}

void CSiltaNetworkPlan::FillSampleRates(int wanted) {
    rateItems_ = SampleRateItems(digicoControl_ != 0);
    if (HasItemData(rateItems_, wanted)) {
        selectedRate_ = wanted;
        return;
    }
    selectedRate_ = 1;
    ApplySampleRate(1);
}

void CSiltaNetworkPlan::FillAudioInputs(std::optional<int> wanted) {
    audioItems_ = AudioInputItems(kind_, digicoControl_ != 0, fibreSpeed_, sampleRateIndex_, systemEthernet_ != 0);
    // Console control's single item: the audio-inputs handler then takes every row to it.
    const bool rowsFollow = digicoControl_ && kind_ != PlanKind::kTova;
    if (wanted && HasItemData(audioItems_, *wanted)) {
        selectedBlocks_ = *wanted;
    } else if (audioItems_.size() == 1 && (rowsFollow || !wanted)) {
        selectedBlocks_ = audioItems_.front().data;
    } else if (wanted && *wanted >= 0 && *wanted <= CarriedBlocks(fibreSpeed_)) {
        // A count no list holds (a preset's, a script's) stays as the rows keep theirs,
        // shown with no item selected.
        selectedBlocks_ = *wanted;
    } else if (audioItems_.size() == 1) {
        selectedBlocks_ = audioItems_.front().data;
    } else {
        selectedBlocks_ = fibreSpeed_ == 1 ? 96 : 32;
    }
}

namespace {

// The controls a pick is undone on: the globals, then one per row's type button.
enum PlanControl : int { kPickKind, kPickRate, kPickBlocks, kPickFibre, kPickEthernet, kPickDigico, kPickType };

std::vector<uint8_t> plan_RowBytes(const CSiltaDeviceDescriptor& row) {
    CSiltaDataBuffer b;
    if (!WriteLocalSettings(b, row)) return {};
    std::vector<uint8_t> bytes(b.Bytes().begin(), b.Bytes().end());
    bytes.push_back(row.present);
    return bytes;
}

}  // namespace

bool CSiltaNetworkPlan::SameState(const CSiltaNetworkPlan& o) const {
    if (kind_ != o.kind_ || sampleRateIndex_ != o.sampleRateIndex_ || fibreSpeed_ != o.fibreSpeed_ ||
        systemEthernet_ != o.systemEthernet_ || digicoControl_ != o.digicoControl_ ||
        systemEthernetOn_ != o.systemEthernetOn_ || digicoControlOn_ != o.digicoControlOn_ ||
        masterPriorityOn_ != o.masterPriorityOn_ || systemEthernetEnabled_ != o.systemEthernetEnabled_ ||
        rateItems_ != o.rateItems_ || selectedRate_ != o.selectedRate_ || audioItems_ != o.audioItems_ ||
        selectedBlocks_ != o.selectedBlocks_)
        return false;
    for (int n = 0; n < kRowCount; ++n) {
        const CSiltaDeviceDescriptor& a = rows_[size_t(n)];
        const CSiltaDeviceDescriptor& b = o.rows_[size_t(n)];
        if (a.name != b.name || a.inputCount != b.inputCount || plan_RowBytes(a) != plan_RowBytes(b)) return false;
    }
    return true;
}

template <typename Apply>
void CSiltaNetworkPlan::Pick(int control, int before, int value, Apply apply) {
    if (value == before) {
        apply();
        return;
    }
    if (pickBack_ && pickBack_->control == control && pickBack_->before == value && SameState(*pickBack_->after)) {
        const std::shared_ptr<const PickBack> back = pickBack_;
        std::u16string name = std::move(name_);
        *this = *back->held;
        name_ = std::move(name);
        return;
    }
    auto held = std::make_shared<const CSiltaNetworkPlan>(*this);
    apply();
    auto after = std::make_shared<const CSiltaNetworkPlan>(*this);
    pickBack_ = std::make_shared<const PickBack>(PickBack{control, before, std::move(held), std::move(after)});
}

void CSiltaNetworkPlan::SetKind(PlanKind kind) {
    fibreMove_.reset();
    Pick(kPickKind, int(kind_), int(kind), [&] { ApplyKind(kind); });
}
void CSiltaNetworkPlan::SelectSampleRate(int rate) {
    Pick(kPickRate, selectedRate_, rate, [&] { ApplySampleRate(rate); });
}
void CSiltaNetworkPlan::SelectAudioBlocks(int blocks) {
    fibreMove_.reset();
    Pick(kPickBlocks, selectedBlocks_, blocks, [&] { ApplyAudioBlocks(blocks); });
}
void CSiltaNetworkPlan::SetFibreSpeed(uint8_t speed) {
    Pick(kPickFibre, fibreSpeed_, speed, [&] { ApplyFibreSpeed(speed); });
}
void CSiltaNetworkPlan::SetSystemEthernet(bool on) {
    fibreMove_.reset();
    Pick(kPickEthernet, SystemEthernet(), on, [&] { ApplySystemEthernet(on); });
}
void CSiltaNetworkPlan::SetDigicoControl(bool on) {
    fibreMove_.reset();
    Pick(kPickDigico, DigicoControl(), on, [&] { ApplyDigicoControl(on); });
}
std::optional<std::u16string> CSiltaNetworkPlan::ChooseDeviceType(int row, int code) {
    std::optional<std::u16string> line;
    Pick(kPickType + row, ButtonType(row), code, [&] { line = ApplyDeviceType(row, code); });
    return line;
}

void CSiltaNetworkPlan::ApplyKind(PlanKind kind) {
    kind_ = kind;
    ResetRows();
    SetGlobalControlsByKind();
    FillAudioInputs(std::nullopt);
}

void CSiltaNetworkPlan::ApplySampleRate(int rate) {
    selectedRate_ = rate;
    for (CSiltaDeviceDescriptor& row : rows_)
        if (row.present) row.globalSetup.system.sampleRate = uint8_t(rate);
    if (GetSampleRateClass(uint8_t(rate)) == GetSampleRateClass(sampleRateIndex_)) return;
    sampleRateIndex_ = uint8_t(rate);
    const int previous = selectedBlocks_;
    FillAudioInputs(previous);
    // The rows take a count the new list chose in place of the one they held.
    if ((kind_ != PlanKind::kTova && digicoControl_) || selectedBlocks_ != previous) ApplyAudioBlocks(selectedBlocks_);
}

void CSiltaNetworkPlan::ApplyAudioBlocks(int blocks) {
    selectedBlocks_ = blocks;
    // The converter and Tova kinds fix the box; only a Siltavox plan frees it again.
    if (kind_ == PlanKind::kSiltavox) {
        if (!digicoControl_ && blocks >= SystemEthernetBlockLimit(fibreSpeed_)) {
            if (systemEthernet_ != 0) systemEthernetOn_ = systemEthernet_;
            systemEthernet_ = 0;
            systemEthernetEnabled_ = false;
        } else {
            systemEthernetEnabled_ = true;
        }
    }
    for (CSiltaDeviceDescriptor& row : rows_) {
        if (!row.present) continue;
        CSiltaSystemSetup& system = row.globalSetup.system;
        if (blocks <= CarriedBlocks(system.fibreSpeed)) system.audioChannels = uint8_t(blocks);
        // The rows hold what the box shows: console control's count, gone, cleared theirs.
        system.systemEthernet = systemEthernet_;
        AllocateSystemSetupChannels(system);
        row.Normalize();
    }
}

void CSiltaNetworkPlan::ApplyFibreSpeed(uint8_t speed) {
    if (speed == fibreSpeed_) return;
    const int previous = selectedBlocks_;
    const bool listed = HasItemData(audioItems_, previous);
    const std::optional<FibreMove> last = fibreMove_;
    fibreMove_.reset();
    const FibreMove move{fibreSpeed_, previous, 0, systemEthernet_};
    fibreSpeed_ = speed;
    for (CSiltaDeviceDescriptor& row : rows_)
        if (row.present) row.globalSetup.system.fibreSpeed = speed;
    if (digicoControl_) {
        FillAudioInputs(std::nullopt);
    } else if (last && last->speed == speed && last->moved == previous) {
        // Back to the speed the last move left, its count untouched since: the moves are not
        // one to one (88 and 24 both give 24 at 1 Gb), so what the ring held comes back.
        systemEthernet_ = last->systemEthernet;
        FillAudioInputs(last->blocks);
    } else {
        // A count the old list offers moves to the same item of the new one, 64 apart; a count
        // no list offers (a preset's, a script's) stays where the new speed carries it.
        int next = previous;
        if (listed || previous > CarriedBlocks(speed)) {
            if (speed == 1 && previous < 64) next = previous + 64;
            if (speed == 0 && previous >= 64) next = previous - 64;
        }
        FillAudioInputs(next);
        fibreMove_ = move;
        fibreMove_->moved = selectedBlocks_;
    }
    ApplyAudioBlocks(selectedBlocks_);
}

namespace {

// A box clicked: off remembers the byte it held, on stores the byte it held when last on.
uint8_t plan_Clicked(bool on, uint8_t current, uint8_t& lastOn) {
    if (current != 0) lastOn = current;
    return on ? lastOn : uint8_t(0);
}

}  // namespace

void CSiltaNetworkPlan::ApplySystemEthernet(bool on) {
    systemEthernet_ = plan_Clicked(on, systemEthernet_, systemEthernetOn_);
    if (digicoControl_) {
        FillAudioInputs(std::nullopt);
        ApplyAudioBlocks(selectedBlocks_);
    }
    for (CSiltaDeviceDescriptor& row : rows_) {
        if (!row.present) continue;
        row.globalSetup.system.systemEthernet = systemEthernet_;
        AllocateSystemSetupChannels(row.globalSetup.system);
    }
}

void CSiltaNetworkPlan::ApplyDigicoControl(bool on) {
    digicoControl_ = plan_Clicked(on, digicoControl_, digicoControlOn_);
    for (CSiltaDeviceDescriptor& row : rows_) {
        if (!row.present) continue;
        row.globalSetup.system.digicoControl = digicoControl_;
        AllocateSystemSetupChannels(row.globalSetup.system);
        row.Normalize();
    }
    FillSampleRates(selectedRate_);
    FillAudioInputs(std::nullopt);
    ApplyAudioBlocks(selectedBlocks_);
}

void CSiltaNetworkPlan::TakeGlobalsIntoRow(CSiltaDeviceDescriptor& row) const {
    CSiltaSystemSetup& system = row.globalSetup.system;
    system.fibreSpeed = fibreSpeed_;
    system.systemEthernet = systemEthernet_;
    system.digicoControl = digicoControl_;
    system.sampleRate = uint8_t(selectedRate_);
    system.audioChannels = uint8_t(selectedBlocks_);
    AllocateSystemSetupChannels(system);
}

void CSiltaNetworkPlan::SetDefaultPortModules(CSiltaDeviceDescriptor& row) const {
    const DeviceTypeCode t = row.typeCode;
    const uint8_t kindOfType = GetModuleKindOfType(t);
    const int slots = std::min(GetPortSlotCount(t), CSiltaLocalSettings::kSettablePorts);
    auto& m = row.modules;
    if (t >= 10 && t <= 14) {
        m[0].kind = m[1].kind = kindOfType;
        const uint8_t layout = t <= 11 ? 1 : (t <= 13 ? 2 : 0);
        for (int p = 0; p < slots; ++p) m[size_t(p)].layout = layout;
    } else if (IsCardSatelliteType(t) && (kind_ == PlanKind::kTova || t == 25)) {
        m[0] = {kindOfType, DefaultPortLayout(kindOfType)};
        const int last = kind_ == PlanKind::kTova ? slots : 3;
        for (int p = 1; p < last; ++p) m[size_t(p)] = {kNoCard, 2};
    } else if (IsCardSatelliteType(t)) {
        for (int p = 0; p < 3; ++p) m[size_t(p)].kind = kindOfType;
        m[0].layout = DefaultPortLayout(kindOfType);
        uint8_t layout = 2;
        if (IsOneOf(kindOfType, {0, 3, 6, 7, 8, 9, 11, 14, 15})) layout = 1;
        else if (kindOfType == 13 || kindOfType == 16) layout = 0;
        for (int p = 1; p < slots; ++p) m[size_t(p)].layout = layout;
    } else if (IsFxCardType(t)) {
        m[0] = {kindOfType, DefaultFxPortLayout(kindOfType)};
        for (int p = 1; p < 8; ++p) m[size_t(p)] = {kNoCard, 2};
        row.termination = 1;
        row.srcMask = IsOneOf(t, {106, 107, 108, 114, 115, 116}) ? 255 : 0;
    } else if (t == 46 || t == 70) {
        for (int p = 0; p < 8; ++p) m[size_t(p)] = p < 4 ? CSiltaModuleCode{0, 2} : CSiltaModuleCode{kNoCard, 2};
        row.termination = 1;
    } else if (IsOneOf(t, {61, 62, 71, 72, 103, 113, 118, 119})) {
        for (int p = 0; p < 7; ++p) m[size_t(p)] = {kNoCard, 2};
    } else {
        for (int p = 0; p < 4; ++p) m[size_t(p)] = {0, 2};
    }
}

void CSiltaNetworkPlan::SetAutoEthernetAddress(CSiltaDeviceDescriptor& row) {
    CSiltaEthernetSetup& e = row.ethernetSetup;
    if (e.mode == 0)
        FillAutoEthernetAddress24x24(row.id, row.typeCode, row.parentId, &e.address, &e.mask, &e.mac);
    else if (e.mode == 1)
        FillAutoEthernetAddress24x8(row.id, row.typeCode, row.parentId, &e.address, &e.mask, &e.mac);
}

std::optional<std::u16string> CSiltaNetworkPlan::ApplyDeviceType(int index, int code) {
    CSiltaDeviceDescriptor& row = Row(index);
    if (row.present && code != kNoType && row.typeCode == code) return std::nullopt;
    const bool wasAbsent = row.present == 0;
    const DeviceTypeCode oldType = row.typeCode;
    masterPriorityOn_[size_t(index)] = 1;  // another device: no byte of the one before
    if (code != kNoType) row.typeCode = DeviceTypeCode(code);
    if (wasAbsent || code == kNoType) {
        row.present = code != kNoType ? 1 : 0;
        if (row.present) TakeGlobalsIntoRow(row);
    }
    if (row.typeCode <= 5) row.masterPriority = 0;
    SetDefaultPortModules(row);
    if (row.typeCode == 15 && (oldType != 15 || wasAbsent)) row.clockSource = 1;
    if (!EmulationEnabled(index)) row.emulation.channelGroup = 255;
    SetAutoEthernetAddress(row);
    return DropUnofferedSpecialMode(row, oldType);
}

// A type re-picked over a special mode, or a mode's connection, it does not offer: its
// special-mode dialog would show none while the clash rule still counts it, so the mode goes,
// and the line says so. A connection is the same by what it is, not by its number: a UB5's
// "HA remote via slot" and a KW8ME's "RS485 Port 1/2" share one.
std::optional<std::u16string> CSiltaNetworkPlan::DropUnofferedSpecialMode(CSiltaDeviceDescriptor& row,
                                                                         DeviceTypeCode oldType) {
    if (!row.present || row.typeCode == oldType || row.emulation.brand == 0) return std::nullopt;
    const CSiltaSpecialModeRules rules(SpecialModeVariant::kOffline);
    const auto holds = [](const CSiltaSpecialModeItems& items, int data) {
        return std::any_of(items.begin(), items.end(), [data](const CSiltaSpecialModeItem& i) { return i.data == data; });
    };
    const auto textOf = [](const CSiltaSpecialModeItems& items, int data) {
        for (const CSiltaSpecialModeItem& item : items)
            if (item.data == data) return item.text;
        return std::u16string();
    };
    const int brand = row.emulation.brand;
    std::u16string connection;
    if (holds(rules.ModeItems(row.typeCode), brand)) {
        const std::u16string held = textOf(rules.ConnectionItems(brand, oldType), row.emulation.connection);
        if (held == textOf(rules.ConnectionItems(brand, row.typeCode), row.emulation.connection)) return std::nullopt;
        connection = u" on " + (held.empty() ? ToU16(std::to_string(row.emulation.connection)) : held);
    }
    // The mode's name wherever a type offers it.
    std::u16string mode;
    for (int t = 0; t < 256 && mode.empty(); ++t)
        for (const CSiltaSpecialModeItem& item : rules.ModeItems(DeviceTypeCode(t)))
            if (item.data == brand) mode = item.text;
    if (mode.empty()) mode = ToU16(std::to_string(brand));
    row.emulation.brand = 0;
    row.emulation.connection = 0;
    return u"ID " + ToU16(std::to_string(row.id + 1)) + u": " + std::u16string(GetDeviceTypeName(row.typeCode)) +
           u" devices offer no " + mode + u" special mode" + connection + u". Switching it off.";
}

void CSiltaNetworkPlan::SetMasterPriority(int row, bool on) {
    uint8_t& byte = Row(row).masterPriority;
    byte = plan_Clicked(on, byte, masterPriorityOn_[size_t(row)]);
}

void CSiltaNetworkPlan::SetInputCount(int row, int count) {
    if (kind_ == PlanKind::kConverter) return;
    Row(row).inputCount = count;
}

void CSiltaNetworkPlan::SetEmulationChannel(int row, uint8_t channel) { Row(row).emulation.channelGroup = channel; }

int CSiltaNetworkPlan::ButtonType(int row) const { return Row(row).present ? int(Row(row).typeCode) : kNoType; }

bool CSiltaNetworkPlan::MasterPriorityEnabled(int row) const {
    return Row(row).present && Row(row).typeCode >= 6 && kind_ != PlanKind::kConverter;
}

bool CSiltaNetworkPlan::EmulationEnabled(int row) const {
    const CSiltaDeviceDescriptor& r = Row(row);
    return r.present && (SupportsEmulationMode(r.typeCode) || HasMadiPorts(r.typeCode));
}

int CSiltaNetworkPlan::MaxInputs() const {
    const int c = ChannelsPerBlock(selectedRate_);
    return kind_ == PlanKind::kTova ? 8 * c : c * selectedBlocks_;
}

int CSiltaNetworkPlan::TotalInputs() const {
    int total = 0;
    for (const CSiltaDeviceDescriptor& row : rows_) total += row.inputCount;
    return total;
}

std::u16string CSiltaNetworkPlan::InputsInfo(bool& exceeded) const {
    const int max = MaxInputs();
    const int total = TotalInputs();
    exceeded = max < total;
    const std::string numbers = std::to_string(total) + " of " + std::to_string(max);
    return (exceeded ? u"Total number of inputs exceeds maximum allowed: " : u"Total number of inputs: ") +
           ToU16(numbers);
}

}  // namespace silta
