#pragma once
// The console card rules the UB5, UF5 and U7R-TP editors share: the card list, the sample
// rates a card takes, the UB5's SUB-card counts and the channels its cards provide, and the
// offline conflicts of a card with a high sample rate.

#include <cstdint>
#include <optional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

inline constexpr char16_t kCardIdNotice[] =
    u"Changing card ID requires a reset or power cycle of the Yamaha device after local settings have been "
    u"written.\nSiltavox card ID does not work with some Yamaha devices.";
inline constexpr char16_t kCardUndefinedLine[] = u"Undefined card ID value found. Using default value.";
inline constexpr uint8_t kCardDefaultKind = 0;

// Paste into a list that keeps its selection when the value is not offered (sample rates).
void SelectIfOffered(CLsList& list, uint8_t data);

// The five card kinds, in list order (0, 1, 4, 2, 3); item data = the card kind.
void FillCardList(CLsList& cards);

// Kinds 3 and 4 take 88.2 and 96 kHz; the others 44.1 and 48 kHz only.
bool CardTakesDoubleRates(uint8_t kind);
// Refills the sample-rate list for the card, keeping the selected rate when still offered,
// else selecting 48 kHz.
void FillCardSampleRates(CLsList& rates, uint8_t kind);

// The SUB-card counts offered online: 8 for an 8-channel card (1, 3, 4) at 44.1 or 48 kHz,
// else 4. Offline the rate does not shorten the list (the higher counts are marked instead).
int SubCardCountOnline(uint8_t kind, uint8_t rate);
int SubCardCountOffline(uint8_t kind);
// Builds "0" to count - 1 when the list has another size, keeping the selected count when
// still offered, else selecting "0". True when the list was rebuilt.
bool ResizeSubCardList(CLsList& subCards, int count);

// The channels the cards provide: (SUB-cards + 1) x 16 for kinds 0 and 2, x 8 for 1, 3 and
// 4; none for any other kind or a list without a selection.
std::optional<unsigned> CardChannelsSelected(uint8_t kind, uint8_t subCards);

// Offline: from 88.2 kHz on card kinds 0, 1 and 2 are refused, and so are 4 or more SUB
// cards.
bool CardRefusedAtRate(uint8_t kind, uint8_t rate);
bool SubCardsRefusedAtRate(uint8_t subCards, uint8_t rate);
std::u16string CardRateTip(uint8_t kind, uint8_t rate);
std::u16string CardRateRefusal(uint8_t kind, uint8_t rate);
std::u16string SubCardsRateTip(uint8_t rate);
std::u16string SubCardsRateRefusal(uint8_t rate);
std::u16string FromSlotTip(uint8_t clock);
std::u16string FromSlotRefusal(uint8_t clock);

}  // namespace silta
