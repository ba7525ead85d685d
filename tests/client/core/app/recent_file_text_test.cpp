// The recent-file menus' shortened paths.
#include "client/core/app/recent_file_text.h"

#include <gtest/gtest.h>

namespace silta {
namespace {

// Folders are dropped from the front until the rest fits in 30 characters. With "configurations"
// kept, the third path would take 32, so it starts at "hall" and takes 17. A 27-character name
// would reach 32 with "/.../" before it, so it stands alone.
TEST(RecentFileText, LongPathsKeepTheFileNameWholeAndCutTheFoldersBeforeIt) {
    const struct {
        std::u16string_view path;
        std::u16string_view shown;
    } cases[] = {
        {u"/srv/show/net.tqs", u"/srv/show/net.tqs"},
        {u"/home/operator/show/hall/n.tqs", u"/home/operator/show/hall/n.tqs"},  // 30: fits
        {u"/home/operator/configurations/hall/net.tqs", u"/.../hall/net.tqs"},
        {u"/home/operator/shows/festival/stage/left.tqs", u"/.../festival/stage/left.tqs"},
        {u"/home/operator/a-very-long-folder-name/net.tqs", u"/.../net.tqs"},
        {u"/home/operator/shows/a-file-name-longer-than-thirty.tqs", u"a-file-name-longer-than-thirty.tqs"},
        {u"/srv/shows/twenty-seven-chars-name.tqs", u"twenty-seven-chars-name.tqs"},
        {u"relative/folders/that/go/on/and/on/net.tqs", u".../that/go/on/and/on/net.tqs"},
        {u"/a-single-name-longer-than-thirty-characters.tqs", u"a-single-name-longer-than-thirty-characters.tqs"},
    };
    for (const auto& c : cases) {
        const std::u16string shown = AbbreviateRecentPath(c.path);
        EXPECT_EQ(shown, c.shown) << std::string(c.path.begin(), c.path.end());
        // If a path had no slash, rfind would give npos and adding 1 would wrap to 0, making the
        // whole path the name.
        const std::u16string_view name = c.path.substr(c.path.rfind(u'/') + 1);
        EXPECT_TRUE(shown.ends_with(name));
        // Only a bare file name may exceed the limit.
        EXPECT_TRUE(shown.size() <= kRecentFileDisplayLength || shown == name);
    }
}

}  // namespace
}  // namespace silta
