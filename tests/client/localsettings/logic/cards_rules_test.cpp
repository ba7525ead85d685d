/*
 * Checks the card rules as plain functions, with no model or host behind them. The list functions
 * change a CLsList in place and look at the selection already in it to decide what to keep, so
 * those tests fill a list, select, and fill it again. The other functions take small numbers for
 * card, rate and sub-card count and return a count, a verdict or the text shown to the person.
 * Rates are indexes: 1 is 48 kHz, 2 is 88.2, 3 is 96 and 4 is 176.4.
 */
#include "client/localsettings/logic/cards/card_rules.h"

#include <gtest/gtest.h>

#include "tests/client/localsettings/logic/cards_fixture.h"

namespace silta {
namespace {

using cards_test::ItemData;

// An item's row is not its card kind: kind 4 stands in row 2, so code must select by data, not by
// row.
TEST(CardsRules, CardListInItsOwnOrderWithKindsAsData) {
    CLsList cards;
    FillCardList(cards);
    EXPECT_EQ(ItemData(cards), (std::vector<uint8_t>{0, 1, 4, 2, 3}));
    EXPECT_EQ(cards.items[2].text, u"MY8-AE96 emulation");
    EXPECT_EQ(cards.items[3].text, u"Siltavox 16 channel");
}

TEST(CardsRules, RatesFollowTheCardKeepingTheRateOrFallingBackTo48) {
    struct Case {
        uint8_t card;
        uint8_t selectedBefore;  // 255: empty list
        std::vector<uint8_t> items;
        uint8_t selectedAfter;
    };
    // Card 4 offers rate 3 and keeps it. Card 0 stops at rate 1, so a selected 3 falls back to 1,
    // as does an empty list.
    const Case cases[] = {
        {3, 255, {0, 1, 2, 3}, 1}, {4, 3, {0, 1, 2, 3}, 3}, {0, 3, {0, 1}, 1},
        {2, 0, {0, 1}, 0},         {1, 2, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.card));
        CLsList rates;
        if (c.selectedBefore != 255) {
            // Card 3 offers all four rates, so whichever starting rate the case names can be
            // selected.
            FillCardSampleRates(rates, 3);
            ASSERT_TRUE(rates.SelectByData(c.selectedBefore));
        }
        FillCardSampleRates(rates, c.card);
        EXPECT_EQ(ItemData(rates), c.items);
        EXPECT_EQ(rates.SelectedData(), c.selectedAfter);
    }
}

TEST(CardsRules, SubCardCountsOnlineShortenAtHighRatesOfflineOnlyByCard) {
    struct Case {
        uint8_t card, rate;
        int online, offline;
    };
    // Cards 3 and 4 drop from 8 entries to 4 at rates 2 and 3, but only online. The unknown card
    // 255 gets the short list.
    const Case cases[] = {{1, 1, 8, 8}, {3, 0, 8, 8}, {4, 1, 8, 8}, {3, 3, 4, 8},
                          {4, 2, 4, 8}, {0, 1, 4, 4}, {2, 0, 4, 4}, {255, 1, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.card) << "/" << int(c.rate));
        EXPECT_EQ(SubCardCountOnline(c.card, c.rate), c.online);
        EXPECT_EQ(SubCardCountOffline(c.card), c.offline);
    }
}

// The result tells whether the list was rebuilt: a second call with the same size returns false.
// Entries count from 0, so size 4 ends at "3"; a selected 2 survives the shrink and a 6 becomes 0.
TEST(CardsRules, SubCardListKeepsACountStillOfferedElseZero) {
    CLsList subCards;
    EXPECT_TRUE(ResizeSubCardList(subCards, 8));
    ASSERT_TRUE(subCards.SelectByData(2));
    EXPECT_FALSE(ResizeSubCardList(subCards, 8));
    EXPECT_TRUE(ResizeSubCardList(subCards, 4));
    EXPECT_EQ(subCards.SelectedData(), 2);
    ASSERT_TRUE(ResizeSubCardList(subCards, 8));
    ASSERT_TRUE(subCards.SelectByData(6));
    ASSERT_TRUE(ResizeSubCardList(subCards, 4));
    EXPECT_EQ(subCards.SelectedData(), 0);
    EXPECT_EQ(subCards.items.back().text, u"3");
}

TEST(CardsRules, ChannelsTheCardsProvide) {
    // The second argument counts the sub-cards beside the main card: card 1 gives (7 + 1) x 8 = 64
    // channels, card 0 gives (3 + 1) x 16 = 64.
    EXPECT_EQ(CardChannelsSelected(1, 7), 64u);
    EXPECT_EQ(CardChannelsSelected(0, 3), 64u);
    EXPECT_EQ(CardChannelsSelected(2, 0), 16u);
    EXPECT_EQ(CardChannelsSelected(4, 1), 16u);
    // An unknown card, or 255 for the sub-cards, yields no channel count.
    EXPECT_FALSE(CardChannelsSelected(9, 1));
    EXPECT_FALSE(CardChannelsSelected(3, 255));
}

TEST(CardsRules, OfflineTextsNameTheCardRateAndClock) {
    EXPECT_TRUE(CardRefusedAtRate(2, 2));
    EXPECT_FALSE(CardRefusedAtRate(3, 5));
    EXPECT_FALSE(CardRefusedAtRate(0, 1));
    // The limit lies between 3 and 4 sub-cards at 96 kHz; at 48 kHz even 7 are accepted.
    EXPECT_TRUE(SubCardsRefusedAtRate(4, 3));
    EXPECT_FALSE(SubCardsRefusedAtRate(3, 3));
    EXPECT_FALSE(SubCardsRefusedAtRate(7, 1));
    EXPECT_EQ(CardRateTip(0, 3), u"Card ID 'MY16-AT emulation' is not available for 96 kHz sample rate.");
    EXPECT_EQ(CardRateRefusal(1, 4), u"'MY8-AT emulation' card ID is not compatible with 176.4 kHz sample rate.");
    EXPECT_EQ(SubCardsRateTip(2), u"4-7 number of SUB-cards is not available for 88.2 kHz sample rate.");
    EXPECT_EQ(SubCardsRateRefusal(3), u"For 96 kHz sample rate number of SUB cannot exceed 3.");
    EXPECT_EQ(FromSlotTip(2), u"Clock source 'From slot' is not available if 'Master priority' flag is not set.");
    EXPECT_EQ(FromSlotRefusal(2), u"Clock source 'From slot' is not compatible with not set master priority flag.");
}

}  // namespace
}  // namespace silta
