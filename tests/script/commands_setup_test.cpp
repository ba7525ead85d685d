// Network and device set-up commands: what each line does to the network, which lines
// are refused at compile time, and what a line on an unusable slot leaves alone.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "script/commands/emulation_mode_commands.h"

namespace silta {
namespace {

using test::CompileLine;
using test::ExecuteLine;
using test::Narrow;
using test::NetworkText;

// Runs single script lines against a network model in memory and compares the model afterwards. A
// line is first compiled, where wrong arguments leave no command, and then executed with a
// ScriptContext that supplies the network and the script version. Execution answers true or false:
// false for a target that cannot be used, true when the line ran, even if it changed nothing.
// Scripts count IDs, ports and channels from 1 while the model counts from 0, so ID 1 is slot 0
// throughout. The last tests go the other way, from recorded settings to script text and back.
constexpr uint32_t kV110 = 101000;
constexpr uint32_t kV111 = 101001;

// Slots 0, 1, 2 and 9 are filled, which scripts call ID 1, 2, 3 and 10. Slot 3 has to stay empty,
// because many lines below use ID 4 as their empty slot.
class SetupCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Placing is asserted because Dev() and the tests dereference these slots; a fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_TRUE(network.SetDevice(test::kRingNode, 0));
        ASSERT_TRUE(network.SetDevice(test::kMicInputBox, 1));
        ASSERT_TRUE(network.SetDevice(test::kMadiBox, 2));
        ASSERT_TRUE(network.SetDevice(test::kMicInputBox, 9));
        context.network = &network;
        // The tests using this context run at the newer version. The older one appears just in the
        // version-dependent tests, which build their own contexts.
        context.scriptVersion = kV111;
    }
    // Dereferences without a check, so it is meant for slots known to hold a device.
    CSiltaDevice& Dev(int slot) { return *network.GetDevice(slot); }

    CSiltaNetwork network;
    ScriptContext context;
};

struct LineCase {
    // Receives the whole network, so a case can look at any slot or at the network-wide setup.
    const char16_t* line;
    std::function<void(CSiltaNetwork&)> expect;
};

TEST_F(SetupCommandsTest, EachLineSetsItsFields) {
    // Choices are stored as positions or bits and 255 stands for none. In the SetDeviceSRC case
    // the switches 1, 3 and 8 are on, which sets bits 0, 2 and 7: 1 + 4 + 128 = 0x85. MADI streams
    // alternate IN and OUT, so MADI 1 IN is entry 0 and MADI 2 OUT is entry 3.
    const LineCase cases[] = {
        {u"SetSystemSetup(2 Gb, 96 kHz, 64, On, Off)",
         [](CSiltaNetwork& n) {
             // Speed and rate are stored as list positions, so 2 Gb gives 1 and 96 kHz gives 3,
             // while the channel count below is stored as the number itself.
             EXPECT_EQ(n.globalSetup.system.fibreSpeed, 1);
             EXPECT_EQ(n.globalSetup.system.sampleRate, 3);
             EXPECT_EQ(n.globalSetup.system.audioChannels, 64);
             EXPECT_EQ(n.globalSetup.system.digicoControl, 0);
             // The devices' copies are the network's at the time they were placed.
             EXPECT_EQ(n.GetDevice(0)->globalSetup.system.sampleRate, 1);
         }},
        {u"SetConfigurationName(\"Main \\\"Hall\\\" Ring\")",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.name, u"Main \"Hall\" Ring"); }},
        {u"SetDeviceName(ID 1, \"Stage Left\")",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->GetDeviceName(), u"Stage Left"); }},
        {u"SetDeviceCard(ID 1, Siltavox 16 channel, 3)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->consoleCard, (CSiltaConsoleCard{2, 3})); }},
        {u"SetDeviceClock(ID 1, 96 kHz)",
         [](CSiltaNetwork& n) {
             // The rate goes into the device's own copy of the global setup. Clock source and
             // termination are optional arguments, and both are 0 when the line omits them.
             EXPECT_EQ(n.GetDevice(0)->globalSetup.system.sampleRate, 3);
             EXPECT_EQ(n.GetDevice(0)->clockSource, 0);
             EXPECT_EQ(n.GetDevice(0)->termination, 0);
         }},
        {u"SetDeviceClock(ID 1, 48 kHz, BNC, On)",
         [](CSiltaNetwork& n) {
             EXPECT_EQ(n.GetDevice(0)->clockSource, 2);
             EXPECT_EQ(n.GetDevice(0)->termination, 1);
         }},
        {u"SetDeviceClockOutput(ID 1, PAL/SECAM, 0.5 frame)",
         [](CSiltaNetwork& n) {
             // The phase is kept in frames, as a fraction. The next case gives 2.25 frames and
             // keeps 0.25, since whole frames are taken off.
             EXPECT_EQ(n.GetDevice(0)->clockOutput, (CSiltaClockOutputSetup{5, 0.5, 0}));
         }},
        {u"SetDeviceClockOutput(ID 1, PAL/SECAM, 2.25 frames)",  // reduced below one frame
         [](CSiltaNetwork& n) { EXPECT_DOUBLE_EQ(n.GetDevice(0)->clockOutput.phase, 0.25); }},
        {u"SetDeviceSRC(ID 1, On, Off, On, Off, Off, Off, Off, On)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->srcMask, 0x85); }},
        {u"SetDeviceIDExtension(ID 1, Yes, No)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->masterPriority, 1); }},
        {u"SetDevicePort(ID 1, Port 2, Z4, 8/8 reverse)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->modules[1], (CSiltaModuleCode{1, 3})); }},
        {u"SetDevicePort(ID 1, Port 3, Z4P)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->modules[2], (CSiltaModuleCode{2, 2})); }},
        {u"SetDeviceVideo(ID 1, Channel 2)",
         [](CSiltaNetwork& n) {
             EXPECT_EQ(n.GetDevice(0)->videoA, 1);
             // Leaving out the second channel gives the same 255 as writing Disabled, which the
             // next case does.
             EXPECT_EQ(n.GetDevice(0)->videoB, 255);
         }},
        {u"SetDeviceVideo(ID 1, Channel 3, Disabled)",
         [](CSiltaNetwork& n) {
             EXPECT_EQ(n.GetDevice(0)->videoA, 2);
             EXPECT_EQ(n.GetDevice(0)->videoB, 255);
         }},
        {u"SetDevicePortMADI(ID 3, MADI 2 OUT, AES10-2003, 32)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(2)->madiStreams.entries[3], (CSiltaStreamEntry{1, 32})); }},
        {u"SetDevicePortMADI(ID 3, MADICAT 1 IN, AES10-1991, 16)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(2)->madiCatStreams.entries[0], (CSiltaStreamEntry{0, 16})); }},
        {u"SetDeviceRS485Input(ID 1, Channel 5-8)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.input, 1); }},
        {u"SetDeviceRS422Input(ID 1, Channel 29-32)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.input, 7); }},
        {u"SetDeviceParent(ID 2, ID 1)", [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(1)->parentId, 0); }},
        {u"SetDeviceClockSource(ID 1, AES, Yes, On)",
         [](CSiltaNetwork& n) {
             EXPECT_EQ(n.GetDevice(0)->clockSource, 3);
             EXPECT_EQ(n.GetDevice(0)->masterPriority, 1);
             EXPECT_EQ(n.GetDevice(0)->termination, 1);
         }},
        {u"SetDeviceClockSource(ID 1, Video)",
         [](CSiltaNetwork& n) {
             EXPECT_EQ(n.GetDevice(0)->clockSource, 4);
             // On a fresh device the short form ends with priority 0, whereas the case before it
             // sets 1 through its Yes argument.
             EXPECT_EQ(n.GetDevice(0)->masterPriority, 0);
         }},
        {u"SetDeviceEthernetIP(ID 1, Manual, 10.0.0.7, 255.0.0.0, 02-00-5e-10-00-01)",
         [](CSiltaNetwork& n) {
             // Addresses keep their written byte order; the hardware address is read as
             // hexadecimal, so 5e becomes 0x5e. The closing 2 is the stored value for Manual.
             const CSiltaEthernetSetup expected{{10, 0, 0, 7}, {255, 0, 0, 0}, {2, 0, 0x5e, 0x10, 0, 1}, 2};
             EXPECT_EQ(n.GetDevice(0)->ethernetSetup, expected);
         }},
        {u"SetVideoChannelName(ID 1, Channel 3, \"Camera 2\")",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->Video().GetName(2), u"Camera 2"); }},
        {u"SetDeviceSlot(ID 1, Channel 5)", [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[0].channel, 4); }},
        {u"SetDeviceSlot(ID 1, Channel 40)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[0].channel, 255); }},
        {u"SetDeviceSlot(ID 1, ID 3, Port 2)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[0], (CSiltaRs485Port{2, 1})); }},
        {u"SetDeviceRS422(ID 1, Channel 7)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[2].channel, 6); }},
        {u"SetDeviceRS422(ID 1, ID 4, Port 1)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[2], (CSiltaRs485Port{3, 0})); }},
        {u"SetDeviceRS485(ID 1, Port 2, Channel 3, RS422)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[1], (CSiltaRs485Port{2, 1})); }},
        {u"SetDeviceRS485(ID 1, Port 4, Off)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(0)->rs485.ports[3], (CSiltaRs485Port{255, 0})); }},
        // The older form: the console channel group of a device and its port.
        {u"SetDeviceRS485(ID 2, Port 1, ID 3, Port 2)",
         [](CSiltaNetwork& n) {
             // The stored group equals 2 * 4 + 1 = 9, taking ID 3 as slot 2 and Port 2 as port 1.
             EXPECT_EQ(n.GetDevice(1)->rs485.ports[0].channel, 9);
             // This depends on the slot the line is addressed to: the next case sends the same
             // arguments to ID 10 and expects 255.
             EXPECT_EQ(n.GetDevice(1)->rs485.input, 1);
         }},
        {u"SetDeviceRS485(ID 10, Port 1, ID 3, Port 2)",
         [](CSiltaNetwork& n) { EXPECT_EQ(n.GetDevice(9)->rs485.input, 255); }},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        // A new network for every case keeps one line's result out of the next. Several cases
        // expect values such as 0 or 255 for omitted arguments, which an earlier case could
        // otherwise have set or hidden.
        CSiltaNetwork fresh;
        // The same layout as the fixture's; the expectations dereference these slots, so a failed
        // placement ends the test.
        ASSERT_TRUE(fresh.SetDevice(test::kRingNode, 0));
        ASSERT_TRUE(fresh.SetDevice(test::kMicInputBox, 1));
        ASSERT_TRUE(fresh.SetDevice(test::kMadiBox, 2));
        ASSERT_TRUE(fresh.SetDevice(test::kMicInputBox, 9));
        ScriptContext ctx;
        ctx.network = &fresh;
        ctx.scriptVersion = kV111;
        EXPECT_EQ(ExecuteLine(ctx, c.line), std::optional<bool>(true));
        c.expect(fresh);
    }
}

// These lines are well formed and compile; it is execution that refuses them. ID 24 is the last
// place on the ring, so ID 25 is the first one outside. The port limits work alike: MADI 9 IN
// would be stream entry 16, one past the last entry 15.
TEST_F(SetupCommandsTest, UnusableSlotChangesNothing) {
    const char16_t* lines[] = {
        u"SetDeviceName(ID 4, \"x\")",                       // empty slot
        u"SetDeviceName(ID 25, \"x\")",                      // beyond the ring
        u"SetDeviceName(None, \"x\")",
        u"SetDeviceCard(Disabled, Siltavox 8 channel, 1)",
        u"SetDeviceClock(ID 4, 96 kHz)",
        u"SetDeviceClockOutput(ID 4, NTSC, 1 line)",
        u"SetDeviceEthernet(ID 4, Off)",
        u"SetDeviceSRC(ID 4, On, On, On, On, On, On, On, On)",
        u"SetDeviceIDExtension(ID 4, Yes)",
        u"SetDevicePort(ID 4, Port 1, Z4)",
        u"SetDeviceRS485(ID 4, Port 1, Channel 1)",
        u"SetDeviceRS485(ID 1, Port 5, Channel 1)",           // port pair beyond the four
        u"SetDeviceRS485(ID 1, Port 5, ID 3, Port 2)",
        u"SetDeviceVideo(ID 4, Channel 1)",
        u"SetDeviceEmulationMode(ID 4, Yamaha, Channel 1, RS232, 0)",
        u"SetDeviceEmulationModeMap(ID 4, ID 1, ID 2, Bank 1)",
        u"SetDevicePortMADI(ID 4, MADI 1 IN, AES10-1991, 64)",
        u"SetDevicePortMADI(ID 3, MADI 9 IN, AES10-1991, 64)",  // beyond the 16 stream entries
        u"SetDevicePort(ID 1, Port 9, Z4)",                    // beyond the settable ports
        u"SetDeviceSlot(ID 4, Channel 1)",
        u"SetDeviceRS422(ID 25, Channel 1)",
        u"SetDeviceRS485Input(ID 4, Channel 1-4)",
        u"SetDeviceRS422Input(ID 4, Channel 1-4)",
        u"SetDeviceParent(ID 4, ID 1)",
        u"SetDeviceClockSource(ID 4, AES)",
        u"SetDeviceEthernetIP(ID 4, Manual, 1.2.3.4, 255.0.0.0, 00-00-00-00-00-01)",
        u"SetDeviceEthernetIP(Disabled, Manual, 1.2.3.4, 255.0.0.0, 00-00-00-00-00-01)",
        u"SetVideoChannelName(ID 4, Channel 1, \"x\")",
        u"SetAudioInputMap(ID 25, 3)",
        u"SetDevice(ID 25, KW57)",
    };
    // One snapshot serves the whole loop, because each line must leave the text exactly as it was.
    // Comparing the written network also shows a change that landed in some other slot.
    const std::u16string before = NetworkText(network);
    for (const char16_t* line : lines) {
        SCOPED_TRACE(Narrow(line));
        // The expected value is a false inside the optional, so the line has to reach execution
        // and be turned down there.
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(false));
        EXPECT_EQ(NetworkText(network), before);
    }
}

TEST_F(SetupCommandsTest, WithoutANetworkNothingApplies) {
    // A macro file's "macroconfiguration" block runs with the trigger setup only.
    ScriptContext triggersOnly;
    // The lines mix commands for the network as a whole with commands for one device, and both
    // kinds must answer false.
    for (const char16_t* line : {u"SetSystemSetup(1 Gb, 48 kHz, 32, On, Off)", u"SetConfigurationName(\"x\")",
                                 u"SetConnectionPoint(\"U07-1234\")", u"SetDevice(ID 1, KW57)",
                                 u"SetDeviceName(ID 1, \"x\")", u"SetAudioInputMap(ID 1, 2)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(triggersOnly, line), std::optional<bool>(false));
    }
}

// Old scripts holding these lines must still load and run, so the answer is true even where an
// argument names ID 25, which is outside the ring.
TEST_F(SetupCommandsTest, OldCommandsCompileAndDoNothing) {
    const std::u16string before = NetworkText(network);
    for (const char16_t* line :
         {u"SetGain(ID 1, In 3, -12 dB)", u"SetPh(ID 1, In 2, On)", u"SetStuderEmulationModeMap(Channel group 1, ID 2)",
          u"SetYamahaEmulationModeMap(ID 1, ID 2, Bank 3)", u"SetLawoEmulationModeMap(ID 2, ID 3, Bank 1)",
          u"SetSSLEmulationModeMap(Channel group 2, ID 25)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    }
    // Checked once after the loop, so a failure here does not tell which line made the change.
    EXPECT_EQ(NetworkText(network), before);
}

// No network is involved: the argument count, the kind of each argument and its value are judged
// while compiling. SetDeviceClock takes two to four arguments, so one and five are both refused. A
// slot number outside the ring is not a compile matter; it compiles and fails when executed.
TEST_F(SetupCommandsTest, BadArgumentsDoNotCompile) {
    for (const char16_t* line : {
             u"SetDevice(ID 1)",                                       // too few
             u"SetDevice(ID 1, KW57, KW57)",                           // too many
             u"SetDevice(ID 1, KW99)",                                 // no such model
             u"SetDevice(Channel 1, KW57)",
             u"SetSystemSetup(3 Gb, 48 kHz, 32, On, Off)",
             u"SetSystemSetup(1 Gb, 176 kHz, 32, On, Off)",
             u"SetDeviceClock(ID 1)",                                  // below the two optional
             u"SetDeviceClock(ID 1, 48 kHz, Auto, On, On)",
             u"SetDeviceEthernet(ID 1)",
             u"SetDevicePort(ID 1, Port 1)",
             u"SetDeviceRS485(ID 1, Port 1)",
             u"SetDeviceRS485(ID 1, Port 1, ID 2, Port 1, Port 1)",
             u"SetDeviceRS485(ID 1, Port 1, Channel 1, RS232)",
             u"SetDevicePortMADI(ID 1, MADI 1, AES10-1991, 64)",       // stream without direction
             u"SetDeviceSlot(ID 1)",
             u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 1, RS232)",  // gain offset missing
             u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 1, RS232, 0, On, On, On)",
             u"SetDeviceEmulationModeMap(ID 1, Channel group 1)",
             u"SetDeviceEthernetIP(ID 1, Manual, 1.2.3.256, 255.0.0.0, 00-00-00-00-00-01)",
             u"SetDeviceEthernetIP(ID 1, Manual, 1.2.3.4, 255.0.0.0, 00:00:00:00:00:01)",
             u"SetAudioInputMap(ID 1)",
             u"SetVideoChannelName(ID 1, In 1, \"x\")",
             u"SetNothing(ID 1)",
         }) {
        SCOPED_TRACE(Narrow(line));
        // A refused line is recognised by its missing command.
        EXPECT_FALSE(CompileLine(line).command);
    }
}

// ---- Version-dependent commands

TEST_F(SetupCommandsTest, AudioInputMapFollowsTheScriptVersion) {
    // The same three arguments mean different things by version. At kV110 the third is a channel
    // count, 24 / 8 = 3; at kV111 the second is stored as it stands, 16, and the third has no
    // effect. The two-argument line compiles at either version, so its refusal at kV110 happens
    // during execution. Versions 0 and 102000 match neither form, yet the line still answers true.
    struct Case {
        uint32_t version;
        const char16_t* line;
        std::optional<bool> result;
        uint8_t entry;  // of slot 2 afterwards
    } cases[] = {
        {kV110, u"SetAudioInputMap(ID 3, 16, 24)", true, 3},   // channels / 8
        {kV111, u"SetAudioInputMap(ID 3, 16, 24)", true, 16},
        {kV111, u"SetAudioInputMap(ID 3, 5)", true, 5},
        {kV110, u"SetAudioInputMap(ID 3, 16)", false, 0},      // the old form needs three
        {0, u"SetAudioInputMap(ID 3, 16, 24)", true, 0},       // a macro run: nothing
        {102000, u"SetAudioInputMap(ID 3, 16, 24)", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line) + " version " + std::to_string(c.version));
        CSiltaNetwork n;
        // Just slot 0 is filled, although the lines name ID 3: the map belongs to the network, so
        // its entry can be set without a device in that slot.
        ASSERT_TRUE(n.SetDevice(test::kRingNode, 0));
        ScriptContext ctx;
        ctx.network = &n;
        ctx.scriptVersion = c.version;
        EXPECT_EQ(ExecuteLine(ctx, c.line), c.result);
        // Entry 2 is ID 3. It starts at 0, so 0 also means that the line stored nothing.
        EXPECT_EQ(n.globalSetup.inputMap.entries[2], c.entry);
        // Every present device holds the network's map.
        EXPECT_EQ(n.GetDevice(0)->globalSetup.inputMap, n.globalSetup.inputMap);
    }
}

TEST_F(SetupCommandsTest, DeviceEthernetFollowsTheScriptVersion) {
    // At kV110 the first switch sets systemEthernet and an optional second one sets ethernet, so a
    // lone Off leaves ethernet at 1. At kV111 the first switch sets ethernet and systemEthernet is
    // left alone. Version 0 changes neither and still answers true.
    struct Case {
        uint32_t version;
        const char16_t* line;
        uint8_t systemEthernet, ethernet;
    } cases[] = {
        {kV110, u"SetDeviceEthernet(ID 1, Off, Off)", 0, 0},
        {kV110, u"SetDeviceEthernet(ID 1, Off)", 0, 1},
        {kV111, u"SetDeviceEthernet(ID 1, Off)", 1, 0},
        {kV111, u"SetDeviceEthernet(ID 1, On, Off)", 1, 1},  // the second switch is not used
        {0, u"SetDeviceEthernet(ID 1, Off, Off)", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line) + " version " + std::to_string(c.version));
        CSiltaNetwork n;
        ASSERT_TRUE(n.SetDevice(test::kRingNode, 0));
        // Starts at 1 so that a written 0 can be told from a field nobody touched.
        n.GetDevice(0)->globalSetup.system.systemEthernet = 1;
        ScriptContext ctx;
        ctx.network = &n;
        ctx.scriptVersion = c.version;
        EXPECT_EQ(ExecuteLine(ctx, c.line), std::optional<bool>(true));
        EXPECT_EQ(n.GetDevice(0)->globalSetup.system.systemEthernet, c.systemEthernet);
        EXPECT_EQ(n.GetDevice(0)->ethernet, c.ethernet);
    }
}

// ---- Connection point and devices

TEST_F(SetupCommandsTest, ConnectionPointReadsAndWritesBack) {
    struct Case {
        const char16_t* line;
        // The letter is stored in upper case, then the two digits, then the four-digit number
        // split by 200: 1234 = 6 * 200 + 34 gives 6 and 34, and 9999 = 49 * 200 + 199 gives 49 and
        // 199. In the byte form each group is one byte, so 065 is 'A' and a group of 256 makes the
        // whole point zero.
        CSiltaConnectionPoint point;
    } cases[] = {
        {u"SetConnectionPoint(\"U07-1234\")", {'U', 7, 6, 34}},
        {u"SetConnectionPoint(u07-1234)", {'U', 7, 6, 34}},       // as the writer's bare form reads
        {u"SetConnectionPoint(\"u7-1234\")", {0, 0, 0, 0}},       // seven characters
        {u"SetConnectionPoint(\"A99x9999\")", {'A', 99, 49, 199}},  // the separator is not looked at
        // The byte-by-byte form the writer gives points without a plain form; anything
        // else of its length is just another length.
        {u"SetConnectionPoint(\"#065.251.006.255\")", {'A', 251, 6, 255}},
        {u"SetConnectionPoint(#000.000.000.000)", {0, 0, 0, 0}},
        {u"SetConnectionPoint(\"#256.000.000.001\")", {0, 0, 0, 0}},
        {u"SetConnectionPoint(\"#065.251.006.25x\")", {0, 0, 0, 0}},
        {u"SetConnectionPoint(\"#065-251-006-255\")", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        // The point is stored on the network itself, so no device is placed.
        CSiltaNetwork n;
        ScriptContext ctx;
        ctx.network = &n;
        EXPECT_EQ(ExecuteLine(ctx, c.line), std::optional<bool>(true));
        EXPECT_EQ(n.connectionPoint, c.point);
        // Text that cannot be read still counts as a point: the line answers true, stores four
        // zeros and marks the point as present.
        EXPECT_EQ(n.connectionPointPresent, 1);
    }
    CSiltaNetwork n;
    ScriptContext ctx;
    ctx.network = &n;
    ASSERT_EQ(ExecuteLine(ctx, u"SetConnectionPoint(\"U07-1234\")"), std::optional<bool>(true));
    std::u16string written;
    n.WriteConnectionPointScript(written);
    // The writer puts the point without quotes, so the bare form in the table above has to stay
    // readable or saved scripts would not load their own point.
    EXPECT_NE(written.find(u"SetConnectionPoint(U07-1234);"), std::u16string::npos);
}

TEST_F(SetupCommandsTest, SetDeviceKeepsReplacesOrPlaces) {
    // The name serves as a marker: it survives if the device object stays and is gone once a new
    // one takes the slot.
    Dev(0).SetName(u"Kept");
    ASSERT_EQ(ExecuteLine(context, u"SetDevice(ID 1, KW57)"), std::optional<bool>(true));
    EXPECT_EQ(Dev(0).GetDeviceName(), u"Kept");  // same model: the device stays
    ASSERT_EQ(ExecuteLine(context, u"SetDevice(ID 1, Z4R-16 Mic in)"), std::optional<bool>(true));
    EXPECT_EQ(Dev(0).typeCode, test::kMicInputBox);
    EXPECT_TRUE(Dev(0).GetDeviceName().empty());
    // Changed after the fixture placed its devices, so a 4 in the new device's copy can only have
    // come from the network at the moment of placing.
    network.globalSetup.system.sampleRate = 4;
    ASSERT_EQ(ExecuteLine(context, u"SetDevice(ID 24, Q2R-8 Line out)"), std::optional<bool>(true));
    EXPECT_EQ(network.GetDevice(23)->typeCode, 31);
    EXPECT_EQ(network.GetDevice(23)->id, 23);
    EXPECT_EQ(network.GetDevice(23)->globalSetup.system.sampleRate, 4);
    // Four devices from the fixture plus the one in slot 23; replacing the device in slot 0 does
    // not add to the count.
    EXPECT_EQ(network.GetDeviceCount(), 5u);
}

TEST_F(SetupCommandsTest, OverlongNamesAreCutToWhatAWireStringCarries) {
    // The cut falls after 65534 units. That would keep the first half of the pair at index 65533
    // and lose its second half, so the first half goes as well and 65533 units remain.
    std::u16string longName(70000, u'n');
    longName[65533] = u'\xD83D';  // a pair across the limit is dropped whole
    longName[65534] = u'\xDE00';
    std::u16string line = u"SetDeviceName(ID 1, \"" + longName + u"\")";
    ASSERT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
    EXPECT_EQ(Dev(0).GetDeviceName(), std::u16string(65533, u'n'));
    CSiltaDataBuffer wire;
    // Writing the block is the reason for the cut: the shortened name has to fit into the
    // network's wire form.
    EXPECT_TRUE(network.WriteNetworkBlock(wire));
}

// ---- Emulation mode

TEST_F(SetupCommandsTest, EmulationModeAppliesEachValidField) {
    struct Case {
        const char16_t* line;
        CSiltaEmulationModeSetup expected;  // from a setup of brand 1, RS232, group 0, +3, both managed
    };
    // The connection and gain offset differ from what the lines ask for in most cases, so a kept
    // field and a changed one can be told apart. The two manage flags stay at their default of on.
    auto base = [] {
        CSiltaEmulationModeSetup s;
        s.brand = 1;
        s.connection = 3;
        s.channelGroup = 0;
        s.gainOffset = 3;
        return s;
    };
    // Changes a copy of the base, so a field the case does not mention is expected to keep its
    // base value.
    auto with = [&](auto change) {
        CSiltaEmulationModeSetup s = base();
        change(s);
        return s;
    };
    // Gain offsets of -15 are accepted and +16 is not; Channel 6 is refused while Channel 4 is
    // stored as 3. Siltavox is not taken as a brand here, so brand 1 stays while the same line's
    // gain and phantom flag still apply.
    const Case cases[] = {
        {u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 2, RS485 Port 3/4, -6, No, No)",
         with([](auto& s) { s.connection = 1, s.channelGroup = 1, s.gainOffset = -6, s.managePhantom = 0, s.managePad = 0; })},
        {u"SetDeviceEmulationMode(ID 1, Lawo, Off, Port MADI 2, 0)",
         with([](auto& s) { s.brand = 5, s.connection = 8, s.channelGroup = 255, s.gainOffset = 0; })},
        // Each invalid field keeps its value; the others still apply.
        {u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 6, RS232, 1)", with([](auto& s) { s.gainOffset = 1; })},
        {u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 4, RS232, +16)", with([](auto& s) { s.channelGroup = 3; })},
        {u"SetDeviceEmulationMode(ID 1, Siltavox, Channel 1, RS232, -15, Off)",
         with([](auto& s) { s.gainOffset = -15, s.managePhantom = 0; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        // The device is shared by all the cases, so its whole setup is put back before each line.
        Dev(0).emulation = base();
        EXPECT_EQ(ExecuteLine(context, c.line), std::optional<bool>(true));
        EXPECT_EQ(Dev(0).emulation, c.expected);
    }
}

TEST_F(SetupCommandsTest, EmulationMapRowsAreCheckedBeforeTheyChange) {
    // Channel group 3 and ID 3 both address row 2. None with Bank 8 stores 255 and still records
    // bank 7, whereas Disabled takes no bank and leaves 0. A bank, ID or group out of range leaves
    // the row alone, but the line answers true.
    struct Case {
        const char16_t* line;
        CSiltaEmulationMapEntry row2;  // row 2 afterwards, from (7, 5)
    } cases[] = {
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 3, ID 5, Bank 2)", {4, 1}},
        {u"SetDeviceEmulationModeMap(ID 1, ID 3, None, Bank 8)", {255, 7}},
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 3, Disabled)", {255, 0}},  // cleared
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 3, ID 5, Bank 9)", {7, 5}},
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 3, ID 25, Bank 1)", {7, 5}},
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 13, ID 5, Bank 1)", {7, 5}},
        {u"SetDeviceEmulationModeMap(ID 1, Channel group 13, Disabled)", {7, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        Dev(0).emulation = CSiltaEmulationModeSetup{};
        // A pair that no accepted line here produces, so an untouched row is recognisable.
        Dev(0).emulation.map[2] = {7, 5};
        const auto before = Dev(0).emulation;
        EXPECT_EQ(ExecuteLine(context, c.line), std::optional<bool>(true));
        EXPECT_EQ(Dev(0).emulation.map[2], c.row2);
        auto others = Dev(0).emulation;
        // With row 2 put back to its old value the setups must be equal, so a write to another row
        // or field would show.
        others.map[2] = before.map[2];
        EXPECT_EQ(others, before);
    }
}

// A recorded emulation command writes a line that reads back into the same setup.
TEST_F(SetupCommandsTest, RecordedEmulationLinesReadBack) {
    CSiltaEmulationModeSetup setup;
    setup.brand = 1;
    setup.connection = 2;
    setup.channelGroup = 2;
    setup.gainOffset = 7;
    setup.managePad = 0;
    CCmdSetDeviceEmulationMode mode;
    // Slot and settings are passed zero-based; the written line counts from 1, so slot 0 becomes
    // ID 1 and channelGroup 2 becomes Channel 3.
    mode.SetFromEmulationSetup(0, test::kRingNode, setup);
    std::u16string line;
    mode.WriteScript(line, &network);
    EXPECT_EQ(line, u"   SetDeviceEmulationMode(ID 1, Yamaha, Channel 3, RS485 Port 1/2, +7, Yes, No);\r\n");
    EXPECT_EQ(mode.GetTitle(), u"Set device emulation mode");
    EXPECT_EQ(mode.GetValueText(&network),
              u"Mode: Yamaha; Connection: RS485 Port 1/2; Channel: Channel 3; Gain offset: +7; Manage phantom: Yes; "
              u"Manage pad: No");
    Dev(0).SetName(u"FOH");
    EXPECT_EQ(mode.GetDeviceText(&network), u"ID 1 - FOH - KW57");
    // The name and model come from the network, so without one just the ID can be shown.
    EXPECT_EQ(mode.GetDeviceText(nullptr), u"ID 1");

    // Takes off the three leading spaces and the three closing characters, the semicolon and the
    // line break, which makes six in all.
    const std::u16string statement = line.substr(3, line.size() - 6);
    ASSERT_EQ(ExecuteLine(context, statement), std::optional<bool>(true));
    // Compares the whole setup. Dev(0) now has brand 1, which the map line below depends on for
    // its row numbering.
    EXPECT_EQ(Dev(0).emulation, setup);

    CCmdSetDeviceEmulationModeMap map;
    // Row 4 is shown as ID 5 and the entry (6, 2) as ID 7 with Bank 3.
    map.SetFromMapEntry(0, 4, CSiltaEmulationMapEntry{6, 2});
    line.clear();
    map.WriteScript(line, &network);  // brand 1 numbers its rows by console ID
    EXPECT_EQ(line, u"   SetDeviceEmulationModeMap(ID 1, ID 5, ID 7, Bank 3);\r\n");
    EXPECT_EQ(map.GetChannelText(&network), u"ID 5");
    // The brand is found through the network, so without it the row falls back to the general
    // channel group form.
    EXPECT_EQ(map.GetChannelText(nullptr), u"Channel group 5");
    EXPECT_EQ(map.GetValueText(&network), u"Siltavox: ID 7, Bank: 3");
    ASSERT_EQ(ExecuteLine(context, line.substr(3, line.size() - 6)), std::optional<bool>(true));
    EXPECT_EQ(Dev(0).emulation.map[4], (CSiltaEmulationMapEntry{6, 2}));

    CCmdSetDeviceEmulationModeMap clear;
    // A cleared row is written as Disabled without its bank. The bank 3 given here is therefore
    // lost, and reading the line back gives (255, 0).
    clear.SetFromMapEntry(0, 4, CSiltaEmulationMapEntry{255, 3});
    line.clear();
    clear.WriteScript(line, nullptr);
    EXPECT_EQ(line, u"   SetDeviceEmulationModeMap(ID 1, Channel group 5, Disabled);\r\n");
    EXPECT_EQ(clear.GetValueText(nullptr), u"Disabled");
    ASSERT_EQ(ExecuteLine(context, line.substr(3, line.size() - 6)), std::optional<bool>(true));
    EXPECT_EQ(Dev(0).emulation.map[4], (CSiltaEmulationMapEntry{255, 0}));
}

// A hand-written line without the manage flags is written back without them, so the
// saved macro does not start setting them.
TEST_F(SetupCommandsTest, EmulationLineKeepsItsArgumentCount) {
    const auto line = CompileLine(u"SetDeviceEmulationMode(ID 2, Lawo, Channel 1, Port MADI 1, 0)");
    // Must be fatal, because the command is dereferenced below.
    ASSERT_TRUE(line.command);
    std::u16string out;
    line.command->WriteScript(out, nullptr);
    // Five arguments in, five out: writing the flags' default values would turn them into settings
    // that overwrite the device's own when the macro runs.
    EXPECT_EQ(out, u"   SetDeviceEmulationMode(ID 2, Lawo, Channel 1, Port MADI 1, 0);\r\n");
}

}  // namespace
}  // namespace silta
