/*
 * Fills, pastes and updates the card, master priority, rate and clock controls for the editors
 * derived from this class, which decide the order of the calls. Fills read the settings record and
 * select in the lists; a later card change rebuilds the rates and is compared with `shownCard_`,
 * which FillCards sets beforehand so that opening raises no notice. The clock must be selected
 * before ApplyFromSlot, which reads that selection.
 */
#include "client/localsettings/logic/cards/card_model.h"

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"
#include "client/localsettings/logic/rules/clock_lists.h"

namespace silta {

CSiltaLsCardModel::CSiltaLsCardModel(const char16_t* typeName)
    : cards(kCardIdCardList, LsField::kConsoleCard),
      ids(kLsIdList, LsField::kId),
      masterPriority(kLsIdMasterPriority, LsField::kMasterPriority),
      rates(kLsIdSampleRate, LsField::kSampleRate),
      clock(kLsIdClockSource, LsField::kClockSource) {
    Register(cards, ids, masterPriority, rates, clock);
    UseIdList(ids);
    typeText.text = typeName;
}

void CSiltaLsCardModel::FillCards() {
    FillCardList(cards);
    SelectOrRepair(cards, s().consoleCard.kind, kCardDefaultKind, kCardUndefinedLine);
    shownCard_ = cards.SelectedData();
}

void CSiltaLsCardModel::PasteCard(uint8_t kind) {
    if (cards.IndexOfData(kind) < 0 && Repair(cards.field, kCardUndefinedLine)) {
        cards.SelectByData(kCardDefaultKind);
        return;
    }
    PasteValue(cards, s().consoleCard.kind, kind);
}

void CSiltaLsCardModel::FillRatesForCard() {
    rates.Clear();
    FillCardSampleRates(rates, cards.SelectedData());
    SelectSampleRate(rates);
}

void CSiltaLsCardModel::FillClock() {
    FillClockList(clock, ClockCoding::kIntFromSlot);
    clock.SelectByData(s().clockSource);
}

void CSiltaLsCardModel::ApplyFromSlot() {
    const bool fromSlot = clock.SelectedData() == kClockFromSlot;
    // A master priority the editor may not repair (network mode hides it) is written as read.
    if (fromSlot && (!initialising() || Repairs(masterPriority.field))) masterPriority.checked = true;
    // Locked under "From slot" so that the flag cannot be cleared while the clock needs it;
    // another source unlocks the box but leaves its tick as it stands.
    masterPriority.enabled = !fromSlot;
}

void CSiltaLsCardModel::ApplyPastedFromSlot(uint8_t pastedPriority, const char16_t* line) {
    ApplyFromSlot();
    // Tests the pasted byte, not the box: ApplyFromSlot may already have ticked it, which would
    // hide a pasted 0.
    if (clock.SelectedData() == kClockFromSlot && pastedPriority == 0) (void)Repair(masterPriority.field, line);
}

void CSiltaLsCardModel::CardChanged() {
    const uint8_t card = cards.SelectedData();
    FillCardSampleRates(rates, card);
    // The rates are refilled even for the same card; the message needs a real change.
    if (card == shownCard_) return;
    shownCard_ = card;
    host().Message(kCardIdNotice, kLsOk | kLsIconInformation);
}

void CSiltaLsCardModel::LockForNetwork(std::initializer_list<CLsControl*> controls) {
    masterPriority.visible = false;
    for (CLsControl* c : controls) c->enabled = false;
}

}  // namespace silta
