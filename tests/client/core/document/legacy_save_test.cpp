// Saving a legacy document as a script: the proposed name, the dialog's title, who takes
// the new path, and a failed save that deletes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "client/core/document/legacy_save.h"
#include "tests/support/temp_folder.h"
#include "platform/atomic_file.h"
#include "script/writers/script_file_frames.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// DoSaveLegacyDocument is run against a host that answers the file dialog from a preset value,
// supplies a fixed script and logs each request. Files go to a real temporary folder, so the tests
// check both the calls and what is left on disk. With no name given, the save asks for one and
// writes the script; the host is handed the new path only after a successful write that replaces
// the document's file. Cancelling and failing both return false and hand over nothing.
class FakeSaveHost : public ISiltaLegacySaveHost {
public:
    bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) override {
        // The request is logged before the answer is looked at, so a cancelled dialog is recorded
        // too.
        titles.push_back(title);
        proposals.push_back(fileName);
        if (!answer) return false;
        fileName = *answer;
        return true;
    }
    std::u16string WriteConfigurationScript() override { return u"\uFEFFscript"; }
    void SetPathName(std::u16string_view path) override { takenPaths.emplace_back(path); }
    void ShowWaitCursor(bool on) override { cursor.push_back(on); }
    // Normally the base class does the real write. The flag makes it fail without touching the
    // disk.
    bool WriteScriptFile(const fs::path& path, std::u16string_view text) override {
        return failWrite ? false : ISiltaLegacySaveHost::WriteScriptFile(path, text);
    }

    std::optional<std::u16string> answer;  // none: the operator cancels
    bool failWrite = false;
    std::vector<ScriptSaveTitle> titles;
    std::vector<std::u16string> proposals;
    std::vector<std::u16string> takenPaths;
    std::vector<bool> cursor;
};

class LegacySave : public ::testing::Test {
protected:
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is iterated in no specified order, so the names are sorted to compare with a
        // fixed list. Folders and stray temporary files appear in it as well.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder temp;
    fs::path dir = temp.Path();
    std::u16string legacy = (dir / "net.tqc").u16string();
    std::u16string script = (dir / "net.tqs").u16string();
    FakeSaveHost host;
};

TEST(LegacySaveNames, TheLastCharacterBecomesS) {
    // The emoji is two UTF-16 units but is replaced as one character, leaving no half of a pair
    // behind. A path of 300 characters comes back as its first 260, with no "s" at the end.
    const std::vector<std::pair<std::u16string, std::u16string>> table = {
        {u"/d/x.tqc", u"/d/x.tqs"},
        {u"/d/X.TQC", u"/d/X.TQs"},
        {u"c", u"s"},
        {u"", u""},
        {u"/d/a\U0001F600", u"/d/as"},
        {std::u16string(300, u'a'), std::u16string(259, u'a') + u"a"},
    };
    for (const auto& [path, proposed] : table) EXPECT_EQ(ProposeScriptFileName(path), proposed);
    EXPECT_TRUE(IsLegacySaveAsPath(u"/d/x.tqc"));
    EXPECT_TRUE(IsLegacySaveAsPath(u"/d/X.TQC"));
    EXPECT_FALSE(IsLegacySaveAsPath(u"/d/x.tqs"));
    EXPECT_FALSE(IsLegacySaveAsPath(u"/d/X.TQS"));
    EXPECT_FALSE(IsLegacySaveAsPath(u""));
}

TEST_F(LegacySave, WithoutANameTheDialogProposesTheScriptName) {
    struct Case {
        bool replace;
        ScriptSaveTitle title;
    };
    for (const Case& c : {Case{true, ScriptSaveTitle::kSaveAs}, Case{false, ScriptSaveTitle::kSaveCopyAs}}) {
        FakeSaveHost h;
        h.answer = script;
        ASSERT_TRUE(DoSaveLegacyDocument(h, legacy, u"", c.replace));
        EXPECT_EQ(h.proposals, std::vector<std::u16string>{script});
        EXPECT_EQ(h.titles, std::vector<ScriptSaveTitle>{c.title});
        // Only a save that replaces hands the path over; a copy leaves the list empty.
        EXPECT_EQ(h.takenPaths, c.replace ? std::vector<std::u16string>{script} : std::vector<std::u16string>{});
        EXPECT_EQ(ReadWholeFile(script), EncodeScriptText(u"\uFEFFscript"));
        EXPECT_EQ(h.cursor, (std::vector<bool>{true, false}));
        // Without this, the file from the first case could satisfy the content check of the
        // second.
        fs::remove(fs::path(script));
    }
}

TEST_F(LegacySave, CancellingWritesNothing) {
    // The host's answer is unset by default, which stands for a cancelled dialog.
    EXPECT_FALSE(DoSaveLegacyDocument(host, legacy, u"", true));
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(host.takenPaths.empty());
}

TEST_F(LegacySave, AGivenNameIsWrittenWithoutAsking) {
    // The unset answer would cancel any dialog, so success also shows that none was opened.
    ASSERT_TRUE(DoSaveLegacyDocument(host, legacy, script, true));
    EXPECT_TRUE(host.titles.empty());
    EXPECT_EQ(host.takenPaths, std::vector<std::u16string>{script});
    EXPECT_EQ(Files(), std::vector<std::string>{"net.tqs"});
}

TEST_F(LegacySave, AFailedSaveKeepsTheFileItWasToReplace) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_TRUE(WriteFileAtomic(fs::path(script), old));
    host.answer = script;  // the operator confirmed overwriting it
    host.failWrite = true;
    EXPECT_FALSE(DoSaveLegacyDocument(host, legacy, u"", true));
    // The old bytes must still be there: the target may not be deleted or emptied before the new
    // text is written.
    EXPECT_EQ(ReadWholeFile(script), old);
    EXPECT_TRUE(host.takenPaths.empty());

    // A real write that cannot land (the name is a folder) leaves no temporary file behind.
    host.failWrite = false;
    const fs::path folder = dir / "taken.tqs";
    // A folder already holding the target name makes the real write fail.
    fs::create_directory(folder);
    host.answer = folder.u16string();
    EXPECT_FALSE(DoSaveLegacyDocument(host, legacy, u"", true));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Files(), (std::vector<std::string>{"net.tqs", "taken.tqs"}));
}

}  // namespace
}  // namespace silta
