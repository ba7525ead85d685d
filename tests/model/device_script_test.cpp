// Script lines of the device base and the emulation-mode and Ethernet writers, written
// by hand from their format strings.

#include <string>

#include <gtest/gtest.h>

#include "model/device/device.h"
#include "model/device/device_script_lines.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::CTestDeviceModel;

using test::Narrow;

// Compares as narrow strings, so expected scripts can be written as plain literals.
#define EXPECT_SCRIPT(actual, expected) EXPECT_EQ(Narrow(actual), std::string(expected))

// Ids are stored from 0 and written from 1, so id 3 appears as ID 4. Quotes and backslashes each
// gain a backslash. The name ends in a backslash on purpose: unescaped, it would swallow the
// closing quote of the script string.
TEST(DeviceScript, NameLineEscapesQuotesAndBackslashes) {
    CTestDeviceModel device(16, 0, 0);  // neither emulation, MADI nor Ethernet lines
    device.SetDeviceId(3);
    std::u16string out;
    device.WriteDeviceScript(out);
    EXPECT_EQ(out, u"") << "no name, no line";

    device.SetName(u"Stage \"A\" \\ left\\");
    device.WriteDeviceScript(out);
    EXPECT_SCRIPT(out, "\r\n   SetDeviceName(ID 4, \"Stage \\\"A\\\" \\\\ left\\\\\");");
}

TEST(DeviceScript, DeviceLinesAddEmulationAndEthernetByType) {
    CTestDeviceModel device(119, 0, 0);  // emulation mode and the newer family
    device.SetDeviceId(0);
    // Entry 2 holding {5, 1} is written as group 3, ID 6, Bank 2, with 1 added to the index and to
    // both values. Only the map differs from the defaults, so no SetDeviceEmulationMode line
    // appears before it.
    device.emulation.map[2] = {5, 1};
    device.ethernetSetup.mode = 2;
    device.ethernetSetup.address = {10, 0, 0, 7};
    device.ethernetSetup.mac = {0x26, 0x61, 0xE5, 0x0A, 0xBC, 0x01};
    std::u16string out;
    device.WriteDeviceScript(out);
    EXPECT_SCRIPT(out,
                  "\r\n   //   Special mode setup"
                  "\r\n   SetDeviceEmulationModeMap(ID 1, Channel group 3, ID 6, Bank 2);"
                  "\r\n   //   Ethernet setup"
                  "\r\n   SetDeviceEthernetIP(ID 1, Manual, 10.0.0.7, 255.255.255.0, 26-61-e5-0a-bc-01);");
}

// The analog line is written for each input, even input 1, which was left untouched, while a name
// line needs a non-empty name. The last field, PAD, appears only for inputs that have one: In 1
// and In 3 end in two switches, In 2 and In 4 in one. A positive gain carries a plus sign and 0 is
// bare.
TEST(DeviceScript, InputLines) {
    CTestDeviceModel device(5, 4, 2);  // even inputs have PAD (connector 5)
    device.SetDeviceId(3);
    device.SetName(0, u"Kick");
    device.SetGain(0, 12);
    device.SetPhantom(0, 1);
    device.SetPad(0, 0);
    device.SetGain(2, 30);
    device.SetPad(2, 1);
    device.SetName(3, u"Vox \"1\"");
    device.SetGain(3, 5);
    std::u16string out;
    device.WriteInputChannelsScript(out);
    EXPECT_SCRIPT(out,
                  "\r\n   SetChannelName(ID 4, In 1, \"Kick\");"
                  "\r\n   SetChannelAnalogSettings(ID 4, In 1, +12 dB, On, Off);"
                  "\r\n   SetChannelAnalogSettings(ID 4, In 2, 0 dB, Off);"
                  "\r\n   SetChannelAnalogSettings(ID 4, In 3, +30 dB, Off, On);"
                  "\r\n   SetChannelName(ID 4, In 4, \"Vox \\\"1\\\"\");"
                  "\r\n   SetChannelAnalogSettings(ID 4, In 4, +5 dB, Off);");
}

// The device has one input, so channel 1 is the first output and is written as Out 1. Its source
// {2, 7} becomes ID 3, In 8. The second output keeps its default source, whose channel word 0xFFFF
// plus 1 gives 65536, so the addition must not wrap at 16 bits. The device part is written as
// None.
TEST(DeviceScript, OutputLinesWriteAnUnroutedOutputAsNone65536) {
    CTestDeviceModel device(5, 1, 2);
    device.SetDeviceId(3);
    device.SetName(1, u"Mon");
    device.SetGain(1, -6);
    device.SetSource(1, {2, 7});
    std::u16string out;
    device.WriteOutputChannelsScript(out);
    EXPECT_SCRIPT(out,
                  "\r\n   SetChannelName(ID 4, Out 1, \"Mon\");"
                  "\r\n   SetChannelAnalogSettings(ID 4, Out 1, -6 dB);"
                  "\r\n   SetChannelAudioOutputMap(ID 4, Out 1, ID 3, In 8);"
                  "\r\n   SetChannelAnalogSettings(ID 4, Out 2, 0 dB);"
                  "\r\n   SetChannelAudioOutputMap(ID 4, Out 2, None, In 65536);");
}

// An input gets a name line but no map line, while an output gets a map line whether or not it is
// routed. Channels and sources are stored from 0 and written from 1.
TEST(DeviceScript, VideoLines) {
    CTestDeviceModel device(68, 0, 0);  // 8 video channels
    device.SetDeviceId(1);
    auto& video = device.Video();
    ASSERT_TRUE(video.SetKind(0, kVideoKindInput));
    ASSERT_TRUE(video.SetName(0, u"Cam 1"));
    ASSERT_TRUE(video.SetKind(1, kVideoKindOutput));
    ASSERT_TRUE(video.SetSource(1, 0));
    ASSERT_TRUE(video.SetName(1, u"Out\\"));
    ASSERT_TRUE(video.SetKind(2, kVideoKindOutput2));  // unrouted: written as "Disabled"
    ASSERT_TRUE(video.SetKind(3, kVideoKindOutput2));
    // Written as Channel 6 although index 5 is made an output below: the writer doesn't check that
    // a source is an input.
    ASSERT_TRUE(video.SetSource(3, 5));
    // The device's 16-bit unrouted word routes nothing: "Disabled". A source one past the
    // last channel is written as the device holds it, which reads back the same.
    for (const auto& [ch, source] : {std::pair{4, 0xFFFF}, std::pair{5, 80}}) {
        ASSERT_TRUE(video.SetKind(ch, kVideoKindOutput));
        // Source 80 becomes Channel 81, while 0xFFFF is recognised as unrouted before 1 is added.
        ASSERT_TRUE(video.SetSource(ch, source));
    }
    // The name is accepted by the video set, but the type has 8 channels, so the writer stops
    // before index 9 and no line is expected for it.
    ASSERT_TRUE(video.SetName(9, u"beyond the type's channels"));
    std::u16string out;
    device.WriteVideoChannelsScript(out);
    EXPECT_SCRIPT(out,
                  "\r\n   SetVideoChannelName(ID 2, Channel 1, \"Cam 1\");"
                  "\r\n   SetVideoChannelName(ID 2, Channel 2, \"Out\\\\\");"
                  "\r\n   SetVideoChannelOutputMap(ID 2, Channel 2, Channel 1);"
                  "\r\n   SetVideoChannelOutputMap(ID 2, Channel 3, Disabled);"
                  "\r\n   SetVideoChannelOutputMap(ID 2, Channel 4, Channel 6);"
                  "\r\n   SetVideoChannelOutputMap(ID 2, Channel 5, Disabled);"
                  "\r\n   SetVideoChannelOutputMap(ID 2, Channel 6, Channel 81);");
}

struct EmulationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything. Each edit
    // starts from a default setup, and the expected text shows the effect of that edit alone.
    void (*edit)(CSiltaEmulationModeSetup&);
    const char* expected;
};

class EmulationLines : public ::testing::TestWithParam<EmulationCase> {};

TEST_P(EmulationLines, Golden) {
    CSiltaEmulationModeSetup setup;
    GetParam().edit(setup);
    std::u16string out;
    // The 4 is the device id counted from 0, which the expected lines show as ID 5.
    WriteEmulationModeScript(out, setup, 4, 5);
    EXPECT_SCRIPT(out, GetParam().expected);
}

// A map entry by itself writes only its map line, even when it holds {0, 0}. Changing any of the
// settings used here writes the mode line with its full list of fields, defaults included. An
// offset is signed when positive or negative and bare when 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmulationLines,
    ::testing::Values(
        EmulationCase{"defaults_write_nothing", [](CSiltaEmulationModeSetup&) {}, ""},
        EmulationCase{"defaults_with_one_entry",
                      [](CSiltaEmulationModeSetup& s) { s.map[0] = {0, 0}; },
                      "\r\n   //   Special mode setup"
                      "\r\n   SetDeviceEmulationModeMap(ID 5, Channel group 1, ID 1, Bank 1);"},
        EmulationCase{"positive_offset_and_brand_1_rows",
                      [](CSiltaEmulationModeSetup& s) {
                          // The brand also changes how map rows are labelled: under brand 1, row
                          // 11 is written as ID 12, where the default brand would write a channel
                          // group.
                          s.brand = 1;
                          // Channel groups count from 0, so 1 is written as Channel 2. A setup
                          // that leaves the group alone writes Off.
                          s.channelGroup = 1;
                          s.connection = 3;
                          s.gainOffset = 5;
                          // PAD is the last field and phantom the one before it, so this gives
                          // "Yes, No", while clearing managePhantom in the last case gives "No,
                          // Yes".
                          s.managePad = 0;
                          s.map[11] = {23, 7};
                      },
                      "\r\n   //   Special mode setup"
                      "\r\n   SetDeviceEmulationMode(ID 5, Yamaha, Channel 2, RS232, +5, Yes, No);"
                      "\r\n   SetDeviceEmulationModeMap(ID 5, ID 12, ID 24, Bank 8);"},
        EmulationCase{"negative_offset",
                      [](CSiltaEmulationModeSetup& s) { s.gainOffset = -3; },
                      "\r\n   //   Special mode setup"
                      "\r\n   SetDeviceEmulationMode(ID 5, Siltavox, Off, None, -3, Yes, Yes);"},
        EmulationCase{"zero_offset_is_bare",
                      [](CSiltaEmulationModeSetup& s) {
                          s.managePhantom = 0;
                          s.channelGroup = 3;
                      },
                      "\r\n   //   Special mode setup"
                      "\r\n   SetDeviceEmulationMode(ID 5, Siltavox, Channel 4, None, 0, No, Yes);"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mode without a name is written as Undefined rather than dropping the line, and id 255 becomes
// None instead of ID 256. MAC bytes keep two digits, so 0x01 is "01". The address and mask come
// from the default setup.
TEST(EthernetLines, UndefinedModeAndLowerCaseMac) {
    CSiltaEthernetSetup setup;
    setup.mode = 7;
    setup.mac = {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0xFF};
    std::u16string out;
    WriteEthernetIPScript(setup, out, 255);
    EXPECT_SCRIPT(out,
                  "\r\n   //   Ethernet setup"
                  "\r\n   SetDeviceEthernetIP(None, Undefined, 192.168.0.0, 255.255.255.0, ab-cd-ef-01-23-ff);");
}

}  // namespace
}  // namespace silta
