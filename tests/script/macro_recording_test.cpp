// Macro recording: what a change made by hand records, when nothing is recorded, and that
// a recorded macro, saved and loaded again, takes the network to the recorded state.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "model/channels/channel_set_interface.h"
#include "model/network/network.h"
#include "script/commands/script_commands.h"
#include "script/framework/script_loader.h"
#include "script/macro/macro_list.h"
#include "script/macro/macro_snapshot.h"
#include "script/writers/macro_definitions.h"
#include "script/writers/script_file_frames.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

// Slot 2 ("ID 3"): 8 microphone inputs with PAD, 8 line outputs. Slot 5 ("ID 6"): a
// device with 8 video outputs.
constexpr uint8_t kMicSlot = 2;
constexpr uint8_t kVideoSlot = 5;
constexpr DeviceTypeCode kMicType = 21;
constexpr DeviceTypeCode kVideoType = 110;
// Channel indexes run through the 8 inputs first, so index 8 is written as Out 1 and kOutput0 + 2
// = 10 as Out 3.
constexpr int kOutput0 = 8;  // first output of the microphone device

// The assertions return from this function alone, which must therefore return void. When SetUp
// calls it, a failure also keeps the test body from running.
void BuildNetwork(CSiltaNetwork& network) {
    ASSERT_TRUE(network.SetDevice(kMicType, kMicSlot));
    ASSERT_TRUE(network.SetDevice(kVideoType, kVideoSlot));
}

// WriteScript gets no network here, so the expected lines can only come from what each recorded
// command holds itself. Joining them in block order lets one string comparison check both content
// and order.
std::u16string Lines(const CompiledScriptBlock& block) {
    std::u16string out;
    for (const auto& command : block.commands) command->WriteScript(out, nullptr);
    return out;
}

// The test framework builds a new fixture for each TEST_F, so network changes never reach another
// test. Within one test they do add up: a second Record call starts from the network the first one
// left.
class MacroRecordingTest : public ::testing::Test {
protected:
    void SetUp() override { BuildNetwork(network); }
    CSiltaDevice& Mic() { return *network.GetDevice(kMicSlot); }
    CSiltaDevice& Video() { return *network.GetDevice(kVideoSlot); }

    // Recording compares two states and does not watch the calls: the snapshot is the "before",
    // the network after change() is the "after". The snapshot must therefore be taken first, or no
    // difference would be found.
    MacroRecordResult Record(const std::function<void()>& change) {
        // Commands of an earlier call must not stay in the block, because NothingRecorded expects
        // it to be empty at the end.
        block = CompiledScriptBlock{};
        TakeMacroSnapshot(snapshot, network);
        change();
        return CreateRecordedMacroCommands(snapshot, &network, &block);
    }

    CSiltaNetwork network;
    MacroSnapshot snapshot;
    CompiledScriptBlock block;
};

// `lines` is a view and owns nothing, so it must refer to text that outlives the table, as the
// string literals below do.
struct RecordCase {
    const char* what;
    std::function<void(CSiltaDevice& mic, CSiltaDevice& video)> change;
    std::u16string_view lines;
};

TEST_F(MacroRecordingTest, ChangeTable) {
    // Expected lines also carry values that were not touched. The PAD starts On and gains start at
    // 0, so switching off the PAD of input index 2 gives "In 3, +0 dB, Off". Slots and channels
    // are written one higher than stored: source {5, 4} becomes "ID 6, In 5". Video output 2
    // becomes Channel 11, because the outputs of that device start at Channel 9.
    const RecordCase cases[] = {
        {"microphone gain +10: the PAD form, PAD unchanged", [](auto& m, auto&) { m.SetGain(0, 10); },
         u"   SetChannelAnalogSettingsPAD(ID 3, In 1, +10 dB, On);\r\n"},
        {"microphone phantom only", [](auto& m, auto&) { m.SetPhantom(1, 1); },
         u"   SetChannelAnalogSettings(ID 3, In 2, On);\r\n"},
        {"microphone PAD only", [](auto& m, auto&) { m.SetPad(2, 0); },
         u"   SetChannelAnalogSettingsPAD(ID 3, In 3, +0 dB, Off);\r\n"},
        {"microphone gain and phantom", [](auto& m, auto&) { m.SetGain(3, 20); m.SetPhantom(3, 1); },
         u"   SetChannelAnalogSettings(ID 3, In 4, +20 dB, On, On);\r\n"},
        {"line output gain and phantom", [](auto& m, auto&) { m.SetGain(kOutput0, -5); m.SetPhantom(kOutput0, 1); },
         u"   SetChannelAnalogSettings(ID 3, Out 1, -5 dB, On);\r\n"},
        {"line output gain only", [](auto& m, auto&) { m.SetGain(kOutput0 + 1, -3); },
         u"   SetChannelAnalogSettings(ID 3, Out 2, -3 dB);\r\n"},
        {"line output phantom only keeps the output", [](auto& m, auto&) { m.SetPhantom(kOutput0 + 3, 1); },
         u"   SetChannelAnalogSettings(ID 3, Out 4, +0 dB, On);\r\n"},
        {"output re-routed",
         [](auto& m, auto&) { m.SetSource(kOutput0 + 2, CSiltaChannelSource{kVideoSlot, 4}); },
         u"   SetChannelAudioOutputMap(ID 3, Out 3, ID 6, In 5);\r\n"},
        {"video output re-routed", [](auto&, auto& v) { (void)v.Video().SetSource(v.Video().FindOutput(2), 6); },
         u"   SetVideoChannelOutputMap(ID 6, Channel 11, Channel 7);\r\n"},
        {"emulation map entry 3 only",
         [](auto& m, auto&) { m.emulation.map[3] = CSiltaEmulationMapEntry{kVideoSlot, 1}; },
         u"   SetDeviceEmulationModeMap(ID 3, Channel group 4, ID 6, Bank 2);\r\n"
         u"   WriteDeviceEmulationMode(ID 3);\r\n"},
        {"grouped by device in slot order",
         [](auto& m, auto& v) {
             (void)v.Video().SetSource(v.Video().FindOutput(0), 5);
             // The four changes are made roughly in reverse, video first and input last, to show
             // that recording orders them by itself: inputs, outputs, emulation map and its write
             // for ID 3, and only then the lines of ID 6.
             m.emulation.map[0] = CSiltaEmulationMapEntry{0, 0};
             m.SetGain(kOutput0 + 7, -1);
             m.SetGain(7, 1);
         },
         u"   SetChannelAnalogSettingsPAD(ID 3, In 8, +1 dB, On);\r\n"
         u"   SetChannelAnalogSettings(ID 3, Out 8, -1 dB);\r\n"
         u"   SetDeviceEmulationModeMap(ID 3, Channel group 1, ID 1, Bank 1);\r\n"
         u"   WriteDeviceEmulationMode(ID 3);\r\n"
         u"   SetVideoChannelOutputMap(ID 6, Channel 9, Channel 6);\r\n"},
    };
    for (const auto& c : cases) {
        // Each case gets its own network, because a gain or route left by the case before would
        // alter the unchanged values that the expected lines contain.
        CSiltaNetwork fresh;
        BuildNetwork(fresh);
        MacroSnapshot snap;
        TakeMacroSnapshot(snap, fresh);
        c.change(*fresh.GetDevice(kMicSlot), *fresh.GetDevice(kVideoSlot));
        CompiledScriptBlock recorded;
        // EXPECT lets the remaining cases run after a mismatch, and the text of `what` tells which
        // one failed.
        EXPECT_EQ(CreateRecordedMacroCommands(snap, &fresh, &recorded), MacroRecordResult::kRecorded) << c.what;
        EXPECT_EQ(Lines(recorded), c.lines) << c.what;
    }
}

// gainOffset lies outside the map, so a mode command comes before the map command. A change to the
// map alone, as in ChangeTable, records no mode command. In both cases the write comes last, after
// the settings it follows.
TEST_F(MacroRecordingTest, EmulationSetupChangeRecordsTheWholeSetupThenTheWrite) {
    ASSERT_EQ(Record([&] {
                  Mic().emulation.gainOffset = 5;
                  Mic().emulation.map[11].bank = 3;
              }),
              MacroRecordResult::kRecorded);
    // This has to stop the test on failure, since the next lines index commands 0 to 2 directly.
    ASSERT_EQ(block.commands.size(), 3u);
    EXPECT_TRUE(dynamic_cast<CCmdSetDeviceEmulationMode*>(block.commands[0].get()));
    EXPECT_TRUE(dynamic_cast<CCmdSetDeviceEmulationModeMap*>(block.commands[1].get()));
    auto* write = dynamic_cast<CCmdWriteDeviceEmulationMode*>(block.commands[2].get());
    ASSERT_TRUE(write);
    EXPECT_EQ(write->GetDevice(), kMicSlot);
}

TEST_F(MacroRecordingTest, NothingRecorded) {
    EXPECT_EQ(Record([] {}), MacroRecordResult::kNothingChanged);
    // Both values go away and come back to where they started, a default source and a gain of 0.
    // Only the end state is compared, so the steps in between leave no trace.
    EXPECT_EQ(Record([&] {
                  Mic().SetSource(kOutput0, CSiltaChannelSource{1, 2});
                  Mic().SetSource(kOutput0, CSiltaChannelSource{});
                  Mic().SetGain(0, 30);
                  Mic().SetGain(0, 0);
              }),
              MacroRecordResult::kNothingChanged)
        << "a change undone before the stop";
    EXPECT_EQ(Record([&] { Mic().emulation.memoryFlag = 0; }), MacroRecordResult::kNothingChanged)
        << "the in-memory byte of the emulation setup is no setting";
    EXPECT_TRUE(block.commands.empty());
    // The two calls below pass one null pointer each, so either missing argument alone must give
    // kNotGiven and not kNothingChanged.
    TakeMacroSnapshot(snapshot, network);
    EXPECT_EQ(CreateRecordedMacroCommands(snapshot, nullptr, &block), MacroRecordResult::kNotGiven);
    EXPECT_EQ(CreateRecordedMacroCommands(snapshot, &network, nullptr), MacroRecordResult::kNotGiven);
}

TEST_F(MacroRecordingTest, StructureChanges) {
    struct Case {
        const char* what;
        std::function<void(CSiltaNetwork&)> change;
        MacroRecordResult result;
    };
    // Settings are recorded only while the set of devices, their types and their card modules stay
    // the same. Otherwise the result is kStructureChanged and the block stays empty, even though a
    // difference was found.
    const Case cases[] = {
        {"device added", [](CSiltaNetwork& n) { (void)n.SetDevice(kMicType, 9); }, MacroRecordResult::kStructureChanged},
        {"device removed", [](CSiltaNetwork& n) { n.DeleteDevices(); }, MacroRecordResult::kStructureChanged},
        {"device retyped", [](CSiltaNetwork& n) { (void)n.SetDevice(20, kMicSlot); },
         MacroRecordResult::kStructureChanged},
        {"card-port module changed",
         [](CSiltaNetwork& n) {
             auto& d = *n.GetDevice(kMicSlot);
             // Adding 1 in uint8_t always gives another value, even from 255, which wraps to 0, so
             // the case does not depend on the starting layout.
             d.modules[0].layout = uint8_t(d.modules[0].layout + 1);
         },
         MacroRecordResult::kStructureChanged},
        {"module beyond the device's ports", [](CSiltaNetwork& n) { n.GetDevice(kMicSlot)->modules[9].kind = 7; },
         MacroRecordResult::kNothingChanged},
        {"no card either way",
         [](CSiltaNetwork& n) {
             auto& d = *n.GetDevice(kMicSlot);
             // Before this the module is {3, 254}. Both bytes differ from {254, 0}, yet 254 in
             // either field counts as no card, so the two codes must compare as equal.
             d.modules[1] = CSiltaModuleCode{254, 0};
         },
         MacroRecordResult::kNothingChanged},
    };
    for (const auto& c : cases) {
        CSiltaNetwork fresh;
        BuildNetwork(fresh);
        // This is set before the snapshot and so belongs to the starting state of every case, not
        // to the change under test.
        fresh.GetDevice(kMicSlot)->modules[1] = CSiltaModuleCode{3, 254};  // no card, the other way
        MacroSnapshot snap;
        TakeMacroSnapshot(snap, fresh);
        c.change(fresh);
        CompiledScriptBlock recorded;
        EXPECT_EQ(CreateRecordedMacroCommands(snap, &fresh, &recorded), c.result) << c.what;
        if (c.result == MacroRecordResult::kStructureChanged) {
            EXPECT_TRUE(recorded.commands.empty()) << c.what;
        }
    }
}

TEST_F(MacroRecordingTest, SnapshotOfEveryPresentDeviceInSlotOrder) {
    TakeMacroSnapshot(snapshot, network);
    ASSERT_EQ(snapshot.size(), 2u);
    EXPECT_EQ(snapshot[0].id, kMicSlot);
    EXPECT_EQ(snapshot[0].typeCode, kMicType);
    // The count covers channels of all kinds, not just inputs and outputs, so a channel index can
    // be used directly on the snapshot.
    EXPECT_EQ(snapshot[0].channels.size(), Mic().GetChannelCount(kAllChannelsKind));
    EXPECT_EQ(snapshot[1].id, kVideoSlot);
    EXPECT_EQ(snapshot[1].videoSources.size(), size_t(Video().Video().GetOutputCount()));
    MacroDeviceSnapshot fresh;
    // The id and three channels are filled in first, so that the checks below can tell a real
    // reset from a freshly constructed object.
    fresh.id = 1;
    fresh.channels.resize(3);
    InitMacroDeviceSnapshot(fresh);
    EXPECT_EQ(fresh.id, 255);
    EXPECT_TRUE(fresh.channels.empty());
    EXPECT_EQ(fresh.madiStreams.entries[0], (CSiltaStreamEntry{255, 64}));
}

TEST(MacroList, RecordingReplacesTheFirstBlockOfItsNumber) {
    CompiledScript macros;
    // The number of commands tells blocks of the same name apart: 3 commands under macro2 prove
    // that the later block took the place of the one with 1.
    auto make = [](const char16_t* name, size_t commands) {
        auto b = std::make_unique<CompiledScriptBlock>();
        b->name = name;
        for (size_t i = 0; i < commands; ++i) b->commands.push_back(std::make_shared<CCmdWriteDeviceEmulationMode>());
        return b;
    };
    // The second macro2 takes over position 0 instead of being appended, and macro9 is kept
    // although it has no commands, which leaves three blocks. Clearing 5 removes its block, so
    // macro9 moves from index 2 to 1 and a second clear finds nothing.
    StoreMacroBlock(macros, make(u"macro2", 1));
    StoreMacroBlock(macros, make(u"macro5", 1));
    StoreMacroBlock(macros, make(u"macro2", 3));
    StoreMacroBlock(macros, make(u"macro9", 0));
    ASSERT_EQ(macros.size(), 3u);
    EXPECT_EQ(macros[0]->name, u"macro2");
    EXPECT_EQ(macros[0]->commands.size(), 3u);
    EXPECT_EQ(macros[2]->name, u"macro9");
    EXPECT_TRUE(ClearMacroBlock(macros, 5));
    EXPECT_FALSE(ClearMacroBlock(macros, 5));
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[1]->name, u"macro9");
}

// ---- Recorded, saved, loaded and played back.

// Changes every kind of recordable value on every device, within each channel's range.
void ChangeByHand(CSiltaNetwork& network, uint32_t seed) {
    // A fixed seed makes a failure repeatable with the same standard library. Every pick moves the
    // sequence on, so adding or reordering one changes all later values for that seed.
    std::mt19937 random(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // GetDeviceAt counts the devices present, unlike GetDevice, which takes a slot. The empty
    // slots between them are never visited.
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        CSiltaDevice& d = *network.GetDeviceAt(n);
        const int count = int(d.GetChannelCount(kAllChannelsKind));
        for (int c = 0; c < count; ++c) {
            // Channels that are neither input nor output are not shown: nobody changes them.
            if (pick(0, 2) == 0 || d.GetIndexInGroup(c) < 0) continue;
            if (d.HasGain(c)) d.SetGain(c, int8_t(pick(d.GetGainMin(c), d.GetGainMax(c))));
            if (d.IsInput(c)) d.SetPhantom(c, uint8_t(pick(0, 1)));
            if (d.GetConnectorKind(c) == 5) d.SetPad(c, uint8_t(pick(0, 1)));
            // Only outputs take a source. The drawn slot may hold no device, since the playback
            // test fills just 0, 3, 7 and 23, so such routes must survive saving and loading too.
            if (!d.IsInput(c))
                d.SetSource(c, CSiltaChannelSource{uint8_t(pick(0, 23)), uint16_t(pick(0, 63))});
        }
        auto& video = d.Video();
        for (int o = 0; o < video.GetOutputCount(); ++o)
            if (pick(0, 1)) (void)video.SetSource(video.FindOutput(o), pick(0, 15));
        // One of the 12 map entries is assigned on every device, the gain offset only about half
        // the time. That way both forms of emulation recording can occur, the map entry alone and
        // the whole setup.
        d.emulation.map[size_t(pick(0, 11))] = CSiltaEmulationMapEntry{uint8_t(pick(0, 23)), uint8_t(pick(0, 7))};
        if (pick(0, 1)) d.emulation.gainOffset = int8_t(pick(-15, 15));
    }
}

TEST(MacroPlayback, RecordedMacroSavedLoadedAndPlayedTakesTheNetworkToTheRecordedState) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        CSiltaNetwork live;  // changed by hand while recording
        CSiltaNetwork again; // the same network, back at the start
        // Both networks must start out identical, because the macro holds only differences:
        // whatever it does not mention has to match already.
        for (CSiltaNetwork* n : {&live, &again}) {
            ASSERT_TRUE(n->SetDevice(21, 0));   // microphones with PAD
            ASSERT_TRUE(n->SetDevice(32, 3));   // mixed inputs, many outputs
            ASSERT_TRUE(n->SetDevice(110, 7));  // video outputs
            ASSERT_TRUE(n->SetDevice(119, 23)); // MADI streams
        }
        MacroSnapshot snapshot;
        TakeMacroSnapshot(snapshot, live);
        ChangeByHand(live, seed);
        auto block = std::make_unique<CompiledScriptBlock>();
        ASSERT_EQ(CreateRecordedMacroCommands(snapshot, &live, block.get()), MacroRecordResult::kRecorded);
        // The name ties the steps together: the block is written under number 7, takes its
        // attributes from index 6, and is looked up as macro7 when it is run.
        block->name = u"macro7";
        CompiledScript macros;
        StoreMacroBlock(macros, std::move(block));

        MacroAttributeTable attributes;
        // Quotes and a backslash in the name make the file go through escaping and back, which the
        // displayName check below confirms.
        attributes[6] = {1, u"Recorded \"take\" \\ 1"};
        std::u16string file;
        BeginMacroFile(file);
        EndMacroConfiguration(file);
        WriteMacroDefinitions(attributes, macros, file, &live);

        LoadedScript loaded;
        // LoadScriptText returns a value that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, file, loaded)) << "seed " << seed;
        ASSERT_EQ(loaded.macros.size(), 1u);
        EXPECT_EQ(loaded.macros[0].displayName, attributes[6].name);
        ScriptContext context;
        context.network = &again;
        context.forceFlag = loaded.macros[0].force;
        {
            // The lock covers the run alone. The inner scope ends it before the devices are
            // compared, also when the assertion leaves early.
            CSiltaNetworkLock lock(again);
            ASSERT_TRUE(RunScriptBlock(context, loaded.compiled, u"macro7"));
        }
        // `again` was changed only by commands read from the file, so equal devices mean that no
        // recorded change was lost or altered on its way through the text.
        for (int slot : {0, 3, 7, 23})
            EXPECT_TRUE(test::DevicesEqual(*live.GetDevice(slot), *again.GetDevice(slot)))
                << "seed " << seed << ", slot " << slot;

        // Saving what was loaded writes the same file again.
        std::u16string second;
        BeginMacroFile(second);
        EndMacroConfiguration(second);
        // The commands now come from the loaded script and the network is the replayed one, while
        // the attributes are those of the first save. A difference in the text therefore points to
        // the command lines.
        WriteMacroDefinitions(attributes, loaded.compiled, second, &again);
        EXPECT_EQ(second, file) << "seed " << seed;
    }
}

}  // namespace
}  // namespace silta
