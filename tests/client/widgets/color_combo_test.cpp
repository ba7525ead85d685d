/*
 * Paints combo box items into images and counts pixels of exact colours, so the colour of marked
 * text is checked without comparing glyph shapes. The parameterised test drives the item delegate
 * directly, for marked and plain rows, with and without the selection state. The last test grabs
 * the whole closed box and follows one marked item as it becomes current and then loses its mark.
 */
#include "client/widgets/color_combo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPainter>
#include <QTest>

namespace silta {
namespace {

// Pixels of exactly `colour`, and of the `other` colour, in an image.
std::pair<int, int> Count(const QImage& image, const QColor& colour, const QColor& other) {
    // Only exact matches count. Smoothed glyph edges blend with the background and match neither
    // colour, so callers ask for more than 10 hits instead of a fixed number.
    int hits = 0;
    int others = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            hits += pixel == colour;
            others += pixel == other;
        }
    }
    return {hits, others};
}

struct ItemCase {
    const char* name;
    bool marked;
    bool selected;
};

class MarkedItems : public testing::TestWithParam<ItemCase> {};

TEST_P(MarkedItems, TheDelegateDrawsMarkedItemsRedOrCyanOnTheHighlight) {
    CColorComboBox combo;
    combo.addItems({QStringLiteral("HHHH"), QStringLiteral("HHHH"), QStringLiteral("HHHH")});
    combo.AddMark(1);
    combo.AddMark(7);  // outside the list: never drawn
    const ItemCase& c = GetParam();
    // Rows 0 and 1 hold the same text, so a difference in colour can come only from the mark on
    // row 1.
    const int row = c.marked ? 1 : 0;

    QImage image(120, 24, QImage::Format_RGB32);
    // Gray shows through wherever the delegate fails to paint, which the corner checks below would
    // catch.
    image.fill(Qt::gray);
    QStyleOptionViewItem option;
    option.initFrom(combo.view());
    option.rect = image.rect();
    option.font.setPointSize(14);
    if (c.selected) option.state |= QStyle::State_Selected;
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        combo.itemDelegate()->paint(&painter, option, combo.model()->index(row, 0));
    }

    const QPalette& palette = option.palette;
    const QColor background = c.selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    const QColor plainText = c.selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QColor markedText = c.selected ? QColor(0, 250, 250) : QColor(255, 0, 0);
    // The background covers the whole item; the text starts 2 pixels in.
    EXPECT_EQ(image.pixelColor(0, 0), background);
    EXPECT_EQ(image.pixelColor(1, 12), background);
    EXPECT_EQ(image.pixelColor(119, 23), background);
    const auto [marked, plain] = Count(image, markedText, plainText);
    if (c.marked) {
        EXPECT_GT(marked, 10);
        EXPECT_EQ(plain, 0);
    } else {
        EXPECT_EQ(marked, 0);
        EXPECT_GT(plain, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, MarkedItems,
                         testing::Values(ItemCase{"Marked", true, false}, ItemCase{"MarkedSelected", true, true},
                                         ItemCase{"Plain", false, false}, ItemCase{"PlainSelected", false, true}),
                         [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST(MarkedItems, TheClosedBoxShowsAMarkedCurrentItemInRedUntilTheMarksAreCleared) {
    CColorComboBox combo;
    QFont font = combo.font();
    font.setPointSize(14);
    combo.setFont(font);
    combo.addItems({QStringLiteral("HHHH"), QStringLiteral("HHHH")});
    combo.resize(140, 30);
    combo.AddMark(1);
    const QColor red(255, 0, 0);
    // Filling the empty combo made row 0 current. Row 1 is marked but not shown, so no red appears
    // yet.
    EXPECT_EQ(Count(combo.grab().toImage(), red, red).first, 0);
    combo.setCurrentIndex(1);
    EXPECT_GT(Count(combo.grab().toImage(), red, red).first, 10);
    EXPECT_TRUE(combo.IsMarked(1));
    // Row 1 stays current here, so the red can vanish only because the marks are gone.
    combo.ClearMarks();
    EXPECT_TRUE(combo.Marks().empty());
    EXPECT_EQ(Count(combo.grab().toImage(), red, red).first, 0);
}

}  // namespace
}  // namespace silta
