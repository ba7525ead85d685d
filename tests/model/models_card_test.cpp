// The FX card-port models: the Z4R-FX, Q2R-FX, WD FX, Canal44, Rax55 card and ASRC/SRC
// models. Port 0 carries the model's own card; the rules for changing it, the video
// presets, the mapping invariants over port and stream configurations, and the device
// block of the script.

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/models/rax55_card.h"
#include "model/models/z4_rfx.h"
#include "model/models/z4_rfx_aes_src.h"
#include "model/text/script_format.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

using Maker = std::function<std::unique_ptr<CSiltaDeviceZ4RFX>()>;

// Checks the FX card models in two groups: one changes card ports, streams and video channels and
// looks at the resulting state, the other compares the script text a device writes. The row table
// supplies a maker for each model, and tests build fresh devices from it or name a class directly,
// so no device state passes from one test to another. Script tests go through ModelLines, which
// cuts off the common FX lines and leaves the model's own part. One test switches the process
// locale and must put it back before it ends.
template <class T>
Maker Make() {
    return [] { return std::make_unique<T>(); };
}

struct CardRow {
    DeviceTypeCode type;
    // Holds a maker and not a device, because tests alter what they get and the configuration test
    // needs a new one for each combination. The result is converted to a base pointer, so a row
    // for a class not derived from CSiltaDeviceZ4RFX does not compile.
    Maker make;
    CSiltaModuleCode code;  // module code passed by the catalogue
};

// Transcribed from the catalogue.
const std::vector<CardRow>& Rows() {
    // Narrower than the factory's catalogue: the MADI variants 103 and 113 and the TP models, for
    // example, have no row. Tests that loop over the rows therefore say nothing about those.
    static const std::vector<CardRow> rows{
        {32, Make<CSiltaDeviceZ4RFX_16MicIn>(), {7, 0}},
        {33, Make<CSiltaDeviceZ4RFX_8DualMic>(), {8, 0}},
        {34, Make<CSiltaDeviceZ4RFX_8MicIn_8LineIn>(), {9, 0}},
        {35, Make<CSiltaDeviceZ4RFX_8MicIn_8LineOut>(), {10, 2}},
        {36, Make<CSiltaDeviceZ4RFX_16LineIn>(), {11, 0}},
        {37, Make<CSiltaDeviceZ4RFX_8LineIn_8LineOut>(), {12, 2}},
        {38, Make<CSiltaDeviceZ4RFX_16LineOut>(), {13, 1}},
        {39, Make<CSiltaDeviceZ4RFX_16AES>(), {3, 2}},
        {40, Make<CSiltaDeviceZ4RFX_8AES_8MicIn>(), {4, 0}},
        {41, Make<CSiltaDeviceZ4RFX_8AES_8LineIn>(), {5, 0}},
        {42, Make<CSiltaDeviceZ4RFX_8AES_8LineOut>(), {6, 1}},
        {43, Make<CSiltaDeviceQ2RFX_8MicIn>(), {14, 4}},
        {44, Make<CSiltaDeviceQ2RFX_8LineIn>(), {15, 4}},
        {45, Make<CSiltaDeviceQ2RFX_8LineOut>(), {16, 7}},
        {63, Make<CSiltaDeviceZ4RFX_8Intercom>(), {17, 2}},
        {64, Make<CSiltaDeviceQ2RFX_4Intercom>(), {18, 2}},
        {68, Make<CSiltaDeviceRax55_PLQ_Intercom>(), {18, 2}},
        {69, Make<CSiltaDeviceZ4RFX_K88>(), {254, 254}},
        {73, Make<CSiltaDeviceWD61_8AE_FX>(), {3, 2}},
        {74, Make<CSiltaDeviceWD61_4AE_8MI_FX>(), {4, 0}},
        {75, Make<CSiltaDeviceWD61_4AE_8LI_FX>(), {5, 0}},
        {76, Make<CSiltaDeviceWD61_4AE_8LO_FX>(), {6, 1}},
        {77, Make<CSiltaDeviceWD61_16MI_FX>(), {7, 0}},
        {78, Make<CSiltaDeviceWD61_8DMPRE_FX>(), {8, 0}},
        {79, Make<CSiltaDeviceWD61_8MI_8LI_FX>(), {9, 0}},
        {80, Make<CSiltaDeviceWD61_8MI_8LO_FX>(), {10, 2}},
        {81, Make<CSiltaDeviceWD61_16LI_FX>(), {11, 0}},
        {82, Make<CSiltaDeviceWD61_8LI_8LO_FX>(), {12, 2}},
        {83, Make<CSiltaDeviceWD61_16LO_FX>(), {13, 1}},
        {84, Make<CSiltaDeviceWD3_INTERCOM_FX>(), {17, 2}},
        {85, Make<CSiltaDeviceWD3_8MI_FX>(), {14, 4}},
        {86, Make<CSiltaDeviceWD3_8LI_FX>(), {15, 4}},
        {87, Make<CSiltaDeviceWD3_8LO_FX>(), {16, 7}},
        {88, Make<CSiltaDeviceWD9_INTERCOM_FX>(), {18, 2}},
        {104, Make<CSiltaDeviceRax55_PLQ>(), {254, 254}},
        {105, Make<CSiltaDeviceRax55_PLQ_PLQ>(), {254, 254}},
        {106, Make<CSiltaDeviceZ4RFX_16AES_SRC>(), {3, 2}},
        {107, Make<CSiltaDeviceZ4RFX_8AES_SRC_8MicIn>(), {4, 0}},
        {108, Make<CSiltaDeviceZ4RFX_8AES_SRC_8LineIn>(), {5, 0}},
        {109, Make<CSiltaDeviceZ4RFX_8AES_SRC_8LineOut>(), {6, 1}},
        {110, Make<CSiltaDeviceRax55_BH>(), {254, 254}},
        {111, Make<CSiltaDeviceRax55_BH_BH>(), {254, 254}},
        {112, Make<CSiltaDeviceRax55_BH_Intercom>(), {18, 2}},
        {114, Make<CSiltaDeviceWD61_8AE_SRC_FX>(), {3, 2}},
        {115, Make<CSiltaDeviceWD61_4AE_SRC_8MI_FX>(), {4, 0}},
        {116, Make<CSiltaDeviceWD61_4AE_SRC_8LI_FX>(), {5, 0}},
        {117, Make<CSiltaDeviceWD61_4AE_SRC_8LO_FX>(), {6, 1}},
    };
    return rows;
}

// Looks the type up by a linear search. An unlisted type records a failure and returns null, but
// the failure does not stop the test and the callers use the pointer straight away, so a type
// named in a case must have a row above.
std::unique_ptr<CSiltaDeviceZ4RFX> MakeType(DeviceTypeCode type) {
    for (const auto& row : Rows())
        if (row.type == type) return row.make();
    ADD_FAILURE() << "no row for type " << int{type};
    return nullptr;
}

// A set of changes applied to a new device. Ports that are not listed keep what the constructor
// gave them.
struct Config {
    const char* name;
    std::vector<std::pair<int, CSiltaModuleCode>> ports;  // port index, module code
    // The second number of an entry is a channel count: {0, 2} yields two output lines in the
    // Canal44 script test. Both entries are written even if the configuration leaves them at their
    // defaults.
    CSiltaStreamEntry catIn, catOut;                      // MADI CAT streams 2 and 3
};

const std::vector<Config>& Configs() {
    // None of these touches port 0, whose module code follows rules of its own and is tested
    // separately. The third one empties port index 1 and fills 3 and 5, so that channels have to
    // be placed around a hole. The last one asks for 200 and 255 channels on streams that may add
    // 64 each.
    static const std::vector<Config> configs{
        {"defaults", {}, {}, {}},
        {"full ports and both streams", {{1, {7, 0}}, {2, {13, 1}}, {4, {1, 3}}, {7, {16, 6}}}, {0, 64}, {1, 16}},
        {"gap, outputs stream only", {{1, {254, 2}}, {3, {5, 5}}, {5, {8, 0}}}, {255, 64}, {0, 32}},
        {"oversized stream counts", {{6, {14, 8}}}, {0, 200}, {0, 255}},
    };
    return configs;
}

TEST(FxCardModelTest, EveryRowCarriesItsCardInPortZero) {
    for (const auto& row : Rows()) {
        auto d = row.make();
        SCOPED_TRACE(int{row.type});
        EXPECT_EQ(d->typeCode, row.type);
        EXPECT_EQ(d->valid, 1);
        EXPECT_EQ(d->modules[0], row.code);
        // The port count is 8 whatever card the model has, so valid port indexes run from 0 to 7.
        EXPECT_EQ(d->GetPortCount(), 8);
        // Ports 5 to 8 start empty, as on every FX device.
        EXPECT_EQ(d->modules[4], (CSiltaModuleCode{254, 2}));
        const CSiltaModuleCode code = row.code;
        const bool empty = code.kind == 254;
        // The sum is compared with 0 first, and that result must equal the condition on the right.
        // For {7, 0} the port has 16 inputs, so both sides are false; for {254, 254} the sum is 0
        // and both are true.
        EXPECT_EQ(d->GetPortInputCount(0) + d->GetPortOutputCount(0) == 0, empty || code.layout >= 9);
    }
}

TEST(FxCardModelTest, MappingInvariantsOverPortAndStreamConfigurations) {
    for (const auto& row : Rows()) {
        for (const auto& config : Configs()) {
            auto d = row.make();
            SCOPED_TRACE(testing::Message() << "type " << int{row.type} << ", " << config.name);
            // Goes through SetPortModule instead of writing the module code, so that the port is
            // laid out again for its new card.
            for (const auto& [i, code] : config.ports) d->SetPortModule(i, code);
            d->madiCatStreams.entries[2] = config.catIn;
            d->madiCatStreams.entries[3] = config.catOut;
            // Both lookups must answer -1 where there is no channel. Unplaced counts are allowed
            // here because of the oversized streams; the settings-copy test below runs without
            // that allowance.
            EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = -1, .outputSentinel = -1,
                                                          .allowUnplacedCounts = true}));
            // The limit of 256 also holds for the configuration asking for 200 and 255 stream
            // channels, so the requested numbers, 455 together, must not simply be added to the
            // total.
            EXPECT_LE(d->GetChannelCount(26), 128u + 64u + 64u);
        }
    }
}

TEST(FxCardModelTest, PortZeroOfAnAesModelTakesLayoutsAndOnlyItsOwnOrTheAesKind) {
    struct Case {
        DeviceTypeCode type;
        CSiltaModuleCode sent;
        CSiltaModuleCode kept;
    };
    // Type 40 has kind 4. Sent {5, 6}, it refuses kind 5, which is neither its own nor the AES
    // kind 3, but takes layout 6, giving {4, 6}. Type 32 has no AES card and ignores even the
    // layout. For type 106 its own kind is already 3, so 4 and 6 are both foreign and only their
    // layouts are taken.
    const std::vector<Case> cases{
        {40, {5, 6}, {4, 6}},    // foreign kind: layout only
        {40, {3, 6}, {3, 6}},    // the AES kind: both
        {40, {4, 2}, {4, 2}},    // its own kind: both
        {39, {7, 0}, {3, 0}},
        {32, {5, 6}, {7, 0}},    // no AES cards: nothing changes
        {32, {3, 6}, {7, 0}},
        {69, {3, 2}, {254, 254}},
        {106, {6, 1}, {3, 1}},   // own kind 3: kind 6 refused
        {106, {4, 0}, {3, 0}},
    };
    for (const auto& c : cases) {
        auto d = MakeType(c.type);
        SCOPED_TRACE(testing::Message() << int{c.type} << " sent " << int{c.sent.kind} << "," << int{c.sent.layout});
        // Every case starts from the model's own card, because d was just built; a case does not
        // see what the one before it changed.
        d->SetPortModule(0, c.sent);
        EXPECT_EQ(d->modules[0], c.kept);
    }
}

TEST(FxCardModelTest, PortZeroFollowsItsCodeOnceLaidOutAgain) {
    CSiltaDeviceZ4RFX_8AES_8MicIn d;  // (4, 0): 16 inputs
    // Both parts are accepted, as 3 is the AES kind. The 16 inputs must turn into 8 outputs: input
    // and output counts have to follow the new code, or port 0 would keep its old channels under a
    // new card.
    d.SetPortModule(0, {3, 6});       // 8 outputs
    EXPECT_EQ(d.GetPortInputCount(0), 0);
    EXPECT_EQ(d.GetPortOutputCount(0), 8);
    d.SetPortModule(1, {7, 0});
    EXPECT_EQ(d.GetPortInputCount(1), 16);
    // Index 8 is just past the last port, but the module table still has an entry there. That
    // entry must keep its default {0, 2}, which shows that the call is dropped and not stored.
    d.SetPortModule(8, {7, 0});
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside them would split the macro's arguments.
    EXPECT_EQ(d.modules[8], (CSiltaModuleCode{0, 2}));
    // A negative index must not be taken as port 0 either, which keeps the {3, 6} set above.
    d.SetPortModule(-1, {7, 0});
    EXPECT_EQ(d.modules[0], (CSiltaModuleCode{3, 6}));
}

// Copying a whole settings record in must not leave port 0 laid out for one card while
// its module code names another.
TEST(FxCardModelTest, PortZeroSurvivesAWholeSettingsCopy) {
    // This model has no AES card, so its port 0 must ignore the incoming {13, 1} altogether, while
    // port 1 takes {11, 0} and is laid out with 16 inputs. Copying the record without applying the
    // port 0 rule would leave code {13, 1} over the channels of {7, 0}.
    CSiltaDeviceZ4RFX_16MicIn d;
    CSiltaLocalSettings other(32);
    other.modules[0] = {13, 1};
    other.modules[1] = {11, 0};
    d.ApplyLocalSettings(other);
    EXPECT_EQ(d.modules[0], (CSiltaModuleCode{7, 0}));
    EXPECT_EQ(d.GetPortInputCount(0), 16);
    EXPECT_EQ(d.GetPortInputCount(1), 16);
    EXPECT_TRUE(test::CheckChannelInvariants(d, {.inputSentinel = -1, .outputSentinel = -1}));

    CSiltaDeviceZ4RFX_8AES_8LineIn aes;  // (5, 0)
    CSiltaLocalSettings aesOther(41);
    aesOther.modules[0] = {8, 6};        // foreign kind: layout only
    aes.ApplyLocalSettings(aesOther);
    // The same rule as in SetPortModule: kind 8 is refused, layout 6 is kept, and the port is laid
    // out as 8 outputs to match.
    EXPECT_EQ(aes.modules[0], (CSiltaModuleCode{5, 6}));
    EXPECT_EQ(aes.GetPortOutputCount(0), 8);
}

TEST(FxCardModelTest, VideoPresetsOfCanal44AndTheBhModels) {
    struct Case {
        Maker make;
        int inputs;       // channels 0..inputs-1 are inputs
        int outputs;      // then as many outputs...
        bool fedInOrder;  // ...each fed by the input of the same number
    };
    // The first model has outputs that are not fed by any input, the three BH models have theirs
    // connected in order, and the last has no video channels preset at all, so every channel must
    // look unused.
    const std::vector<Case> cases{
        {Make<CSiltaDeviceZ4RFX_K88>(), 40, 40, false},
        {Make<CSiltaDeviceRax55_BH>(), 8, 8, true},
        {Make<CSiltaDeviceRax55_BH_Intercom>(), 8, 8, true},
        {Make<CSiltaDeviceRax55_BH_BH>(), 16, 16, true},
        {Make<CSiltaDeviceRax55_PLQ>(), 0, 0, false},
    };
    for (const auto& c : cases) {
        auto d = c.make();
        SCOPED_TRACE(int{d->typeCode});
        const auto& video = d->Video();
        // Runs over the complete channel set and not just the preset part, so a channel configured
        // by mistake beyond the outputs fails too.
        for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
            SCOPED_TRACE(ch);
            if (ch < c.inputs) {
                EXPECT_EQ(video.GetKind(ch), 0);
                EXPECT_EQ(video.GetSource(ch), -1);
            } else if (ch < c.inputs + c.outputs) {
                EXPECT_EQ(video.GetKind(ch), 1);
                // With 16 inputs, channel 16 is fed by 0 and channel 31 by 15. Canal44 outputs
                // start unrouted, which reads as -1.
                EXPECT_EQ(video.GetSource(ch), c.fedInOrder ? ch - c.inputs : -1);
            } else {
                EXPECT_EQ(video.GetKind(ch), 255);
                EXPECT_EQ(video.GetSource(ch), -1);
            }
        }
    }
}

// ---- Script.

// The text after the FX lines that every FX model writes first.
std::u16string ModelLines(const CSiltaDeviceZ4RFX& d) {
    // Writes the script twice, first with the FX class's version alone, called by its qualified
    // name to bypass virtual dispatch, then with the model's own. The first text must be a prefix
    // of the second; what remains is returned. Expected texts can thus leave out the lines common
    // to FX devices.
    std::u16string fx, all;
    d.CSiltaDeviceFX::WriteDeviceScript(fx);
    d.WriteDeviceScript(all);
    EXPECT_EQ(all.compare(0, fx.size(), fx), 0) << "the FX lines do not come first";
    return all.substr(fx.size());
}

std::u16string Num(int n) { return Utf16FromAscii(std::to_string(n)); }

TEST(FxCardScriptTest, PortLinesStartAtTheModelsFirstWritablePort) {
    struct Case {
        DeviceTypeCode type;
        const char16_t* first;
    };
    // Models whose port 0 can be changed, here 39 and 106, start with port 1; the others start
    // with port 2 because their first card is fixed. Script numbers are one above the indexes in
    // the code, so device id 0 appears as ID 1.
    const std::vector<Case> cases{
        {32, u"\r\n   SetDevicePort(ID 1, Port 2, Generic, 8/8 Standard);"},
        {39, u"\r\n   SetDevicePort(ID 1, Port 1, Z4R-16AES, 8/8 Standard);"},
        {104, u"\r\n   SetDevicePort(ID 1, Port 2, Generic, 8/8 Standard);"},
        {106, u"\r\n   SetDevicePort(ID 1, Port 1, Z4R-16AES, 8/8 Standard);"},
        {69, u"\r\n   SetDevicePort(ID 1, Port 2, Generic, 8/8 Standard);"},
    };
    for (const auto& c : cases) {
        auto d = MakeType(c.type);
        SCOPED_TRACE(int{c.type});
        d->SetDeviceId(0);
        const std::u16string lines = ModelLines(*d);
        const std::u16string first(c.first);
        const auto at = lines.find(u"SetDevicePort(");
        ASSERT_NE(at, std::u16string::npos);
        // The match begins after the line break and three spaces, five characters in all. Stepping
        // back by five compares the whole line from its start and also shows that no earlier port
        // line exists.
        EXPECT_EQ(lines.compare(at - 5, first.size(), first), 0);
        EXPECT_NE(lines.find(u"\r\n   SetDevicePort(ID 1, Port 8, Disabled);"), std::u16string::npos);
    }
}

TEST(FxCardScriptTest, CardModelWritesPortsFromTwoThenChannels) {
    // Uses a model with a fixed card and one extra card, so that names, gains and routing appear
    // for a port that is written as well as for one that is not.
    CSiltaDeviceQ2RFX_8LineOut d;  // (16, 7): 8 outputs, port 1 not written
    d.SetDeviceId(2);
    // Ports 2 to 4 would otherwise start with generic cards and add channel lines of their own;
    // emptying them keeps the expected text short.
    for (int p = 1; p < 8; ++p) d.SetPortModule(p, {254, 2});
    d.SetPortModule(1, {14, 4});   // 8 mic inputs on port 2
    // Channel 16 is In 1, because port index 1 starts there although port 0 uses just 8 outputs.
    // The quotes in the name must come out with a backslash before them.
    d.SetName(16, u"Talk \"B\"");
    d.SetGain(17, 20);
    d.SetPhantom(17, 1);
    d.SetPad(17, 0);  // PAD starts on
    // The source is counted from zero for both device and channel, so {0, 3} is printed as ID 1,
    // In 4.
    d.SetSource(d.OutputToChannel(0), {0, 3});

    std::u16string expected =
        u"\r\n   SetDevicePort(ID 3, Port 2, Q2R-8MicIn, 8 In Standard);";
    for (int p = 3; p <= 8; ++p) expected += u"\r\n   SetDevicePort(ID 3, Port " + Num(p) + u", Disabled);";
    // The analog line gives gain, phantom and pad in that order. In 2 has phantom 1 and pad 0,
    // hence On, Off; In 1 keeps the defaults Off, On. A name line is expected solely for the
    // channel that was named.
    expected += u"\r\n   SetChannelName(ID 3, In 1, \"Talk \\\"B\\\"\");"
                u"\r\n   SetChannelAnalogSettings(ID 3, In 1, 0 dB, Off, On);"
                u"\r\n   SetChannelAnalogSettings(ID 3, In 2, +20 dB, On, Off);";
    for (int n = 3; n <= 8; ++n) expected += u"\r\n   SetChannelAnalogSettings(ID 3, In " + Num(n) + u", 0 dB, Off, On);";
    // An output without a source still gets a map line, written as None with In 65536, so that
    // running the script also clears a route.
    for (int n = 1; n <= 8; ++n) {
        expected += u"\r\n   SetChannelAnalogSettings(ID 3, Out " + Num(n) + u", 0 dB);";
        expected += n == 1 ? u"\r\n   SetChannelAudioOutputMap(ID 3, Out 1, ID 1, In 4);"
                           : u"\r\n   SetChannelAudioOutputMap(ID 3, Out " + Num(n) + u", None, In 65536);";
    }
    EXPECT_EQ(ModelLines(d), expected);
}

TEST(FxCardScriptTest, Canal44WritesVideoNamesAndMapsAfterTheChannels) {
    // The card ports are emptied so that the audio lines come from the stream alone and the order
    // of audio before video is easy to see.
    CSiltaDeviceZ4RFX_K88 d;
    d.SetDeviceId(2);
    for (int p = 1; p < 8; ++p) d.SetPortModule(p, {254, 2});
    d.madiCatStreams.entries[3] = {0, 2};  // two MADI CAT 2 outputs
    ASSERT_TRUE(d.Video().SetName(2, u"Cam \\3"));
    ASSERT_TRUE(d.Video().SetName(79, u"PGM"));
    // Channel 45 is the sixth output, after the 40 inputs, and input 3 feeds it. In the script
    // that pair becomes Channel 46 and Channel 4.
    ASSERT_TRUE(d.Video().SetSource(45, 3));

    std::u16string expected;
    for (int p = 2; p <= 8; ++p) expected += u"\r\n   SetDevicePort(ID 3, Port " + Num(p) + u", Disabled);";
    expected += u"\r\n   SetChannelAudioOutputMap(ID 3, MADI CAT 2, Out 1, None, In 65536);"
                u"\r\n   SetChannelAudioOutputMap(ID 3, MADI CAT 2, Out 2, None, In 65536);"
                u"\r\n   SetVideoChannelName(ID 3, Channel 3, \"Cam \\\\3\");"
                u"\r\n   SetVideoChannelName(ID 3, Channel 80, \"PGM\");";
    // Every output is written: the unrouted ones as "Disabled".
    for (int ch = 41; ch <= 80; ++ch) {
        // Script channels 41 to 80 are the 40 outputs, channels 40 to 79 in the code.
        expected += u"\r\n   SetVideoChannelOutputMap(ID 3, Channel " + Num(ch) +
                    (ch == 46 ? u", Channel 4);" : u", Disabled);");
    }
    EXPECT_EQ(ModelLines(d), expected);
}

TEST(FxCardScriptTest, SrcLineWritesEightSwitchesPortOneFirst) {
    struct Case {
        uint8_t mask;
        const char16_t* line;
    };
    // Bit 0 of the mask is the first switch. The value 5 has bits 0 and 2 set, so the first and
    // third are On; 128 is bit 7 and turns on just the last. These two cases would come out
    // mirrored if the bits were read from the other end.
    const std::vector<Case> cases{
        {255, u"\r\n   SetDeviceSRC(ID 1, On, On, On, On, On, On, On, On);"},
        {0, u"\r\n   SetDeviceSRC(ID 1, Off, Off, Off, Off, Off, Off, Off, Off);"},
        {5, u"\r\n   SetDeviceSRC(ID 1, On, Off, On, Off, Off, Off, Off, Off);"},
        {128, u"\r\n   SetDeviceSRC(ID 1, Off, Off, Off, Off, Off, Off, Off, On);"},
    };
    for (const auto& c : cases) {
        CSiltaDeviceWD61_4AE_SRC_8LO_FX d;  // (6, 1): 16 outputs on port 1
        d.SetDeviceId(0);
        d.srcMask = c.mask;
        std::u16string expected = u"\r\n   SetDevicePort(ID 1, Port 1, Z4R-8AES/8LineOut, 16 Out);";
        for (int p = 2; p <= 4; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Generic, 8/8 Standard);";
        for (int p = 5; p <= 8; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Disabled);";
        expected += c.line;
        const std::u16string lines = ModelLines(d);
        // Channel lines follow the switches, so just the beginning of the text is compared. If the
        // text is too short, substr returns what there is and the comparison fails without
        // throwing.
        EXPECT_EQ(lines.substr(0, expected.size()), expected) << int{c.mask};
    }
}

TEST(FxCardScriptTest, Rax55WritesItsClockOutputAndSkipsPortOne) {
    struct Case {
        uint8_t mode;
        double offset;
        uint32_t unit;
        const char16_t* line;
    };
    // Covers out-of-range values too: unit 9 prints as undefined and mode 200 as Undefined. The
    // degree sign follows the number without a space, unlike the other units. 12.5, -2 and 1080.25
    // are exact in binary and print short, while 0.1 is not and shows its stored value to 20
    // digits.
    const std::vector<Case> cases{
        {0, 12.5, 4, u"\r\n   SetDeviceClockOutput(ID 1, Auto, 12.5\u00B0);"},
        {3, 12.5, 9, u"\r\n   SetDeviceClockOutput(ID 1, AES, 12.5 undefined);"},
        {1, -2.0, 0, u"\r\n   SetDeviceClockOutput(ID 1, BNC 1Vpp, -2 frame);"},
        {2, 0.0, 1, u"\r\n   SetDeviceClockOutput(ID 1, BNC 3Vpp, 0 line);"},
        {0, 1080.25, 2, u"\r\n   SetDeviceClockOutput(ID 1, Auto, 1080.25 pixel);"},
        {0, 0.1, 3, u"\r\n   SetDeviceClockOutput(ID 1, Auto, 0.10000000000000000555 %);"},
        {200, 1.0, 1, u"\r\n   SetDeviceClockOutput(ID 1, Undefined, 1 line);"},
    };
    // The number must not follow the process locale.
    const std::string oldLocale = std::setlocale(LC_ALL, nullptr);
    // German writes a decimal comma, so formatting that follows the locale would give 12,5. The
    // old name was copied into a string first, because a later setlocale call may overwrite the
    // text its result points to.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const auto& c : cases) {
        CSiltaDeviceRax55_PLQ_Intercom d;
        d.SetDeviceId(0);
        d.clockOutput = {c.mode, c.offset, c.unit};
        std::u16string expected = c.line;
        // The clock line comes first, then the ports from 2 on, since the card in port 1 is fixed
        // for this model.
        for (int p = 2; p <= 4; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Generic, 8/8 Standard);";
        for (int p = 5; p <= 8; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Disabled);";
        const std::u16string lines = ModelLines(d);
        EXPECT_EQ(lines.substr(0, expected.size()), expected);
    }
    // The locale belongs to the whole process and would affect later tests. The loop uses EXPECT
    // and not ASSERT, which would return from the test on a failure and skip this line.
    std::setlocale(LC_ALL, oldLocale.c_str());
}

TEST(FxCardScriptTest, BhPresetsAppearAsVideoOutputMaps) {
    // No video call is made here, so the map lines at the end can come from the constructor's
    // presets alone.
    CSiltaDeviceRax55_BH d;
    d.SetDeviceId(0);
    for (int p = 1; p < 8; ++p) d.SetPortModule(p, {254, 2});
    // The clock output is left untouched too, so this line shows its defaults: mode 0, offset 0
    // and unit 1.
    std::u16string expected = u"\r\n   SetDeviceClockOutput(ID 1, Auto, 0 line);";
    for (int p = 2; p <= 8; ++p) expected += u"\r\n   SetDevicePort(ID 1, Port " + Num(p) + u", Disabled);";
    // Inputs are channels 1 to 8 in the script and outputs 9 to 16; for k = 1 the line maps
    // Channel 9 to Channel 1, for k = 8 Channel 16 to Channel 8.
    for (int k = 1; k <= 8; ++k)
        expected += u"\r\n   SetVideoChannelOutputMap(ID 1, Channel " + Num(8 + k) + u", Channel " + Num(k) + u");";
    EXPECT_EQ(ModelLines(d), expected);
}

}  // namespace
}  // namespace silta
