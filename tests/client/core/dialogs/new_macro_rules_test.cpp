/*
 * Checks two rules of the new macro dialog: whether taking a button asks to overwrite what it
 * holds, and whether the name still follows the chosen button.
 */
#include "client/core/dialogs/new_macro_rules.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

struct OverwriteCase {
    uint32_t selected;
    uint32_t initial;
    // When set, a selection equal to initial raises no question, because the macro already sits on
    // that button.
    bool propertiesMode;
    std::optional<std::u16string> question;
};

TEST(NewMacroRules, OverwriteQuestions) {
    NewMacroSlots slots;
    // Two slots are filled, one with a name to quote in the question and one without.
    slots[2] = {u"Scene A", false, true};
    slots[3] = {u"", true, true};
    const OverwriteCase cases[] = {
        {0, 0, false, std::nullopt},                                  // free button
        {2, 0, false, u"Overwrite existing \"Scene A\" macro?"},      // new macro on a used button
        {3, 0, false, u"Overwrite existing macro?"},                  // used, without a name
        {2, 2, true, std::nullopt},                                   // properties keeping its button
        {3, 2, true, u"Overwrite existing macro?"},                   // properties moving onto a used one
        {40, 0, false, std::nullopt},
    };
    for (const OverwriteCase& c : cases) {
        EXPECT_EQ(NewMacroOverwriteQuestion(slots, c.selected, c.initial, c.propertiesMode), c.question)
            << c.selected << " " << c.propertiesMode;
    }
}

TEST(NewMacroRules, NameFollowsTheButtonUntilEdited) {
    // Both arguments must be false for the name to follow; either one alone stops it.
    EXPECT_TRUE(NewMacroFollowsButton(false, false));
    EXPECT_FALSE(NewMacroFollowsButton(false, true));
    EXPECT_FALSE(NewMacroFollowsButton(true, false));
}

}  // namespace
}  // namespace silta
