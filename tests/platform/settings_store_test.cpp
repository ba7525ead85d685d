/*
 * Checks a settings store that keeps each key as a text file under a root folder, with one typed
 * value per line. Values are written through the store and read back, or typed into the file by
 * hand to see what the parser accepts. The remaining cases cover what surrounds the values: lines
 * that must survive a rewrite, key names that must not lead outside the root, file modes, the
 * choice of root from the environment, and several writers on one key.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kServer = "Software\\Siltavox\\Server";

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "silta-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string FileText(const fs::path& p) {
        auto bytes = ReadWholeFile(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    // Goes around the store, so a file can hold lines the store itself would not write. The key's
    // parent folders are made first, since they may not exist yet.
    void WriteText(const fs::path& p, std::string_view text) {
        fs::create_directories(p.parent_path());
        ASSERT_TRUE(WriteFileAtomic(p, text));
    }

    fs::path dir_;
};

TEST_F(SettingsStoreTest, StringsRoundTripExactly) {
    // Each string holds something a line-based text file could lose or misread: line ends, outer
    // blanks, control characters, separators, or a backslash sequence that is plain text. The lone
    // surrogates are not valid UTF-16, yet must come back unchanged. The explicit length 13 counts
    // 8 letters, the zero and 4 more letters; without it the string would end at the zero.
    const std::u16string cases[] = {
        u"",
        u"localhost",
        u"a=b;c[d]#e",
        u"line one\r\nline two\n",
        u"back\\slash\\u0041 not an escape",
        u"  blanks at both ends  ",
        u"tab\there\x01\x7f",
        u"caf\u00e9 \u4e2d \U0001F3B5",
        std::u16string(1, char16_t(0xD800)) + u"lone high, then lone low" + char16_t(0xDC00),
        std::u16string(u"embedded\0zero", 13),
        u"=",
        u"[Section]",
    };
    SettingsStore store(dir_);
    int i = 0;
    for (const auto& value : cases) {
        const std::string name = "Value" + std::to_string(i++);
        ASSERT_TRUE(store.WriteString(kServer, name, value)) << name;
    }
    // A fresh store reads the file back, not a cache.
    SettingsStore reader(dir_);
    // Counting restarts so that the names Value0 to Value11 meet the same strings again.
    i = 0;
    for (const auto& value : cases) {
        const std::string name = "Value" + std::to_string(i++);
        EXPECT_EQ(reader.ReadString(kServer, name), value) << name;
    }
}

TEST_F(SettingsStoreTest, DwordsAndBinaryRoundTripAndNamesNeedNoCare) {
    SettingsStore store(dir_);
    std::vector<uint8_t> all(256);
    // Runs from 255 down to 0, so each possible byte value appears once.
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(255 - i);
    ASSERT_TRUE(store.WriteDword(kServer, "Zero", 0));
    ASSERT_TRUE(store.WriteDword(kServer, "Max", 0xFFFFFFFFu));
    ASSERT_TRUE(store.WriteBinary(kServer, "All", all));
    ASSERT_TRUE(store.WriteBinary(kServer, "Empty", {}));
    // The name contains the file's own separators and ends in a blank, so it must be stored in a
    // form that survives parsing.
    ASSERT_TRUE(store.WriteDword(kServer, "odd=name; [x] \\ ", 7));
    ASSERT_TRUE(store.WriteDword(kServer, "", 8));  // the key's default value
    EXPECT_EQ(store.ReadDword(kServer, "Zero"), 0u);
    EXPECT_EQ(store.ReadDword(kServer, "Max"), 0xFFFFFFFFu);
    EXPECT_EQ(store.ReadBinary(kServer, "All"), all);
    // An empty value is still a value: the result holds an empty vector, not nullopt.
    EXPECT_EQ(store.ReadBinary(kServer, "Empty"), std::vector<uint8_t>{});
    EXPECT_EQ(store.ReadDword(kServer, "odd=name; [x] \\ "), 7u);
    EXPECT_EQ(store.ReadDword(kServer, ""), 8u);
    // A name cut off at its "=" would be found here as "odd".
    EXPECT_EQ(store.ReadDword(kServer, "odd"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValueOfAnotherTypeOrMalformedReadsAsMissing) {
    SettingsStore store(dir_);
    // The text looks like a number on purpose: the stored type decides, and no conversion is
    // tried.
    ASSERT_TRUE(store.WriteString(kServer, "Text", u"12"));
    ASSERT_TRUE(store.WriteDword(kServer, "Number", 12));
    ASSERT_TRUE(store.WriteBinary(kServer, "Blob", std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(store.ReadDword(kServer, "Text"), std::nullopt);
    EXPECT_EQ(store.ReadBinary(kServer, "Text"), std::nullopt);
    EXPECT_EQ(store.ReadString(kServer, "Number"), std::nullopt);
    EXPECT_EQ(store.ReadBinary(kServer, "Number"), std::nullopt);
    EXPECT_EQ(store.ReadString(kServer, "Blob"), std::nullopt);
    EXPECT_EQ(store.ReadDword(kServer, "Blob"), std::nullopt);
    EXPECT_EQ(store.ReadString(kServer, "Absent"), std::nullopt);
    EXPECT_EQ(store.ReadString("Software\\Nobody", "Text"), std::nullopt);

    // Hand-edited values: what an administrator may type, and what must not pass.
    WriteText(*store.KeyFile("Hand"),
              "; edited by hand\r\n"
              "[ignored section]\r\n"
              "  Port = dword:0x6976  \r\n"
              "Period=dword:200\r\n"
              "Period=dword:300\r\n"
              "Plain=1\r\n"
              "Negative=dword:-1\r\n"
              "TooBig=dword:4294967296\r\n"
              "OddHex=hex:abc\r\n"
              "Commas=hex:0a,0b\r\n"
              "BadEscape=str:a\\qb\r\n"
              "BadUtf8=str:\xC3\x28\r\n");
    // The comment, the section line, the outer blanks and the CRLF ends do not get in the way, and
    // hexadecimal is accepted beside decimal.
    EXPECT_EQ(store.ReadDword("Hand", "Port"), 0x6976u);
    EXPECT_EQ(store.ReadDword("Hand", "Period"), 300u);          // the last line wins
    EXPECT_EQ(store.ReadString("Hand", "Plain"), std::nullopt);  // no type, no value
    EXPECT_EQ(store.ReadDword("Hand", "Plain"), std::nullopt);
    // Must not wrap round to 0xFFFFFFFF.
    EXPECT_EQ(store.ReadDword("Hand", "Negative"), std::nullopt);
    // 4294967296 is 2 to the power 32, one more than a dword holds; cut to 32 bits it would read
    // as 0.
    EXPECT_EQ(store.ReadDword("Hand", "TooBig"), std::nullopt);
    // Three digits leave half a byte over, and the whole value is refused rather than shortened.
    EXPECT_EQ(store.ReadBinary("Hand", "OddHex"), std::nullopt);
    EXPECT_EQ(store.ReadBinary("Hand", "Commas"), (std::vector<uint8_t>{0x0a, 0x0b}));
    EXPECT_EQ(store.ReadString("Hand", "BadEscape"), std::nullopt);
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte.
    EXPECT_EQ(store.ReadString("Hand", "BadUtf8"), std::nullopt);
}

TEST_F(SettingsStoreTest, RewriteKeepsOtherLinesAndCollapsesDuplicates) {
    SettingsStore store(dir_);
    const fs::path file = *store.KeyFile(kServer);
    // Each backslash in the key becomes a folder level, and the last part gets the ".ini" ending.
    EXPECT_EQ(file, dir_ / "Software" / "Siltavox" / "Server.ini");
    WriteText(file, "; keep me\nPeriod=dword:1\nOther=str:x\nPeriod=dword:2\n");
    ASSERT_TRUE(store.WriteDword(kServer, "Period", 250));
    // The new value takes the place of the first Period line and the second is dropped; the
    // comment and Other keep their order.
    EXPECT_EQ(FileText(file), "; keep me\nPeriod=dword:250\nOther=str:x\n");
    ASSERT_TRUE(store.DeleteValue(kServer, "Period"));
    ASSERT_TRUE(store.DeleteValue(kServer, "Period"));  // already gone: still fine
    EXPECT_EQ(FileText(file), "; keep me\nOther=str:x\n");
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesValuesAndSubkeysOnly) {
    SettingsStore store(dir_);
    ASSERT_TRUE(store.WriteDword(kServer, "A", 1));
    // By the key-to-file mapping this value lies in Server/Ports.ini, beside Server.ini, so
    // deleting the key has to cover both the file and the folder of that name. Client.ini is a
    // sibling and must stay.
    ASSERT_TRUE(store.WriteDword("Software\\Siltavox\\Server\\Ports", "B", 2));
    ASSERT_TRUE(store.WriteDword("Software\\Siltavox\\Client", "C", 3));
    ASSERT_TRUE(store.DeleteKey(kServer));
    EXPECT_EQ(store.ReadDword(kServer, "A"), std::nullopt);
    EXPECT_EQ(store.ReadDword("Software\\Siltavox\\Server\\Ports", "B"), std::nullopt);
    EXPECT_EQ(store.ReadDword("Software\\Siltavox\\Client", "C"), 3u);
    EXPECT_TRUE(store.DeleteKey(kServer));  // absent already
}

TEST_F(SettingsStoreTest, KeysThatCouldLeaveTheRootAreRefused) {
    // The root is one level below dir_, so a key that climbed out would leave its file where the
    // checks after the loop look.
    SettingsStore store(dir_ / "root");
    // Refused are empty parts, "." and "..", a slash, and a line break that could smuggle in a
    // line of its own. A part ending in ".ini" is refused as well, since its folder would have the
    // same name as the file of the key "Software\Server".
    for (std::string_view key : {"", "..\\escape", "Software\\..\\..\\x", "a\\\\b", "a\\", "\\a",
                                 "a/b", ".", "Software\\Server.ini\\Sub", "a\nb=str:x"}) {
        EXPECT_FALSE(store.KeyFile(key).has_value()) << key;
        EXPECT_FALSE(store.WriteDword(key, "x", 1)) << key;
        EXPECT_FALSE(store.DeleteKey(key)) << key;
    }
    // "..\escape" would land here, and "Software\..\..\x" at x.ini beside it.
    EXPECT_FALSE(fs::exists(dir_ / "escape.ini"));
    EXPECT_FALSE(fs::exists(dir_ / "x.ini"));
}

TEST_F(SettingsStoreTest, FileModeForSecretsSticksAcrossRewrites) {
    SettingsStore machine(dir_);
    machine.SetFileMode(0600);
    ASSERT_TRUE(machine.WriteString(kServer, "DefaultAdministratorPassword", u"s3cret"));
    struct stat st {};
    ASSERT_EQ(::stat(machine.KeyFile(kServer)->c_str(), &st), 0);
    // Only the permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another store without a mode (e.g. an option editor) must not widen it.
    SettingsStore other(dir_);
    ASSERT_TRUE(other.WriteDword(kServer, "RemoteServer", 1));
    ASSERT_EQ(::stat(machine.KeyFile(kServer)->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsStoreTest, RootsComeFromTheEnvironment) {
    ::setenv("SILTAVOX_SYSTEM_DIR", (dir_ / "sys").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
    EXPECT_EQ(SettingsStore(SettingsScope::Machine).Root(), dir_ / "sys");
    // The user's root gets a "siltavox" folder below the configuration folder, while the system
    // variable names the machine root itself.
    EXPECT_EQ(SettingsStore(SettingsScope::User).Root(), dir_ / "cfg" / "siltavox");
    ::setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    // A relative XDG_CONFIG_HOME is ignored, and the root falls back to .config in the home
    // folder.
    EXPECT_EQ(SettingsStore(SettingsScope::User).Root(), dir_ / "home" / ".config" / "siltavox");
    ::unsetenv("SILTAVOX_SYSTEM_DIR");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore(SettingsScope::Machine).Root(), fs::path("/etc/siltavox"));
}

TEST_F(SettingsStoreTest, ConcurrentWritersToOneKeyLoseNothing) {
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            SettingsStore store(dir_);  // a store each: the lock must be shared
            for (int i = 0; i < kEach; ++i) {
                const std::string name = "T" + std::to_string(t) + "_" + std::to_string(i);
                // Each write changes one line of the same file and keeps the rest, so two writers
                // that read the same old text would lose one of the new lines. The value encodes
                // its writer: thread 3 at step 24 stores 3024.
                EXPECT_TRUE(store.WriteDword(kServer, name, t * 1000 + i));
            }
        });
    for (auto& w : writers) w.join();
    SettingsStore store(dir_);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(store.ReadDword(kServer, "T" + std::to_string(t) + "_" + std::to_string(i)),
                      static_cast<uint32_t>(t * 1000 + i));
}

TEST_F(SettingsStoreTest, UnreadableKeyFileIsNeverReplaced) {
    // A folder where the key's file should be stands for a file we cannot read.
    SettingsStore store(dir_);
    fs::create_directories(*store.KeyFile(kServer));
    // The write must fail: taking an unreadable file for an empty one would replace the key's
    // other values with this single line.
    EXPECT_FALSE(store.WriteDword(kServer, "A", 1));
    EXPECT_TRUE(fs::is_directory(*store.KeyFile(kServer)));
}

}  // namespace
}  // namespace silta
