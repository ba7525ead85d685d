/*
 * Checks that macro buttons and command ids map onto each other in both directions, and that
 * dialog bar sizes are derived and clamped as expected.
 */
#include <gtest/gtest.h>

#include "client/core/app/dlg_bar_sizes.h"
#include "client/core/app/macro_toolbar_commands.h"

namespace silta {
namespace {

TEST(MacroToolbarCommands, FortyMacrosInThreeRunsOfIds) {
    const struct {
        uint32_t button;
        uint16_t id;
    } cases[] = {{0, 32834}, {7, 32841}, {8, 32868}, {11, 32871}, {23, 32883}, {24, 32914}, {39, 32929}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(MacroCommandOfButton(c.button), c.id);
        EXPECT_EQ(MacroButtonOfCommand(c.id), c.button);
    }
    // Most of these ids touch an end of one of the three runs, 32834 to 32841, 32868 to 32883 and
    // 32914 to 32929, where a bound off by one would show.
    for (uint32_t id : {32833u, 32842u, 32844u, 32867u, 32884u, 32913u, 32930u}) EXPECT_FALSE(MacroButtonOfCommand(id));
    EXPECT_EQ(DeleteMacroQuestion(u"Fade"), u"Delete \"Fade\" macro?");
    EXPECT_EQ(DeleteMacroQuestion(u""), u"Delete macro?");
    EXPECT_EQ(kMacroToolbars[2].toggle, 32885);
    EXPECT_EQ(kMacroToolbars[4].title, u"Macros 33 - 40");
}

TEST(DlgBarSizes, ContentPlusTenAcrossTheDockedSideClampedToTheScreen) {
    EXPECT_EQ(DlgBarSizesFromDialog(400, 120), (CSiltaDlgBarSizes{{400, 130}, {410, 120}, {400, 120}}));
    // Each number is clamped separately: -5 and 0 rise to 1, 90000 drops to 1080 and 5000 to 1920.
    const CSiltaDlgBarSizes wild{{-5, 90000}, {0, 10}, {5000, 300}};
    EXPECT_EQ(ClampDlgBarSizes(wild, 1920, 1080), (CSiltaDlgBarSizes{{1, 1080}, {1, 10}, {1920, 300}}));
    EXPECT_EQ(DlgBarSection("BarState", 141), "BarState-DlgBar141");
}

}  // namespace
}  // namespace silta
