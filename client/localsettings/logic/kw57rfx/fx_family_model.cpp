/*
 * Provides the steps shared by a family of editors with eight card ports: filling controls from
 * the record s(), reacting to the user, gathering back and pasting from another record. The
 * variant supplies what differs, such as layout tables, rate count and budget wording, while
 * PortKinds, PortKindEditable and PortLayoutEditable decide per port. FillPortRow is the common
 * path for opening and pasting a port. Changes to ports or Cat rows end in UpdateInputsInfo, and
 * BudgetRefusal checks the port sums before a write.
 */
#include "client/localsettings/logic/kw57rfx/fx_family_model.h"

#include <algorithm>

#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/settings/system_setup.h"
#include "model/traits/card_module_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {

// Row p gets the control IDs at index p and p itself as its port, so array index, controls and
// module slot always agree.
std::array<CLsPortRow, kKw57FxPortCount> Kw57FxPortRows() {
    auto row = [](int p) { return CLsPortRow(kLsIdPortKinds[size_t(p)], kLsIdPortLayouts[size_t(p)], p); };
    return {row(0), row(1), row(2), row(3), row(4), row(5), row(6), row(7)};
}

CSiltaLsFxFamilyModel::CSiltaLsFxFamilyModel(CKw57FxVariant variant) : variant_(variant) {
    Register(ids, masterPriority, sampleRate, clock, termination, systemEthernet, localEthernet, inputsInfo);
    Register(rs485.Controls());
    for (CLsPortRow& row : ports)
        for (CLsControl* c : row.Controls()) Register(*c);
    for (CLsMadiRow& row : cat)
        for (CLsControl* c : row.Controls()) Register(*c);
    Register(ethernet.Controls());
    UseIdList(ids);
}

// Filling and rebuilding a row both take their rules from here, so a port cannot be opened under
// one table and rebuilt under the other. Both pointers of the variant must be set.
const CLsLayoutPolicy& CSiltaLsFxFamilyModel::LayoutPolicy() const {
    return offline() ? *variant_.offlineLayouts : *variant_.layouts;
}

// ---- Filling.

void CSiltaLsFxFamilyModel::FillIdAndRates() {
    FillIdList(ids);
    if (!offline()) UpdatePasteButton();
    // Offline the list shows the configuration's rate, any of the six.
    FillSampleRateList(sampleRate, offline() ? 6 : variant_.rateCount);
    if (offline()) {
        sampleRate.SelectByData(s().globalSetup.system.sampleRate);
        // The configuration decides these three offline. They are the fields GatherOwnedFields
        // stores, kept apart from GatherCommon for that reason.
        sampleRate.enabled = false;
        masterPriority.enabled = false;
        systemEthernet.enabled = false;
    }
}

void CSiltaLsFxFamilyModel::FillClock() {
    FillClockList(clock, ClockCoding::kAutoIntBnc);
    clock.SelectByData(s().clockSource);
    termination.Show(s().termination);
    // Termination is display only: it is locked in both modes, and GatherCommon does not store it.
    termination.enabled = false;
    if (offline()) MarkClockOffline(clock, s().masterPriority);
}

void CSiltaLsFxFamilyModel::ShowBoxes() {
    localEthernet.Show(s().ethernet);
    systemEthernet.Show(s().globalSetup.system.systemEthernet);
    masterPriority.Show(s().masterPriority);
}

void CSiltaLsFxFamilyModel::FillRs485() {
    // Offline a "Disabled" port shows (and keeps) the mode it holds.
    rs485.Fill(s().globalSetup.system, s().rs485, offline());
    // The port lists are settled first, so that the names collected next reflect what the lists
    // now offer.
    RebuildPortChannelLists();
    if (!offline()) AddRepair(LsField::kRs485, rs485.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));
}

void CSiltaLsFxFamilyModel::OnCheck(int id) {
    if (id != kLsIdSystemEthernet || offline()) return;
    // The record has to take the box before the rebuild, which reads the record's system setup.
    TakeSystemEthernet(systemEthernet);
    rs485.Rebuild(s().globalSetup.system);
}

void CSiltaLsFxFamilyModel::RebuildPortChannelLists() {
    rs485.RefreshPorts(s().globalSetup.system);
    MarkChanged();
}

// ---- Card ports.

void CSiltaLsFxFamilyModel::FillPorts() {
    for (int p = 0; p < kKw57FxPortCount; ++p) FillPortRow(p, s().modules[size_t(p)]);
    // Layouts are named as repaired only on a device whose card ports are under repair; the rows
    // are already filled by then, so the note can compare what they show.
    if (mode() == LsMode::kDevice && Repairs(LsField::kPortModules)) {
        std::vector<CLsNamedPortRow> named;
        for (int p = 0; p < kKw57FxPortCount; ++p) named.push_back({PortCaption(p), &ports[size_t(p)]});
        AddRepair(LsField::kPortModules, NameUnofferedLayouts(named));
    }
    UpdateInputsInfo();
}

// Fills a row by the general rules first and then applies the port's own limits and extra layout.
// Calling it again starts the row afresh, including its enabled states.
void CSiltaLsFxFamilyModel::FillPortRow(int p, const CSiltaModuleCode& stored) {
    CLsPortRow& row = ports[size_t(p)];
    row.Fill(PortKinds(p), stored, LayoutPolicy());
    row.module.enabled = PortKindEditable(p);
    // This can only lock further: a layout list the rules disabled stays disabled even if the
    // port's layout is editable. The kind list above is set outright instead.
    if (row.layout.enabled) row.layout.enabled = PortLayoutEditable(p);
    // "4/4 Standard" stays offered only while the port is "Disabled" (no rebuild dropped it).
    const bool quad = p == 0 && (offline() ? variant_.quadOnPortFxOffline : variant_.quadOnPortFxOnline);
    // Only port 0 can have this extra layout, and the variant allows it separately for online and
    // offline.
    if (quad && row.module.SelectedData() == CSiltaModuleCode::kNoCard) {
        row.layout.Add(std::u16string(GetPortLayoutName(kKw57FxQuadLayout)), kKw57FxQuadLayout);
        // Selected again after the entry was added, since a stored "4/4 Standard" could not be
        // found in the list before.
        row.layout.SelectByData(stored.layout);
    }
    // Online a layout the kind does not offer keeps the rules' choice, which the note names.
    if (variant_.reselectStoredLayout && (offline() || row.layout.IndexOfData(stored.layout) >= 0))
        row.layout.SelectByData(stored.layout);
}

// Runs when the user picks another kind. The extra "4/4 Standard" is not added here, so it is gone
// after the first change and returns only through FillPortRow. The port's layout lock is applied
// again because the rebuild may have enabled the list.
void CSiltaLsFxFamilyModel::RebuildIoConfigurationList(int port) {
    CLsPortRow& row = ports[size_t(port)];
    row.Rebuild(LayoutPolicy());
    if (row.layout.enabled) row.layout.enabled = PortLayoutEditable(port);
    UpdateInputsInfo();
}

std::optional<std::u16string> CSiltaLsFxFamilyModel::BudgetRefusal() const {
    if (!PortBudgetApplies(writes(), mode())) return std::nullopt;
    // Offline the record's rate counts, as the list is locked to it; online the rate selected now
    // sets the limit, even before it is stored.
    const uint8_t rate = offline() ? settings().globalSetup.system.sampleRate : sampleRate.SelectedData();
    int inputs = 0, outputs = 0;
    for (const CLsPortRow& row : ports) {
        inputs += row.Io().inputs;
        outputs += row.Io().outputs;
    }
    // All eight ports count, with inputs and outputs summed apart. The Cat streams are not part of
    // this check, although UpdateInputsInfo includes one of them.
    return PortBudgetMessage(variant_.budget, GetTovaChannelLimit(rate), inputs, outputs);
}

// The Ethernet bytes are checked before the confirmation, so a typo never sends stale bytes.
bool CSiltaLsFxFamilyModel::CheckBeforeWrite() {
    // With both a budget and an Ethernet fault, the user sees the budget message first and the
    // bytes are checked on the next try.
    if (std::optional<std::u16string> refusal = BudgetRefusal()) {
        host().Message(*refusal, kLsOk | kLsIconInformation);
        return false;
    }
    return CheckEthernetBytes(ethernet);
}

// ---- MADI Cat 2 and the inputs line.

void CSiltaLsFxFamilyModel::FillCatRows() {
    // Row 0 shows entry 2 and row 1 entry 3; entries 0 and 1 are not edited here.
    for (int r = 0; r < 2; ++r) cat[size_t(r)].Fill(s().madiCatStreams.entries[size_t(2 + r)]);
}

// Offline "Disabled" only locks the count; the list keeps what it offered.
void CSiltaLsFxFamilyModel::OnMadiStandardChanged(int row) {
    cat[size_t(row)].OnStandardChanged(!offline());
    UpdateInputsInfo();
}

// Online the limit is what the input map grants the selected ID at the record's own rate;
// offline what the configuration reserved for the row's ID.
void CSiltaLsFxFamilyModel::UpdateInputsInfo() {
    // A negative count is taken as 0; converted directly, -1 would turn into the largest unsigned
    // number and appear as an enormous limit.
    const unsigned limit = offline() ? unsigned(std::max(0, inputCount()))
                                     : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    // Only cat[0] carries inputs. With 64 channels there and two ports of 16 and 8 inputs, the sum
    // is 64 + 16 + 8 = 88.
    unsigned selected = unsigned(cat[0].SelectedChannels());
    for (const CLsPortRow& row : ports) selected += unsigned(row.Io().inputs);
    inputsInfo.text = InputBudgetText(limit, selected);
}

// ---- Ethernet.

void CSiltaLsFxFamilyModel::FillEthernet() {
    ethernet.Fill(s().ethernetSetup);
}

// ---- Network mode.

void CSiltaLsFxFamilyModel::ApplyNetworkMode() {
    // Has to run after the ports are filled, because FillPortRow sets the enabled states anew and
    // would undo these locks. The RS485 lists are not touched.
    masterPriority.visible = false;
    masterPriority.enabled = false;
    ids.enabled = sampleRate.enabled = clock.enabled = false;
    for (CLsPortRow& row : ports) row.module.enabled = row.layout.enabled = false;
    for (CLsMadiRow& row : cat) row.standard.enabled = row.channels.enabled = false;
    for (CLsControl* c : ethernet.Controls()) c->enabled = false;
}

// ---- Gathering.

void CSiltaLsFxFamilyModel::GatherOwnedFields() {
    CSiltaLocalSettings& t = s();
    t.masterPriority = masterPriority.Byte();
    t.globalSetup.system.sampleRate = sampleRate.Gathered(t.globalSetup.system.sampleRate);
    t.globalSetup.system.systemEthernet = systemEthernet.Byte();
}

void CSiltaLsFxFamilyModel::GatherCommon() {
    CSiltaLocalSettings& t = s();
    t.clockSource = clock.Gathered(t.clockSource);
    t.ethernet = localEthernet.Byte();
    rs485.Gather(t.rs485, true);  // a "Disabled" port keeps the mode it shows
    for (size_t p = 0; p < kKw57FxPortCount; ++p) ports[p].Gather(t.modules[p]);
    for (size_t r = 0; r < 2; ++r) cat[r].Gather(t.madiCatStreams.entries[2 + r]);
    ethernet.Gather(t.ethernetSetup);
}

// ---- Paste.

void CSiltaLsFxFamilyModel::PasteRs485(const CSiltaLocalSettings& source) {
    // The RS485 paste below is checked against the record's system setup, so System Ethernet has
    // to be pasted before it.
    if (mode() == LsMode::kDevice) PasteSystemEthernetFirst(systemEthernet, source.globalSetup.system.systemEthernet);
    AddRepair(LsField::kRs485,
              rs485.PasteNamed(source.rs485, GetRs485PortCount(source.typeCode), s().globalSetup.system));
}

void CSiltaLsFxFamilyModel::PasteDeviceFields(const CSiltaLocalSettings& source, int sourcePortCount) {
    masterPriority.Show(source.masterPriority);
    PasteSampleRate(sampleRate, source.globalSetup.system.sampleRate);
    PasteValue(clock, s().clockSource, source.clockSource);
    localEthernet.Show(source.ethernet);
    // Each row is filled afresh on the pasted code, as opening fills it; a kind the person
    // cannot change stays as shown, but for a row whose kind and layout are both fixed (port
    // FX of a type without AES cards), which takes the pasted code whole as opening would.
    // A fixed kind that differs from the one pasted is named as not taken, never as pasted.
    CSiltaModuleCodes codes = source.modules;
    // `taken` and `kindPasted` run in parallel, one element per pasted port, while `codes` is
    // indexed by the port itself.
    std::vector<int> taken;
    std::vector<bool> kindPasted;
    std::vector<CLsReplacedPortKind> replaced;
    // Ports beyond the source's count are not entered in `taken` and keep what they show.
    for (int p = 0; p < std::min(kKw57FxPortCount, sourcePortCount); ++p) {
        CLsPortRow& row = ports[size_t(p)];
        const CSiltaModuleCode from = source.modules[size_t(p)];
        // The case of a fixed kind with a free layout. If the row shows kind 3 and {7, 0} is
        // pasted, the code becomes {3, 0}: the layout is taken, and the port is listed as
        // replaced, from 7 to 3.
        if (!row.module.enabled && row.layout.enabled) {
            CSiltaModuleCode shown = from;
            row.Gather(shown);
            codes[size_t(p)].kind = shown.kind;  // the kind as shown
        }
        taken.push_back(p);
        // Compared before the codes go to RepairUndefinedPastedPorts, so this tells only whether a
        // fixed kind stood in the way.
        kindPasted.push_back(codes[size_t(p)].kind == from.kind);
        if (!kindPasted.back()) replaced.push_back({PortCaption(p), from.kind, codes[size_t(p)].kind});
    }
    RepairUndefinedPastedPorts(codes, taken);
    std::vector<CLsNamedPortRow> pasted;
    std::vector<CLsNamedPortRow> pastedKinds;
    for (size_t i = 0; i < taken.size(); ++i) {
        const int p = taken[i];
        FillPortRow(p, codes[size_t(p)]);
        // Called once the row is filled, so that whatever depends on the port sees its new kind
        // and layout.
        OnPortChanged(p);
        pasted.push_back({PortCaption(p), &ports[size_t(p)]});
        // A port whose kind was not taken is already named through `replaced`, so it is left out
        // of the kind check. The layout check still covers every pasted port.
        if (kindPasted[i]) pastedKinds.push_back(pasted.back());
    }
    AddRepair(LsField::kPortModules, NameKindsNotPasted(replaced));
    AddRepair(LsField::kPortModules, NameUnofferedKinds(pastedKinds));
    AddRepair(LsField::kPortModules, NameUnofferedLayouts(pasted));
    for (int r = 0; r < 2; ++r) cat[size_t(r)].Paste(source.madiCatStreams.entries[size_t(2 + r)]);
    // Waits for the ports and the Cat rows, as both enter the sum.
    UpdateInputsInfo();
    ethernet.Paste(source.ethernetSetup);
}

// ---- Repairs.

void CSiltaLsFxFamilyModel::SetCommonIdDefaults(uint8_t systemEthernet) {
    // Resets only what the family shares. The caller chooses the System Ethernet value, and the
    // card ports are left to RepairUndefinedPort.
    CSiltaLocalSettings& t = s();
    t.globalSetup.system.sampleRate = 1;
    t.clockSource = 0;
    t.ethernet = 0;
    t.globalSetup.system.systemEthernet = systemEthernet;
    for (auto& port : t.rs485.ports) port = {255, 0};
    t.videoA = t.videoB = CSiltaLocalSettings::kVideoDisabled;
    t.madiCatStreams.entries[2] = t.madiCatStreams.entries[3] = {255, 64};
}

void CSiltaLsFxFamilyModel::RepairUndefinedPort(int port, CSiltaModuleCode repaired, std::u16string item,
                                         std::vector<std::u16string>& items) {
    CSiltaModuleCode& code = s().modules[size_t(port)];
    // One undefined byte is enough: {3, 255} is replaced as a whole, including its valid kind,
    // while {3, 2} is kept and its item is not listed.
    if (code.kind != 255 && code.layout != 255) return;
    code = repaired;
    items.push_back(std::move(item));
}

// ---- Handlers.

void CSiltaLsFxFamilyModel::OnSelect(int id) {
    // Read after the list has changed, so online a selection in the ID list already yields the new
    // ID.
    const uint8_t rowId = offline() ? settings().id : ids.SelectedData();
    if (id == kLsIdList) {
        UpdateInputsInfo();
        ethernet.ApplyMode(rowId, settings().typeCode);
    } else if (id == kLsIdRs485Input) {
        RebuildPortChannelLists();
    } else if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
    } else if (id == kLsIdEthernetMode) {
        ethernet.ApplyMode(rowId, settings().typeCode);
        // The locks follow the mode, so they are renewed after it has been applied.
        ethernet.UpdateLocks();
    } else if (id == kLsIdClockSource && offline()) {
        // Offline another clock source can change whether the choice is acceptable, so the mark is
        // renewed with each selection.
        MarkClockOffline(clock, settings().masterPriority);
    }
    for (int p = 0; p < kKw57FxPortCount; ++p) {
        if (id == kLsIdPortKinds[size_t(p)]) {
            // The layout list is rebuilt before OnPortChanged, which would otherwise see the
            // layout of the previous kind.
            RebuildIoConfigurationList(p);
            OnPortChanged(p);
        } else if (id == kLsIdPortLayouts[size_t(p)]) {
            UpdateInputsInfo();
            OnPortChanged(p);
        }
    }
    for (int r = 0; r < 2; ++r) {
        // The handler recounts the inputs itself; a new channel count needs only the recount.
        if (id == kLsIdCatStandards[size_t(r)]) OnMadiStandardChanged(r);
        if (id == kLsIdCatChannels[size_t(r)]) UpdateInputsInfo();
    }
}

}  // namespace silta
