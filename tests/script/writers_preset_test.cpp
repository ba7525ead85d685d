// The system-setup preset file: the channel check and which files are used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/settings/system_setup_preset.h"
#include "script/writers/system_setup_preset_file.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

CSiltaSystemSetup MakeSetup(uint8_t fibre, uint8_t ethernet, uint8_t console, uint8_t audio, uint8_t video,
                        uint8_t serial, uint8_t free) {
    CSiltaSystemSetup s;
    s.fibreSpeed = fibre;
    s.systemEthernet = ethernet;
    s.digicoControl = console;
    s.audioChannels = audio;
    s.videoChannels = video;
    s.serialChannels = serial;
    s.freeChannels = free;
    return s;
}

TEST(PresetChannels, Table) {
    struct Case {
        const char* what;
        CSiltaSystemSetup setup;
        bool fits;
    };
    const Case cases[] = {
        {"2 Gb, Ethernet, 64+24+16+8", MakeSetup(1, 1, 0, 64, 24, 16, 8), true},
        {"2 Gb, one channel short", MakeSetup(1, 1, 0, 64, 24, 16, 7), false},
        {"1 Gb, Ethernet and console: 14 + 1 + 49", MakeSetup(0, 1, 1, 32, 8, 8, 1), true},
        {"1 Gb, console alone: 1 + 63", MakeSetup(0, 0, 1, 32, 8, 8, 15), true},
        {"1 Gb, nothing but channels", MakeSetup(0, 0, 0, 48, 8, 8, 0), true},
        {"1 Gb counted against 128", MakeSetup(0, 1, 0, 64, 24, 16, 8), false},
        {"undefined fibre counts as 1 Gb", MakeSetup(7, 1, 0, 32, 8, 8, 0), true},
        {"sum taken modulo 256", MakeSetup(0, 1, 0, 255, 255, 2, 48), true},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckSystemSetupChannels(c.setup), c.fits) << c.what;
}

class PresetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSystemSetupPresetForTesting();
    }
    void TearDown() override {
        ResetSystemSetupPresetForTesting();
    }
    std::filesystem::path Write(const std::vector<uint8_t>& bytes) {
        const auto path = dir / kSystemSetupPresetFileName;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    test::TempFolder temp;
    const std::filesystem::path& dir = temp.Path();
};

// 2 Gb, 96 kHz, flag word 0x0801 (high byte first), Ethernet on, console off, channels
// 64, 24, 16, free 8.
const std::vector<uint8_t> kGoodPreset = {0x01, 0x03, 0x08, 0x01, 0x01, 0x00, 0xAA, 0xBB,
                                          0x40, 0x18, 0x10, 0xCC, 0xDD, 0xEE, 0xFF, 0x08};

TEST_F(PresetFileTest, AConsistentFileBecomesThePresetOfEveryNewSetup) {
    ASSERT_TRUE(LoadSystemSetupPresetFile(Write(kGoodPreset)));
    CSiltaSystemSetup s;
    InitSystemSetup(s);
    EXPECT_EQ(s.fibreSpeed, 1);
    EXPECT_EQ(s.sampleRate, 3);
    EXPECT_EQ(s.systemEthernet, 1);
    EXPECT_EQ(s.digicoControl, 0);
    EXPECT_EQ(s.audioChannels, 64);
    EXPECT_EQ(s.videoChannels, 24);
    EXPECT_EQ(s.serialChannels, 16);
    EXPECT_EQ(s.freeChannels, 8);
    EXPECT_EQ(s.flags[0], 1) << "bit 0 of the word";
    EXPECT_EQ(s.flags[11], 1) << "bit 11 of the word";
    EXPECT_EQ(s.flags[1], 0);
}

TEST_F(PresetFileTest, WrongFilesAreIgnored) {
    auto inconsistent = kGoodPreset;
    inconsistent[15] = 7;
    const std::vector<uint8_t> shortFile(kGoodPreset.begin(), kGoodPreset.begin() + 15);
    auto longFile = kGoodPreset;
    longFile.push_back(0);
    for (const auto& bytes : {inconsistent, shortFile, longFile, std::vector<uint8_t>{}}) {
        EXPECT_FALSE(LoadSystemSetupPresetFile(Write(bytes))) << bytes.size() << " bytes";
        EXPECT_FALSE(GetSystemSetupPreset());
    }
    EXPECT_FALSE(LoadSystemSetupPresetFile(dir / "missing.bin"));
    EXPECT_FALSE(LoadSystemSetupPresetFile(dir)) << "a folder is no file";
    EXPECT_FALSE(GetSystemSetupPreset());
    CSiltaSystemSetup s;
    InitSystemSetup(s);
    EXPECT_EQ(s, CSiltaSystemSetup{}) << "the built-in defaults stay";
}

TEST_F(PresetFileTest, SearchPathsStartBesideTheProgram) {
    ::setenv("XDG_DATA_HOME", "/tmp/script2-data-home", 1);
    ::setenv("XDG_DATA_DIRS", "/opt/a::/opt/b", 1);
    const auto paths = GetSystemSetupPresetPaths();
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0].filename(), kSystemSetupPresetFileName);
    EXPECT_EQ(paths[1], std::filesystem::path("/tmp/script2-data-home/siltavox/SiltaSystemSetup.bin"));
    EXPECT_EQ(paths[2], std::filesystem::path("/opt/a/siltavox/SiltaSystemSetup.bin"));
    EXPECT_EQ(paths[3], std::filesystem::path("/opt/b/siltavox/SiltaSystemSetup.bin"));
}

}  // namespace
}  // namespace silta
