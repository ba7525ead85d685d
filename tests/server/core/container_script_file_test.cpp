// The configuration script Silta.tqs in the server's data folder: every model saves and
// loads back, the bytes on disk are UTF-16LE with one byte-order mark, a file that does
// not load is kept until the configuration changes, and a failed save leaves
// the old file as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "model/traits/device_type_names.h"
#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/process_kind.h"
#include "script/writers/script_file_frames.h"
#include "server/core/config_script_text.h"
#include "server/core/container.h"
#include "tests/support/device_helpers.h"
#include "tests/support/save_faults.h"

namespace silta {
namespace {

namespace fs = std::filesystem;

// Little-endian UTF-16 bytes, written out here rather than by the writer under test.
std::vector<uint8_t> Utf16Le(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t u : text) {
        bytes.push_back(uint8_t(u & 0xFF));
        bytes.push_back(uint8_t(u >> 8));
    }
    return bytes;
}

std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
    auto bytes = ReadWholeFile(path);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::u16string SharedScriptBody(const CSiltaNetwork& network) {
    std::u16string text;
    network.WriteSharedScript(text);
    return text;
}

// Texts that would end a quoted name, or the file, if written as they are.
std::u16string Hostile(std::u16string_view base, int n) {
    std::u16string s(base);
    s += u" \"q\" \\ \\\" */ // ";
    s += char16_t(u'0' + n % 10);
    s += u'\u00e9';
    return s;
}


class ContainerScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessKind(ProcessKind::Server);
        std::string pattern = (fs::temp_directory_path() / "silta-container-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        StartLog([this](LogLevel, std::string_view message) { log_ += std::string(message) + "\n"; });
    }
    void TearDown() override {
        StartLog(LogWriter{});
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path ScriptPath() const { return dir_ / "Silta.tqs"; }

    fs::path dir_;
    std::string log_;
};

// ---- Saving and loading back.

void FillNetwork(CSiltaNetwork& network, const std::vector<DeviceTypeCode>& types, uint32_t seed) {
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    network.name = Hostile(u"Network", int(seed));
    // Values the SetSystemSetup line carries; the channel counts it derives stay consistent.
    network.globalSetup.system.sampleRate = 3;
    for (auto& entry : network.globalSetup.inputMap.entries) entry = uint8_t(pick(0, 4));
    network.connectionPoint = CSiltaConnectionPoint{uint8_t('K'), 7, 12, 34};
    network.connectionPointPresent = 1;
    for (size_t i = 0; i < types.size(); ++i) {
        const uint8_t slot = uint8_t(i);
        ASSERT_TRUE(network.SetDevice(types[i], slot)) << "type " << int(types[i]);
        CSiltaDevice& d = *network.GetDevice(slot);
        test::DeviceFillOptions options;
        options.health = false;
        options.state = false;
        options.video = false;  // which video channels exist is the model's, not the file's
        test::FillDeviceValues(d, seed * 1000 + slot, options);
        for (auto& b : d.ethernetSetup.address) b = uint8_t(pick(0, 255));
        d.emulation.gainOffset = int8_t(pick(-15, 15));
        CSiltaVideoChannelSet& video = d.Video();
        // Every third output unrouted (-1), also on models whose outputs start routed.
        for (int o = 0; o < video.GetOutputCount(); ++o)
            (void)video.SetSource(video.FindOutput(o), o % 3 == 0 ? -1 : pick(0, 15));
        if (video.GetInputCount() > 0) (void)video.SetName(video.FindInput(0), Hostile(u"Video", slot));
        d.SetName(Hostile(u"Device", slot));
        if (d.GetChannelCount(kAllChannelsKind) > 0) {
            d.SetName(d.InputToChannel(0), Hostile(u"In", slot));
            d.SetName(d.OutputToChannel(0), Hostile(u"Out", slot));
        }
    }
}

// Where two texts part, for the failure message.
std::string Parting(const std::u16string& a, const std::u16string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const size_t from = a.rfind(u"\r\n", at) == std::u16string::npos ? 0 : a.rfind(u"\r\n", at);
    auto narrow = [from, at](const std::u16string& s) {
        std::string out;
        for (size_t i = from; i < std::min(s.size(), at + 200); ++i) out += s[i] < 0x80 ? char(s[i]) : '?';
        return out;
    };
    return narrow(a) + "\nread back as\n" + narrow(b);
}

TEST_F(ContainerScriptFile, EveryBuildableModelSavesAndLoadsBackIdentical) {
    const std::vector<DeviceTypeCode> types = test::BuildableDeviceTypes();
    ASSERT_GE(types.size(), 100u);
    for (size_t first = 0; first < types.size(); first += CSiltaNetwork::kSlotCount) {
        const std::vector<DeviceTypeCode> part(types.begin() + long(first),
                                               types.begin() + long(std::min(types.size(), first + 24)));
        SCOPED_TRACE("types from " + std::to_string(part.front()));
        CSiltaServerConfiguration saved(dir_);
        FillNetwork(saved.Network(), part, uint32_t(first + 1));
        ASSERT_TRUE(saved.SaveScript(ScriptSaveCause::kChanged));

        CSiltaServerConfiguration loaded(dir_);
        ASSERT_EQ(loaded.LoadScript(), ScriptLoadResult::kLoaded) << log_;
        EXPECT_EQ(log_.find("channels their device does not have"), std::string::npos) << "a saved file says nothing\n"
                                                                                         << log_;
        const CSiltaNetwork& a = saved.Network();
        const CSiltaNetwork& b = loaded.Network();
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.globalSetup, a.globalSetup);
        EXPECT_EQ(b.connectionPoint, a.connectionPoint);
        EXPECT_EQ(b.connectionPointPresent, 1);
        ASSERT_EQ(b.GetDeviceCount(), part.size());
        for (uint8_t slot = 0; slot < part.size(); ++slot) {
            ASSERT_NE(b.GetDevice(slot), nullptr);
            const CSiltaDevice& da = *a.GetDevice(slot);
            const CSiltaDevice& db = *b.GetDevice(slot);
            EXPECT_EQ(db.typeCode, da.typeCode);
            EXPECT_EQ(db.GetDeviceName(), da.GetDeviceName());
            if (da.GetChannelCount(kAllChannelsKind) > 0) {
                EXPECT_EQ(db.GetName(da.InputToChannel(0)), da.GetName(da.InputToChannel(0)));
            }
        }
        // The text holds everything the file carries.
        const std::u16string ta = SharedScriptBody(a), tb = SharedScriptBody(b);
        if (ta != tb) ADD_FAILURE() << Parting(ta, tb);

        // A second save and load changes nothing at all, down to every getter.
        ASSERT_TRUE(loaded.SaveScript(ScriptSaveCause::kChanged));
        CSiltaServerConfiguration again(dir_);
        ASSERT_EQ(again.LoadScript(), ScriptLoadResult::kLoaded);
        for (uint8_t slot = 0; slot < part.size(); ++slot) {
            ASSERT_NE(again.Network().GetDevice(slot), nullptr);
            EXPECT_TRUE(test::DevicesEqual(*b.GetDevice(slot), *again.Network().GetDevice(slot)))
                << "type " << int(part[slot]);
        }
    }
}

TEST_F(ContainerScriptFile, EmptyConfigurationIsWrittenAsUtf16LittleEndianWithOneMark) {
    CSiltaServerConfiguration config(dir_);
    ASSERT_TRUE(config.SaveScript(ScriptSaveCause::kRoutine));

    std::u16string expected = u"\uFEFF/*   Siltavox configuration script   */"
                              u"\r\n\r\n#define SCRIPTVERSION 1.1.1"
                              u"\r\n\r\ndefault Configuration(\"Siltavox\")\r\n{"
                              u"\r\n   //   Configration"
                              u"\r\n   SetConfigurationName(\"Siltavox\");"
                              u"\r\n   //   SystemSetup"
                              u"\r\n   SetSystemSetup(1 Gb, 48 kHz, 32, On, Off);"
                              u"\r\n   //   Audio input map";
    for (int id = 1; id <= 24; ++id) expected += u"\r\n   SetAudioInputMap(ID " + Number(id) + u", 0);";
    expected += u"\r\n}\r\n";
    const std::vector<uint8_t> bytes = FileBytes(ScriptPath());
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFE);
    EXPECT_EQ(bytes[2], '/');
    EXPECT_EQ(bytes[3], 0x00);
    EXPECT_TRUE(bytes == Utf16Le(expected));

    CSiltaServerConfiguration loaded(dir_);
    (void)loaded.Network().SetDevice(test::BuildableDeviceTypes().front(), 4);
    EXPECT_EQ(loaded.LoadScript(), ScriptLoadResult::kLoaded);
    EXPECT_EQ(loaded.Network().GetDeviceCount(), 0u) << "the file describes the whole configuration";
    EXPECT_EQ(loaded.Network().name, u"Siltavox");
}

// ---- Files that do not load, and saves that fail.

// A good configuration holding one device at ID 3, which each case below spoils in one way.
std::u16string GoodScript(std::u16string_view version = u"1.1.1", std::u16string_view extraLine = u"",
                          std::u16string_view head = u"default Configuration(\"Siltavox\")") {
    std::u16string text = u"\uFEFF/* x */\r\n#define SCRIPTVERSION ";
    text += version;
    text += u"\r\n";
    text += head;
    text += u"\r\n{\r\n   SetConfigurationName(\"From file\");\r\n   SetDevice(ID 3, ";
    text += GetDeviceTypeName(test::BuildableDeviceTypes().front());
    text += u");\r\n";
    text += extraLine;
    text += u"}\r\n";
    return text;
}

struct LoadCase {
    const char* what;
    std::vector<uint8_t> bytes;
    ScriptLoadResult result;
    const char* named = "";  // what the log says of a statement that does not compile
};

std::vector<LoadCase> LoadCases() {
    std::vector<uint8_t> utf8;
    for (char16_t u : GoodScript().substr(1)) utf8.push_back(uint8_t(u));
    utf8.insert(utf8.begin(), {0xEF, 0xBB, 0xBF});
    std::u16string twoMarks = GoodScript();
    twoMarks.insert(20, 1, u'\uFEFF');
    return {
        {"a sound file (control)", Utf16Le(GoodScript()), ScriptLoadResult::kLoaded},
        {"version 1.1.0", Utf16Le(GoodScript(u"1.1.0")), ScriptLoadResult::kLoaded},
        {"empty file", {}, ScriptLoadResult::kUnreadable},
        {"no byte-order mark", Utf16Le(GoodScript().substr(1)), ScriptLoadResult::kUnreadable},
        {"two byte-order marks", Utf16Le(twoMarks), ScriptLoadResult::kUnreadable},
        {"UTF-8 text", utf8, ScriptLoadResult::kUnreadable},
        {"syntax error", Utf16Le(GoodScript(u"1.1.1", u"   SetGain(ID 3;\r\n")), ScriptLoadResult::kUnreadable},
        {"unknown command", Utf16Le(GoodScript(u"1.1.1", u"   SetNothing(ID 3);\r\n")), ScriptLoadResult::kUnreadable,
         "the statement on line 7 does not compile: SetNothing(ID 3);"},
        {"client-only command", Utf16Le(GoodScript(u"1.1.1", u"   SetMatrixVisibility(ID 3, ID 4);\r\n")),
         ScriptLoadResult::kUnreadable, "the statement on line 7 does not compile: SetMatrixVisibility(ID 3, ID 4);"},
        {"unknown model", Utf16Le(GoodScript(u"1.1.1", u"   SetDevice(ID 4, No Such Model);\r\n")),
         ScriptLoadResult::kUnreadable, "the statement on line 7 does not compile: SetDevice(ID 4, No Such Model);"},
        {"newer version 1.1.2", Utf16Le(GoodScript(u"1.1.2")), ScriptLoadResult::kUnreadable},
        {"older version 1.0.9", Utf16Le(GoodScript(u"1.0.9")), ScriptLoadResult::kUnreadable},
        {"no default configuration block",
         Utf16Le(GoodScript(u"1.1.1", u"", u"Configuration(\"Siltavox\")")), ScriptLoadResult::kUnreadable},
    };
}

// Lines typed by hand for channels the device lacks are not applied, and the load says how
// many; lines for its own channels say nothing.
TEST_F(ContainerScriptFile, LinesForChannelsTheDeviceLacksAreSaidAtLoad) {
    const std::u16string has = u"   SetChannelName(ID 3, In 1, \"Kick\");\r\n";
    const std::u16string lacks = u"   SetChannelName(ID 3, In 200, \"Snare\");\r\n";
    const std::u16string lacksOutput = u"   SetChannelAudioOutputMap(ID 3, Out 200, ID 3, In 1);\r\n";
    const struct {
        const char* what;
        std::u16string lines;
        const char* said;  // empty: nothing said
    } cases[] = {
        {"its own channel", has, ""},
        {"an input past its count", has + lacks, "holds 1 statement(s) for channels their device does not have"},
        {"an input and an output past their counts", lacks + has + lacksOutput,
         "holds 2 statement(s) for channels their device does not have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(ScriptPath(), Utf16Le(GoodScript(u"1.1.1", c.lines)));
        log_.clear();
        CSiltaServerConfiguration config(dir_);
        ASSERT_EQ(config.LoadScript(), ScriptLoadResult::kLoaded) << log_;
        const CSiltaDevice* device = config.Network().GetDevice(2);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetName(device->InputToChannel(0)), u"Kick");
        if (*c.said)
            EXPECT_NE(log_.find(c.said), std::string::npos) << log_;
        else
            EXPECT_EQ(log_.find("channels their device does not have"), std::string::npos) << log_;
    }
}

TEST_F(ContainerScriptFile, FileThatDoesNotLoadIsKeptUntilTheConfigurationChanges) {
    for (const LoadCase& c : LoadCases()) {
        SCOPED_TRACE(c.what);
        WriteBytes(ScriptPath(), c.bytes);
        CSiltaServerConfiguration config(dir_);
        // What the configuration held before: a file that does not load leaves it.
        ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().front(), 5));
        config.Network().name = u"Before";
        ASSERT_EQ(config.LoadScript(), c.result) << log_;
        if (c.result == ScriptLoadResult::kLoaded) {
            EXPECT_EQ(config.Network().name, u"From file");
            EXPECT_NE(config.Network().GetDevice(2), nullptr);
            EXPECT_EQ(config.Network().GetDevice(5), nullptr) << "the file describes the whole configuration";
            EXPECT_FALSE(config.IsKeepingUnreadableScript());
            continue;
        }
        // Nothing of the file was applied, and the configuration is as it was.
        EXPECT_EQ(config.Network().GetDeviceCount(), 1u);
        EXPECT_NE(config.Network().GetDevice(5), nullptr);
        EXPECT_EQ(config.Network().name, u"Before");
        EXPECT_TRUE(config.IsKeepingUnreadableScript());
        EXPECT_NE(log_.find(ScriptPath().string() + " was not loaded because " + c.named), std::string::npos) << log_;
        EXPECT_EQ(log_.find("left as it was"), std::string::npos) << log_;

        // Session stop and shutdown saves leave the file alone.
        EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kRoutine));
        EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kRoutine));
        EXPECT_EQ(FileBytes(ScriptPath()), c.bytes);

        // A change made without a save of its own (a name typed online) is saved by the
        // next routine save, which replaces the file.
        config.Network().name = u"Typed online";
        EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kRoutine));
        EXPECT_FALSE(config.IsKeepingUnreadableScript());
        // Its bytes are kept beside it first.
        const fs::path old = ScriptPath().string() + ".old";
        EXPECT_EQ(FileBytes(old), c.bytes);
        fs::remove(old);
        {
            CSiltaServerConfiguration reread(dir_);
            ASSERT_EQ(reread.LoadScript(), ScriptLoadResult::kLoaded);
            EXPECT_EQ(reread.Network().name, u"Typed online");
        }
        WriteBytes(ScriptPath(), c.bytes);
        ASSERT_EQ(config.LoadScript(), c.result);

        // A client's change is saved, and from then on every save is.
        ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().back(), 9));
        EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
        EXPECT_EQ(FileBytes(old), c.bytes);
        fs::remove(old);
        EXPECT_FALSE(config.IsKeepingUnreadableScript());
        EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kRoutine));
        CSiltaServerConfiguration reread(dir_);
        ASSERT_EQ(reread.LoadScript(), ScriptLoadResult::kLoaded);
        EXPECT_EQ(reread.Network().GetDeviceCount(), 2u);
        EXPECT_NE(reread.Network().GetDevice(9), nullptr);
    }
    EXPECT_NE(log_.find("Silta.tqs"), std::string::npos) << "the refusal names the file";
}

// A connection point its own file gives, or one set in the configuration, is saved so
// that the next start reads the same point and every device after it.
TEST_F(ContainerScriptFile, EveryConnectionPointSavesAndLoadsBack) {
    const struct {
        const char* what;
        std::u16string argument;  // in the file the server starts from, or empty: `point` set
        CSiltaConnectionPoint point;
    } cases[] = {
        {"ordinary", u"U07-1234", {'U', 7, 6, 34}},
        {"seven characters", u"\"u7-1234\"", {0, 0, 0, 0}},
        {"semicolon", u"\";12-3456\"", {';', 12, 17, 56}},
        {"comma", u"\",12-3456\"", {',', 12, 17, 56}},
        {"no plain form", u"", {'a', 150, 200, 250}},
    };
    const std::u16string deviceAfter =
        u"   SetDevice(ID 5, " + std::u16string(GetDeviceTypeName(test::BuildableDeviceTypes().front())) + u");\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSiltaServerConfiguration config(dir_);
        if (c.argument.empty()) {
            ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().front(), 2));
            ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().front(), 4));
            config.Network().connectionPoint = c.point;
            config.Network().connectionPointPresent = 1;
        } else {
            const std::u16string lines = u"   SetConnectionPoint(" + c.argument + u");\r\n" + deviceAfter;
            WriteBytes(ScriptPath(), Utf16Le(GoodScript(u"1.1.1", lines)));
            ASSERT_EQ(config.LoadScript(), ScriptLoadResult::kLoaded) << log_;
        }
        ASSERT_EQ(config.Network().connectionPoint, c.point);
        ASSERT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));

        CSiltaServerConfiguration reread(dir_);
        ASSERT_EQ(reread.LoadScript(), ScriptLoadResult::kLoaded) << log_;
        EXPECT_EQ(reread.Network().connectionPoint, c.point);
        EXPECT_EQ(reread.Network().connectionPointPresent, 1);
        EXPECT_EQ(reread.Network().GetDeviceCount(), 2u);
        EXPECT_NE(reread.Network().GetDevice(4), nullptr);
        fs::remove(ScriptPath());
    }
}

// A tool or client that writes the server's script (a prepared Silta.tqs) writes what the
// server can read, whatever kind of program it is; its own script keeps the visibility.
TEST_F(ContainerScriptFile, ServerScriptWrittenByAClientLoadsInTheServer) {
    SetProcessKind(ProcessKind::Client);
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(test::BuildableDeviceTypes().front(), 3));
    std::u16string serverText;
    std::u16string clientText;
    WriteConfigurationScript(network, ConfigurationScriptHeader::kServer, serverText);
    WriteConfigurationScript(network, ConfigurationScriptHeader::kClient, clientText);
    SetProcessKind(ProcessKind::Server);
    EXPECT_EQ(serverText.find(u"SetMatrixVisibility"), std::u16string::npos);
    EXPECT_NE(clientText.find(u"SetMatrixVisibility"), std::u16string::npos);

    ASSERT_TRUE(WriteScriptTextFile(ScriptPath(), serverText));
    CSiltaServerConfiguration config(dir_);
    ASSERT_EQ(config.LoadScript(), ScriptLoadResult::kLoaded) << log_;
    EXPECT_NE(config.Network().GetDevice(3), nullptr);
}

TEST_F(ContainerScriptFile, MissingFileLeavesTheConfigurationAndIsWrittenByAnySave) {
    CSiltaServerConfiguration config(dir_);
    ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().front(), 0));
    EXPECT_EQ(config.LoadScript(), ScriptLoadResult::kMissing);
    EXPECT_EQ(config.Network().GetDeviceCount(), 1u);
    EXPECT_FALSE(config.IsKeepingUnreadableScript());
    EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kRoutine));
    EXPECT_TRUE(fs::exists(ScriptPath()));
}

TEST_F(ContainerScriptFile, DefaultFolderIsTheWorkingDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    CSiltaServerConfiguration config;
    const bool saved = config.SaveScript(ScriptSaveCause::kRoutine);
    fs::current_path(before);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(ScriptPath()));
}

TEST_F(ContainerScriptFile, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    CSiltaServerConfiguration config(dir_);
    ASSERT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
    const std::vector<uint8_t> before = FileBytes(ScriptPath());
    const std::vector<DeviceTypeCode> types = test::BuildableDeviceTypes();
    for (uint8_t slot = 0; slot < 24; ++slot) ASSERT_TRUE(config.Network().SetDevice(types[slot], slot));

    // A file size limit below the new text makes the write fail part-way, as a full disk would.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit saved{}, limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    limit = saved;
    limit.rlim_cur = before.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool savedOk = config.SaveScript(ScriptSaveCause::kChanged);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_EQ(::sigaction(SIGXFSZ, &old, nullptr), 0);

    EXPECT_FALSE(savedOk);
    EXPECT_EQ(FileBytes(ScriptPath()), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Silta.tqs"});

    EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
    CSiltaServerConfiguration reread(dir_);
    ASSERT_EQ(reread.LoadScript(), ScriptLoadResult::kLoaded);
    EXPECT_EQ(reread.Network().GetDeviceCount(), 24u);
}

// Silta.tqs as a link: read and saved through it, the link kept. A link to nothing is
// said at load and kept from routine saves like an unreadable file; the first change is
// saved where it leads.
TEST_F(ContainerScriptFile, ALinkIsSavedThroughAndALinkToNothingIsSaidAndKept) {
    fs::create_directories(dir_ / "shared");
    const fs::path target = dir_ / "shared" / "show.tqs";
    fs::create_symlink("shared/show.tqs", ScriptPath());
    {
        CSiltaServerConfiguration config(dir_);
        config.Network().name = u"Through the link";
        ASSERT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
    }
    EXPECT_TRUE(fs::is_symlink(ScriptPath()));
    CSiltaServerConfiguration reread(dir_);
    ASSERT_EQ(reread.LoadScript(), ScriptLoadResult::kLoaded);
    EXPECT_EQ(reread.Network().name, u"Through the link");

    fs::remove(target);
    log_.clear();
    CSiltaServerConfiguration config(dir_);
    ASSERT_TRUE(config.Network().SetDevice(test::BuildableDeviceTypes().front(), 3));
    EXPECT_EQ(config.LoadScript(), ScriptLoadResult::kUnreadable);
    EXPECT_NE(log_.find(ScriptPath().string() + " is a link to " + target.string() + ", which does not exist"),
              std::string::npos)
        << log_;
    // One sentence that says the link once and what the start does, not a load "left as it was".
    EXPECT_EQ(log_.find("is a link to"), log_.rfind("is a link to")) << log_;
    EXPECT_EQ(log_.find("was not loaded"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("left as it was"), std::string::npos) << log_;
    EXPECT_NE(log_.find("the server starts with an empty configuration"), std::string::npos) << log_;
    EXPECT_TRUE(config.IsKeepingUnreadableScript());
    EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kRoutine));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(config.LastSaveFault(), AccountsSaveFault::None) << "nothing changed since the load";
    config.Network().name = u"Changed";
    EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
    EXPECT_TRUE(fs::is_symlink(ScriptPath()));
    CSiltaServerConfiguration again(dir_);
    ASSERT_EQ(again.LoadScript(), ScriptLoadResult::kLoaded);
    EXPECT_EQ(again.Network().name, u"Changed");
}

// A link into a folder that does not exist: the start says no change can be saved, not
// that the first change is saved where the link leads.
TEST_F(ContainerScriptFile, ALinkIntoAMissingFolderIsSaidNotToBeSavable) {
    fs::create_symlink("missing/show.tqs", ScriptPath());
    CSiltaServerConfiguration config(dir_);
    EXPECT_EQ(config.LoadScript(), ScriptLoadResult::kUnreadable);
    EXPECT_NE(log_.find("no change to the configuration can be saved"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("is saved where the link leads"), std::string::npos) << log_;
    EXPECT_TRUE(config.SaveProblem().has_value());
}

// A data folder given relative to where the server runs is named whole when it cannot be
// saved into: "the folder ." tells an administrator nothing.
TEST_F(ContainerScriptFile, TheSaveCheckNamesTheFolderWhole) {
    const fs::path gone = dir_ / "gone";
    CSiltaServerConfiguration config(fs::relative(gone, fs::current_path()));
    EXPECT_EQ(config.SaveProblem(), std::optional<std::string>("the folder " + gone.string() + " does not exist"));
}

// The save as the server program ends: a configuration that is what the file was loaded
// or last saved with, or the one a start without a file began with, is not written or
// its failed write says nothing (a read-only folder or a full disk); a changed one that
// cannot be written is said lost, with no client left to tell.
TEST_F(ContainerScriptFile, AProgramStopSavesOnlyAChangedConfiguration) {
    using test::SaveFault;
    enum class Start { kLoaded, kSaved, kNoFile };
    const struct {
        const char* what;
        Start how;
    } starts[] = {{"loaded", Start::kLoaded}, {"saved", Start::kSaved}, {"no file at start", Start::kNoFile}};
    for (const auto& start : starts) {
        for (const SaveFault fault : {SaveFault::ReadOnlyFolder, SaveFault::FullDisk}) {
            for (const bool change : {false, true}) {
                SCOPED_TRACE(std::string(start.what) + ", " + std::string(test::SaveFaultName(fault)) +
                             (change ? ", changed" : ", unchanged"));
                std::error_code gone;
                fs::remove(ScriptPath(), gone);
                if (start.how != Start::kNoFile) WriteBytes(ScriptPath(), Utf16Le(GoodScript()));
                CSiltaServerConfiguration config(dir_);
                if (start.how == Start::kLoaded) {
                    ASSERT_EQ(config.LoadScript(), ScriptLoadResult::kLoaded) << log_;
                } else if (start.how == Start::kNoFile) {
                    ASSERT_EQ(config.LoadScript(), ScriptLoadResult::kMissing) << log_;
                } else {
                    config.Network().name = u"Saved";
                    ASSERT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
                }
                const auto before = ReadWholeFile(ScriptPath());
                const int result = test::RunWithSaveFault(fault, dir_, [&] {
                    log_.clear();
                    if (change) config.Network().name = u"Typed";
                    const bool saved = config.SaveScript(ScriptSaveCause::kProgramStop);
                    if (!change) return saved && log_.empty();
                    return !saved && log_.find("lost as the server program stops") != std::string::npos &&
                           log_.find("clients are told so") == std::string::npos;
                });
                EXPECT_EQ(result, 1);
                EXPECT_EQ(ReadWholeFile(ScriptPath()), before);
            }
        }
    }
}

// A folder in Silta.tqs's place can never be replaced: said so at load and by the save
// check at start, not promised to be replaced when the configuration changes; every save
// fails, the first with an error that says what it costs, and a later success clears it.
TEST_F(ContainerScriptFile, AFolderInThePlaceOfTheScriptIsSaidNeverToBeReplaced) {
    fs::create_directory(ScriptPath());
    CSiltaServerConfiguration config(dir_);
    EXPECT_EQ(config.LoadScript(), ScriptLoadResult::kUnreadable);
    EXPECT_NE(log_.find(ScriptPath().string() + " is a folder, not a file"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("kept until the configuration changes"), std::string::npos) << log_;
    EXPECT_EQ(config.SaveProblem(), std::optional<std::string>("it is a folder, not a file"));

    log_.clear();
    config.Network().name = u"Typed";
    EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kRoutine));
    EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kChanged));
    EXPECT_EQ(config.LastSaveFault(), AccountsSaveFault::FolderInPlace);
    const std::string said = "The configuration could not be saved to " + ScriptPath().string();
    EXPECT_NE(log_.find(said), std::string::npos) << log_;
    EXPECT_EQ(log_.find(said), log_.rfind(said)) << "said once\n" << log_;
    EXPECT_NE(log_.find("hold only until the server stops"), std::string::npos) << log_;

    fs::remove(ScriptPath());
    EXPECT_EQ(config.SaveProblem(), std::nullopt);
    EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kRoutine));
    EXPECT_EQ(config.LastSaveFault(), AccountsSaveFault::None);
}

// What a console going online is told is true at that moment: a fault the save check sees
// is forgotten once the check no longer finds it, though no save has succeeded since; a
// full disk or a file-size limit, which no check sees, holds until a save succeeds.
TEST_F(ContainerScriptFile, WhatCannotBeKeptIsCheckedAgainAtEveryAsk) {
    const struct {
        const char* what;
        AccountsSaveFault fault;
        AccountsSaveFault mended;  // what the ask says after the mend, before a save
    } rows[] = {
        {"a folder in Silta.tqs's place, moved away", AccountsSaveFault::FolderInPlace, AccountsSaveFault::None},
        {"a file-size limit, room again", AccountsSaveFault::FileSizeLimit, AccountsSaveFault::FileSizeLimit},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::error_code gone;
        fs::remove_all(ScriptPath(), gone);
        CSiltaServerConfiguration config(dir_);
        config.Network().name = u"Typed";
        if (row.fault == AccountsSaveFault::FolderInPlace) {
            fs::create_directory(ScriptPath());
            EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kChanged));
        } else {
            test::ScopedFullDisk full;
            ASSERT_TRUE(full.Ok());
            EXPECT_FALSE(config.SaveScript(ScriptSaveCause::kChanged));
        }
        EXPECT_EQ(config.LastSaveFault(), row.fault);
        EXPECT_EQ(config.KeepFault(), row.fault);
        fs::remove_all(ScriptPath(), gone);
        EXPECT_EQ(config.KeepFault(), row.mended);
        EXPECT_EQ(config.KeepFault(), row.mended) << "asked again";
        EXPECT_TRUE(config.SaveScript(ScriptSaveCause::kChanged));
        EXPECT_EQ(config.KeepFault(), AccountsSaveFault::None);
    }
}

}  // namespace
}  // namespace silta
