/*
 * Runs the HJ6-TP editor: it fills the controls from the settings record, repairs or merely shows
 * inconsistent values, and gathers the controls back into the record. FillControls loads the lists
 * before it selects in them and leaves the port setup to FillWindows. Later events arrive through
 * OnSelect and OnClick, which keep dependent controls in step: the clock source drives the master
 * priority, the operation and channel counts drive the windows, and the ID, parent and mode drive
 * the Ethernet bytes.
 */
#include "client/localsettings/logic/hj6tp/hj6tp_model.h"

#include <memory>

#include "client/localsettings/logic/hj6tp/hj6tp_windows.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"
#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/text/script_format.h"

namespace silta {
namespace {

// Puts the row name into a message that holds a single %s.
std::u16string hj6_Line(std::u16string_view format, const char16_t* row) {
    std::u16string line;
    AppendFormat(line, format, {Arg(row)});
    return line;
}

}  // namespace

CSiltaLsHj6tpModel::CSiltaLsHj6tpModel() {
    hasUndefinedRepairs = false;  // an ID 255 stays as read
    runsSplit = false;
    Register(ids_, masterPriority_, parent_, rate_, clock_, redundant_, daisyChain_);
    Register(in_.count, in_.start, out_.count, out_.start);
    for (CLsControl* c : ethernet_.Controls()) Register(*c);
    UseIdList(ids_);
    typeText.text = u"HJ6-TP";
}

void CSiltaLsHj6tpModel::FillControls() {
    FillIdList(ids_);
    masterPriority_.Show(s().masterPriority);
    FillParentIdList(parent_);
    UpdatePasteButton();
    FillSampleRateList(rate_, 6);
    FillClockList(clock_, ClockCoding::kIntFromHost);

    FillWindows();

    // Selections come after all lists are filled, since a value can only be selected once its
    // entry exists.
    clock_.SelectByData(s().clockSource);
    ids_.SelectByData(s().id);  // not SelectDeviceId: no line, no selection when absent
    parent_.SelectByData(s().parentId);
    SelectSampleRate(rate_);
    // The result is ignored because FollowClockSource, called next, asks Repairs itself before it
    // ticks the box.
    if (s().clockSource == hj6::kClockFromHost && s().masterPriority == 0)
        (void)Repair(masterPriority_.field, u"Inconsistent master priority value found. Enabling.");
    FollowClockSource();
    ethernet_.Fill(s().ethernetSetup);
}

void CSiltaLsHj6tpModel::FillWindows() {
    const CSiltaAuxPortSetup& aux = s().auxPort;
    // This test comes first, so that below it every unsupported value may be replaced and
    // reported.
    if (!Repairs(LsField::kAuxPort)) return ShowWindowsAsRead();
    bool defaults = false;
    uint8_t operation = aux.tovaOperation;
    // A stored operation of 5, once repaired, becomes redundant mode, and both windows then take
    // 16 channels from start 0 instead of their stored values. If Repair declines, neither box is
    // ticked.
    if (operation != hj6::kRedundantMadi && operation != hj6::kDaisyChainMadi &&
        Repair(LsField::kAuxPort, u"Unsuppored Tova operation settings found. Using default port setup.")) {
        operation = hj6::kRedundantMadi;
        defaults = true;
    }
    redundant_.checked = operation == hj6::kRedundantMadi;
    daisyChain_.checked = operation == hj6::kDaisyChainMadi;

    const std::array<std::pair<Window*, std::array<uint8_t, 2>>, 2> rows = {
        std::pair{&in_, std::array<uint8_t, 2>{aux.tovaInCount, aux.tovaInStart}},
        std::pair{&out_, std::array<uint8_t, 2>{aux.tovaOutCount, aux.tovaOutStart}}};
    for (const auto& [w, stored] : rows) {
        // The windows can be edited only in daisy chain mode; redundant mode shows them locked.
        w->count.enabled = w->start.enabled = operation == hj6::kDaisyChainMadi;
        // The start list must hold every start at this point. With a count of 16 and a stored
        // start of 60, an already shortened list would lack 60 and the default 0 would replace it,
        // instead of the window moving back to 48.
        FillWindowLists(*w);
        if (defaults) {
            SelectDefaultWindow(*w);
        } else {
            SelectOrRepair(w->count, stored[0], hj6::kDefaultWindowCount,
                           hj6_Line(u"Unsupported number of channels for %s found. Using default value.", w->name));
            SelectOrRepair(w->start, stored[1], hj6::kDefaultWindowStart,
                           hj6_Line(u"Unsupported start channel for %s found. Using default value.", w->name));
            // Has to run before RebuildStartList, which replaces a start that does not fit and so
            // removes the evidence of it.
            RepairWindowPastTheLastChannel(*w);
        }
        RebuildStartList(*w);
    }
}

// A window that reaches past the port group's last channel is moved back to end on it, as
// the start list offers it; the move is named, so an untouched Write sends nothing unsaid.
void CSiltaLsHj6tpModel::RepairWindowPastTheLastChannel(Window& w) {
    // Without a selected start there is no window to measure.
    if (!w.start.HasSelection()) return;
    const uint8_t count = w.count.SelectedData(0);
    const uint8_t start = w.start.SelectedData();
    for (uint8_t offered : hj6::WindowStarts(count))
        if (offered == start) return;
    std::u16string line;
    // Only names the move; RebuildStartList then carries it out with the same fallback. Count 16
    // with start 60 would end at 76, so the fallback is 64 - 16 = 48, shown as channel 49.
    AppendFormat(line, u"Unsupported start channel for %s found. Using start channel %s.",
                 {Arg(w.name), Arg(hj6::WindowStartText(hj6::FallbackWindowStart(count)))});
    (void)Repair(LsField::kAuxPort, line);
}

// A write that does not take the port setup from this editor repairs nothing there, nor does
// the read after a write: the controls show what the device holds, a value they lack without a
// selection, locked and offered as an opening locks and offers them.
void CSiltaLsHj6tpModel::ShowWindowsAsRead() {
    const CSiltaAuxPortSetup& aux = s().auxPort;
    // An operation that is neither 0 nor 1 leaves both boxes clear, and GatherControls then leaves
    // the stored byte alone.
    redundant_.checked = aux.tovaOperation == hj6::kRedundantMadi;
    daisyChain_.checked = aux.tovaOperation == hj6::kDaisyChainMadi;
    const std::array<std::pair<Window*, std::array<uint8_t, 2>>, 2> rows = {
        std::pair{&in_, std::array<uint8_t, 2>{aux.tovaInCount, aux.tovaInStart}},
        std::pair{&out_, std::array<uint8_t, 2>{aux.tovaOutCount, aux.tovaOutStart}}};
    for (const auto& [w, stored] : rows) {
        w->count.enabled = w->start.enabled = aux.tovaOperation == hj6::kDaisyChainMadi;
        FillWindowLists(*w);
        w->count.SelectByData(stored[0]);
        // The start list is shortened here directly, because RebuildStartList would choose a
        // fallback for a start that does not fit and mark the editor as changed.
        w->start.Clear();
        for (uint8_t st : hj6::WindowStarts(w->count.SelectedData(0))) w->start.Add(hj6::WindowStartText(st), st);
        w->start.SelectByData(stored[1]);
    }
}

void CSiltaLsHj6tpModel::FillWindowLists(Window& w) {
    w.count.Clear();
    for (uint8_t c : hj6::WindowCounts()) w.count.Add(hj6::WindowCountText(c), c);
    w.start.Clear();
    for (uint8_t st : hj6::AllWindowStarts()) w.start.Add(hj6::WindowStartText(st), st);
}

void CSiltaLsHj6tpModel::SelectDefaultWindow(Window& w) {
    w.count.SelectByData(hj6::kDefaultWindowCount);
    w.start.SelectByData(hj6::kDefaultWindowStart);
}

// Cuts the start list to the chosen count and keeps the start if it still fits. With start 56,
// raising the count from 8 to 16 leaves 0 to 48, so the start becomes 48. Lowering the count again
// does not bring 56 back, as only the current selection is remembered.
void CSiltaLsHj6tpModel::RebuildStartList(Window& w) {
    const int previous = w.start.HasSelection() ? w.start.SelectedData() : -1;
    const uint8_t count = w.count.SelectedData(0);
    w.start.Clear();
    for (uint8_t st : hj6::WindowStarts(count)) w.start.Add(hj6::WindowStartText(st), st);
    if (previous < 0 || !w.start.SelectByData(uint8_t(previous)))
        w.start.SelectByData(hj6::FallbackWindowStart(count));
    MarkChanged();
}

// Sets both boxes together, so they behave as a pair of which exactly one is ticked. Redundant
// mode discards the chosen windows, and going back to daisy chain unlocks the defaults rather than
// restoring the earlier values.
void CSiltaLsHj6tpModel::SetOperation(uint8_t operation) {
    redundant_.checked = operation == hj6::kRedundantMadi;
    daisyChain_.checked = operation == hj6::kDaisyChainMadi;
    for (Window* w : {&in_, &out_}) {
        if (operation == hj6::kRedundantMadi) {
            SelectDefaultWindow(*w);
            w->count.enabled = w->start.enabled = false;
            // Comes after the default count is selected, since the list is cut by that count;
            // start 0 fits every count offered and stays selected.
            RebuildStartList(*w);
        } else {
            w->count.enabled = w->start.enabled = true;
        }
    }
    SetChanged();
}

void CSiltaLsHj6tpModel::FollowClockSource() {
    if (clock_.SelectedData() == hj6::kClockFromHost) {
        // A master priority the editor may not repair (network mode hides it) is written as read.
        if (!initialising() || Repairs(masterPriority_.field)) masterPriority_.checked = true;
        masterPriority_.enabled = false;
    } else {
        // Only unlocks the box; a tick forced by the host clock remains until the user clears it.
        masterPriority_.enabled = true;
    }
}

void CSiltaLsHj6tpModel::ApplyNetworkMode() {
    masterPriority_.visible = false;
    // The clock stays as the device has it on a running ring.
    clock_.enabled = false;
}

bool CSiltaLsHj6tpModel::CheckBeforeWrite() { return CheckEthernetBytes(ethernet_); }

// Each list is handed the record's present value along with its own selection, so a list showing
// no selection has that value to fall back on. The ID is not gathered here.
void CSiltaLsHj6tpModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.masterPriority = masterPriority_.Byte();
    r.parentId = parent_.Gathered(r.parentId);
    r.globalSetup.system.sampleRate = rate_.Gathered(r.globalSetup.system.sampleRate);
    r.clockSource = clock_.Gathered(r.clockSource);
    // Neither box: an operation shown as read.
    if (daisyChain_.checked || redundant_.checked)
        r.auxPort.tovaOperation = daisyChain_.checked ? hj6::kDaisyChainMadi : hj6::kRedundantMadi;
    r.auxPort.tovaInCount = in_.count.Gathered(r.auxPort.tovaInCount);
    r.auxPort.tovaInStart = in_.start.Gathered(r.auxPort.tovaInStart);
    r.auxPort.tovaOutCount = out_.count.Gathered(r.auxPort.tovaOutCount);
    r.auxPort.tovaOutStart = out_.start.Gathered(r.auxPort.tovaOutStart);
    ethernet_.Gather(r.ethernetSetup);
}

// Leaves out the ID, the operation and both windows, so these remain the device's own.
void CSiltaLsHj6tpModel::PasteFrom(const CSiltaLocalSettings& source, int) {
    if (mode() == LsMode::kNetwork) return;  // nothing here is written on a running ring
    masterPriority_.Show(source.masterPriority);
    PasteValue(parent_, s().parentId, source.parentId);
    PasteSampleRate(rate_, source.globalSetup.system.sampleRate);
    PasteValue(clock_, s().clockSource, source.clockSource);
    // Must follow the pasted clock: a source with clock 2 and master priority 0 ends with the box
    // ticked and locked.
    FollowClockSource();
    ethernet_.Paste(source.ethernetSetup);
}

void CSiltaLsHj6tpModel::OnSelect(int id) {
    switch (id) {
        case kLsIdList:
        case kLsIdParent: ApplySatelliteEthernetSetupMode(); break;
        case kLsIdClockSource: FollowClockSource(); break;
        // A new count changes which starts fit, whereas a new start needs no follow-up because the
        // list offers only fitting ones.
        case hj6::kIdInCount: RebuildStartList(in_); break;
        case hj6::kIdOutCount: RebuildStartList(out_); break;
        case kLsIdEthernetMode:
            // A new mode derives its bytes and locks them, as the other satellites do.
            ApplySatelliteEthernetSetupMode();
            // The mode's bytes are derived first, then locked to match the new mode.
            ethernet_.UpdateLocks();
            break;
        default: break;
    }
}

// Both kinds of event take the same path, so a second click on a ticked box sets it again instead
// of clearing it.
void CSiltaLsHj6tpModel::OnCheck(int id) { OnClick(id); }

void CSiltaLsHj6tpModel::OnClick(int id) {
    if (id == hj6::kIdRedundant) SetOperation(hj6::kRedundantMadi);
    if (id == hj6::kIdDaisyChain) SetOperation(hj6::kDaisyChainMadi);
}

// The addresses follow the ID and, under a parent, the parent's ID.
void CSiltaLsHj6tpModel::ApplySatelliteEthernetSetupMode() {
    ethernet_.ApplyMode(ids_.SelectedData(), settings().typeCode, parent_.SelectedData());
}

std::unique_ptr<CSiltaLocalSettingsEditorModel> MakeLsHj6tpModel(LsEditorKind) {
    return std::make_unique<CSiltaLsHj6tpModel>();
}

}  // namespace silta
