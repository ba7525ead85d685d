/*
 * Checks that ClampToWorkArea moves a saved window rectangle back onto the nearest screen, keeping
 * its size, when its caption can no longer be seen.
 */
#include "client/core/dialogs/window_rect_clamp.h"

#include <gtest/gtest.h>

#include <vector>

namespace silta {
namespace {

// Two screens side by side; the right one shorter and with a panel at its top.
const std::vector<ScreenRect> kTwoScreens = {{0, 0, 1920, 1040}, {1920, 30, 3200, 800}};

struct RectClampCase {
    const char* what;
    ScreenRect saved;
    ScreenRect expected;
};

TEST(WindowRectClamp, BackOntoTheNearestWorkArea) {
    const RectClampCase cases[] = {
        {"inside stays", {100, 100, 500, 400}, {100, 100, 500, 400}},
        {"right of everything", {4000, 100, 4400, 400}, {2800, 100, 3200, 400}},
        {"left of everything", {-900, 100, -500, 400}, {0, 100, 400, 400}},
        {"below the right screen", {2600, 900, 3000, 1200}, {2600, 500, 3000, 800}},
        {"nearest by distance", {2000, 900, 2400, 1200}, {1520, 900, 1920, 1200}},
        {"caption above the right screen", {2000, 0, 2400, 300}, {2000, 30, 2400, 330}},
        {"caption just visible stays", {2000, 10, 2400, 300}, {2000, 10, 2400, 300}},
        {"wider than the screen", {4000, 100, 5500, 400}, {1920, 100, 3420, 400}},
    };
    // The caption is 24 high: from a top of 0 it ends at 24, above the work area's edge at 30, so
    // the window moves, while from a top of 10 it reaches 34 and stays. The "nearest by distance"
    // case lies 80 from the left screen and 100 from the right one, so its right edge goes to
    // 1920.
    for (const RectClampCase& c : cases) {
        EXPECT_EQ(ClampToWorkArea(c.saved, 24, kTwoScreens), c.expected) << c.what;
    }
}

TEST(WindowRectClamp, NoScreensLeavesTheRect) {
    const ScreenRect r{5, 5, 50, 50};
    EXPECT_EQ(ClampToWorkArea(r, 24, {}), r);
}

}  // namespace
}  // namespace silta
