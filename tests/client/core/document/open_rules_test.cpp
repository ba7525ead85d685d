// Which files the client opens, the refusal text, export's proposed name and the recent
// lists of the profile.

#include <gtest/gtest.h>

#include "client/core/document/open_rules.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

TEST(OpenRules, KindByTheLastFourCharacters) {
    struct Case {
        std::u16string_view path;
        DocumentFileKind kind;
    };
    // Only the last four characters count: "a.tqs.bak" ends in ".bak" and "dir.tqs/" in "tqs/", so
    // neither is a script, while a bare ".tqs" is exactly four long and matches.
    const Case cases[] = {
        {u"/a/b/net.tqs", DocumentFileKind::kScript},
        {u"/a/b/NET.TQS", DocumentFileKind::kScript},
        {u"x.Tqc", DocumentFileKind::kConfiguration},
        {u"m.tqm", DocumentFileKind::kMacros},
        {u".tqs", DocumentFileKind::kScript},
        {u"tqs", DocumentFileKind::kOther},  // shorter than four: compared whole
        {u"", DocumentFileKind::kOther},
        {u"a.txt", DocumentFileKind::kOther},
        {u"a.tqs.bak", DocumentFileKind::kOther},
        {u"dir.tqs/", DocumentFileKind::kOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDocumentPath(c.path), c.kind) << std::string(c.path.begin(), c.path.end());
}

TEST(OpenRules, RefusalNamesTheTypeUpperCasedWithoutItsDot) {
    EXPECT_EQ(RefusedTypeMessage(u"/home/x/notes.txt"), u"Cannot open files of TXT type.");
    // A four-letter suffix is named in full, and the next path, which has no dot at all, is named
    // whole.
    EXPECT_EQ(RefusedTypeMessage(u"a.json"), u"Cannot open files of JSON type.");
    EXPECT_EQ(RefusedTypeMessage(u"ab"), u"Cannot open files of AB type.");
}

TEST(OpenRules, ExportProposesTheFileNameLessItsOwnSuffix) {
    EXPECT_EQ(ExportProposedPath("/data/show.v2/ring.tqs"), std::filesystem::path("/data/show.v2/ring"));
    // No suffix of its own: a dotted folder stays whole.
    EXPECT_EQ(ExportProposedPath("/data/show.v2/ring"), std::filesystem::path("/data/show.v2/ring"));
    EXPECT_EQ(ExportProposedPath(""), std::filesystem::path());
}

TEST(OpenRules, RecentListKeepsNewestFirstWithoutDuplicatesAndRoundTrips) {
    test::TempFolder dir;
    SettingsStore profile(dir.Path());
    CSiltaRecentFileList list("Recent File List", "File", 4);
    // With room for four, adding /e.tqs pushes out /a.tqs and leaves e, d, c, b. Adding /c.tqs
    // again moves it to the front instead of storing it twice, which gives c, e, d, b.
    for (std::u16string_view path : {u"/a.tqs", u"/b.tqs", u"/c.tqs", u"/d.tqs", u"/e.tqs", u"/c.tqs"}) list.Add(path);
    EXPECT_EQ(list.Entries(), (std::vector<std::u16string>{u"/c.tqs", u"/e.tqs", u"/d.tqs", u"/b.tqs"}));
    ASSERT_TRUE(list.Save(profile));

    // A shorter list deletes the entries it no longer has.
    list.Remove(0);
    // Three entries are left after the first removal, so index 7 is past the end and must change
    // nothing.
    list.Remove(7);
    ASSERT_TRUE(list.Save(profile));
    CSiltaRecentFileList read("Recent File List", "File", 4);
    read.Load(profile);
    EXPECT_EQ(read.Entries(), (std::vector<std::u16string>{u"/e.tqs", u"/d.tqs", u"/b.tqs"}));
    // The store is asked directly, so a leftover fourth value is caught even if Load were to skip
    // it.
    EXPECT_FALSE(profile.ReadString("Software\\Siltavox\\Client\\Recent File List", "File4").has_value());
    // Index 3 is one past the last entry and gives an empty text.
    EXPECT_EQ(read.Entry(3), u"");
}

}  // namespace
}  // namespace silta
