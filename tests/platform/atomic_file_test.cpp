#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace silta {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "silta-atomic-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Text(const fs::path& p) {
        auto bytes = ReadWholeFile(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    size_t EntryCount() { return std::distance(fs::directory_iterator(dir_), {}); }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentsAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "users.bin";
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("first version, longer")));
    ASSERT_TRUE(WriteFileAtomic(target, std::string_view("second")));
    EXPECT_EQ(Text(target), "second");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, ModeIsGivenKeptOrTakenFromUmask) {
    const mode_t old = ::umask(022);
    const fs::path fresh = dir_ / "fresh";
    ASSERT_TRUE(WriteFileAtomic(fresh, std::string_view("x")));
    EXPECT_EQ(Mode(fresh), 0644u);  // not the 0600 of the temporary file

    const fs::path secret = dir_ / "secret";
    ASSERT_TRUE(WriteFileAtomic(secret, std::string_view("x"), 0600));
    EXPECT_EQ(Mode(secret), 0600u);
    // Rewriting without a mode keeps what the file had.
    ASSERT_TRUE(::chmod(secret.c_str(), 0640) == 0);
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
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
    ASSERT_TRUE(WriteFileAtomic(dir_ / "big", big));
    EXPECT_EQ(ReadWholeFile(dir_ / "big"), big);
}

}  // namespace
}  // namespace silta
