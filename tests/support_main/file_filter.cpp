/*
 * Narrows a GoogleTest run to the cases whose source file has a given stem. SelectTestFile takes
 * its own flag out of argv, walks the registered cases, compares each recorded source path through
 * StemOf, and joins the matching names into a new filter. That filter replaces the one GoogleTest
 * parsed, so PassesFilter and MatchesAny first apply the old one by hand.
 */
#include "tests/support_main/file_filter.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <iostream>
#include <string>
#include <string_view>

namespace silta::test {
namespace {

constexpr std::string_view kFlag = "--silta_file=";

std::string_view StemOf(std::string_view path) {
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // Cuts at the first dot: "a/ring.test.cpp" gives "ring", and a name without a dot stays whole.
    return path.substr(0, path.find('.'));
}

// Whether NAME matches one of the ':'-separated glob patterns.
bool MatchesAny(const std::string& name, const std::string& patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(':', start);
        if (end == std::string::npos) end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        // Empty pieces are skipped, so an empty list matches nothing; PassesFilter relies on that
        // when there is no negative part.
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        start = end + 1;
    }
    return false;
}

// GoogleTest's filter syntax: POSITIVE[-NEGATIVE]; an empty positive part selects everything.
bool PassesFilter(const std::string& name, const std::string& filter) {
    // The first dash splits: "A.*-A.x:B.*" gives positive "A.*" and negative "A.x:B.*".
    const auto dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    return (positive.empty() || MatchesAny(name, positive)) && !MatchesAny(name, negative);
}

}  // namespace

bool SelectTestFile(int& argc, char** argv) {
    std::string stem;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kFlag)) {
            stem = arg.substr(kFlag.size());
        } else {
            // kept never passes i, so compacting in place overwrites only arguments already looked
            // at.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    if (stem.empty()) return true;

    const std::string filter = GTEST_FLAG_GET(filter);
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    bool known = false;
    std::string selected;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (StemOf(info.file()) != stem) continue;
            // Set before the filter is applied, so a file whose cases are all filtered out still
            // counts as known.
            known = true;
            const std::string name = std::string(suite.name()) + "." + info.name();
            if (!PassesFilter(name, filter)) continue;
            if (!selected.empty()) selected += ':';
            selected += name;
        }
    }
    if (!known) {
        std::cerr << "--silta_file=" << stem << ": this program has no cases from " << stem << ".cpp\n";
        return false;
    }
    // Nothing left after the user's filter must run nothing, not everything.
    GTEST_FLAG_SET(filter, selected.empty() ? std::string("-*") : selected);
    return true;
}

}  // namespace silta::test
