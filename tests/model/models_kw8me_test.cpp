// The KW8ME and KW9FE models: MADI streams laid one after another, the MADI-port slots of
// the device table and the script block.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/models/kw8me.h"
#include "tests/support/bytes.h"
#include "tests/support/channel_invariants.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// Checks where the channels of a KW8ME or KW9FE land when its MADI streams are laid end to end,
// what channels without storage answer, and what goes onto the wire and into the script. A test
// first writes the stream table in stream order and then asks for counts and mappings, since both
// follow from that table. One table of cases runs broad invariants over both types; a fixture with
// an unassigned stream pins single channel numbers. Mappings answer -1 for a place that does not
// exist.
constexpr uint8_t kKw8meOff = CSiltaStreamEntry::kDisabled;

std::unique_ptr<CSiltaDeviceKW8ME> MakeKW8ME(DeviceTypeCode type) {
    if (type == 17) return std::make_unique<CSiltaDeviceKW9FE>();
    return std::make_unique<CSiltaDeviceKW8ME>();
}

// Fills streams 0, 1, 2 and so on. Streams past the end of the list keep what the device already
// had, so a short list on a new device leaves the rest unassigned.
void SetStreams(CSiltaDevice& d, std::initializer_list<CSiltaStreamEntry> entries) {
    int s = 0;
    for (const auto& e : entries) d.SetMadiStream(s++, e);
}

using test::Narrow;
using test::ModelLines;

// The MADI-port slots agree with the device-wide mapping.
::testing::AssertionResult MadiSlotsConsistent(const CSiltaDevice& d) {
    for (int k = 0; k < 8; ++k) {
        for (int n = 0; n < d.GetMadiInputCount(k); ++n) {
            // Goes from a port's slot to the device-wide input and back: both routes must give the
            // same channel, and the input must return to the same slot and port.
            const int in = d.MadiInputToInput(n, k);
            if (d.MadiInputToChannel(n, k) != d.InputToChannel(in) || d.InputToMadiInput(in, k) != n ||
                d.MadiStreamOfInput(in) != k)
                return ::testing::AssertionFailure() << "MADI " << k << " input " << n;
        }
        for (int n = 0; n < d.GetMadiOutputCount(k); ++n) {
            const int out = d.MadiOutputToOutput(n, k);
            if (d.MadiOutputToChannel(n, k) != d.OutputToChannel(out) || d.OutputToMadiOutput(out, k) != n ||
                d.MadiStreamOfOutput(out) != k)
                return ::testing::AssertionFailure() << "MADI " << k << " output " << n;
        }
    }
    return ::testing::AssertionSuccess();
}

// The list in streams does not own its elements. The braces in the static table below keep them
// alive as long as the table, which a case filled from a shorter-lived list would not have.
struct Kw8meStreamCase {
    const char* what;
    std::initializer_list<CSiltaStreamEntry> streams;
    uint32_t channels;
};

// A stream that is off adds nothing whatever its count, so 64/64/off/32 gives 64 + 64 + 0 + 32 =
// 160. Counts of 255, 65, 64 and 200 are held at 64 and give 4 x 64 = 256.
const Kw8meStreamCase kCases[] = {
    {"nothing assigned", {}, 0},
    {"64/64/off/32", {{0, 64}, {0, 64}, {kKw8meOff, 64}, {1, 32}}, 160},
    {"an empty middle stream", {{0, 16}, {kKw8meOff, 64}, {0, 0}, {1, 8}}, 24},
    {"counts past the records held at 64", {{0, 255}, {1, 65}, {0, 64}, {1, 200}}, 256},
    // Streams 4 and up have no records on a four-stream model.
    {"streams past the model's four", {{0, 8}, {0, 8}, {0, 8}, {0, 8}, {0, 64}, {0, 64}}, 32},
};

TEST(ModelsKW8ME, MappingInvariantsOverStreamTables) {
    for (DeviceTypeCode type : {9, 17}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(type));
            auto d = MakeKW8ME(type);
            EXPECT_EQ(d->typeCode, type);
            EXPECT_EQ(d->valid, 1);
            SetStreams(*d, c.streams);
            EXPECT_EQ(d->GetChannelCount(0), c.channels);
            // Kind 0 and the whole device agree here because no MADI CAT stream is assigned. The
            // sum of inputs and outputs below relies on that too, as MADI CAT channels are neither
            // on these models.
            EXPECT_EQ(d->GetChannelCount(kAllChannelsKind), c.channels);
            EXPECT_EQ(d->GetInputCount(kAllChannelsKind) + d->GetOutputCount(kAllChannelsKind), c.channels);
            EXPECT_TRUE(test::CheckChannelInvariants(*d, {.inputSentinel = -1, .outputSentinel = -1}));
            EXPECT_TRUE(MadiSlotsConsistent(*d));
        }
    }
}

// Channels 0-63 are the inputs of MADI 1, 64-127 its outputs and 128-159 the outputs of MADI 2.
// The unassigned stream takes no channels, so the fourth one starts at 64 + 64 = 128. The numbers
// in both tests rest on this table.
class KW8MEChannelLayout : public ::testing::Test {
protected:
    // MADI 1 IN 64, MADI 1 OUT 64, MADI 2 IN unassigned, MADI 2 OUT 32.
    void SetUp() override { SetStreams(d, {{0, 64}, {0, 64}, {kKw8meOff, 64}, {1, 32}}); }
    CSiltaDeviceKW8ME d;
};

TEST_F(KW8MEChannelLayout, ChannelPlaces) {
    EXPECT_EQ(d.GetChannelCount(0), 160u);
    EXPECT_FALSE(d.IsInput(130));  // MADI 2 OUT index 2
    EXPECT_EQ(d.GetIndexInGroup(130), 66);
    // Outputs follow the 64 inputs, so output 70 is channel 64 + 70 = 134. It lies past the first
    // port's 64 outputs and so on port 1, counted from zero. With 64 + 32 = 96 outputs, index 96
    // is the first without a port.
    EXPECT_EQ(d.OutputToChannel(70), 134);
    EXPECT_EQ(d.MadiStreamOfOutput(70), 1);
    EXPECT_EQ(d.MadiStreamOfOutput(96), -1);
    EXPECT_EQ(d.InputToChannel(64), -1);
    EXPECT_EQ(d.InputToChannel(63), 63);
    EXPECT_EQ(d.OutputToChannel(0), 64);
    EXPECT_EQ(d.GetConnectorKind(159), 0);
    EXPECT_EQ(d.GetConnectorKind(160), -1);
}

TEST_F(KW8MEChannelLayout, MadiPortSlots) {
    // firstIn and firstOut are the channels of slot 0. Port 1 has outputs but no inputs, hence -1
    // beside 128. Ports 2 and 7 have no streams on this model, and 8 and -1 must be refused, not
    // used as an index.
    const struct {
        int k;
        int inputs, outputs, firstIn, firstOut;
    } cases[] = {{0, 64, 64, 0, 64}, {1, 0, 32, -1, 128}, {2, 0, 0, -1, -1}, {7, 0, 0, -1, -1},
                 {8, 0, 0, -1, -1},  {-1, 0, 0, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(d.GetMadiInputCount(c.k), c.inputs);
        EXPECT_EQ(d.GetMadiOutputCount(c.k), c.outputs);
        EXPECT_EQ(d.MadiInputToChannel(0, c.k), c.firstIn);
        EXPECT_EQ(d.MadiOutputToChannel(0, c.k), c.firstOut);
    }
    // Port 1 holds outputs 64-95, so output 70 is slot 70 - 64 = 6. The neighbours on either side,
    // 63 and 96, belong to port 0 and to no port.
    EXPECT_EQ(d.OutputToMadiOutput(70, 1), 6);
    EXPECT_EQ(d.OutputToMadiOutput(63, 1), -1);  // not a negative index
    EXPECT_EQ(d.OutputToMadiOutput(96, 1), -1);
    EXPECT_EQ(d.MadiOutputToOutput(31, 1), 95);
    EXPECT_EQ(d.MadiOutputToOutput(32, 1), -1);
    EXPECT_EQ(d.InputToMadiInput(5, 1), -1);
}

TEST(ModelsKW8ME, InputStreamsAreTheFirstHalf) {
    CSiltaDeviceKW8ME d;
    EXPECT_EQ(d.GetMadiStreamCount(), 4);
    // The split is by position in the table, streams 0 and 1 against 2 and 3, not by the
    // alternating in/out order of the layout fixture.
    EXPECT_TRUE(d.IsInputStream(0));
    EXPECT_TRUE(d.IsInputStream(1));
    EXPECT_FALSE(d.IsInputStream(2));
    EXPECT_FALSE(d.IsInputStream(-1));
}

TEST(ModelsKW8ME, CountKinds) {
    CSiltaDeviceKW8ME d;
    SetStreams(d, {{0, 10}, {0, 20}, {0, 30}, {0, 40}});
    // The MADI CAT streams count, assigned or not as the table says, records or none.
    d.SetMadiCatStream(0, {0, 16});
    d.SetMadiCatStream(1, {kKw8meOff, 8});
    d.SetMadiCatStream(2, {1, 4});
    d.SetMadiCatStream(3, {0, 2});
    // Kinds 5 and 6 take the halves of the stream table, 10 + 20 = 30 and 30 + 40 = 70. Kind 21
    // takes MADI CAT streams 0 and 1, the second being off, and kind 22 takes streams 2 and 3, 4 +
    // 2 = 6. Kind 26 sums 100 + 16 + 6 = 122.
    const struct {
        int kind;
        uint32_t channels;
    } cases[] = {{0, 100}, {5, 30}, {6, 70}, {7, 0}, {12, 0}, {21, 16}, {22, 6}, {26, 122}, {4, 0}, {13, 0}};
    for (const auto& c : cases) EXPECT_EQ(d.GetChannelCount(c.kind), c.channels) << c.kind;
    // The input and output counts do not look at the kind.
    EXPECT_EQ(d.GetInputCount(5), 40u);
    // Outputs come from streams 1 and 3, 20 + 40 = 60, and inputs from streams 0 and 2, 10 + 30 =
    // 40, so these sums differ from those of kinds 5 and 6.
    EXPECT_EQ(d.GetOutputCount(0), 60u);
}

// MADI CAT stream 2 assigned with 16 channels: 16 more channels, in no stream, each with
// the defaults; nothing written to them stays.
TEST(ModelsKW8ME, MadiCatChannelsCountAndAnswerTheDefaults) {
    CSiltaDeviceKW8ME d;
    SetStreams(d, {{0, 8}, {0, 8}});
    ASSERT_EQ(d.GetChannelCount(kAllChannelsKind), 16u);
    d.SetMadiCatStream(2, {0, 16});
    ASSERT_EQ(d.GetChannelCount(kAllChannelsKind), 32u);
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 8u);
    EXPECT_EQ(d.GetOutputCount(kAllChannelsKind), 8u);
    for (int ch = 16; ch < 32; ++ch) {
        SCOPED_TRACE(ch);
        d.SetName(ch, u"lost");
        d.SetSource(ch, {2, 3});
        d.SetFlags(ch, kChannelFlagName);
        d.AddLevelSample(ch, -3);
        // Starts with something other than the default, so the comparison fails if GetSource
        // returns without writing.
        CSiltaChannelSource source{4, 9};  // what the caller held
        d.GetSource(ch, source);
        EXPECT_EQ(source, CSiltaChannelSource{});
        EXPECT_EQ(d.GetName(ch), u"");
        EXPECT_EQ(d.GetFlags(ch), 0);
        EXPECT_EQ(d.GetLevel(ch), neutral::kLevel);
        EXPECT_EQ(d.GetPeak(ch), neutral::kPeak);
        EXPECT_EQ(d.GetIndexInGroup(ch), neutral::kIndexInGroup);
        EXPECT_EQ(d.GetConnectorKind(ch), neutral::kConnectorKind);
        EXPECT_FALSE(d.HasGain(ch));
    }
    EXPECT_EQ(d.GetAllFlags(), 0u);
}

// Both wire forms carry a channel entry for every counted channel, as a peer that counts
// the MADI CAT streams reads them; a fresh device reads them back and writes the same.
TEST(ModelsKW8ME, WireFormsCarryTheMadiCatChannels) {
    using Write = bool (*)(const CSiltaDevice&, CSiltaDataBuffer&);
    const struct {
        const char* what;
        Write write;
        bool (*read)(CSiltaDevice&, CSiltaDataBuffer&);
    } forms[] = {
        {"configuration form", [](const CSiltaDevice& d, CSiltaDataBuffer& b) { return d.WriteDevice(b); },
         [](CSiltaDevice& d, CSiltaDataBuffer& b) {
             std::u16string name;
             CSiltaLocalSettings settings;
             // The settings must be applied before the channels are read, because their stream
             // tables decide how many channel entries the buffer holds.
             if (!CSiltaDevice::ReadDeviceHeader(b, name, settings)) return false;
             d.SetName(name);
             d.ApplyLocalSettings(settings);
             return d.ReadDeviceChannels(b);
         }},
        {"state form", [](const CSiltaDevice& d, CSiltaDataBuffer& b) { return d.WriteDeviceState(b, true); },
         [](CSiltaDevice& d, CSiltaDataBuffer& b) {
             uint8_t head[3];
             return b.ReadByteTriple(head) && d.ReadDevice(b);
         }},
    };
    // An empty name, gain, phantom and PAD: what a channel entry of a channel without
    // storage is.
    constexpr uint32_t kEntryBytes = 2 + 2 + 3;
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        CSiltaDeviceKW8ME d;
        d.SetDeviceId(4);
        test::FillDeviceValues(d, 48);
        SetStreams(d, {{0, 8}, {0, 8}, {kKw8meOff, 64}, {1, 4}});
        for (int s = 0; s < 4; ++s) d.SetMadiCatStream(s, {kKw8meOff, 64});
        CSiltaDataBuffer without;
        ASSERT_TRUE(form.write(d, without));

        d.SetMadiCatStream(0, {0, 8});
        d.SetMadiCatStream(2, {1, 16});
        d.SetMadiCatStream(3, {0, 2});
        CSiltaDataBuffer with;
        ASSERT_TRUE(form.write(d, with));
        // The three streams add 8 + 16 + 2 = 26 channels of 7 bytes, so the form grows by 182
        // bytes.
        EXPECT_EQ(with.Length(), without.Length() + 26 * kEntryBytes);

        CSiltaDeviceKW8ME fresh;
        fresh.SetDeviceId(4);
        CSiltaDataBuffer in = test::BufferOf(with.Bytes());
        ASSERT_TRUE(form.read(fresh, in));
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(fresh.GetChannelCount(kAllChannelsKind), d.GetChannelCount(kAllChannelsKind));
        CSiltaDataBuffer again;
        ASSERT_TRUE(form.write(fresh, again));
        EXPECT_EQ(test::BytesOf(again), test::BytesOf(with));
    }
}

TEST(ModelsKW8ME, ChannelsCarryNoGain) {
    CSiltaDeviceKW8ME d;
    SetStreams(d, {{0, 4}, {0, 4}});
    d.SetGain(1, 10);
    d.SetPhantom(1, 1);
    d.SetName(1, u"in 2");
    d.SetSource(5, {3, 3});
    EXPECT_EQ(d.GetGain(1), 0);
    EXPECT_EQ(d.GetPhantom(1), 0);
    EXPECT_FALSE(d.HasGain(1));
    EXPECT_EQ(d.GetGainMin(1), 0);
    EXPECT_EQ(d.GetName(1), u"in 2");
    d.SetFlags(5, kChannelFlagSource);
    EXPECT_EQ(d.GetAllFlags(), kChannelFlagSource);
    // A shorter stream leaves the record behind, with its bits.
    d.SetMadiStream(1, {0, 1});
    // With 4 + 1 = 5 channels left, channel 5 is past the end, and the flag still in its record
    // must no longer count.
    EXPECT_EQ(d.GetAllFlags(), 0u);
    EXPECT_EQ(d.GetName(5), u"");
}

// Indices stored from zero are printed from one: device ID 4 becomes ID 5, RS485 port 1 on channel
// 0 becomes Port 2, Channel 1, and the source {4, 1} becomes ID 5, In 2.
TEST(ModelsKW8ME, ScriptBlock) {
    CSiltaDeviceKW9FE d;
    d.SetDeviceId(4);
    d.clockSource = 4;
    d.termination = 1;
    d.rs485.ports[1] = {0, 0};
    d.videoA = 2;
    d.videoB = 9;
    SetStreams(d, {{0, 2}, {1, 2}, {kKw8meOff, 64}, {0, 1}, {0, 5}});
    d.SetName(1, u"In \"two\" \\ B");
    d.SetName(2, u"Send");
    d.SetSource(2, {4, 1});

    // The whole text is compared, so line order counts. A stream that is off prints Disabled with
    // its count, and the fifth stream prints nothing. A channel without a name gets no name line,
    // but an output without a source still gets a map line. Quotes and backslashes in names gain a
    // backslash.
    const std::string expected =
        "\r\n   SetDeviceClockSource(ID 5, Video, No, On);"
        "\r\n   SetDeviceRS485Input(ID 5, Disabled);"
        "\r\n   SetDeviceRS485(ID 5, Port 1, Disabled);"
        "\r\n   SetDeviceRS485(ID 5, Port 2, Channel 1, RS485);"
        "\r\n   SetDeviceRS485(ID 5, Port 3, Disabled);"
        "\r\n   SetDeviceRS485(ID 5, Port 4, Disabled);"
        "\r\n   SetDeviceVideo(ID 5, Channel 3, Undefined);"
        "\r\n   SetDevicePortMADI(ID 5, MADI 1 IN, AES10-1991, 2);"
        "\r\n   SetDevicePortMADI(ID 5, MADI 1 OUT, AES10-2003, 2);"
        "\r\n   SetDevicePortMADI(ID 5, MADI 2 IN, Disabled, 64);"
        "\r\n   SetDevicePortMADI(ID 5, MADI 2 OUT, AES10-1991, 1);"
        "\r\n   SetChannelName(ID 5, MADI 1, In 2, \"In \\\"two\\\" \\\\ B\");"
        "\r\n   SetChannelName(ID 5, MADI 1, Out 1, \"Send\");"
        "\r\n   SetChannelAudioOutputMap(ID 5, MADI 1, Out 1, ID 5, In 2);"
        "\r\n   SetChannelAudioOutputMap(ID 5, MADI 1, Out 2, None, In 65536);"
        "\r\n   SetChannelAudioOutputMap(ID 5, MADI 2, Out 1, None, In 65536);";
    EXPECT_EQ(ModelLines(d), expected);
}

}  // namespace
}  // namespace silta
