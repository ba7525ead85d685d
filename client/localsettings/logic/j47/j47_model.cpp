/*
 * Connects the editor's controls to the working record s(): Fill shows the record, GatherControls
 * and StoreOffline write the controls back, and PasteFrom shows the values of another record.
 * Online and offline share Fill and StoreCommon, where a flag picks the differences. Sample rate,
 * System Ethernet and master priority are stored online only. User actions arrive by control ID in
 * OnSelect and OnCheck, and a new choice in a stream, Cat or Tova row recounts the budget text.
 * The sums of the Tova rows are tested again before a write and in the offline validation.
 */
#include "client/localsettings/logic/j47/j47_model.h"

#include <memory>

#include "client/localsettings/logic/j47/j47_tova_rows.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/port_budget.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "client/localsettings/logic/rules/video_group.h"
#include "model/settings/system_setup.h"
#include "model/traits/traits.h"

namespace silta {

// Any count other than 8 becomes 16, so entries_ is 8 or 16 and stays within the sixteen control
// IDs of the j47 arrays.
CSiltaLsJ47Model::CSiltaLsJ47Model(int streamEntries) : entries_(streamEntries == 8 ? 8 : 16) {
    Register(ids_, masterPriority_, rate_, clock_, termination_, system_, local_);
    UseIdList(ids_);
    for (CLsControl* c : rs485_.Controls()) Register(*c);
    for (CLsControl* c : ethernet_.Controls()) Register(*c);
    // All rows are built before the loops below register the controls inside them. A vector that
    // grew afterwards could move its rows, and references to their controls would dangle.
    streams_.reserve(size_t(entries_));
    for (int k = 0; k < entries_; ++k) streams_.emplace_back(j47::kIdStandard[size_t(k)], j47::kIdChannels[size_t(k)]);
    cat_.reserve(2);
    for (size_t c = 0; c < 2; ++c)
        cat_.emplace_back(kLsIdCatStandards[c], kLsIdCatChannels[c], LsField::kMadiCatStreams);
    rows_.reserve(j47::kTovaRowCount);
    for (int r = 0; r < j47::kTovaRowCount; ++r)
        rows_.emplace_back(j47::kIdRowDevice[size_t(r)], j47::kIdRowLayout[size_t(r)], r);
    for (auto* rows : {&streams_, &cat_})
        for (CLsMadiRow& row : *rows)
            for (CLsControl* c : row.Controls()) Register(*c);
    for (CLsPortRow& row : rows_)
        for (CLsControl* c : row.Controls()) Register(*c);
    Register(budget_);
    termination_.enabled = false;  // shown only
}

// ---- Repairs of an undefined ID

void CSiltaLsJ47Model::SetUndefinedIdDefaults() {
    CSiltaLocalSettings& r = s();
    r.globalSetup.system.sampleRate = 1;
    r.clockSource = 0;
    r.ethernet = 0;
    r.globalSetup.system.systemEthernet = 0;
    r.rs485.ports.fill(CSiltaRs485Port{});
    r.videoA = r.videoB = CSiltaLocalSettings::kVideoDisabled;
    // Only the entries this editor shows are reset; with 8 entries, the record's slots 8 to 15
    // keep their content.
    for (int k = 0; k < entries_; ++k) r.madiStreams.entries[size_t(k)] = CSiltaStreamEntry{};
    // No card, with layout 2, which is also the fallback layout that TovaRowPolicy gives kinds 0
    // and 3.
    for (int m = 0; m < j47::kTovaRowCount; ++m) r.modules[size_t(m)] = CSiltaModuleCode{CSiltaModuleCode::kNoCard, 2};
    // Entries 2 and 3 are the pair cat_ edits; entries 0 and 1 of this table stay as read.
    r.madiCatStreams.entries[2] = r.madiCatStreams.entries[3] = CSiltaStreamEntry{};
}

void CSiltaLsJ47Model::CollectUndefinedPorts(std::vector<std::u16string>& items) {
    for (int k = 0; k < entries_; ++k) {
        CSiltaStreamEntry& e = s().madiStreams.entries[size_t(k)];
        // Undefined means that both bytes are 255. An entry with standard 255 and 64 channels is
        // therefore skipped, while 255 with 255 is reset in the record and its name goes on the
        // list.
        if (e.standard != 255 || e.channels != 255) continue;
        e = CSiltaStreamEntry{};
        items.push_back(u" " + std::u16string(GetMadiStreamName(uint8_t(k))));
    }
}

// ---- Filling

void CSiltaLsJ47Model::FillControls() { Fill(false); }

// Fill has to come first: it builds the clock list and selects the stored source, and MarkOffline
// then works on that list.
void CSiltaLsJ47Model::FillOffline() {
    Fill(true);
    MarkOffline();
    RefreshTips();
}

void CSiltaLsJ47Model::Fill(bool off) {
    CSiltaLocalSettings& r = s();
    FillIdList(ids_, true);
    if (!off) UpdatePasteButton();
    FillSampleRateList(rate_, 6);
    FillClockList(clock_, ClockCoding::kAutoIntBnc);
    clock_.SelectByData(r.clockSource);
    termination_.Show(r.termination);
    // The RS485 input list follows the system setup as read (or planned).
    const CSiltaSystemSetup systemAsRead = r.globalSetup.system;

    for (int k = 0; k < entries_; ++k) streams_[size_t(k)].Fill(r.madiStreams.entries[size_t(k)]);
    // Row c shows entry 2 + c, so cat_[0] is entry 2 and cat_[1] is entry 3; StoreCommon and
    // PasteFrom use the same offset.
    for (size_t c = 0; c < cat_.size(); ++c) cat_[c].Fill(r.madiCatStreams.entries[2 + c]);
    for (CLsPortRow& row : rows_) {
        row.Fill(j47::TovaRowKinds(), r.modules[size_t(row.port())], j47::TovaRowPolicy());
        row.module.enabled = true;
    }

    // Offline the ID and the rate are selected straight from the record, since both belong to the
    // row being edited and not to a connected device.
    if (off) {
        ids_.SelectByData(r.id);
        rate_.SelectByData(r.globalSetup.system.sampleRate);
    } else {
        SelectDeviceId(ids_);
        SelectSampleRate(rate_);
    }
    system_.Show(r.globalSetup.system.systemEthernet);
    local_.Show(r.ethernet);
    // Offline the record's channel split is left as it came. Online it may change here, which is
    // why the copy systemAsRead was taken further up.
    if (!off) {
        // Every opening normalises what was read, as a click on System would.
        AllocateSystemSetupChannels(r.globalSetup.system);
        if (Repairs(LsField::kRs485)) NormalizeKeepingVideo(r);
    }

    // Offline a "Disabled" port shows (and keeps) the mode it holds.
    rs485_.Fill(systemAsRead, r.rs485, off);
    UpdateInputsInfo();
    // This takes the system setup as it stands after the allocation above, whereas the fill used
    // the copy. If the ports had to follow, the editor counts as changed although the user touched
    // nothing.
    if (rs485_.RefreshPorts(r.globalSetup.system)) MarkChanged();
    if (!off) AddRepair(LsField::kRs485, rs485_.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));
    masterPriority_.Show(r.masterPriority);

    // An unknown mode shows no mode, and the template's locks stay.
    ethernet_.Fill(r.ethernetSetup);
    typeText.text = std::u16string(GetDeviceTypeName(r.typeCode));

    // These are the three fields that GatherControls stores and StoreCommon leaves out, so offline
    // neither the user nor a store alters them. A control unlocked here would also need storing in
    // StoreOffline.
    if (off) {
        masterPriority_.enabled = rate_.enabled = false;
        system_.enabled = false;  // the configuration owns System Ethernet
    }
}

// The row adjusts itself first, because the recount reads the channels it has selected.
void CSiltaLsJ47Model::OnStandardChanged(CLsMadiRow& row) {
    row.OnStandardChanged();
    UpdateInputsInfo();
    MarkChanged();
}

// The rebuild can end on another layout, and with it other input and output numbers, so the budget
// text is refreshed last.
void CSiltaLsJ47Model::RebuildLayoutList(CLsPortRow& row) {
    MarkChanged();
    row.Rebuild(j47::TovaRowPolicy());
    UpdateInputsInfo();
}

// ---- Counting and the budget

unsigned CSiltaLsJ47Model::CountPortInputs() const {
    unsigned n = 0;
    for (const CLsPortRow& row : rows_) n += unsigned(row.Io().inputs);
    return n;
}

unsigned CSiltaLsJ47Model::CountPortOutputs() const {
    unsigned n = 0;
    for (const CLsPortRow& row : rows_) n += unsigned(row.Io().outputs);
    return n;
}

unsigned CSiltaLsJ47Model::CountSelectedInputs() const {
    unsigned n = 0;
    // The step of 2 counts the even entries only, as those are the inputs: eight of 16 entries, or
    // four of 8. With 64 channels in each, 16 entries give 8 * 64 = 512.
    for (int k = 0; k < entries_; k += 2) n += unsigned(streams_[size_t(k)].SelectedChannels());
    // Only cat_[0] is an input; cat_[1] never enters the sum.
    return n + unsigned(cat_[0].SelectedChannels()) + CountPortInputs();
}

// The granted number depends on the mode: offline it is the count held for this row, online the
// map entry of the ID selected in the list. A new ID therefore needs a recount even if no stream
// changed.
void CSiltaLsJ47Model::UpdateInputsInfo() {
    const unsigned granted = offline() ? unsigned(inputCount())
                                       : GetAudioInputMapEntry(settings().globalSetup, ids_.SelectedData());
    budget_.text = InputBudgetText(granted, CountSelectedInputs());
}

// No value means there is nothing to refuse. Unlike the budget text, this counts the Tova rows
// alone, without the MADI streams, and passes inputs and outputs as separate sums. The limit
// follows the sample rate, which offline is read from the record.
std::optional<std::u16string> CSiltaLsJ47Model::TovaBudgetMessage() const {
    if (!PortBudgetApplies(writes(), mode())) return std::nullopt;
    const uint8_t rate = offline() ? settings().globalSetup.system.sampleRate : rate_.SelectedData();
    return PortBudgetMessage(TovaWording::kPortTova, GetTovaChannelLimit(rate), int(CountPortInputs()),
                             int(CountPortOutputs()));
}

// False refuses the write. The budget comes first, so the Ethernet bytes are not looked at until
// the Tova rows fit.
bool CSiltaLsJ47Model::CheckBeforeWrite() {
    if (const auto message = TovaBudgetMessage()) {
        (void)host().Message(*message, kLsOk | kLsIconInformation);
        return false;
    }
    return CheckEthernetBytes(ethernet_);
}

// ---- Network mode, writing, pasting

void CSiltaLsJ47Model::ApplyNetworkMode() {
    masterPriority_.visible = false;
    // The clock stays as the device has it on a running ring.
    clock_.enabled = false;
}

// Stores what both modes may change. The flag `off` matters only to the RS485 group; the other
// fields are gathered alike.
void CSiltaLsJ47Model::StoreCommon(bool off) {
    CSiltaLocalSettings& r = s();
    r.clockSource = clock_.Gathered(r.clockSource);
    r.termination = termination_.Byte();
    r.ethernet = local_.Byte();
    // Online a disabled port is written with the RS485 mode; offline the mode shown stays.
    rs485_.Gather(r.rs485, off);
    for (int k = 0; k < entries_; ++k) streams_[size_t(k)].Gather(r.madiStreams.entries[size_t(k)]);
    for (size_t c = 0; c < cat_.size(); ++c) cat_[c].Gather(r.madiCatStreams.entries[2 + c]);
    for (const CLsPortRow& row : rows_) row.Gather(r.modules[size_t(row.port())]);
    ethernet_.Gather(r.ethernetSetup);
}

void CSiltaLsJ47Model::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority_.Byte();
    r.globalSetup.system.sampleRate = rate_.Gathered(r.globalSetup.system.sampleRate);
    r.globalSetup.system.systemEthernet = system_.Byte();
    StoreCommon(false);
}

void CSiltaLsJ47Model::StoreOffline() { StoreCommon(true); }

void CSiltaLsJ47Model::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    // Goes before the RS485 paste, which is handed the record's system setup and so has to find
    // the pasted System Ethernet there.
    if (mode() == LsMode::kDevice) PasteSystemEthernetFirst(system_, source.globalSetup.system.systemEthernet);
    AddRepair(LsField::kRs485, rs485_.PasteNamed(source.rs485, CLsRs485Group::kPorts, settings().globalSetup.system));
    // In network mode a paste ends after the RS485 ports; everything below stays as shown.
    if (mode() == LsMode::kNetwork) return;

    masterPriority_.Show(source.masterPriority);
    PasteSampleRate(rate_, source.globalSetup.system.sampleRate);
    PasteValue(clock_, s().clockSource, source.clockSource);
    termination_.Show(source.termination);
    local_.Show(source.ethernet);
    for (int k = 0; k < entries_; ++k) streams_[size_t(k)].Paste(source.madiStreams.entries[size_t(k)]);
    for (size_t c = 0; c < cat_.size(); ++c) cat_[c].Paste(source.madiCatStreams.entries[2 + c]);
    // Each Tova row is filled afresh on the pasted code, as opening fills it.
    std::vector<CLsNamedPortRow> pasted;
    // Bounded by the source and by the seven rows: a source with four ports fills rows 0 to 3 and
    // leaves rows 4 to 6 untouched.
    for (int m = 0; m < sourcePortCount && m < j47::kTovaRowCount; ++m) {
        CLsPortRow& row = rows_[size_t(m)];
        row.Paste(source.modules[size_t(m)], j47::TovaRowPolicy());
        // The pointer stays good because rows_ is not resized after the constructor.
        pasted.push_back({TovaPortCaption(row.port() + 1), &row});
    }
    AddRepair(LsField::kPortModules, NameUnofferedKinds(pasted));
    PasteEmulation(source.emulation);
    UpdateInputsInfo();
    ethernet_.Paste(source.ethernetSetup);
}

// ---- Offline marks and checks

void CSiltaLsJ47Model::MarkOffline() { MarkClockOffline(clock_, settings().masterPriority); }

void CSiltaLsJ47Model::RefreshTips() {
    if (offline()) MarkClockOffline(clock_, settings().masterPriority);
}

// Three results are possible: no value accepts the row, a text refuses it and gives the reason,
// and an empty string refuses it without a further text. Testing the result for emptiness alone
// would mix up acceptance and refusal.
std::optional<std::u16string> CSiltaLsJ47Model::ValidateOffline() {
    if (auto refusal = ClockOfflineRefusal(clock_, settings().masterPriority)) return refusal;
    if (const auto message = TovaBudgetMessage()) {
        (void)host().Message(*message, kLsOk | kLsIconInformation);
        return std::u16string();  // shown with its own icon
    }
    if (!CheckEthernetBytes(ethernet_)) return std::u16string();
    return std::nullopt;
}

// ---- User actions

void CSiltaLsJ47Model::OnSelect(int id) {
    if (id == kLsIdList) {
        // Online the ID decides both the granted inputs and the ID passed to the Ethernet group,
        // so both are renewed.
        UpdateInputsInfo();
        ApplyEthernetSetupMode();
        return;
    }
    if (id == rs485_.input.id) {
        if (rs485_.RefreshPorts(settings().globalSetup.system)) MarkChanged();
        return;
    }
    if (rs485_.IsChannelList(id)) return rs485_.OnChannelChanged(rs485_.PortOf(id));
    if (id == ethernet_.mode.id) {
        ApplyEthernetSetupMode();
        // Choosing a mode also renews the locks of the Ethernet fields, which choosing another ID
        // does not do.
        ethernet_.UpdateLocks();
        return;
    }
    for (auto* rows : {&streams_, &cat_}) {
        for (CLsMadiRow& row : *rows) {
            if (id == row.standard.id) return OnStandardChanged(row);
            if (id == row.channels.id) return UpdateInputsInfo();
        }
    }
    for (CLsPortRow& row : rows_) {
        if (id == row.module.id) return RebuildLayoutList(row);
        if (id == row.layout.id) return UpdateInputsInfo();
    }
}

void CSiltaLsJ47Model::OnCheck(int id) {
    // Offline the System Ethernet box is locked and owned by the configuration, so a check there
    // is ignored.
    if (id != kLsIdSystemEthernet || offline()) return;
    // The order matters: the record takes the box, the split is normalised, and only then are the
    // RS485 lists rebuilt from that split.
    TakeSystemEthernet(system_);
    NormalizeKeepingVideo(s());
    // The RS485 lists follow the new split, so that no channel it leaves out is written.
    rs485_.Rebuild(settings().globalSetup.system);
}

// ---- Ethernet

// Offline the row's ring ID, online the ID selected; an FX unit's addresses ignore a parent.
void CSiltaLsJ47Model::ApplyEthernetSetupMode() {
    const uint8_t id = offline() ? settings().id : ids_.SelectedData();
    ethernet_.ApplyMode(id, settings().typeCode);
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsJ47Model(LsEditorKind kind) {
    // Every kind other than kJ3 gets the 16-entry editor.
    return std::make_unique<CSiltaLsJ47Model>(kind == LsEditorKind::kJ3 ? 8 : 16);
}

}  // namespace silta
