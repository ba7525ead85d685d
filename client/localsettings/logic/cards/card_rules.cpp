/*
 * Decides what a console card allows and words the conflicts. The card kind sets the rates offered
 * and the channel width, and kind and rate together set how many SUB-card counts are listed. The
 * functions hold no state: they work on the lists and bytes passed in, and 255 stands for a list
 * without a selection. Refilling a list keeps the old selection where it is still offered.
 */
#include "client/localsettings/logic/cards/card_rules.h"

#include <array>
#include <initializer_list>

#include "client/localsettings/logic/rules/sample_rate_lists.h"
#include "model/models/ub5.h"
#include "model/traits/console_emulation.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr std::array<uint8_t, 5> kCardKindOrder{0, 1, 4, 2, 3};
constexpr uint8_t kCardRate48 = 1;
constexpr uint8_t kCardFirstDoubleRate = 2;

// Replaces the one "%s" of `pattern`, in order, by each argument.
std::u16string CardFormat(std::u16string_view pattern, std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The length is tested before the next character is read, so a '%' at the end is copied as
        // text, as is a "%s" with no argument left.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

void SelectIfOffered(CLsList& list, uint8_t data) {
    if (list.IndexOfData(data) >= 0) list.SelectByData(data);
}

void FillCardList(CLsList& cards) {
    cards.Clear();
    for (uint8_t kind : kCardKindOrder) cards.Add(std::u16string(GetConsoleCardName(kind)), kind);
}

bool CardTakesDoubleRates(uint8_t kind) { return kind == 3 || kind == 4; }

void FillCardSampleRates(CLsList& rates, uint8_t kind) {
    // Read before the refill so that the choice can be restored. Going from kind 3 at rate 2 to
    // kind 0 leaves two rates, so the selection falls to 1.
    const uint8_t kept = rates.SelectedData();
    FillSampleRateList(rates, CardTakesDoubleRates(kind) ? 4 : 2);
    if (!rates.SelectByData(kept)) rates.SelectByData(kCardRate48);
}

int SubCardCountOffline(uint8_t kind) { return GetCardChannelCount(kind) == 8 ? 8 : 4; }

int SubCardCountOnline(uint8_t kind, uint8_t rate) {
    // A rate of 255 (no selection) is above 1 and so gives the short list of 4.
    return rate <= kCardRate48 ? SubCardCountOffline(kind) : 4;
}

bool ResizeSubCardList(CLsList& subCards, int count) {
    // An equal size means equal items, since they are built as 0 to count - 1, so the selection
    // can stay untouched.
    if (int(subCards.items.size()) == count) return false;
    const uint8_t kept = subCards.SelectedData();
    subCards.Clear();
    // Each label is a single digit, so `count` must not exceed 10. Shrinking from 8 to 4 keeps a
    // selected 3 but turns a selected 6 into 0.
    for (int n = 0; n < count; ++n) subCards.Add(std::u16string(1, char16_t(u'0' + n)), uint8_t(n));
    if (!subCards.SelectByData(kept)) subCards.SelectByData(0);
    return true;
}

std::optional<unsigned> CardChannelsSelected(uint8_t kind, uint8_t subCards) {
    const int width = GetCardChannelCount(kind);
    if (width == 0 || subCards == 255) return std::nullopt;
    // The item data is one less than the number of cards: data 3 at width 16 gives 4 x 16 = 64,
    // and data 7 at width 8 also gives 64.
    return unsigned(subCards + 1) * unsigned(width);
}

bool CardRefusedAtRate(uint8_t kind, uint8_t rate) {
    // 255 is excluded because a missing rate would otherwise count as a high one.
    return rate >= kCardFirstDoubleRate && rate != 255 && kind <= 2;
}

bool SubCardsRefusedAtRate(uint8_t subCards, uint8_t rate) {
    return rate >= kCardFirstDoubleRate && rate != 255 && subCards >= 4 && subCards != 255;
}

std::u16string CardRateTip(uint8_t kind, uint8_t rate) {
    return CardFormat(u"Card ID '%s' is not available for %s sample rate.",
                      {GetConsoleCardName(kind), GetSampleRateName(rate)});
}

std::u16string CardRateRefusal(uint8_t kind, uint8_t rate) {
    return CardFormat(u"'%s' card ID is not compatible with %s sample rate.",
                      {GetConsoleCardName(kind), GetSampleRateName(rate)});
}

std::u16string SubCardsRateTip(uint8_t rate) {
    return CardFormat(u"4-7 number of SUB-cards is not available for %s sample rate.", {GetSampleRateName(rate)});
}

std::u16string SubCardsRateRefusal(uint8_t rate) {
    return CardFormat(u"For %s sample rate number of SUB cannot exceed 3.", {GetSampleRateName(rate)});
}

std::u16string FromSlotTip(uint8_t clock) {
    return CardFormat(u"Clock source '%s' is not available if 'Master priority' flag is not set.",
                      {GetClockSourceName(clock)});
}

std::u16string FromSlotRefusal(uint8_t clock) {
    return CardFormat(u"Clock source '%s' is not compatible with not set master priority flag.",
                      {GetClockSourceName(clock)});
}

}  // namespace silta
