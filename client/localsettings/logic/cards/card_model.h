#pragma once
// What the UB5 and U7R-TP editors share: the card, ID, master priority, sample-rate and
// clock controls, the "From slot" rule and the card-ID notice.

#include <initializer_list>

#include "client/localsettings/logic/editor_model.h"

namespace silta {

class CSiltaLsCardModel : public CSiltaLocalSettingsEditorModel {
public:
    explicit CSiltaLsCardModel(const char16_t* typeName);

    CLsList cards;
    CLsList ids;
    CLsCheck masterPriority;
    CLsList rates;
    CLsList clock;

protected:
    static constexpr uint8_t kClockInt = 1;
    static constexpr uint8_t kClockFromSlot = 2;

    // The card list on the record's kind; an undefined kind selects the first card with its
    // repair line.
    void FillCards();
    // A pasted card: one the list lacks is replaced as opening replaces it, named at the Paste.
    void PasteCard(uint8_t kind);
    // The rates the selected card takes, on the record's rate (SelectSampleRate).
    void FillRatesForCard();
    // The clock list on the record's source (no selection when not offered).
    void FillClock();
    // "From slot" takes the clock from the console, which then needs master priority.
    void ApplyFromSlot();
    // After a Paste's clock: ApplyFromSlot; a pasted master priority off under "From slot" is
    // named at the Paste with `line`, the line opening names it with.
    void ApplyPastedFromSlot(uint8_t pastedPriority, const char16_t* line);
    // After the person or Paste chose a card: the rates follow it, and a card other than the
    // one shown last gives the notice (never while opening: FillCards only remembers it).
    void CardChanged();
    // Network mode: master priority hidden, the given controls disabled.
    void LockForNetwork(std::initializer_list<CLsControl*> controls);

private:
    uint8_t shownCard_ = 255;
};

}  // namespace silta
