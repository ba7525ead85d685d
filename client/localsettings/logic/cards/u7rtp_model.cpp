#include "client/localsettings/logic/cards/u7rtp_model.h"

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/rules/clock_lists.h"
#include "client/localsettings/logic/rules/id_lists.h"

namespace silta {
namespace {

constexpr uint8_t kU7rtpClockFromSlot = 2;

}  // namespace

CSiltaLsU7RTPModel::CSiltaLsU7RTPModel()
    : cards(kCardIdCardList, LsField::kConsoleCard),
      ids(kLsIdList, LsField::kId),
      masterPriority(kCardIdMasterPriority, LsField::kMasterPriority),
      parent(kCardIdParentId, LsField::kParentId),
      rates(kCardIdSampleRate, LsField::kSampleRate),
      clock(kCardIdClockSource, LsField::kClockSource),
      ethernet(kCardIdSetupMode, std::to_array(kCardEthernetByteIds)) {
    Register(cards, ids, masterPriority, parent, rates, clock);
    for (CLsControl* c : ethernet.Controls()) Register(*c);
    UseIdList(ids);
    hasUndefinedRepairs = false;
    runsSplit = false;
    typeText.text = u"U7R-TP";
}

void CSiltaLsU7RTPModel::FillControls() {
    FillIdList(ids);
    FillParentIdList(parent);
    masterPriority.checked = s().masterPriority != 0;
    UpdatePasteButton();
    FillClockList(clock, ClockCoding::kIntFromSlot);
    clock.SelectByData(s().clockSource);
    ids.SelectByData(s().id);
    parent.SelectByData(s().parentId);
    FillCardList(cards);
    if (!SelectCardKind(cards, s().consoleCard.kind)) {
        AddRepairLine(kCardUndefinedLine);
        SetChanged();
    }
    rates.Clear();
    FillCardSampleRates(rates, cards.SelectedData());
    SelectSampleRate(rates);
    if (s().clockSource == kU7rtpClockFromSlot && !masterPriority.checked) {
        AddRepairLine(u"Inconsistent master priority value found. Enabling.");
        SetChanged();
    }
    ApplyFromSlot();
    ethernet.Fill(s().ethernetSetup);
    shownCard_ = cards.SelectedData();
}

void CSiltaLsU7RTPModel::ApplyNetworkMode() {
    masterPriority.visible = false;
    for (CLsControl* c : {static_cast<CLsControl*>(&ids), static_cast<CLsControl*>(&parent),
                          static_cast<CLsControl*>(&rates), static_cast<CLsControl*>(&clock),
                          static_cast<CLsControl*>(&ethernet.mode)})
        c->enabled = false;
    for (CLsByteEdit& b : ethernet.bytes) b.enabled = false;
}

void CSiltaLsU7RTPModel::ApplyFromSlot() {
    if (clock.SelectedData() == kU7rtpClockFromSlot) {
        masterPriority.checked = true;
        masterPriority.enabled = false;
    } else {
        masterPriority.enabled = true;
    }
}

void CSiltaLsU7RTPModel::ChangeCard() {
    const uint8_t card = cards.SelectedData();
    FillCardSampleRates(rates, card);
    if (card == shownCard_) return;
    shownCard_ = card;
    host().Message(kCardIdNotice, kLsOk | kLsIconInformation);
}

void CSiltaLsU7RTPModel::ComputeAddresses() {
    ethernet.ApplyMode(ids.SelectedData(), s().typeCode, parent.SelectedData());
    ethernet.UpdateLocks();
}

bool CSiltaLsU7RTPModel::CheckBeforeWrite() {
    return CheckEthernetBytes(ethernet);
}

void CSiltaLsU7RTPModel::GatherControls() {
    CSiltaLocalSettings& r = s();
    r.consoleCard.kind = cards.SelectedData();
    r.masterPriority = masterPriority.checked ? 1 : 0;
    r.parentId = parent.SelectedData();
    r.globalSetup.system.sampleRate = rates.SelectedData();
    r.clockSource = clock.SelectedData();
    ethernet.Gather(r.ethernetSetup);
}

void CSiltaLsU7RTPModel::PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) {
    (void)sourcePortCount;
    if (mode() != LsMode::kDevice) return;
    cards.SelectByData(source.consoleCard.kind);
    ChangeCard();
    masterPriority.checked = source.masterPriority != 0;
    parent.SelectByData(source.parentId);
    rates.SelectByData(source.globalSetup.system.sampleRate);
    clock.SelectByData(source.clockSource);
    ApplyFromSlot();
    ethernet.Paste(source.ethernetSetup);
}

void CSiltaLsU7RTPModel::OnSelect(int id) {
    if (id == cards.id) ChangeCard();
    else if (id == clock.id) ApplyFromSlot();
    else if (id == ids.id || id == parent.id || id == ethernet.mode.id) ComputeAddresses();
}

}  // namespace silta
