// The card satellites and TP card-port models: the Z4 boxes and Z4R satellites (one
// fixed card), the Q2R satellites (a fixed 8-channel set) and the Z4R-TP family (three
// ports that follow the module codes): layouts per catalogue row, mapping invariants,
// port rules and the device block of the script.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/models/q2r.h"
#include "model/models/z4.h"
#include "model/models/z4_rtp.h"
#include "model/text/script_format.h"
#include "tests/support/bytes.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

using Z4Maker = std::function<std::unique_ptr<CSiltaDevice>()>;

// Returns a captureless lambda, so devices of unrelated concrete classes fit one table column.
// Each call builds a new T, handed out as a CSiltaDevice pointer, so a test that changes a device
// can't spoil the row for a later test.
template <class T>
Z4Maker Z4Make() {
    return [] { return std::make_unique<T>(); };
}

// ---- Z4 boxes and Z4R satellites.

struct Z4Row {
    // Expected typeCode of the device that make builds; it also names the row in failure messages.
    DeviceTypeCode type;
    Z4Maker make;
    CSiltaModuleCode box;   // module code passed by the catalogue
    // The two counts add up to 16 in each row, because one card fills all the channels. A zero
    // also switches off the matching first-channel check in the test below.
    int inputs, outputs;
    // The -1 is a table marker for a side the card lacks, not a value the device is expected to
    // return.
    int firstInput;         // channel of input 0, or -1
    int firstOutput;        // channel of output 0, or -1
    // For a card with inputs this is the connector of the half holding them: type 12 has its
    // inputs from channel 8, so the expected 1 is read there. Cards with outputs alone are probed
    // at channel 0, which gives 2 for type 14.
    int connectorIn0;       // connector kind of channel firstInput (or of 0)
};

// Transcribed from the catalogue and the card-port layout and connector tables.
const std::vector<Z4Row>& Z4Rows() {
    // Built on first use and kept until exit, so the returned reference stays valid. Rows 12 and
    // 13 are the two where the inputs sit in the upper half: output 0 is channel 0 and input 0 is
    // channel 8. The other mixed rows, 21, 23 and 25, have input 0 on channel 0 and output 0 on
    // channel 8.
    static const std::vector<Z4Row> rows{
        {10, Z4Make<CSiltaDeviceZ4_16In>(), {1, 0}, 16, 0, 0, -1, 1},
        {11, Z4Make<CSiltaDeviceZ4P_16In>(), {2, 0}, 16, 0, 0, -1, 3},
        {12, Z4Make<CSiltaDeviceZ4_8_8>(), {1, 3}, 8, 8, 8, 0, 1},  // outputs first
        {13, Z4Make<CSiltaDeviceZ4P_8_8>(), {2, 3}, 8, 8, 8, 0, 3},
        {14, Z4Make<CSiltaDeviceZ4_16Out>(), {1, 1}, 0, 16, -1, 0, 2},
        {18, Z4Make<CSiltaDeviceZ4R_16MicIn>(), {7, 0}, 16, 0, 0, -1, 5},
        {19, Z4Make<CSiltaDeviceZ4R_8DualMic>(), {8, 0}, 16, 0, 0, -1, 5},
        {20, Z4Make<CSiltaDeviceZ4R_8MicIn_8LineIn>(), {9, 0}, 16, 0, 0, -1, 5},
        {21, Z4Make<CSiltaDeviceZ4R_8MicIn_8LineOut>(), {10, 2}, 8, 8, 0, 8, 5},
        {22, Z4Make<CSiltaDeviceZ4R_16LineIn>(), {11, 0}, 16, 0, 0, -1, 6},
        {23, Z4Make<CSiltaDeviceZ4R_8LineIn_8LineOut>(), {12, 2}, 8, 8, 0, 8, 6},
        {24, Z4Make<CSiltaDeviceZ4R_16LineOut>(), {13, 1}, 0, 16, -1, 0, 7},
        {25, Z4Make<CSiltaDeviceZ4R_16AES>(), {3, 2}, 8, 8, 0, 8, 0},
        {26, Z4Make<CSiltaDeviceZ4R_8AES_8MicIn>(), {4, 0}, 16, 0, 0, -1, 0},
        {27, Z4Make<CSiltaDeviceZ4R_8AES_8LineIn>(), {5, 0}, 16, 0, 0, -1, 0},
        {28, Z4Make<CSiltaDeviceZ4R_8AES_8LineOut>(), {6, 1}, 0, 16, -1, 0, 0},
    };
    return rows;
}

TEST(Z4ModelTest, EveryRowIsLaidOutFromItsOwnCard) {
    for (const auto& row : Z4Rows()) {
        // Adds the type to any failure in this pass; without it a failed count would not tell
        // which row it came from.
        SCOPED_TRACE(int{row.type});
        auto d = row.make();
        // GetBoxModuleCode is reached through CSiltaDeviceZ4, not the base pointer. A cast to a
        // reference throws when the class doesn't match, so a model with the wrong base fails the
        // test here instead of giving a null pointer.
        auto& z4 = dynamic_cast<CSiltaDeviceZ4&>(*d);
        EXPECT_EQ(d->typeCode, row.type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(z4.GetBoxModuleCode(), row.box);
        EXPECT_EQ(d->GetChannelCount(0), 16u);
        EXPECT_EQ(d->GetInputCount(0), uint32_t(row.inputs));
        EXPECT_EQ(d->GetOutputCount(0), uint32_t(row.outputs));
        // Skipped for cards without inputs, whose firstInput of -1 must not be compared with what
        // the device returns for an input it doesn't have.
        if (row.inputs) {
            EXPECT_EQ(d->InputToChannel(0), row.firstInput);
        }
        if (row.outputs) {
            EXPECT_EQ(d->OutputToChannel(0), row.firstOutput);
        }
        EXPECT_EQ(d->GetConnectorKind(row.inputs ? row.firstInput : 0), row.connectorIn0);
        EXPECT_EQ(d->GetPortCount(), 2);
        // The settings' module codes stay at their defaults: they are the slots the box
        // reports, not its card.
        EXPECT_EQ(d->modules[0], (CSiltaModuleCode{0, 2}));
        // Channels run from 0 to 15, so the number handed in as the "no such input or output"
        // answer is 16, one past the last channel.
        EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = 16, .outputSentinel = 16}));
    }
}

TEST(Z4ModelTest, ConnectorKindsFollowTheCardHalves) {
    // Kinds that differ between the two halves of the card.
    struct Case {
        Z4Maker make;
        int low, high;
    };
    // Channel 3 stands for the lower eight channels and channel 12 for the upper eight. The kinds
    // in the row comments are module kinds from the box code; low and high are connector kinds, a
    // separate numbering.
    const std::vector<Case> cases{
        {Z4Make<CSiltaDeviceZ4R_8MicIn_8LineIn>(), 5, 6},   // kind 9
        {Z4Make<CSiltaDeviceZ4R_8MicIn_8LineOut>(), 5, 7},  // kind 10, outputs high
        {Z4Make<CSiltaDeviceZ4R_8AES_8MicIn>(), 0, 5},      // kind 4, layout 0
        {Z4Make<CSiltaDeviceZ4R_8AES_8LineOut>(), 0, 7},    // kind 6, layout 1
        {Z4Make<CSiltaDeviceZ4_8_8>(), 2, 1},               // kind 1, outputs first
    };
    for (const auto& c : cases) {
        auto d = c.make();
        SCOPED_TRACE(int{d->typeCode});
        EXPECT_EQ(d->GetConnectorKind(3), c.low);
        EXPECT_EQ(d->GetConnectorKind(12), c.high);
        // Gain is expected wherever the connector kind is not 0. This holds for outputs too: on
        // the Z4_8_8 channel 3 is an output of connector kind 2 and still has gain.
        EXPECT_EQ(d->HasGain(3), c.low != 0);
    }
}

TEST(Z4ModelTest, SetPortModuleStoresTheSlotButNeverChangesTheCard) {
    CSiltaDeviceZ4R_16MicIn d;
    // {13, 1} is the code the 16LineOut satellite uses for its own card. If the layout followed
    // the stored slots, this device would turn from 16 inputs into 16 outputs, and the counts
    // below would show it.
    d.SetPortModule(0, {13, 1});
    // Entry 2 is stored as well, although the table test above expects GetPortCount to return 2
    // for these models; a satellite's script writes three slots.
    d.SetPortModule(2, {3, 2});
    EXPECT_EQ(d.modules[0], (CSiltaModuleCode{13, 1}));
    EXPECT_EQ(d.modules[2], (CSiltaModuleCode{3, 2}));
    EXPECT_EQ(d.GetBoxModuleCode(), (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(d.GetInputCount(26), 16u);
    EXPECT_EQ(d.GetOutputCount(26), 0u);
    EXPECT_EQ(d.GetConnectorKind(0), 5);
}

TEST(Z4ModelTest, DualMicPartnersShareAndReportTheirFlags) {
    CSiltaDeviceZ4R_8DualMic d;
    // Channels 3 and 11 are partners, eight apart. The gain goes in through one partner and the
    // pad through the other, so the reads on channel 11 show whether the pair shares its state.
    d.SetGain(11, 40);
    d.SetPad(3, 0);  // PAD starts on
    EXPECT_EQ(d.GetPad(11), 0);
    // The 40 written while the pad was on reads back as 55 once the partner has switched the pad
    // off, so a gain can't be expected to survive a pad change on either channel of the pair.
    EXPECT_EQ(d.GetGain(11), 55);
    d.SetFlags(3, kChannelFlagGainPad);
    // GetPartnerFlags looks across the pair: asked for 11 it gives the flags of channel 3, and
    // asked for 3 those of channel 11. The second result is 0, so SetFlags marks just the channel
    // it is given, even though the pad itself is shared.
    EXPECT_EQ(d.GetPartnerFlags(11), kChannelFlagGainPad);
    EXPECT_EQ(d.GetPartnerFlags(3), 0);
    // The combined flags carry the device's dirty word besides the channels' flags.
    d.dirtyWord = kDirtyAnalog | kDirtyAnalog2;
    EXPECT_EQ(d.GetAllFlags(), uint32_t(kChannelFlagGainPad | kDirtyAnalog | kDirtyAnalog2));
}

TEST(Z4ModelTest, ScriptOfASatelliteWritesParentClockAndTheReportedSlots) {
    CSiltaDeviceZ4R_16MicIn d;
    // Device IDs count from 0 in the model and from 1 in the script: ID 0 is written as ID 1, and
    // parent 2 as ID 3. Channels follow the same rule, so the gain set on channel 1 appears as In
    // 2.
    d.SetDeviceId(0);
    d.parentId = 2;
    d.clockSource = 2;
    // The name itself is Kick "A" \1. The script puts a backslash before each quote and each
    // backslash, which the expected literal below has to escape once more for C++.
    d.SetName(0, u"Kick \"A\" \\1");
    d.SetGain(1, 30);
    d.SetPhantom(1, 1);
    std::u16string base;
    // The qualified call runs the base class's writer alone. Taking its output as the prefix means
    // this test fixes what the satellite adds after it and the order of those lines, not the text
    // common to all models.
    d.CSiltaDevice::WriteDeviceScript(base);

    std::u16string expected = base +
        u"\r\n   SetDeviceParent(ID 1, ID 3);"
        u"\r\n   SetDeviceClockSource(ID 1, BNC);"
        u"\r\n   SetDevicePort(ID 1, Port 1, Generic, 8/8 Standard);"
        u"\r\n   SetDevicePort(ID 1, Port 2, Generic, 8/8 Standard);"
        u"\r\n   SetDevicePort(ID 1, Port 3, Generic, 8/8 Standard);"
        u"\r\n   SetChannelName(ID 1, In 1, \"Kick \\\"A\\\" \\\\1\");"
        u"\r\n   SetChannelAnalogSettings(ID 1, In 1, 0 dB, Off, On);"
        u"\r\n   SetChannelAnalogSettings(ID 1, In 2, +30 dB, On, On);";
    // Untouched inputs are still written, with gain 0, phantom off and pad on, so the pad's
    // starting value is part of the expected text.
    for (int n = 3; n <= 16; ++n)
        expected += u"\r\n   SetChannelAnalogSettings(ID 1, In " + Utf16FromAscii(std::to_string(n)) + u", 0 dB, Off, On);";
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(out, expected);
}

TEST(Z4ModelTest, ScriptOfABoxHasNoParentAndTwoSlots) {
    CSiltaDeviceZ4_16Out d;
    d.SetDeviceId(4);
    // Kind 254 is written as Disabled. The entry index is one less than the printed port, so entry
    // 1 becomes Port 2, while entry 0 keeps its default and prints as Generic.
    d.SetPortModule(1, {254, 2});
    // The source is a device ID and a channel, both counted from 0: {2, 7} is written as ID 3, In
    // 8.
    d.SetSource(0, {2, 7});
    std::u16string base;
    d.CSiltaDevice::WriteDeviceScript(base);

    std::u16string expected = base +
        u"\r\n   SetDeviceClockSource(ID 5, Auto);"
        u"\r\n   SetDevicePort(ID 5, Port 1, Generic, 8/8 Standard);"
        u"\r\n   SetDevicePort(ID 5, Port 2, Disabled);"
        u"\r\n   SetChannelAnalogSettings(ID 5, Out 1, 0 dB);"
        u"\r\n   SetChannelAudioOutputMap(ID 5, Out 1, ID 3, In 8);";
    // An output without a source still gets its map line. In 65536 follows from the same plus one
    // applied to a channel of 65535, so the number is part of the format and must not be tidied
    // away.
    for (int n = 2; n <= 16; ++n) {
        const std::u16string k = Utf16FromAscii(std::to_string(n));
        expected += u"\r\n   SetChannelAnalogSettings(ID 5, Out " + k + u", 0 dB);";
        expected += u"\r\n   SetChannelAudioOutputMap(ID 5, Out " + k + u", None, In 65536);";
    }
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(out, expected);
}

// ---- Q2R satellites.

TEST(Q2RModelTest, EachModelHasEightChannelsOfOneConnector) {
    struct Row {
        Z4Maker make;
        DeviceTypeCode type;
        uint32_t inputs, outputs;
        int connector;
    };
    // Each row has eight channels on one side and none on the other. The last column is the
    // connector expected on all eight, where the Z4 cards could differ between halves.
    const std::vector<Row> rows{{Z4Make<CSiltaDeviceQ2R_8MicIn>(), 29, 8, 0, 5},
                                {Z4Make<CSiltaDeviceQ2R_8LineIn>(), 30, 8, 0, 6},
                                {Z4Make<CSiltaDeviceQ2R_8LineOut>(), 31, 0, 8, 7}};
    for (const auto& row : rows) {
        auto d = row.make();
        SCOPED_TRACE(int{row.type});
        EXPECT_EQ(d->typeCode, row.type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->GetChannelCount(26), 8u);
        EXPECT_EQ(d->GetInputCount(26), row.inputs);
        EXPECT_EQ(d->GetOutputCount(26), row.outputs);
        EXPECT_EQ(d->GetPortCount(), 2);
        for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(d->GetConnectorKind(ch), row.connector);
        // Channel 8 is the first past the set and -1 lies below it. Both must answer -1, so a
        // caller can probe a channel number without checking its range beforehand.
        EXPECT_EQ(d->GetConnectorKind(8), -1);
        EXPECT_EQ(d->GetConnectorKind(-1), -1);
        EXPECT_TRUE(test::CheckChannelInvariants(*d));
        // The connector follows the type code at the time of the call.
        d->typeCode = 5;
        // Type 5 is not one of the three Q2R types, so no connector is found. This has to stay the
        // last check of the pass, since the device no longer matches its row; the next pass builds
        // a new one.
        EXPECT_EQ(d->GetConnectorKind(0), -1);
    }
}

TEST(Q2RModelTest, ScriptAlwaysNamesTheParentAndTwoSlots) {
    CSiltaDeviceQ2R_8LineOut d;
    d.SetDeviceId(1);
    // A clock source with no keyword must still give a complete line, written as Undefined,
    // instead of dropping the command.
    d.clockSource = 99;
    // {0, 0} is a real source, the first input of the first device, and must come out as ID 1, In
    // 1. Zero therefore can't be used to mean "no source"; the seven untouched outputs show that
    // None is a separate value.
    d.SetSource(7, {0, 0});
    std::u16string base;
    d.CSiltaDevice::WriteDeviceScript(base);

    // The parent line is written as None even though no parent was set. The Z4 box above differs
    // here: its script has no parent line at all.
    std::u16string expected = base +
        u"\r\n   SetDeviceParent(ID 2, None);"
        u"\r\n   SetDeviceClockSource(ID 2, Undefined);"
        u"\r\n   SetDevicePort(ID 2, Port 1, Generic, 8/8 Standard);"
        u"\r\n   SetDevicePort(ID 2, Port 2, Generic, 8/8 Standard);";
    for (int n = 1; n <= 8; ++n) {
        const std::u16string k = Utf16FromAscii(std::to_string(n));
        expected += u"\r\n   SetChannelAnalogSettings(ID 2, Out " + k + u", 0 dB);";
        expected += n == 8 ? u"\r\n   SetChannelAudioOutputMap(ID 2, Out 8, ID 1, In 1);"
                           : u"\r\n   SetChannelAudioOutputMap(ID 2, Out " + k + u", None, In 65536);";
    }
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(out, expected);
}

// ---- Z4R-TP family.

struct TpRow {
    DeviceTypeCode type;
    Z4Maker make;
    // Expected in modules[0] right after construction. In this family that entry is the card of
    // port 0 and drives the layout, unlike the Z4 models, where it is just a reported slot.
    CSiltaModuleCode code;
};

// Transcribed from the catalogue.
const std::vector<TpRow>& TpRows() {
    // Types 89 to 102 use the same cards as 47 to 60 in another order, with one exception: 102 has
    // {16, 7} where 60 has {16, 6}. That difference must not be evened out when rows are copied.
    static const std::vector<TpRow> rows{
        {47, Z4Make<CSiltaDeviceZ4RTP_16MicIn>(), {7, 0}},
        {48, Z4Make<CSiltaDeviceZ4RTP_8DualMic>(), {8, 0}},
        {49, Z4Make<CSiltaDeviceZ4RTP_8MicIn_8LineIn>(), {9, 0}},
        {50, Z4Make<CSiltaDeviceZ4RTP_8MicIn_8LineOut>(), {10, 2}},
        {51, Z4Make<CSiltaDeviceZ4RTP_16LineIn>(), {11, 0}},
        {52, Z4Make<CSiltaDeviceZ4RTP_8LineIn_8LineOut>(), {12, 2}},
        {53, Z4Make<CSiltaDeviceZ4RTP_16LineOut>(), {13, 1}},
        {54, Z4Make<CSiltaDeviceZ4RTP_16AES>(), {3, 2}},
        {55, Z4Make<CSiltaDeviceZ4RTP_8AES_8MicIn>(), {4, 0}},
        {56, Z4Make<CSiltaDeviceZ4RTP_8AES_8LineIn>(), {5, 0}},
        {57, Z4Make<CSiltaDeviceZ4RTP_8AES_8LineOut>(), {6, 1}},
        {58, Z4Make<CSiltaDeviceQ2RTP_8MicIn>(), {14, 4}},
        {59, Z4Make<CSiltaDeviceQ2RTP_8LineIn>(), {15, 4}},
        {60, Z4Make<CSiltaDeviceQ2RTP_8LineOut>(), {16, 6}},
        {89, Z4Make<CSiltaDeviceWD61_8AE_TP>(), {3, 2}},
        {90, Z4Make<CSiltaDeviceWD61_4AE_8MI_TP>(), {4, 0}},
        {91, Z4Make<CSiltaDeviceWD61_4AE_8LI_TP>(), {5, 0}},
        {92, Z4Make<CSiltaDeviceWD61_4AE_8LO_TP>(), {6, 1}},
        {93, Z4Make<CSiltaDeviceWD61_16MI_TP>(), {7, 0}},
        {94, Z4Make<CSiltaDeviceWD61_8DMPRE_TP>(), {8, 0}},
        {95, Z4Make<CSiltaDeviceWD61_8MI_8LI_TP>(), {9, 0}},
        {96, Z4Make<CSiltaDeviceWD61_8MI_8LO_TP>(), {10, 2}},
        {97, Z4Make<CSiltaDeviceWD61_16LI_TP>(), {11, 0}},
        {98, Z4Make<CSiltaDeviceWD61_8LI_8LO_TP>(), {12, 2}},
        {99, Z4Make<CSiltaDeviceWD61_16LO_TP>(), {13, 1}},
        {100, Z4Make<CSiltaDeviceWD3_8MI_TP>(), {14, 4}},
        {101, Z4Make<CSiltaDeviceWD3_8LI_TP>(), {15, 4}},
        {102, Z4Make<CSiltaDeviceWD3_8LO_TP>(), {16, 7}},
    };
    return rows;
}

// Port configurations for entries 1 and 2, each laid over every TP row.
const std::vector<std::pair<CSiltaModuleCode, CSiltaModuleCode>>& TpPortConfigs() {
    // Crossed with the 28 rows these six pairs give 168 devices. Entry 0 is left to the row, so
    // each card is tried in front of ports that are empty, reversed, shifted or unplaceable.
    static const std::vector<std::pair<CSiltaModuleCode, CSiltaModuleCode>> configs{
        {{0, 2}, {0, 2}},      // the defaults
        {{254, 2}, {13, 1}},   // a gap, then outputs
        {{1, 3}, {16, 6}},     // Z4 reverse, outputs first; then 8 outputs high
        {{8, 0}, {4, 2}},      // dual-mic; analog inputs moved
        {{5, 5}, {3, 7}},      // inputs high; outputs after no inputs
        {{1, 8}, {14, 8}},     // 4/4: placeable only for kind 14
    };
    return configs;
}

TEST(TpModelTest, EveryRowAndPortConfigurationKeepsTheMappingInvariants) {
    for (const auto& row : TpRows()) {
        for (const auto& [one, two] : TpPortConfigs()) {
            // A new device for each pair, so no port setting carries over from the configuration
            // before.
            auto d = row.make();
            SCOPED_TRACE(testing::Message() << "type " << int{row.type} << " ports 1/2 " << int{one.kind} << ","
                                            << int{one.layout} << " / " << int{two.kind} << "," << int{two.layout});
            ASSERT_EQ(d->typeCode, row.type);
            ASSERT_EQ(d->valid, 1);
            EXPECT_EQ(d->modules[0], row.code);
            d->SetPortModule(1, one);
            d->SetPortModule(2, two);
            // Three ports of 16 channels make 48 whatever the cards are. Ports keep their fixed
            // block of channels even when empty, which is why 48 can serve as the "not found"
            // answer.
            EXPECT_EQ(d->GetChannelCount(0), 48u);
            // Unplaced counts must be allowed because a layout such as {1, 8} reports inputs for
            // which it has no channel; a strict check would reject those configurations.
            EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = 48, .outputSentinel = 48,
                                                          .allowUnplacedCounts = true}));
            // The port group agrees with the device-wide mapping.
            for (int p = 0; p < 3; ++p) {
                // Goes round both ways: port input n gives a channel and a device input number,
                // the device input must lead to the same channel, and the number must turn back
                // into n. A mistake in the offset from earlier ports breaks one of the two.
                for (int n = 0; n < d->GetPortInputCount(p); ++n) {
                    const int ch = d->PortInputToChannel(n, p);
                    if (ch < 0) continue;  // a layout that cannot place it
                    EXPECT_EQ(d->InputToChannel(d->PortInputToInput(n, p)), ch);
                    EXPECT_EQ(d->InputToPortInput(d->PortInputToInput(n, p), p), n);
                }
                for (int n = 0; n < d->GetPortOutputCount(p); ++n) {
                    const int ch = d->PortOutputToChannel(n, p);
                    if (ch < 0) continue;
                    EXPECT_EQ(d->OutputToChannel(d->PortOutputToOutput(n, p)), ch);
                    EXPECT_EQ(d->OutputToPortOutput(d->PortOutputToOutput(n, p), p), n);
                }
            }
        }
    }
}

TEST(TpModelTest, InputsWalkThePortsInOrder) {
    CSiltaDeviceZ4RTP_16MicIn d;      // port 0: 16 inputs
    d.SetPortModule(1, {10, 2});      // port 1: 8 inputs, 8 outputs
    d.SetPortModule(2, {13, 1});      // port 2: 16 outputs
    EXPECT_EQ(d.GetInputCount(26), 24u);
    EXPECT_EQ(d.GetOutputCount(26), 24u);
    // Device inputs 0 to 15 belong to port 0 and 16 to 23 to port 1. Input 20 is thus the fifth
    // input of port 1, whose channels start at 16. With 24 inputs in total, 24 itself is the first
    // number that gets 48.
    EXPECT_EQ(d.InputToChannel(20), 16 + 4);
    EXPECT_EQ(d.InputToChannel(24), 48);
    EXPECT_EQ(d.InputToChannel(-1), 48);
    // Port 0 has no outputs, so output 0 is the first one of port 1. That card has its outputs in
    // the upper half: 16 + 8 = 24. Output 8 then opens port 2 at channel 32.
    EXPECT_EQ(d.OutputToChannel(0), 24);
    EXPECT_EQ(d.OutputToChannel(8), 32);
    EXPECT_EQ(d.GetIndexInGroup(40), 16);  // output 8 of port 2, after port 1's 8
    // The offset is the number of inputs on earlier ports: 16 + 3 = 19. For outputs port 0 adds
    // nothing and port 1 adds 8, so output 2 of port 2 is 10.
    EXPECT_EQ(d.PortInputToInput(3, 1), 19);
    EXPECT_EQ(d.InputToPortInput(19, 1), 3);
    EXPECT_EQ(d.PortOutputToOutput(2, 2), 10);
    // Port 3 is past the last one; the count is 0 and the channel lookup gives -1, not the 48 of
    // the device-wide lookup.
    EXPECT_EQ(d.GetPortInputCount(3), 0);
    EXPECT_EQ(d.PortInputToChannel(0, 3), -1);
}

TEST(TpModelTest, LayoutsWithoutPlacesNeverReachTheNextPort) {
    CSiltaDeviceZ4RTP_16LineOut d;   // port 0: no inputs
    d.SetPortModule(0, {1, 8});      // 4 inputs counted, none placeable
    d.SetPortModule(1, {7, 0});
    EXPECT_EQ(d.GetPortInputCount(0), 4);
    EXPECT_EQ(d.PortInputToChannel(0, 0), -1);
    // The four unplaceable inputs still use up device inputs 0 to 3. Asking for input 0 must give
    // 48 and not slide on to channel 16, or the numbers of the later ports would no longer match
    // the counts.
    EXPECT_EQ(d.InputToChannel(0), 48);
    EXPECT_EQ(d.InputToChannel(4), 16);  // input 0 of port 1
    EXPECT_EQ(d.GetIndexInGroup(0), -1);
}

TEST(TpModelTest, RemapSwapsTheHalvesOfReverseZ4Cards) {
    CSiltaDeviceZ4RTP_16MicIn d;
    d.SetPortModule(1, {1, 3});
    // Port 1 holds channels 16 to 31, and its halves trade places: 16 goes to 24, and 31 goes to
    // 23. Channels 5 and 40 are on ports without a reverse card and stay put, as do 48 and -1,
    // which lie outside the device.
    const std::vector<std::pair<int, int>> cases{{16, 24}, {31, 23}, {5, 5}, {48, 48}, {-1, -1}, {40, 40}};
    for (const auto& [in, out] : cases) EXPECT_EQ(d.RemapChannel(in), out) << in;
    d.SetPortModule(1, {2, 3});
    EXPECT_EQ(d.RemapChannel(16), 24);
    // Layout 3 alone isn't enough. With kind 7 in place of kind 1 or 2 the channel is returned
    // unchanged, so the swap depends on both halves of the module code.
    d.SetPortModule(1, {7, 3});
    EXPECT_EQ(d.RemapChannel(16), 16);
}

TEST(TpModelTest, SetPortModuleStoresEveryEntryButLaysOutOnlyThreePorts) {
    CSiltaDeviceZ4RTP_16AES d;
    d.SetPortModule(2, {7, 0});
    EXPECT_EQ(d.GetPortInputCount(2), 16);
    // Entry 5 is kept although no port reads it. Its 16 outputs would show up in the output count
    // below if the layout went past the third entry.
    d.SetPortModule(5, {13, 1});
    EXPECT_EQ(d.modules[5], (CSiltaModuleCode{13, 1}));
    // Index 8 is refused although modules has an entry there, which keeps its default {0, 2}.
    d.SetPortModule(8, {13, 1});
    EXPECT_EQ(d.modules[8], (CSiltaModuleCode{0, 2}));
    // Eight outputs come from the card on port 0 and eight from port 1, still at its default. Port
    // 2 was changed to 16 inputs and adds none.
    EXPECT_EQ(d.GetOutputCount(26), 8u + 8u);
    d.SetPortModule(0, {254, 254});
    EXPECT_EQ(d.GetPortInputCount(0), 0);
    EXPECT_EQ(d.GetPortOutputCount(0), 0);
}

TEST(TpModelTest, ScriptWritesAutoClockMasterPriorityAndThreeSlots) {
    CSiltaDeviceQ2RTP_8LineOut d;  // (16, 6): 8 outputs
    d.SetDeviceId(23);
    d.masterPriority = 1;
    // Ports 1 and 2 are switched off so that the channel lines come from the first card alone;
    // their default {0, 2} would add inputs and outputs of its own to the script.
    d.SetPortModule(1, {254, 2});
    d.SetPortModule(2, {254, 2});
    d.SetName(0, u"Mon \\L");
    std::u16string base;
    d.CSiltaDevice::WriteDeviceScript(base);

    std::u16string expected = base +
        u"\r\n   SetDeviceClockSource(ID 24, Auto, Yes);"
        u"\r\n   SetDevicePort(ID 24, Port 1, Q2R-8LineOut, 8 Out Standard);"
        u"\r\n   SetDevicePort(ID 24, Port 2, Disabled);"
        u"\r\n   SetDevicePort(ID 24, Port 3, Disabled);";
    for (int n = 1; n <= 8; ++n) {
        const std::u16string k = Utf16FromAscii(std::to_string(n));
        // A name line appears just for a channel that has a name, ahead of that channel's other
        // lines.
        if (n == 1) expected += u"\r\n   SetChannelName(ID 24, Out 1, \"Mon \\\\L\");";
        expected += u"\r\n   SetChannelAnalogSettings(ID 24, Out " + k + u", 0 dB);";
        expected += u"\r\n   SetChannelAudioOutputMap(ID 24, Out " + k + u", None, In 65536);";
    }
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace silta
