/*
 * Runs the U7R-TP editor on top of the shared card controls, adding a parent ID and an Ethernet
 * group. Opening fills the lists and selects from the record, a write checks the Ethernet bytes
 * and gathers the controls back, and a new ID, parent or Ethernet mode recomputes the addresses.
 * Paste acts in device mode alone and follows the order the controls depend on: card, rate, clock,
 * then the "From slot" rule.
 */
#include "client/localsettings/logic/cards/u7rtp_model.h"

#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/rules/id_lists.h"

namespace silta {
namespace {

constexpr const char16_t* kU7rtpPriorityLine = u"Inconsistent master priority value found. Enabling.";

}  // namespace

CSiltaLsU7rtpModel::CSiltaLsU7rtpModel()
    : CSiltaLsCardModel(u"U7R-TP"),
      parent(kLsIdParent, LsField::kParentId) {
    Register(parent);
    for (CLsControl* c : ethernet.Controls()) Register(*c);
    hasUndefinedRepairs = false;
    runsSplit = false;
}

void CSiltaLsU7rtpModel::FillControls() {
    FillIdList(ids);
    FillParentIdList(parent);
    masterPriority.Show(s().masterPriority);
    UpdatePasteButton();
    FillClock();
    ids.SelectByData(s().id);
    parent.SelectByData(s().parentId);
    FillCards();
    FillRatesForCard();
    // Asked before ApplyFromSlot, which may tick the box and so hide the mismatch. The result can
    // be dropped because ApplyFromSlot does the ticking itself.
    if (s().clockSource == kClockFromSlot && !masterPriority.checked)
        (void)Repair(masterPriority.field, kU7rtpPriorityLine);
    ApplyFromSlot();
    ethernet.Fill(s().ethernetSetup);
}

void CSiltaLsU7rtpModel::ApplyNetworkMode() {
    LockForNetwork({&ids, &parent, &rates, &clock, &ethernet.mode});
    for (CLsByteEdit& b : ethernet.bytes) b.enabled = false;
}

void CSiltaLsU7rtpModel::ComputeAddresses() {
    // Takes the ID and parent from the lists, not the record, so the bytes follow a choice that
    // has not been written yet.
    ethernet.ApplyMode(ids.SelectedData(), s().typeCode, parent.SelectedData());
    ethernet.UpdateLocks();
}

bool CSiltaLsU7rtpModel::CheckBeforeWrite() { return CheckEthernetBytes(ethernet); }

void CSiltaLsU7rtpModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.consoleCard.kind = cards.Gathered(r.consoleCard.kind);
    r.masterPriority = masterPriority.Byte();
    r.parentId = parent.Gathered(r.parentId);
    r.globalSetup.system.sampleRate = rates.Gathered(r.globalSetup.system.sampleRate);
    r.clockSource = clock.Gathered(r.clockSource);
    ethernet.Gather(r.ethernetSetup);
}

void CSiltaLsU7rtpModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    if (mode() != LsMode::kDevice) return;
    PasteValue(cards, s().consoleCard.kind, source.consoleCard.kind);
    // Must come before the rate is pasted: a double rate is offered only once the list has been
    // refilled for kind 3 or 4.
    CardChanged();
    masterPriority.Show(source.masterPriority);
    PasteValue(parent, s().parentId, source.parentId);
    PasteSampleRate(rates, source.globalSetup.system.sampleRate);
    PasteValue(clock, s().clockSource, source.clockSource);
    // Needs both the pasted clock and the pasted flag in place, since "From slot" overrides the
    // box.
    ApplyPastedFromSlot(source.masterPriority, kU7rtpPriorityLine);
    ethernet.Paste(source.ethernetSetup);
}

void CSiltaLsU7rtpModel::OnSelect(int id) {
    if (id == cards.id) CardChanged();
    else if (id == clock.id) ApplyFromSlot();
    else if (id == ids.id || id == parent.id || id == ethernet.mode.id) ComputeAddresses();
}

}  // namespace silta
