/*
 * Shows the device's card kind in one list and puts the choice back into the settings when a write
 * gathers them, leaving opening, questions and sending to the base model.
 */
#include "client/localsettings/logic/cards/uf5_model.h"

#include "client/localsettings/logic/cards/card_ids.h"
#include "client/localsettings/logic/cards/card_rules.h"

namespace silta {

CSiltaLsUf5Model::CSiltaLsUf5Model() : cards(kCardIdCardList, LsField::kConsoleCard) {
    Register(cards);
    hasUndefinedRepairs = false;
    runsSplit = false;
    hasPaste = false;
    typeText.text = u"UF5";
}

void CSiltaLsUf5Model::FillControls() {
    FillCardList(cards);
    SelectOrRepair(cards, s().consoleCard.kind, kCardDefaultKind, kCardUndefinedLine);
}

void CSiltaLsUf5Model::GatherControls() { s().consoleCard.kind = cards.Gathered(s().consoleCard.kind); }

}  // namespace silta
