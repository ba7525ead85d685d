/*
 * Runs a table of system filter strings, label and pattern pairs split by bars, through
 * NameFiltersFromSystemFilter and compares the resulting Qt name filters.
 */
#include "client/widgets/prompt_qt.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

// Parentheses in a label count only when they hold the patterns: "Notes (plain)" still gains
// "(*.txt)". A label with no pattern after it yields no filter.
TEST(PromptFileFilter, SystemFiltersBecomeQtNameFilters) {
    const struct {
        QString system;
        QStringList qt;
    } cases[] = {
        {"Siltavox log (*.txt)|*.txt||", {"Siltavox log (*.txt)"}},
        {"Siltavox macro file (*.tqm)|*.tqm||", {"Siltavox macro file (*.tqm)"}},
        {"Configurations (*.tqs;*.tqc)|*.tqs;*.tqc|All files (*.*)|*.*||",
         {"Configurations (*.tqs *.tqc)", "All files (*.*)"}},
        {"CSV|*.csv||", {"CSV (*.csv)"}},
        {"CSV (Comma delimited) (*.csv)|*.csv||", {"CSV (Comma delimited) (*.csv)"}},
        {"Notes (plain)|*.txt||", {"Notes (plain) (*.txt)"}},
        {"", {}},
        {"Dangling name", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NameFiltersFromSystemFilter(c.system), c.qt) << c.system.toStdString();
}

}  // namespace
}  // namespace silta
