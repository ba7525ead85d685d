// The texts of the patch panel: column digits, row margins and the hover box's lines.
#include "controls/patchpanel/logic/patch_texts.h"

#include <gtest/gtest.h>

namespace silta::patchpanel {
namespace {

// Splitters are segment lengths, not positions, and the column is counted from 0.
struct DigitsCase {
    std::vector<std::int32_t> splitters;
    std::int64_t column;
    std::vector<std::u16string> lines;  // bottom line first
};

// The number counts from 1 within its segment: column 25 after {8, 8} is 25 - 16 + 1 = 10. Only
// multiples of ten show all their digits, so 10 gives "0" over "1" read from the bottom, while 11
// gives just "1" and 125 just "5".
TEST(PatchPanelTexts, ColumnDigitsRestartAfterEachSplitterSegment) {
    const DigitsCase cases[] = {
        {{}, 0, {u"1"}},
        {{}, 9, {u"0", u"1"}},
        {{}, 10, {u"1"}},
        {{}, 99, {u"0", u"0", u"1"}},
        {{}, 109, {u"0", u"1", u"1"}},
        {{}, 119, {u"0", u"2", u"1"}},
        {{}, 124, {u"5"}},
        {{8, 8}, 7, {u"8"}},
        {{8, 8}, 8, {u"1"}},
        {{8, 8}, 15, {u"8"}},
        {{8, 8}, 16, {u"1"}},
        {{8, 8}, 25, {u"0", u"1"}},
        {{2, 100}, 1, {u"2"}},
        {{2, 100}, 101, {u"0", u"0", u"1"}},
    };
    for (const DigitsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " splitters " << c.splitters.size());
        EXPECT_EQ(ColumnDigits(ColumnNumber(c.splitters, c.column)), c.lines);
    }
}

// Rows with an even index put the label before the number and odd ones after it. Numbers start at
// 1 and are padded to two digits, and without a label the dash goes too.
TEST(PatchPanelTexts, RowMarginTextPutsTheLabelOnTheOuterSide) {
    EXPECT_EQ(RowMarginText(0, u""), u"01");
    EXPECT_EQ(RowMarginText(0, u"Mic 1"), u"Mic 1 \u2014 01");
    EXPECT_EQ(RowMarginText(1, u"Mic 2"), u"02 \u2014 Mic 2");
    EXPECT_EQ(RowMarginText(99, u""), u"100");
}

class PatchPanelHoverText : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m.SetDimensions(3, 2));
        ASSERT_TRUE(m.SetFieldColumns(0, 4));
        ASSERT_TRUE(m.SetFieldColumns(1, 4));
        ASSERT_TRUE(m.SetColumnLabel(1, 2, u"Guitar"));
        ASSERT_TRUE(m.SetFieldTTText(1, u"Stage box"));
        ASSERT_TRUE(m.SetRowLabel(0, u"Main L"));
        m.SetTTText(u"Desk");
    }
    PatchPanelModel m;
};

TEST_F(PatchPanelHoverText, LinesNameTheOutputTheCursorAndTheCurrentSource) {
    ASSERT_TRUE(m.SetTarget(0, 1, 2));
    // The cursor cell has neither label nor hover text, hence the bare "Input 4". The source is
    // numbered within its field: column 2 of field 1 is "Input 3", not 7.
    const auto values = HoverValues(m, PatchCell{0, 0, 3, 1});
    EXPECT_EQ(values[0], u"Output 1: Main L \u2014 Desk");
    EXPECT_EQ(values[1], u"Input 4");
    EXPECT_EQ(values[2], u"Input 3: Guitar \u2014 Stage box");
}

TEST_F(PatchPanelHoverText, ImplicitTextOrNothingKnown) {
    m.SetTTText(u"");
    ASSERT_TRUE(m.SetTargetImplicit(1, u"Oscillator"));
    EXPECT_EQ(HoverValues(m, PatchCell{1, 1, 2, 1})[0], u"Output 2");
    EXPECT_EQ(HoverValues(m, PatchCell{1, 1, 2, 1})[1], u"Input 3: Guitar \u2014 Stage box");
    EXPECT_EQ(HoverValues(m, PatchCell{1, 1, 2, 1})[2], u"Oscillator");
    EXPECT_EQ(HoverValues(m, PatchCell{2, 0, 0, 1})[2], u"Not connected ID ?: ?");
    // A target whose column a shrink removed reads as unconnected.
    ASSERT_TRUE(m.SetTarget(2, 1, 3));
    ASSERT_TRUE(m.SetFieldColumns(1, 2));
    EXPECT_EQ(HoverValues(m, PatchCell{2, 0, 0, 1})[2], u"Not connected ID ?: ?");
}

}  // namespace
}  // namespace silta::patchpanel
