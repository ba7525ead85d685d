/*
 * Checks saving and reading whole files against a real temporary folder, made anew for each case
 * and removed afterwards. A save is judged by what it leaves on disk: the contents, the mode bits,
 * and the number of folder entries, which would show a temporary file left behind. The later cases
 * run both kinds of save through symbolic links and simulated faults, and tell a save that may
 * replace a file from one that may only make it.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/save_faults.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so the string holds the real folder name only
        // after the call; dir_ is therefore copied from it afterwards.
        std::string pattern = fs::temp_directory_path() / "silta-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Text(const fs::path& p) {
        auto bytes = ReadWholeFile(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    // The mask 07777 keeps the set-id and sticky bits beside the permissions, so an unwanted one
    // fails the comparison. A failed stat gives 0, which matches none of the modes expected here.
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Counts direct entries only, folders included; what lies inside a subfolder does not show.
    size_t EntryCount() { return std::distance(fs::directory_iterator(dir_), {}); }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentsAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "users.bin";
    // The first text is 21 characters and the second 6, so writing over the old bytes without
    // shortening the file would leave a visible tail.
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("first version, longer")));
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("second")));
    EXPECT_EQ(Text(target), "second");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ModeIsGivenKeptOrTakenFromUmask) {
    // The umask belongs to the whole process, so it is pinned here: 0666 without 022 gives the
    // 0644 expected below.
    const mode_t old = ::umask(022);
    const fs::path fresh = dir_ / "fresh";
    ASSERT_TRUE(WriteFileAtomic(fresh, std::string_view("x")));
    EXPECT_EQ(Mode(fresh), 0644u);  // not the 0600 of the temporary file

    const fs::path secret = dir_ / "secret";
    ASSERT_TRUE(WriteFileAtomic(secret, std::string_view("x"), 0600));
    EXPECT_EQ(Mode(secret), 0600u);
    // Rewriting without a mode keeps what the file had.
    ASSERT_TRUE(::chmod(secret.c_str(), 0640) == 0);
    // 0640 is neither the 0600 given earlier nor the 0644 the umask would yield, so only reading
    // the mode from the existing file can produce it.
    ASSERT_TRUE(WriteFileAtomic(secret, std::string_view("y")));
    EXPECT_EQ(Mode(secret), 0640u);
    ::umask(old);
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheOldTargetAndCleansUp) {
    // Renaming a file over a non-empty folder fails after the temporary file is written.
    const fs::path target = dir_ / "busy";
    fs::create_directory(target);
    { std::ofstream(target / "inside") << "keep"; }
    EXPECT_FALSE(WriteFileAtomic(target, std::string_view("new")));
    EXPECT_EQ(Text(target / "inside"), "keep");
    // The one entry is the folder "busy" itself; an abandoned temporary file would make it two.
    EXPECT_EQ(EntryCount(), 1u);

    EXPECT_FALSE(WriteFileAtomic(dir_ / "missing-folder" / "file", std::string_view("x")));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ReadWholeFileTellsEmptyFromMissing) {
    const fs::path empty = dir_ / "empty";
    ASSERT_TRUE(WriteFileAtomic(empty, std::string_view()));
    auto bytes = ReadWholeFile(empty);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(bytes->empty());
    EXPECT_FALSE(ReadWholeFile(dir_ / "missing").has_value());
    EXPECT_FALSE(ReadWholeFile(dir_).has_value());  // a folder is no file

    std::vector<uint8_t> big(1 << 20);
    // i * 7 repeats every 256 bytes, and i >> 11 adds one every 2048 bytes. Bytes 0 and 2048 would
    // otherwise both be 0 but are 0 and 1, so swapped or repeated neighbouring blocks are noticed.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "big", big));
    EXPECT_EQ(ReadWholeFile(dir_ / "big"), big);
}

// Both saves against every way a file can be met: through a link (relative and in a
// chain) the file it leads to is written and the links stay; a link to nothing stays and
// the file is made where it leads; a read-only folder or a full disk fails with the old
// file whole and no temporary file left.
TEST_F(AtomicFileTest, EverySaveWritesThroughLinksAndKeepsTheOldFileOnAFault) {
    using test::SaveFault;
    const std::vector<uint8_t> bytes(64, 'n');
    const struct {
        const char* what;
        std::function<bool(const fs::path&)> save;
        bool replaces;  // false: only makes a file that does not exist
    } saves[] = {
        {"WriteFileAtomic", [&](const fs::path& p) { return WriteFileAtomic(p, bytes); }, true},
        {"CreateFileAtomic", [&](const fs::path& p) { return CreateFileAtomic(p, bytes, 0600); }, false},
    };
    for (const auto& save : saves) {
        for (const SaveFault fault : test::kAllSaveFaults) {
            SCOPED_TRACE(std::string(save.what) + " with " + std::string(test::SaveFaultName(fault)));
            // Each round starts from an empty tree, so the entry count below cannot include
            // leftovers of the round before.
            fs::remove_all(dir_);
            fs::create_directories(dir_ / "data");
            fs::create_directories(dir_ / "elsewhere");
            const fs::path file = dir_ / "data" / "saved.bin";
            const fs::path target = dir_ / "elsewhere" / "real.bin";
            const bool linked = fault == SaveFault::Link || fault == SaveFault::DanglingLink;
            // An old file exists only for a save that may replace it. CreateFileAtomic therefore
            // meets a dangling chain under SaveFault::Link too, which is why the next check uses
            // linked && !old.
            const bool old = fault != SaveFault::DanglingLink && save.replaces;
            if (linked) {
                // A chain: data/saved.bin -> middle.bin -> ../elsewhere/real.bin
                fs::create_symlink("middle.bin", file);
                fs::create_symlink("../elsewhere/real.bin", dir_ / "data" / "middle.bin");
            }
            if (old) {
                // With links in place the old contents go straight to the far end, so the save
                // under test is the first to go through the chain.
                ASSERT_TRUE(WriteFileAtomic(linked ? target : file, std::string_view("old")));
            }
            EXPECT_EQ(DanglingLinkText(file).has_value(), linked && !old);
            const int result = test::RunWithSaveFault(fault, dir_ / "data", [&] { return save.save(file); });
            ASSERT_NE(result, -1);
            if (linked) {
                EXPECT_EQ(result, 1);
                EXPECT_TRUE(fs::is_symlink(file));
                EXPECT_TRUE(fs::is_symlink(dir_ / "data" / "middle.bin"));
                EXPECT_EQ(ReadWholeFile(target), bytes);
                EXPECT_FALSE(DanglingLinkText(file).has_value());
            } else {
                EXPECT_EQ(result, 0);
                if (old) {
                    EXPECT_EQ(Text(file), "old");
                } else {
                    EXPECT_FALSE(fs::exists(file));
                }
                // Only the folder where the fault was applied is counted: the old file alone, or
                // nothing if there was none.
                EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "data"), {}), old ? 1 : 0);
            }
        }
    }
    fs::create_directories(dir_);
}

TEST_F(AtomicFileTest, AMadeFileIsNeverReplacedAndALoopOfLinksIsRefused) {
    const fs::path file = dir_ / "key";
    ASSERT_TRUE(CreateFileAtomic(file, std::vector<uint8_t>{1, 2}, 0600));
    EXPECT_EQ(Mode(file), 0600u);
    // errno is cleared first because a successful call need not reset it, and a stale value could
    // satisfy the check below.
    errno = 0;
    EXPECT_FALSE(CreateFileAtomic(file, std::vector<uint8_t>{3}, 0600));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadWholeFile(file), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(EntryCount(), 1u);

    // The two links name each other, so following them never reaches a file.
    fs::create_symlink("b", dir_ / "a");
    fs::create_symlink("a", dir_ / "b");
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic(dir_ / "a", std::string_view("x")));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir_ / "a"));
}

}  // namespace
}  // namespace silta
