#include <gtest/gtest.h>

#include <vector>

#include "client/core/pages/colour_words.h"
#include "client/core/pages/floater_placement.h"

namespace silta {
namespace {

// Two monitors side by side, the second with a taskbar at its top.
const WindowRect kLeftScreen{0, 0, 1920, 1040};
const WindowRect kRightScreen{1920, 40, 3200, 1024};
const std::vector<WindowRect> kTwoScreens{kLeftScreen, kRightScreen};

TEST(FloaterPlacementClamp, PullsRectanglesOntoTheNearestWorkArea) {
    const struct {
        const char* what;
        WindowRect rect;
        WindowRect expected;
    } cases[] = {
        {"entirely right of the desktop ends flush right", {3500, 100, 3600, 300}, {3100, 100, 3200, 300}},
        {"caption above the work area moves down", {2000, -30, 2100, 170}, {2000, 40, 2100, 240}},
        {"caption just inside stays", {2000, 30, 2100, 230}, {2000, 30, 2100, 230}},
        {"overlapping is kept as written", {1900, 500, 2000, 700}, {1900, 500, 2000, 700}},
        {"below the bottom ends on it", {100, 1100, 200, 1300}, {100, 840, 200, 1040}},
        {"left of the left edge starts on it", {-500, 100, -400, 300}, {0, 100, 100, 300}},
        {"wider than the area starts on its left", {3300, 100, 4700, 300}, {1920, 100, 3320, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto work = NearestWorkArea(kTwoScreens, c.rect);
        ASSERT_TRUE(work);
        EXPECT_EQ(ClampIntoWorkArea(c.rect, *work, 18), c.expected);
    }
    EXPECT_FALSE(NearestWorkArea({}, {0, 0, 10, 10}));
    // A monitor that went away: the rectangle returns to the nearest one left.
    EXPECT_EQ(NearestWorkArea(kTwoScreens, {-2000, 0, -1900, 100}), kLeftScreen);
}

TEST(FloaterPlacementClamp, RepairsRectanglesWithoutAreaOrLargerThanTheDesktop) {
    const WindowRect desktop{0, 0, 3200, 1040};
    EXPECT_EQ(RepairFileRect({10, 20, 110, 220}, 80, 90, desktop), (WindowRect{10, 20, 110, 220}));
    EXPECT_EQ(RepairFileRect({10, 20, 10, 220}, 80, 90, desktop), (WindowRect{10, 20, 90, 110}));
    EXPECT_EQ(RepairFileRect({10, 20, 5, 220}, 80, 90, desktop), (WindowRect{10, 20, 90, 110}));
    EXPECT_EQ(RepairFileRect({10, 20, 9000, 220}, 80, 90, desktop), (WindowRect{10, 20, 90, 110}));
    EXPECT_EQ(RepairFileRect({-2147483647, 0, 2147483647, 50}, 80, 90, desktop), (WindowRect{-2147483647, 0, -2147483567, 90}));
}

TEST(FloaterAutoPlace, LeastOverlapFirstOnATieStopsAtAFreeCell) {
    const WindowRect work{0, 0, 300, 200};
    const WindowRect start{0, 0, 100, 100};  // a 3 x 2 grid
    // Free grid: the first cell.
    EXPECT_EQ(AutoPlacePosition(start, work, {}), (WindowPoint{0, 0}));
    // The first two cells taken: the third.
    const std::vector<WindowRect> two{{0, 0, 100, 100}, {100, 0, 200, 100}};
    EXPECT_EQ(AutoPlacePosition(start, work, two), (WindowPoint{200, 0}));
    // Every cell covered once, one cell half again: the first cell wins the tie.
    std::vector<WindowRect> all;
    for (int y = 0; y < 200; y += 100)
        for (int x = 0; x < 300; x += 100) all.push_back({x, y, x + 100, y + 100});
    EXPECT_EQ(AutoPlacePosition(start, work, all), (WindowPoint{0, 0}));
    all.push_back({0, 0, 50, 100});
    EXPECT_EQ(AutoPlacePosition(start, work, all), (WindowPoint{100, 0}));
    // The least-overlapped cell is kept even when none is free.
    std::vector<WindowRect> crowded = all;
    crowded.push_back({100, 0, 200, 100});
    crowded.push_back({200, 0, 300, 100});
    crowded.push_back({0, 100, 100, 200});
    crowded.push_back({100, 100, 150, 200});
    EXPECT_EQ(AutoPlacePosition(start, work, crowded), (WindowPoint{200, 100}));
    // No whole cell, or no size: the window stays.
    EXPECT_FALSE(AutoPlacePosition({250, 0, 350, 100}, work, {}));
    EXPECT_FALSE(AutoPlacePosition({0, 0, 0, 100}, work, {}));
}

TEST(FloaterGroups, GroupTakesTheSmallestUnusedNumber) {
    EXPECT_EQ(FirstFreeGroup(std::vector<int>{}), 0);
    EXPECT_EQ(FirstFreeGroup(std::vector<int>{-1, -1}), 0);
    EXPECT_EQ(FirstFreeGroup(std::vector<int>{0, 1, 3, -1}), 2);
    EXPECT_EQ(FirstFreeGroup(std::vector<int>{1, 0, 2}), 3);
}

TEST(FloaterStack, RowsByHalfACellLeftToRightCentredInTheWorkArea) {
    // Tops 100 and 140 share a row (40 < 60); 300 opens the second.
    const std::vector<WindowRect> selected{{500, 300, 580, 420}, {400, 140, 480, 260}, {300, 100, 380, 220}};
    const std::vector<WindowRect> placed = StackRects(selected, 80, 120, kTwoScreens);
    ASSERT_EQ(placed.size(), 3u);
    // Centre (300 + 500 + 81) / 2 = 440, (100 + 300 + 121) / 2 = 260; block 160 x 240.
    EXPECT_EQ(placed[2], (WindowRect{360, 140, 440, 260}));
    EXPECT_EQ(placed[1], (WindowRect{440, 140, 520, 260}));
    EXPECT_EQ(placed[0], (WindowRect{360, 260, 440, 380}));

    // A block past the work area's bottom-right ends on it.
    const std::vector<WindowRect> corner{{1880, 980, 1960, 1100}, {1800, 990, 1880, 1110}};
    const std::vector<WindowRect> moved = StackRects(corner, 80, 120, {&kLeftScreen, 1});
    EXPECT_EQ(moved[1], (WindowRect{1760, 920, 1840, 1040}));
    EXPECT_EQ(moved[0], (WindowRect{1840, 920, 1920, 1040}));

    EXPECT_TRUE(StackRects({}, 80, 120, kTwoScreens).empty());
    EXPECT_TRUE(StackRects(selected, 0, 120, kTwoScreens).empty());
}

TEST(FloaterFileForms, ShowCommandsAndColours) {
    EXPECT_EQ(ShowCommandForFile(1), 8);
    EXPECT_EQ(ShowCommandForFile(2), 7);
    EXPECT_EQ(ShowCommandForFile(5), 5);
    EXPECT_EQ(ShowCommandForFile(0), 0);
    // 0x00BBGGRR in the window, 0xRRGGBB in a file.
    static_assert(FileRgbFromColorRef(0x00563412) == 0x123456);
    static_assert(ColorRefFromFileRgb(0x123456) == 0x00563412);
    static_assert(ColorRefFromFileRgb(FileRgbFromColorRef(0x00ABCDEF)) == 0x00ABCDEF);
    EXPECT_EQ(FileRgbFromColorRef(0xFF563412), 0x123456u);  // the top byte is not a colour
    EXPECT_EQ(ClampFontSize(0), 1);
    EXPECT_EQ(ClampFontSize(-5), 1);
    EXPECT_EQ(ClampFontSize(12), 12);
    EXPECT_EQ(ClampFontSize(100000), 256);
}

// Windows with a title bar: placed by their frames, auto-placement puts a second window
// beside the first frame to frame, and Stack fills cells of the whole window, so no title
// bar or border lies over a neighbour.
TEST(FloaterPlacementFrames, WholeWindowsAreTiledFrameToFrame) {
    const FrameMargins titleBar{3, 22, 3, 3};
    const WindowRect client{103, 122, 183, 422};  // 80 x 300
    const WindowRect frame = FrameAround(client, titleBar);
    ASSERT_EQ(frame, (WindowRect{100, 100, 186, 425}));
    ASSERT_EQ(ClientInside(frame, titleBar), client);

    // A second one first placed over the first goes one frame width to the right.
    const std::vector<WindowRect> others{frame};
    const auto at = AutoPlacePosition(frame, kLeftScreen, others);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (WindowPoint{186, 100}));
    const WindowRect second = ClientInside(frame.MovedTo(at->x, at->y), titleBar);
    EXPECT_EQ(second.left - client.right, titleBar.left + titleBar.right);

    // Stack of two frames at tops 100 and 140 (one row): the cells are 86 x 325 frames,
    // the clients inside them do not reach into the next frame.
    const std::vector<WindowRect> stacked =
        StackRects(std::vector<WindowRect>{frame, frame.Moved(300, 40)}, frame.Width(), frame.Height(), kTwoScreens);
    ASSERT_EQ(stacked.size(), 2u);
    EXPECT_EQ(stacked[1].left, stacked[0].right);
    EXPECT_EQ(stacked[0].top, stacked[1].top);
    EXPECT_EQ(OverlapArea(stacked[0], stacked[1]), 0);
    EXPECT_EQ(ClientInside(stacked[1], titleBar).left - ClientInside(stacked[0], titleBar).right, 6);
}

}  // namespace
}  // namespace silta
