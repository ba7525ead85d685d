// Every file the system writes reads back: a configuration holding every buildable
// device model, with hostile names and non-default settings, is written, read, compiled,
// run into an empty network and written again to the same text, unit for unit, with the
// client's and with the server's command set.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "platform/process_kind.h"
#include "script/commands/channel_commands.h"
#include "script/reader/script_parser.h"
#include "script/framework/script_loader.h"
#include "script/writers/script_file_frames.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

// Names that would end or break a quoted text, or the file, if written as they are.
std::u16string Hostile(std::u16string_view base, int n) {
    std::u16string s(base);
    s += u" \"q\" \\ ";
    s += char16_t(0xFEFF);
    s += char16_t(0);
    s += u"*/ // \\";
    s += char16_t(u'0' + n % 10);
    return s;
}


// Settings the device lines carry, in values their commands accept.
void FillSettings(CSiltaDevice& d, std::mt19937& random) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    CSiltaEmulationModeSetup& e = d.emulation;
    for (auto& row : e.map) row = CSiltaEmulationMapEntry{uint8_t(pick(0, 23)), uint8_t(pick(0, 7))};
    e.channelGroup = pick(0, 4) == 4 ? 255 : uint8_t(pick(0, 3));
    e.gainOffset = int8_t(pick(-15, 15));
    e.managePhantom = uint8_t(pick(0, 1));
    e.managePad = uint8_t(pick(0, 1));
    for (auto& b : d.ethernetSetup.address) b = uint8_t(pick(0, 255));
    for (int i = 0; i < CSiltaStreamTable::kEntryCount; ++i) {
        const uint8_t standard = pick(0, 2) == 2 ? 255 : uint8_t(pick(0, 1));
        d.SetMadiStream(i, CSiltaStreamEntry{standard, uint8_t(pick(0, 1) ? 64 : 56)});
        d.SetMadiCatStream(i, CSiltaStreamEntry{standard, 64});
    }
}

void FillNetwork(CSiltaNetwork& network, const std::vector<DeviceTypeCode>& types, uint32_t seed) {
    std::mt19937 random(seed);
    network.name = Hostile(u"Network", int(seed));
    for (size_t i = 0; i < types.size(); ++i) {
        const uint8_t slot = uint8_t(i);
        ASSERT_TRUE(network.SetDevice(types[i], slot)) << "type " << int(types[i]);
        CSiltaDevice& d = *network.GetDevice(slot);
        test::DeviceFillOptions options;
        options.health = false;
        options.state = false;
        options.video = false;  // which video channels are outputs is the device's, not the file's
        test::FillDeviceValues(d, seed * 1000 + slot, options);
        FillSettings(d, random);
        // Every third video output unrouted (-1): models whose outputs start routed must
        // not read their default routing back.
        CSiltaVideoChannelSet& video = d.Video();
        for (int o = 0; o < video.GetOutputCount(); ++o) {
            const int source = o % 3 == 0 ? -1 : std::uniform_int_distribution<int>(0, 15)(random);
            (void)video.SetSource(video.FindOutput(o), source);
        }
        d.SetName(Hostile(u"Device", slot));
        if (d.GetChannelCount(kAllChannelsKind) > 0) {
            d.SetName(d.InputToChannel(0), Hostile(u"In", slot));
            d.SetName(d.OutputToChannel(0), Hostile(u"Out", slot));
        }
        (void)d.Video().SetName(0, Hostile(u"Video", slot));
    }
    network.matrixVisibility[1] = 0x00F0F0F0;
}

struct Pass {
    const char* what;
    ProcessKind process;
    ScriptFileKind file;
    ConfigurationScriptHeader header;
};

class RoundTripAllModels : public ::testing::TestWithParam<Pass> {
protected:
    void SetUp() override { SetProcessKind(GetParam().process); }
    void TearDown() override { SetProcessKind(ProcessKind::Client); }
};

TEST_P(RoundTripAllModels, WritesReadsRunsAndWritesTheSameText) {
    const Pass pass = GetParam();
    const std::vector<DeviceTypeCode> types = test::BuildableDeviceTypes();
    ASSERT_GE(types.size(), 110u);
    size_t covered = 0;
    for (size_t first = 0; first < types.size(); first += CSiltaNetwork::kSlotCount) {
        const std::vector<DeviceTypeCode> part(types.begin() + long(first),
                                               types.begin() + long(std::min(types.size(), first + 24)));
        CSiltaNetwork original;
        FillNetwork(original, part, uint32_t(first + 1));
        std::u16string text;
        WriteConfigurationScript(original, pass.header, text);
        EXPECT_EQ(text.find(char16_t(0)), std::u16string::npos);
        EXPECT_EQ(text.rfind(char16_t(0xFEFF)), 0u) << "one byte-order mark, at the start";

        LoadedScript loaded;
        const auto problem = LoadScriptText(pass.file, text, loaded);
        ASSERT_FALSE(problem) << pass.what << ": types from " << int(part.front()) << ", problem "
                              << int(*problem);
        CSiltaNetwork reread;
        // The client's document runs a configuration on cleared masks, so that only the
        // file's lines make devices visible.
        if (pass.process == ProcessKind::Client) reread.ClearMatrixVisibility();
        ScriptContext context;
        context.network = &reread;
        context.scriptVersion = loaded.version;
        ASSERT_TRUE(RunScriptBlock(context, loaded.compiled, GetEntryBlockName(pass.file)));
        ASSERT_EQ(reread.GetDeviceCount(), part.size());

        std::u16string again;
        WriteConfigurationScript(reread, pass.header, again);
        if (again != text) {
            size_t at = 0;
            while (at < text.size() && at < again.size() && text[at] == again[at]) ++at;
            const size_t from = text.rfind(u"\r\n", at) == std::u16string::npos ? 0 : text.rfind(u"\r\n", at);
            ADD_FAILURE() << pass.what << ": the texts part at unit " << at << " in the line\n"
                          << std::string(text.begin() + long(from), text.begin() + long(std::min(text.size(), at + 60)))
                          << "\nrewritten as\n"
                          << std::string(again.begin() + long(from), again.begin() + long(std::min(again.size(), at + 60)));
        }
        covered += part.size();
    }
    EXPECT_EQ(covered, types.size());
}

// `original` as the server saves it, read and run into `reread`.
bool SavedAndRead(const CSiltaNetwork& original, CSiltaNetwork& reread) {
    std::u16string text;
    WriteConfigurationScript(original, ConfigurationScriptHeader::kServer, text);
    LoadedScript loaded;
    if (LoadScriptText(ScriptFileKind::kServerConfiguration, text, loaded)) return false;
    ScriptContext context;
    context.network = &reread;
    context.scriptVersion = loaded.version;
    return RunScriptBlock(context, loaded.compiled, GetEntryBlockName(ScriptFileKind::kServerConfiguration));
}

// Models whose video outputs start routed (the BH presets) lose no "unrouted": every
// output of every model, unrouted, reads back unrouted.
TEST(RoundTripVideoRouting, UnroutedOutputsStayUnrouted) {
    size_t outputs = 0;
    for (const DeviceTypeCode type : test::BuildableDeviceTypes()) {
        CSiltaNetwork original;
        ASSERT_TRUE(original.SetDevice(type, 0));
        CSiltaVideoChannelSet& video = original.GetDevice(0)->Video();
        for (int o = 0; o < video.GetOutputCount(); ++o) (void)video.SetSource(video.FindOutput(o), -1);
        CSiltaNetwork reread;
        ASSERT_TRUE(SavedAndRead(original, reread)) << "type " << int(type);
        ASSERT_NE(reread.GetDevice(0), nullptr);
        const CSiltaVideoChannelSet& back = reread.GetDevice(0)->Video();
        ASSERT_EQ(back.GetOutputCount(), video.GetOutputCount());
        for (int o = 0; o < back.GetOutputCount(); ++o, ++outputs)
            EXPECT_EQ(back.GetSource(back.FindOutput(o)), -1) << "type " << int(type) << ", output " << o;
    }
    EXPECT_GT(outputs, 0u);
}

// A source the device holds reads back as it was written: a channel beyond the model's
// own (a device may report one) as that channel, the device's unrouted word as unrouted.
// A line names channels 1 to 255 only, so a source past that reads back unrouted.
TEST(RoundTripVideoRouting, EverySourceReadsBackAsTheDeviceHeldIt) {
    const struct {
        int32_t held;
        int32_t readBack;
    } cases[] = {{0, 0},      {7, 7},       {79, 79},     {80, 80},        {200, 200},      {254, 254},
                 {-1, -1},    {0xFFFF, -1}, {255, -1},    {256, -1},       {1000, -1},      {65534, -1}};
    CSiltaNetwork original;
    ASSERT_TRUE(original.SetDevice(113, 1));
    CSiltaVideoChannelSet& video = original.GetDevice(1)->Video();
    ASSERT_GE(video.GetOutputCount(), 1);
    const int out = video.FindOutput(0);
    for (const auto& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.held));
        ASSERT_TRUE(video.SetSource(out, c.held));
        CSiltaNetwork reread;
        ASSERT_TRUE(SavedAndRead(original, reread));
        ASSERT_NE(reread.GetDevice(1), nullptr);
        EXPECT_EQ(reread.GetDevice(1)->Video().GetSource(out), c.readBack);
    }
}

// Macro recording of an output taken off its source: written "Disabled", run as unrouted.
TEST(RoundTripVideoRouting, RecordedUnroutingReadsBackUnrouted) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(113, 1));
    CSiltaVideoChannelSet& video = network.GetDevice(1)->Video();
    const int out = video.FindOutput(0);
    ASSERT_GE(out, 0);
    ASSERT_TRUE(video.SetSource(out, 3));
    CCmdSetVideoChannelOutputMap recorded;
    recorded.SetVideoPatch(1, uint8_t(out), -1);
    std::u16string line;
    recorded.WriteScript(line, &network);
    EXPECT_EQ(line, u"   SetVideoChannelOutputMap(ID 2, Channel " + Utf16FromAscii(std::to_string(out + 1)) +
                        u", Disabled);\r\n");

    ParsedScript parsed;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(u"\uFEFFmacro1(x){" + line + u"}", parsed, version));
    CompiledScript compiled;
    ASSERT_TRUE(CompileScript(compiled, parsed));
    ScriptContext context;
    context.network = &network;
    ASSERT_TRUE(RunScriptBlock(context, compiled, u"macro1"));
    EXPECT_EQ(video.GetSource(out), -1);
    std::u16string again;
    compiled.front()->commands.front()->WriteScript(again, &network);
    EXPECT_EQ(again, line);
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, RoundTripAllModels,
    ::testing::Values(Pass{"client", ProcessKind::Client, ScriptFileKind::kClientConfiguration,
                           ConfigurationScriptHeader::kClient},
                      Pass{"server", ProcessKind::Server, ScriptFileKind::kServerConfiguration,
                           ConfigurationScriptHeader::kServer}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace silta
