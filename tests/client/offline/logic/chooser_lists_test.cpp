// The type choosers' lists: golden lists per kind, the marks of speed and rate, the tips.

#include <gtest/gtest.h>

#include <vector>

#include "client/offline/logic/chooser_lists.h"

namespace silta {
namespace {

// Reduces the lists that ChooserLists builds for a kind, a fibre byte and a rate byte to plain
// vectors of codes. Codes takes each item and MarkedCodes only the marked ones, both in list
// order, so a comparison fails on a changed order as well as on a missing code. The tests pick
// lists by index, which pins the order of the lists too.
std::vector<int> Codes(const CSiltaChooserList& list) {
    std::vector<int> out;
    for (const CSiltaChooserItem& i : list.items) out.push_back(i.code);
    return out;
}
std::vector<int> MarkedCodes(const CSiltaChooserList& list) {
    std::vector<int> out;
    for (const CSiltaChooserItem& i : list.items)
        if (i.marked) out.push_back(i.code);
    return out;
}

TEST(ChooserListsTest, StandardListsAreTheGoldenWalk) {
    const auto lists = ChooserLists(PlanKind::kSiltavox, 0, 1);
    // The checks below index lists 0 to 4, so a wrong size must stop the test here.
    ASSERT_EQ(lists.size(), 5u);
    EXPECT_EQ(lists[0].heading, u"Morvane");
    EXPECT_EQ(Codes(lists[0]), (std::vector<int>{104, 105, 68, 103, 69}));
    std::vector<int> clearCom;
    // Two runs, 70 to 88 and then 114 to 117, make 23 codes in this order.
    for (int c = 70; c <= 88; ++c) clearCom.push_back(c);
    for (int c = 114; c <= 117; ++c) clearCom.push_back(c);
    EXPECT_EQ(Codes(lists[1]), clearCom);
    EXPECT_EQ(Codes(lists[2]), (std::vector<int>{65}));
    EXPECT_EQ(lists[3].heading, u"Siltavox 1G");
    EXPECT_EQ(Codes(lists[3]), (std::vector<int>{5, 6, 9, 17, 8, 15, 0, 1, 2, 3, 4}));
    EXPECT_EQ(Codes(lists[4]), (std::vector<int>{46, 61, 62, 39, 106, 40, 107, 41, 108, 42, 109, 32, 33,
                                                 34, 35, 36, 37, 38, 63, 118, 119, 43, 44, 45, 64}));
    for (const auto& list : lists) EXPECT_TRUE(MarkedCodes(list).empty()) << std::string(list.heading.begin(), list.heading.end());
    EXPECT_TRUE(lists[3].tip.empty());
}

// `list` is an index into the result, and `marked` follows that list's order, not numeric order.
struct ChooserMarkCase {
    PlanKind kind;
    uint8_t fibre;
    uint8_t rate;
    size_t list;
    std::vector<int> marked;
    std::u16string tip;
};

TEST(ChooserListsTest, MarksAndTipsFollowSpeedAndRate) {
    // Marks and tip are separate expectations: the converter list at rate 2 has a tip with no item
    // marked. In list 3, fibre 1 marks all eleven codes, while rate 3 marks only 0 and 3.
    const std::vector<ChooserMarkCase> cases = {
        {PlanKind::kSiltavox, 1, 1, 3, {5, 6, 9, 17, 8, 15, 0, 1, 2, 3, 4}, u"Siltavox 1G devices do not support 2G fibre speed"},
        {PlanKind::kSiltavox, 0, 3, 3, {0, 3}, u"Device does not support 96 kHz sample rate."},
        {PlanKind::kSiltavox, 0, 5, 3, {15, 0, 1, 2, 3, 4}, u"Device does not support 192 kHz sample rate."},
        {PlanKind::kSiltavox, 0, 5, 4, {}, u""},
        {PlanKind::kConverter, 0, 4, 0, {10, 11, 12, 13, 14}, u"Device does not support 176.4 kHz sample rate."},
        {PlanKind::kConverter, 0, 2, 0, {}, u"Device does not support 88.2 kHz sample rate."},
        {PlanKind::kTova, 1, 5, 0, {}, u""},
    };
    for (const ChooserMarkCase& c : cases) {
        const auto lists = ChooserLists(c.kind, c.fibre, c.rate);
        ASSERT_LT(c.list, lists.size());
        EXPECT_EQ(MarkedCodes(lists[c.list]), c.marked) << int(c.kind) << " " << int(c.fibre) << " " << int(c.rate);
        EXPECT_EQ(lists[c.list].tip, c.tip) << int(c.kind) << " " << int(c.rate);
    }
}

TEST(ChooserListsTest, ConverterAndTovaListsInCodeOrder) {
    const auto converter = ChooserLists(PlanKind::kConverter, 0, 1);
    ASSERT_EQ(converter.size(), 1u);
    EXPECT_EQ(Codes(converter[0]),
              (std::vector<int>{10, 11, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31}));
    const auto tova = ChooserLists(PlanKind::kTova, 0, 1);
    ASSERT_EQ(tova.size(), 2u);
    // Codes 89 to 102 fill the first list and 47 to 60 the second, so code order holds within a
    // list, not across them.
    std::vector<int> clearCom, siltavox;
    for (int c = 89; c <= 102; ++c) clearCom.push_back(c);
    for (int c = 47; c <= 60; ++c) siltavox.push_back(c);
    EXPECT_EQ(Codes(tova[0]), clearCom);
    EXPECT_EQ(Codes(tova[1]), siltavox);
}

}  // namespace
}  // namespace silta
