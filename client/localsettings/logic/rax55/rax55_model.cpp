/*
 * Carries the controls common to the Rax55 editors between the screen and s(), and keeps dependent
 * controls in step while the user works. FillShared loads them, the gather helpers store them, and
 * the paste helpers show foreign values and record repairs for choices that are not offered. The
 * phase box is only a view: phaseShift_ holds the shift, and ShowPhase copies it out after each
 * change. OnSharedSelect routes a changed control to its rule, and the rules that alter input
 * counts end in RefreshInputLabel, which sums the card, MADI Cat and model-specific rows.
 */
#include "client/localsettings/logic/rax55/rax55_model.h"

#include "client/localsettings/logic/rax55/rax55_card_rows.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

// The data byte is what the settings store, not the position in the list. The tables have gaps, so
// an entry must be selected by data and not by index.
struct Rax55Item {
    const char16_t* text;
    uint8_t data;
};

// The clock source adds the video standards 5-10 to "Auto Int/BNC", "Int" and "BNC".
constexpr Rax55Item kRax55ClockSources[] = {
    {u"Auto Int/BNC", 0}, {u"Int", 1}, {u"BNC", 2}, {u"NTSC", 5}, {u"PAL/SECAM", 6},
    {u"720p59.94", 7}, {u"720p50", 8}, {u"1080i29.97", 9}, {u"1080i25", 10},
};
// These codes are not those of the clock sources: NTSC is 4 here but 5 there, so a byte must not
// be carried from one list to the other. Code 0 is the value that the phase rules test for a
// disabled output.
constexpr Rax55Item kRax55ClockOutputs[] = {
    {u"Disabled", 0}, {u"BNC 1Vpp", 1}, {u"BNC 3Vpp", 2}, {u"NTSC", 4}, {u"PAL/SECAM", 5},
    {u"720p59.94", 6}, {u"720p50", 7}, {u"1080i29.97", 8}, {u"1080i25", 9},
};

template <std::size_t N>
void Rax55Fill(CLsList& list, const Rax55Item (&items)[N]) {
    // Clearing first lets the list be filled again without doubling its entries.
    list.Clear();
    for (const Rax55Item& item : items) list.Add(item.text, item.data);
}

}  // namespace

CSiltaLsRax55Model::CSiltaLsRax55Model() {
    phase.editable = true;
    phase.pickMarksChanged = false;  // a unit picked shows the same shift in other words
    // The model constructors run after this one, so their card and stream rows are registered
    // behind the shared controls.
    Register(ids, rates, clockSource, clockOutput, phase, masterPriority, termination, systemEthernet,
             localEthernet, inputLabel);
    Register(rs485.Controls());
    for (CLsMadiRow& row : cat) Register(row.Controls());
    Register(ethernet.Controls());
    UseIdList(ids);
}

// ---- Filling.

void CSiltaLsRax55Model::SetSharedUndefinedIdDefaults(uint8_t systemEthernet) {
    CSiltaLocalSettings& t = s();
    t.clockOutput.phase = 0.0;
    t.globalSetup.system.sampleRate = 1;
    t.clockSource = 0;
    t.clockOutput.kind = 0;
    t.ethernet = 0;
    t.globalSetup.system.systemEthernet = systemEthernet;
    for (CSiltaRs485Port& port : t.rs485.ports) port = {255, 0};
    t.videoA = t.videoB = CSiltaLocalSettings::kVideoDisabled;
    // Only the two entries shown by the cat rows are reset; the rest of this table keeps its
    // content.
    t.madiCatStreams.entries[2] = t.madiCatStreams.entries[3] = {255, 64};
}

void CSiltaLsRax55Model::FillShared() {
    const bool offline = mode() == LsMode::kOffline;
    typeText.text = std::u16string(GetDeviceTypeName(s().typeCode));
    FillSampleRateList(rates, 6);
    if (offline)
        rates.SelectByData(s().globalSetup.system.sampleRate);
    else
        SelectSampleRate(rates);

    Rax55Fill(clockSource, kRax55ClockSources);
    clockSource.SelectByData(s().clockSource);
    Rax55Fill(clockOutput, kRax55ClockOutputs);
    // This selection must precede the phase step below, which reads the output standard back from
    // the list.
    clockOutput.SelectByData(s().clockOutput.kind);

    masterPriority.Show(s().masterPriority);
    termination.Show(s().termination);
    systemEthernet.Show(s().globalSetup.system.systemEthernet);
    localEthernet.Show(s().ethernet);
    // The termination follows the device's wiring: shown, never edited here. Offline the
    // configuration owns master priority, sample rate and System Ethernet.
    termination.enabled = false;
    if (offline) {
        hardwareText.visible = serialText.visible = false;
        rates.enabled = false;
        masterPriority.enabled = false;
        systemEthernet.enabled = false;
    }

    phaseShift_.Open(clockOutput.SelectedData(), s().clockOutput.phase, s().clockOutput.unit);
    ShowPhase();

    // A "Disabled" port shows the mode it holds: the FX Write and OK keep it as shown.
    rs485.Fill(s().globalSetup.system, s().rs485, true);
    rs485.RefreshPorts(s().globalSetup.system);
    // The comparison uses the settings as opened, because a model may already have normalized s()
    // before calling FillShared.
    if (!offline) AddRepair(LsField::kRs485, rs485.NameUnoffered(opened().rs485, Repairs(LsField::kRs485)));

    // The two rows stand for entries 2 and 3 of the table, and gathering and pasting use the same
    // offset.
    for (std::size_t r = 0; r < cat.size(); ++r) cat[r].Fill(s().madiCatStreams.entries[2 + r]);

    ethernet.Fill(s().ethernetSetup);
}

// With intercomRows = 1 only row 0 gets the longer list; with the full row count no row gets the
// plain one. Row r always shows module r.
void CSiltaLsRax55Model::FillCardRows(std::size_t intercomRows) {
    const std::vector<CLsModuleItem> plain = Rax55RowKinds(false);
    const std::vector<CLsModuleItem> intercom = Rax55RowKinds(true);
    for (std::size_t r = 0; r < cardRows.size(); ++r)
        cardRows[r].Fill(r < intercomRows ? intercom : plain, s().modules[r], Policy());
}

void CSiltaLsRax55Model::ApplyCardRowRule(std::size_t row) {
    // The kind decides which layouts are offered, so the row is rebuilt before its inputs are
    // counted again.
    cardRows[row].Rebuild(Policy());
    RefreshInputLabel();
}

int CSiltaLsRax55Model::CardRowOf(int id) const {
    for (std::size_t r = 0; r < cardRows.size(); ++r)
        if (cardRows[r].module.id == id || cardRows[r].layout.id == id) return int(r);
    // The -1 tells OnSharedSelect that the id is on no card row, and it must be tested before the
    // result is used as an index.
    return -1;
}

int CSiltaLsRax55Model::CardInputs() const {
    int inputs = 0;
    for (const CLsPortRow& row : cardRows) inputs += row.Io().inputs;
    return inputs;
}

// Outputs count only towards the budget check; the label shows inputs alone.
int CSiltaLsRax55Model::CardOutputs() const {
    int outputs = 0;
    for (const CLsPortRow& row : cardRows) outputs += row.Io().outputs;
    return outputs;
}

// ---- The phase box.

void CSiltaLsRax55Model::ShowPhase() {
    // The item texts are fetched anew each time because each words the current shift in its own
    // unit. The index i doubles as the item's data and as the unit number.
    phase.Clear();
    for (int i = 0; i < kRax55PhaseUnitCount; ++i) phase.Add(phaseShift_.items()[std::size_t(i)], uint8_t(i));
    phase.selected = phaseShift_.selected();
    phase.editText = phaseShift_.text();
}

// Only the enabled state changes here, so a caller can keep a stored phase on display.
// ApplyClockOutputRule also changes the shift itself.
void CSiltaLsRax55Model::EnablePhaseBox() { phase.enabled = clockOutput.SelectedData() != 0; }

void CSiltaLsRax55Model::ApplyClockOutputRule() {
    EnablePhaseBox();
    const uint8_t standard = clockOutput.SelectedData();
    if (standard == 0) {
        // Parsing the text makes the held shift follow what is shown; setting the text alone would
        // leave the earlier value to be stored. For any other output the existing shift is
        // converted to the new standard instead.
        phaseShift_.SetText(u"0 line");
        phaseShift_.Parse(standard);
    } else {
        phaseShift_.Convert(standard);
    }
    ShowPhase();
}

void CSiltaLsRax55Model::ParsePhaseText() {
    // The text is read against the selected output standard, then shown again in the form
    // phaseShift_ gives it.
    phaseShift_.Parse(clockOutput.SelectedData());
    ShowPhase();
}

// ---- Label, Ethernet, checks.

void CSiltaLsRax55Model::RefreshInputLabel() {
    // Online the limit follows the ID selected in the list, even before it is written; offline it
    // is the input count the editor was given.
    const unsigned limit = mode() == LsMode::kOffline ? unsigned(inputCount())
                                                      : GetAudioInputMapEntry(s().globalSetup, ids.SelectedData());
    // Only cat[0], the input row, is added. For example, 8 card inputs, 64 Cat inputs and 32 MADI
    // inputs give 104 to set against the limit.
    const int total = CardInputs() + cat[0].SelectedChannels() + SelectedMadiInputs();
    inputLabel.text = InputBudgetText(limit, unsigned(total));
}

bool CSiltaLsRax55Model::CheckBudget(TovaWording wording, uint8_t rate) {
    // True also means that the budget does not apply to this write or mode, not just that the rows
    // fit.
    if (!PortBudgetApplies(writes(), mode())) return true;
    const std::optional<std::u16string> refusal =
        PortBudgetMessage(wording, GetTovaChannelLimit(rate), CardInputs(), CardOutputs());
    if (!refusal) return true;
    // The user is told here, so a caller that gets false should refuse without a second message.
    host().Message(*refusal, kLsOk | kLsIconInformation);
    return false;
}

// ---- Gathering and pasting.

void CSiltaLsRax55Model::GatherClock() {
    s().clockSource = clockSource.Gathered(s().clockSource);
    s().clockOutput.kind = clockOutput.Gathered(s().clockOutput.kind);
    // A pending phase text is taken: Enter on Write does not take the focus from the box.
    ParsePhaseText();
    // The order matters: the pending text has to be parsed against the selected output before the
    // shift is stored, or the last typed value would be lost.
    phaseShift_.Store(s().clockOutput);
    s().ethernet = localEthernet.Byte();
}

void CSiltaLsRax55Model::GatherCardRows(std::size_t first) {
    // Starting at 1 leaves module 0 as read. Modules beyond the last row are not touched either.
    for (std::size_t r = first; r < cardRows.size(); ++r) cardRows[r].Gather(s().modules[r]);
}

void CSiltaLsRax55Model::PasteClockOutputAndPhase(const CSiltaLocalSettings& source) {
    // The output is pasted first because the phase is opened against the resulting selection. The
    // disabled-output rule is not applied here and the box's enabled state is not updated, so
    // callers follow with EnablePhaseBox.
    PasteValue(clockOutput, s().clockOutput.kind, source.clockOutput.kind);
    // The source's value as stored, not as its list would round it, taken as opening takes it.
    phaseShift_.Open(clockOutput.SelectedData(), source.clockOutput.phase, source.clockOutput.unit);
    ShowPhase();
}

void CSiltaLsRax55Model::PasteRs485(const CSiltaLocalSettings& source) {
    // System Ethernet shapes the channel split that the RS485 paste below works with, so it must
    // be taken first. Outside device mode the present split is kept.
    if (mode() == LsMode::kDevice) PasteSystemEthernetFirst(systemEthernet, source.globalSetup.system.systemEthernet);
    AddRepair(LsField::kRs485, rs485.PasteNamed(source.rs485, CLsRs485Group::kPorts, s().globalSetup.system));
}

void CSiltaLsRax55Model::PasteCardRows(const CSiltaLocalSettings& source, std::size_t first, std::size_t count,
                                       int captionShift, bool storedLayout) {
    // Each row is filled afresh on the pasted code, as opening fills it.
    CSiltaModuleCodes codes = source.modules;
    // Only the rows that will really be filled are listed, limited by both the row count and
    // `count`, so that codes outside them cause no repair. The repair works on the copy, as the
    // source is const.
    std::vector<int> taken;
    for (std::size_t r = first; r < cardRows.size() && r < count; ++r) taken.push_back(int(r));
    RepairUndefinedPastedPorts(codes, taken);
    std::vector<CLsNamedPortRow> pasted;
    for (std::size_t r = first; r < cardRows.size() && r < count; ++r) {
        cardRows[r].Paste(codes[r], Policy());
        // This must follow Paste, which settles the row's kind and its layouts; selecting earlier
        // would be overridden.
        if (storedLayout) cardRows[r].layout.SelectByData(codes[r].layout);
        // The caption counts from the row plus the shift: row 2 with shift 1 is "TP - ID 4". The
        // row pointers stay valid because cardRows does not grow after construction.
        pasted.push_back({TovaPortCaption(int(r) + captionShift), &cardRows[r]});
    }
    AddRepair(LsField::kPortModules, NameUnofferedKinds(pasted));
}

// ---- User actions.

void CSiltaLsRax55Model::OnCheck(int id) {
    // "System" reshapes the channel split at once and the RS485 lists follow, so that no
    // channel it leaves out is written. Offline the configuration owns it (the box is disabled).
    if (id != systemEthernet.id || mode() == LsMode::kOffline) return;
    // The new state goes into the settings first, since the rebuild below reads the split from
    // there.
    TakeSystemEthernet(systemEthernet);
    rs485.Rebuild(s().globalSetup.system);
}

bool CSiltaLsRax55Model::OnSharedSelect(int id) {
    if (id == ids.id) {
        // A new ID changes the online input limit, so the label is refreshed though no input count
        // has changed.
        RefreshInputLabel();
        ethernet.ApplyMode(ids.SelectedData(), s().typeCode);
        ethernet.UpdateLocks();
    } else if (id == clockOutput.id) {
        ApplyClockOutputRule();
    } else if (id == phase.id) {
        // The position in the list is the unit number, as ShowPhase lays the items out.
        phaseShift_.Choose(phase.selected);
        ShowPhase();
    } else if (id == rs485.input.id) {
        rs485.RefreshPorts(s().globalSetup.system);
    } else if (rs485.IsChannelList(id)) {
        rs485.OnChannelChanged(rs485.PortOf(id));
    } else if (id == ethernet.mode.id) {
        // Offline the mode rule uses the stored ID, online the one now selected, which may not
        // have been written yet.
        ethernet.ApplyMode(mode() == LsMode::kOffline ? s().id : ids.SelectedData(), s().typeCode);
        ethernet.UpdateLocks();
    } else if (id == cat[0].standard.id || id == cat[1].standard.id) {
        // Offline "Disabled" only locks the count; the list keeps what it offered.
        cat[id == cat[0].standard.id ? 0 : 1].OnStandardChanged(mode() != LsMode::kOffline);
        RefreshInputLabel();
    } else if (id == cat[0].channels.id) {
        // The output row's channel list has no branch, because its count enters neither the label
        // nor the budget.
        RefreshInputLabel();
    } else if (const int row = CardRowOf(id); row >= 0) {
        // A changed kind rebuilds the layouts and then refreshes the label; a changed layout only
        // needs the label.
        if (id == cardRows[std::size_t(row)].module.id)
            ApplyCardRowRule(std::size_t(row));
        else
            RefreshInputLabel();
    } else {
        // False hands the id on to the model, which can then try its own rows.
        return false;
    }
    return true;
}

void CSiltaLsRax55Model::OnEdit(int id) {
    // The typed text is only noted, without ShowPhase, so the box is not rewritten under the
    // user's typing. ParsePhaseText reads it later.
    if (id == phase.id) phaseShift_.Edit(phase.editText);
}

// ---- Offline: "BNC" needs the master priority the configuration sets.

void CSiltaLsRax55Model::MarkOffline() { MarkClockOffline(clockSource, s().masterPriority); }

void CSiltaLsRax55Model::RefreshTips() {
    // The mark depends on the stored master priority and applies offline only, so online tips are
    // left alone.
    if (mode() == LsMode::kOffline) MarkClockOffline(clockSource, s().masterPriority);
}

}  // namespace silta
