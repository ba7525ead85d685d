// Client-only commands: the records they fill, the calls they make on the console
// window (through a recording fake), and the trigger byte sequences.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "model/network/network.h"
#include "script/commands/trigger_byte_sequence.h"
#include "script/framework/window_services.h"

namespace silta {
namespace {

using test::ExecuteLine;
using test::Narrow;

// Test double for the window side of the commands. Meters and macro buttons are appended in call
// order, so a test can count and compare them field by field, while trigger text goes on to the
// shared parser unless a test asks for a failure.
class FakeWindow : public ISiltaScriptWindowServices {
public:
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override { meters.push_back(meter); }
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override { buttons.push_back(button); }
    // The call is counted before the outcome is chosen, so refused parses count too;
    // RefusedSequenceKeepsTheStoredOne needs that for its total of 2.
    bool ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) override {
        ++parses;
        if (scribbleAndFail) {
            // A careless service that writes into the entry before it fails.
            entry.sequence.fill(0xEE);
            // Eight is the full length of a sequence. A command that let this service write
            // straight into its stored entry would end up with eight 0xEE bytes there.
            entry.count = 8;
            return false;
        }
        return ParseTriggerByteSequenceText(entry, text);
    }
    // The two system colours differ, so DeviceColours can tell which one was filled in. Each has
    // three equal colour bytes, so swapping red and blue does not change it.
    uint32_t GetButtonFaceColor() const override { return 0x00C0C0C0; }
    uint32_t GetButtonTextColor() const override { return 0x00101010; }

    std::vector<FloatingMeterFromScript> meters;
    std::vector<MacroButtonFromScript> buttons;
    int parses = 0;
    bool scribbleAndFail = false;
};

class ClientCommandsTest : public ::testing::Test {
protected:
    // The context only points at the fixture's records, so a test reads the effect of a command
    // straight from the members. GoogleTest builds a new fixture for each test, so no record
    // carries over from one test to the next.
    void SetUp() override {
        context.network = &network;
        context.autocalibrateSetup = &autocalibrate;
        context.deviceColors = &colors;
        context.triggerSetup = &triggers;
        context.windowServices = &window;
    }

    CSiltaNetwork network;
    CSiltaAutocalibrateSetup autocalibrate;
    CSiltaDeviceColorTable colors{};
    CSiltaTriggerSetup triggers;
    FakeWindow window;
    ScriptContext context;
};

TEST_F(ClientCommandsTest, FloatingMeterReachesTheWindow) {
    ASSERT_EQ(ExecuteLine(context, u"SetFloatLevelMeter(ID 2, Out 3, 10, 20, 300, 400, -1, -2, 5)"),
              std::optional<bool>(true));
    // The highest ID that is accepted, and the only line here with the optional tenth argument.
    ASSERT_EQ(ExecuteLine(context, u"SetFloatLevelMeter(ID 24, In 1, 0, 0, 10, 10, 0, 0, 1, 7)"),
              std::optional<bool>(true));
    ASSERT_EQ(window.meters.size(), 2u);
    // Script numbers start at one and the record's at zero: ID 2 becomes slot 1 and Out 3 becomes
    // channel 2, with false for an output. The next six numbers fill the inner braces in the order
    // written, 5 follows, and the omitted last argument arrives as -1.
    EXPECT_EQ(window.meters[0], (FloatingMeterFromScript{1, 2, false, {10, 20, 300, 400, -1, -2}, 5, -1}));
    EXPECT_EQ(window.meters[1], (FloatingMeterFromScript{23, 0, true, {0, 0, 10, 10, 0, 0}, 1, 7}));
    // A meter for no ring slot opens nothing.
    EXPECT_EQ(ExecuteLine(context, u"SetFloatLevelMeter(ID 25, In 1, 0, 0, 10, 10, 0, 0, 1)"),
              std::optional<bool>(false));
    // None is refused in the same way as ID 25, which would be slot 24, one past the last. The
    // count below shows that neither call reached the window before the command returned false.
    EXPECT_EQ(ExecuteLine(context, u"SetFloatLevelMeter(None, In 1, 0, 0, 10, 10, 0, 0, 1)"),
              std::optional<bool>(false));
    EXPECT_EQ(window.meters.size(), 2u);
}

TEST_F(ClientCommandsTest, MacroButtonReachesTheWindow) {
    ASSERT_EQ(ExecuteLine(context,
                          u"SetFloatMacroButton(3, 0xff8000, 0x0000ff, 12, 5, 6, 105, 56, -32000, -32000, 1, Yes)"),
              std::optional<bool>(true));
    // Button 40 is the upper limit. Default stands for the first colour and the font size, while
    // the second colour is a number, so the two flags can be checked apart from it.
    ASSERT_EQ(ExecuteLine(context, u"SetFloatMacroButton(40, Default, 0x00ff00, Default, 0, 0, 1, 1, 0, 0, 0, No)"),
              std::optional<bool>(true));
    ASSERT_EQ(window.buttons.size(), 2u);
    // Button 3 becomes index 2, and Yes becomes true. 0xff8000 stays 0xFF8000: unlike the device
    // colours, these are passed on without swapping bytes. The two closing false values say that
    // neither the first colour nor the font size was Default.
    EXPECT_EQ(window.buttons[0],
              (MacroButtonFromScript{2, 0xFF8000, 0x0000FF, 12, {5, 6, 105, 56, -32000, -32000}, 1, true, false, false}));
    // "default" first: both colours stay at their defaults, the second colour's own
    // flag is not passed.
    EXPECT_TRUE(window.buttons[1].firstColorDefault);
    EXPECT_TRUE(window.buttons[1].fontSizeDefault);
    EXPECT_EQ(window.buttons[1].macroIndex, 39u);
    // The numbers just outside 1 to 40 on both sides. The rest of each line is valid, so the
    // button number alone causes the refusal.
    for (const char16_t* line : {u"SetFloatMacroButton(0, Default, Default, 8, 0, 0, 1, 1, 0, 0, 0, No)",
                                 u"SetFloatMacroButton(41, Default, Default, 8, 0, 0, 1, 1, 0, 0, 0, No)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(false));
    }
    EXPECT_EQ(window.buttons.size(), 2u);
}

TEST_F(ClientCommandsTest, MatrixVisibilityOnlyAdds) {
    // Starting from a cleared matrix makes the exact comparison below depend on the two commands
    // alone, whatever a new network holds.
    network.ClearMatrixVisibility();
    ASSERT_EQ(ExecuteLine(context, u"SetMatrixVisibility(ID 2, ID 5)"), std::optional<bool>(true));
    ASSERT_EQ(ExecuteLine(context, u"SetMatrixVisibility(ID 2, ID 24)"), std::optional<bool>(true));
    // ID 2 selects row 1, and the other device becomes a bit: ID 5 is bit 4 and ID 24 is bit 23,
    // giving 0x00800010. The first bit is still there after the second command, so a command has
    // to OR its bit in, not assign the row.
    EXPECT_EQ(network.matrixVisibility[1], (1u << 4) | (1u << 23));
    const auto before = network.matrixVisibility;
    // A bad device on either side is ignored but still returns true, unlike the meter and button
    // commands, which return false. Comparing the whole matrix also catches a bit set in some
    // other row.
    for (const char16_t* line : {u"SetMatrixVisibility(ID 25, ID 1)", u"SetMatrixVisibility(ID 1, ID 25)",
                                 u"SetMatrixVisibility(None, ID 1)", u"SetMatrixVisibility(ID 1, Disabled)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(true));
        EXPECT_EQ(network.matrixVisibility, before);
    }
}

TEST_F(ClientCommandsTest, Autocalibration) {
    ASSERT_EQ(ExecuteLine(context, u"SetAutocalibrateParameters(-6 dB, -40 dBFS, 20 sec, 3 dB)"),
              std::optional<bool>(true));
    // The field is compared as an unsigned value, so -6 shows as 2^32 - 6, or 4294967290.
    EXPECT_EQ(autocalibrate.headroom, 0xFFFFFFFAu);  // sign-extended
    EXPECT_EQ(autocalibrate.ignorePeaksThreshold, -40);
    EXPECT_EQ(autocalibrate.updatePeriod, 20u);
    EXPECT_EQ(autocalibrate.gainDecrease, 3u);
    // ID 3 goes to index 2. The range is stored as the text between the quotes, blank included,
    // not as a list of channel numbers.
    ASSERT_EQ(ExecuteLine(context, u"SetAutocalibrateRange(ID 3, \"1-8, 12\")"), std::optional<bool>(true));
    EXPECT_EQ(autocalibrate.ranges[2], u"1-8, 12");
    const auto before = autocalibrate;
    // ID 25 has no range to store, yet the command returns true. The whole record is compared, so
    // a write past or into another device's range would show.
    EXPECT_EQ(ExecuteLine(context, u"SetAutocalibrateRange(ID 25, \"1\")"), std::optional<bool>(true));
    EXPECT_EQ(autocalibrate, before);
}

// The steps build on one another: each expected entry is the state of ID 2 after all the lines so
// far, so they can't be reordered or run singly.
TEST_F(ClientCommandsTest, DeviceColours) {
    struct Step {
        const char16_t* line;
        // The fields are the text colour, the background colour and a flag that is 1 while the
        // defaults apply. Colours are stored with red in the low byte, so 0xff0000 in a line
        // becomes 0x000000FF here.
        CSiltaDeviceColor entry;  // of slot 1 afterwards
    } steps[] = {
        // Leaving the defaults: the other colour becomes the system's.
        {u"SetDeviceTextColor(ID 2, 0xff0000)", {0x000000FF, 0x00C0C0C0, 0}},
        {u"SetDeviceBackgroundColor(ID 2, 0x00ff00)", {0x000000FF, 0x0000FF00, 0}},
        // Back to the defaults: the stored colours stay.
        {u"SetDeviceTextColor(ID 2, Default)", {0x000000FF, 0x0000FF00, 1}},
        {u"SetDeviceBackgroundColor(ID 2, 0x0000ff)", {0x00101010, 0x00FF0000, 0}},
        {u"SetDeviceBackgroundColor(ID 2, Default)", {0x00101010, 0x00FF0000, 1}},
        {u"SetDeviceTextColor(ID 25, 0x123456)", {0x00101010, 0x00FF0000, 1}},
    };
    // A system colour is filled in only when the flag goes from 1 to 0. Step two finds it at 0 and
    // keeps the red text; step three sets it to 1, so step four replaces that red with 0x00101010.
    // The last line names ID 25, returns true and leaves this entry alone.
    for (const Step& s : steps) {
        SCOPED_TRACE(Narrow(s.line));
        EXPECT_EQ(ExecuteLine(context, s.line), std::optional<bool>(true));
        EXPECT_EQ(colors[1], s.entry);
    }
}

TEST_F(ClientCommandsTest, Triggers) {
    // Both ends of both ranges: triggers 1 to 40 become entries 0 to 39, and programs 1 to 128
    // become 0 to 127.
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerMIDI(1, Program 1)"), std::optional<bool>(true));
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerMIDI(40, Program 128)"), std::optional<bool>(true));
    EXPECT_EQ(triggers.entries[0].program, 0);
    EXPECT_EQ(triggers.entries[39].program, 127);
    // In this command the groups stand without blanks between them, and they still come out as two
    // separate bytes.
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerRS232(5, 0x0d0x0a)"), std::optional<bool>(true));
    EXPECT_EQ(triggers.entries[4].count, 2u);
    EXPECT_EQ(triggers.entries[4].sequence[0], 0x0D);
    EXPECT_EQ(triggers.entries[4].sequence[1], 0x0A);
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerInterfaceRS232(COM3, 19200, On)"), std::optional<bool>(true));
    EXPECT_EQ(triggers.rs232Port, u"COM3");
    EXPECT_EQ(triggers.baudRate, 19200u);
    EXPECT_EQ(triggers.rs232Enabled, 1);
    // The device name keeps its blanks but loses the quotes, and Channel 10 is stored as 9. Yes
    // gives the same 1 as On does for the serial port above.
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerInterfaceMIDI(\"USB Keys 2\", Channel 10, Yes)"),
              std::optional<bool>(true));
    EXPECT_EQ(triggers.midiDevice, u"USB Keys 2");
    EXPECT_EQ(triggers.midiChannel, 9u);
    EXPECT_EQ(triggers.midiEnabled, 1);

    // Taken after the accepted lines, so the refused ones run against filled entries. The
    // nine-group line aims at trigger 5, which must keep its two bytes.
    const CSiltaTriggerSetup before = triggers;
    for (const char16_t* line : {u"SetTriggerMIDI(0, Program 1)", u"SetTriggerMIDI(41, Program 1)",
                                 u"SetTriggerRS232(0, 0x01)", u"SetTriggerRS232(41, 0x01)",
                                 // nine groups: more than a sequence holds
                                 u"SetTriggerRS232(5, 0x010x020x030x040x050x060x070x080x09)"}) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(context, line), std::optional<bool>(false));
        EXPECT_EQ(triggers, before);
    }
}

// A refused sequence leaves the stored one whole, whatever the service wrote meanwhile.
TEST_F(ClientCommandsTest, RefusedSequenceKeepsTheStoredOne) {
    ASSERT_EQ(ExecuteLine(context, u"SetTriggerRS232(7, 0x1b0x5b0x41)"), std::optional<bool>(true));
    const CSiltaTriggerEntry stored = triggers.entries[6];
    // From here on the service fills the entry it is given and then fails. The stored bytes
    // survive only if the command hands over a copy, or puts the old entry back.
    window.scribbleAndFail = true;
    EXPECT_EQ(ExecuteLine(context, u"SetTriggerRS232(7, 0x01)"), std::optional<bool>(false));
    EXPECT_EQ(triggers.entries[6], stored);
    // One accepted and one refused parse. The second count shows that the refusal came from the
    // service and not from an earlier check in the command.
    EXPECT_EQ(window.parses, 2);
}

TEST_F(ClientCommandsTest, MissingRecordChangesNothing) {
    const char16_t* lines[] = {
        u"SetFloatLevelMeter(ID 1, In 1, 0, 0, 10, 10, 0, 0, 1)",
        u"SetMatrixVisibility(ID 1, ID 2)",
        u"SetAutocalibrateParameters(-6 dB, -40 dBFS, 20 sec, 3 dB)",
        u"SetAutocalibrateRange(ID 1, \"1\")",
        u"SetDeviceTextColor(ID 1, 0x010203)",
        u"SetDeviceBackgroundColor(ID 1, Default)",
        u"SetFloatMacroButton(1, Default, Default, 8, 0, 0, 1, 1, 0, 0, 0, No)",
        u"SetTriggerMIDI(1, Program 1)",
        u"SetTriggerInterfaceRS232(COM1, 9600, On)",
        u"SetTriggerRS232(1, 0x01)",
        u"SetTriggerInterfaceMIDI(\"x\", Channel 1, On)",
    };
    // None of the fixture's pointers are set here. The lines are otherwise valid, so false is due
    // to the missing record. That differs from the matrix, range and colour commands above, which
    // return true when only the ID is out of range.
    ScriptContext empty;
    for (const char16_t* line : lines) {
        SCOPED_TRACE(Narrow(line));
        EXPECT_EQ(ExecuteLine(empty, line), std::optional<bool>(false));
    }
    EXPECT_TRUE(window.meters.empty());
    EXPECT_TRUE(window.buttons.empty());
}

// No line of their own: a hand-written one in a macro is written back as it was read.
TEST_F(ClientCommandsTest, ClientOnlyCommandsWriteTheirStatementBack) {
    // The statement comes back in lower case with no blank inside a value, so "ID 1" turns into
    // "id1". It is indented by three blanks and ends in a semicolon and CRLF.
    const struct {
        const char16_t* line;
        const char16_t* written;
    } cases[] = {
        {u"SetMatrixVisibility(ID 1, ID 2)", u"   SetMatrixVisibility(id1, id2);\r\n"},
        {u"SetTriggerMIDI(1, Program 1)", u"   SetTriggerMIDI(1, program1);\r\n"},
        {u"SetDeviceTextColor(ID 1, Default)", u"   SetDeviceTextColor(id1, default);\r\n"},
    };
    for (const auto& c : cases) {
        const char16_t* line = c.line;
        SCOPED_TRACE(Narrow(line));
        const auto compiled = test::CompileLine(line);
        ASSERT_TRUE(compiled.command);
        std::u16string out;
        compiled.command->WriteScript(out, &network);
        EXPECT_EQ(out, c.written);
        EXPECT_EQ(compiled.command->GetTitle(), u"");
        // The device text is None even though each of these lines names an ID or a trigger.
        EXPECT_EQ(compiled.command->GetDeviceText(&network), u"None");
    }
}

// ---- The byte-sequence rule

TEST(TriggerByteSequence, Forms) {
    // A group is 0x with one or two hex digits, and only blanks may separate groups here: a comma
    // or a tab is refused. Empty text is accepted and yields no bytes, while a ninth group fails
    // the whole text.
    struct Case {
        const char16_t* text;
        bool ok;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {u"0x1b 0x5b 0x41", true, {0x1B, 0x5B, 0x41}},
        {u"  0X1B   0x2 ", true, {0x1B, 0x02}},  // trimmed, lower-cased, blanks repeated
        {u"", true, {}},
        {u"0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08", true, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09", false, {}},
        {u"0x1g", false, {}},
        {u"1b", false, {}},
        {u"0x", false, {}},
        {u"0x123", false, {}},
        {u"0x01,0x02", false, {}},
        {u"0x01\t0x02", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        CSiltaTriggerEntry entry;
        // Filling the entry beforehand makes both outcomes visible: the empty text has to bring
        // the count from 3 down to 0, and a refused text has to leave the nines and the 3 alone.
        entry.sequence = {9, 9, 9, 9, 9, 9, 9, 9};
        entry.count = 3;
        const CSiltaTriggerEntry before = entry;
        EXPECT_EQ(ParseTriggerByteSequenceText(entry, c.text), c.ok);
        if (!c.ok) {
            EXPECT_EQ(entry, before);  // nothing half-written
            continue;
        }
        // Only the bytes in use are compared; the test says nothing about what lies beyond the
        // count.
        ASSERT_EQ(entry.count, c.bytes.size());
        for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(entry.sequence[i], c.bytes[i]);
    }
    CSiltaTriggerEntry entry;
    ASSERT_TRUE(ParseTriggerByteSequenceText(entry, u"0x01 0x02"));
    const CSiltaTriggerEntry before = entry;
    // The entry must still hold 01 02, so the parser may not store any group until the entire text
    // has been accepted.
    EXPECT_FALSE(ParseTriggerByteSequenceText(entry, u"0x07 0x08 zz"));  // fails after two good groups
    EXPECT_EQ(entry, before);
}

// Two lower-case digits per byte, one blank between, only the bytes in use; what is
// written parses back to the same entry.
TEST(TriggerByteSequence, FormatsWhatParsesBack) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char16_t* text;
    } cases[] = {
        {{0x01, 0xFF}, u"0x01 0xff"},
        {{}, u""},
        {{0xAB, 0, 0x7F, 0x10, 1, 2, 3, 0xC0}, u"0xab 0x00 0x7f 0x10 0x01 0x02 0x03 0xc0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text));
        CSiltaTriggerEntry entry;
        // The nines lie beyond the bytes in use. For 01 FF, a formatter that ignored the count
        // would add six groups of 0x09 to the text.
        entry.sequence = {9, 9, 9, 9, 9, 9, 9, 9};
        std::copy(c.bytes.begin(), c.bytes.end(), entry.sequence.begin());
        entry.count = uint32_t(c.bytes.size());
        EXPECT_EQ(FormatTriggerByteSequence(entry), c.text);
        CSiltaTriggerEntry back;
        ASSERT_TRUE(ParseTriggerByteSequenceText(back, FormatTriggerByteSequence(entry)));
        EXPECT_EQ(back.count, entry.count);
        // Comparing whole entries would not do, because the source still has nines past its count
        // and the parsed entry need not.
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), back.sequence.begin()));
    }
}

}  // namespace
}  // namespace silta
