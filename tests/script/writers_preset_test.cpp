// The system-setup preset file: the channel check and which files are used.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/network/network.h"
#include "model/settings/system_setup_preset.h"
#include "platform/log.h"
#include "script/framework/script_loader.h"
#include "script/writers/script_file_frames.h"
#include "script/writers/system_setup_preset_file.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

// Checks how a 16-byte preset file becomes the system setup of new configurations. A file is
// accepted only if its channel counts fill the fibre exactly and would survive being saved as a
// script and opened again. The accepted preset is shared by the whole process, so the fixture
// resets it around each test. The tests write a file, load it, and then look at the preset, at a
// fresh setup or at the logged warning.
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
        // True when the sum equals the capacity, not merely stays below it: one channel short is
        // already a misfit.
        bool fits;
    };
    // The rows agree with a capacity of 64 at 1 Gb and 128 at 2 Gb, where Ethernet takes 16
    // channels alone or 14 beside the console, and the console takes 1. The first row gives 112 +
    // 16 = 128. The last gives 255 + 255 + 2 + 48 + 16 = 576, which is 64 modulo 256.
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
    // Each call replaces the same file. The stream is a temporary, so it is flushed and closed at
    // the end of its statement, before a caller can load the path.
    std::filesystem::path Write(const std::vector<uint8_t>& bytes) {
        const auto path = dir / kSystemSetupPresetFileName;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Must stay declared before the reference below, which is bound to this object's path; members
    // are initialised in declaration order.
    test::TempFolder temp;
    const std::filesystem::path& dir = temp.Path();
};

// 2 Gb, 96 kHz, flag word 0x0801 (high byte first), Ethernet on, console off, channels
// 64, 8, 8, free 32: the counts 64 audio channels give.
const std::vector<uint8_t> kGoodPreset = {0x01, 0x03, 0x08, 0x01, 0x01, 0x00, 0xAA, 0xBB,
                                          0x40, 0x08, 0x08, 0xCC, 0xDD, 0xEE, 0xFF, 0x20};

// The system setup of a new configuration after it was saved as a configuration script
// and opened again.
CSiltaSystemSetup AfterSaveAndReopen() {
    // Takes its setup from the preset, so the preset has to be loaded before this function is
    // called.
    CSiltaNetwork saved;
    std::u16string text;
    {
        CSiltaNetworkLock lock(saved);
        WriteConfigurationScript(saved, ConfigurationScriptHeader::kServer, text);
    }
    LoadedScript loaded;
    EXPECT_FALSE(LoadScriptText(ScriptFileKind::kClientConfiguration, text, loaded));
    CSiltaNetwork reopened;
    CSiltaNetworkLock lock(reopened);
    // Without this the new network would already hold the preset, and the comparison would pass
    // even if the script carried nothing.
    reopened.globalSetup.system = CSiltaSystemSetup{};  // what the file gives, not the preset
    ScriptContext context;
    context.network = &reopened;
    context.scriptVersion = loaded.version;
    EXPECT_TRUE(RunScriptBlock(context, loaded.compiled, GetEntryBlockName(ScriptFileKind::kClientConfiguration)));
    return reopened.globalSetup.system;
}

// The counts fill 2 Gb: 64 + 8 + 8 + 32 = 112, and 16 for Ethernet makes 128. The flag word 0x0801
// has bits 0 and 11 set, and each bit lands in the flag of the same index.
TEST_F(PresetFileTest, AConsistentFileBecomesThePresetOfEveryNewSetup) {
    ASSERT_TRUE(LoadSystemSetupPresetFile(Write(kGoodPreset)));
    CSiltaSystemSetup s;
    InitSystemSetup(s);
    EXPECT_EQ(s.fibreSpeed, 1);
    EXPECT_EQ(s.sampleRate, 3);
    EXPECT_EQ(s.systemEthernet, 1);
    EXPECT_EQ(s.digicoControl, 0);
    EXPECT_EQ(s.audioChannels, 64);
    EXPECT_EQ(s.videoChannels, 8);
    EXPECT_EQ(s.serialChannels, 8);
    EXPECT_EQ(s.freeChannels, 32);
    EXPECT_EQ(s.flags[0], 1) << "bit 0 of the word";
    EXPECT_EQ(s.flags[11], 1) << "bit 11 of the word";
    EXPECT_EQ(s.flags[1], 0);

    // The video, serial and free counts come back because they are the ones that 64 audio channels
    // give, not because the script stores them.
    const CSiltaSystemSetup reopened = AfterSaveAndReopen();
    EXPECT_EQ(reopened.fibreSpeed, s.fibreSpeed);
    EXPECT_EQ(reopened.sampleRate, s.sampleRate);
    EXPECT_EQ(reopened.systemEthernet, s.systemEthernet);
    EXPECT_EQ(reopened.audioChannels, s.audioChannels);
    EXPECT_EQ(reopened.videoChannels, s.videoChannels);
    EXPECT_EQ(reopened.serialChannels, s.serialChannels);
    EXPECT_EQ(reopened.freeChannels, s.freeChannels);
}

// Counts that add up but that a saved configuration cannot keep (its system setup line
// holds the audio count only) are refused, with a warning naming the file and the
// counts it would get instead.
TEST_F(PresetFileTest, CountsASavedConfigurationCannotKeepAreRefusedWithAWarning) {
    struct Case {
        const char* what;
        uint8_t ethernet, audio, video, serial, free;
        const char* said;
    };
    // Both rows pass the plain sum, 112 + 16 = 128, so it is the comparison with what a reopened
    // configuration would hold that refuses them.
    const Case cases[] = {
        {"64 audio, 24 video, 16 serial, 8 free", 1, 64, 24, 16, 8, "8 video, 8 serial data and 32 free"},
        {"System Ethernet with no room for it", 1, 112, 0, 0, 0, "no System Ethernet"},
    };
    std::string log;
    // The callback holds a reference to the local string, so logging must stop before the test
    // returns. The loop uses only checks that carry on after a failure, so StopLog is reached.
    StartLog([&](LogLevel, std::string_view m) { log.append(m).append("\n"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto bytes = kGoodPreset;
        bytes[4] = c.ethernet;
        bytes[8] = c.audio;
        bytes[9] = c.video;
        bytes[10] = c.serial;
        bytes[15] = c.free;
        const auto path = Write(bytes);
        EXPECT_FALSE(LoadSystemSetupPresetFile(path));
        EXPECT_FALSE(GetSystemSetupPreset());
        EXPECT_NE(log.find(path.string()), std::string::npos) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
    }
    StopLog();
}

TEST_F(PresetFileTest, WrongFilesAreIgnored) {
    auto inconsistent = kGoodPreset;
    // The sum becomes 64 + 8 + 8 + 7 + 16 = 103 instead of 128.
    inconsistent[15] = 7;
    const std::vector<uint8_t> shortFile(kGoodPreset.begin(), kGoodPreset.begin() + 15);
    auto longFile = kGoodPreset;
    longFile.push_back(0);
    // The other three have 15, 17 and 0 bytes: a longer file is refused too, not cut to length.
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
    // The variables are cleared right after this call, before any assertion can leave the test
    // early and pass them on to later tests.
    const auto paths = GetSystemSetupPresetPaths();
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
    // One path beside the program, one from the data home and two from the directory list, whose
    // empty middle entry yields none.
    ASSERT_EQ(paths.size(), 4u);
    // Only the file name is compared, as the folder depends on where the test program lies.
    EXPECT_EQ(paths[0].filename(), kSystemSetupPresetFileName);
    EXPECT_EQ(paths[1], std::filesystem::path("/tmp/script2-data-home/siltavox/SiltaSystemSetup.bin"));
    EXPECT_EQ(paths[2], std::filesystem::path("/opt/a/siltavox/SiltaSystemSetup.bin"));
    EXPECT_EQ(paths[3], std::filesystem::path("/opt/b/siltavox/SiltaSystemSetup.bin"));
}

}  // namespace
}  // namespace silta
