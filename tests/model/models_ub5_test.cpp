// The UB5 console interface card (code 15): channel counts from the console card and
// the audio input map, the moving boundary between inputs and outputs, the console card
// slots, mapping invariants over card kinds and sample rates, and its script lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/models/ub5.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

std::string Ub5Show(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c == u'\r' ? std::string() : c < 0x80 ? std::string(1, char(c)) : std::string("?");
    return out;
}

// A UB5 at ring ID `id` with `blocks` input-map blocks for that ID.
struct UB5Setup {
    uint8_t kind, number, sampleRate, blocks, id;
};

void Configure(CSiltaDeviceUB5& d, const UB5Setup& s) {
    d.SetDeviceId(s.id);
    d.SetConsoleCard({s.kind, s.number});
    d.globalSetup.system.sampleRate = s.sampleRate;
    if (s.id < CSiltaAudioInputMap::kEntryCount) d.globalSetup.inputMap.entries[s.id] = s.blocks;
}

TEST(UB5Model, NewDeviceHasNoChannelsAndInternalClock) {
    CSiltaDeviceUB5 d;
    EXPECT_EQ(d.typeCode, 15);
    EXPECT_EQ(d.valid, 1);
    EXPECT_EQ(d.consoleCard, (CSiltaConsoleCard{255, 0}));
    EXPECT_EQ(d.clockSource, 1);
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 0u);
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 0u);
    EXPECT_EQ(d.GetOutputCount(kAllChannelsKind), 0u);
}

// Counts transcribed from the model's rules: O = (number + 1) x d, I = min(O, map
// channels of the ID); d = 16 for kinds 0 and 2, 8 for 1, 3 and 4, 0 otherwise. Counts
// are held at the 64 records each set has.
struct CountCase {
    UB5Setup setup;
    uint32_t inputs, outputs;
};

TEST(UB5Model, CountsFollowCardAndInputMap) {
    const CountCase cases[] = {
        {{2, 1, 1, 3, 0}, 24, 32},    // 48 kHz: 3 blocks of 8
        {{2, 1, 3, 3, 0}, 12, 32},    // 96 kHz: 3 blocks of 4
        {{2, 1, 5, 3, 0}, 6, 32},     // 192 kHz: blocks of 2
        {{0, 0, 1, 8, 5}, 16, 16},    // map gives more than the card: the card bounds it
        {{1, 3, 1, 2, 5}, 16, 32},    // 8-channel slots
        {{3, 0, 0, 1, 7}, 8, 8},
        {{4, 7, 1, 8, 7}, 64, 64},    // 8 slots of 8
        {{2, 1, 1, 3, 255}, 0, 32},   // no ring ID: no inputs
        {{2, 1, 1, 3, 24}, 0, 32},
        {{5, 1, 1, 3, 0}, 0, 0},      // unknown card kind: no channels
        {{255, 9, 1, 3, 0}, 0, 0},
        {{0, 255, 1, 255, 0}, 64, 64},  // 4096 promised by the card: held at the records
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.setup.kind} << " number " << int{c.setup.number}
                                        << " rate " << int{c.setup.sampleRate} << " id " << int{c.setup.id});
        CSiltaDeviceUB5 d;
        Configure(d, c.setup);
        EXPECT_EQ(d.GetInputCount(kAllChannelsKind), c.inputs);
        EXPECT_EQ(d.GetOutputCount(kAllChannelsKind), c.outputs);
        EXPECT_EQ(d.GetChannelCount(0), c.inputs + c.outputs);
        EXPECT_TRUE(test::CheckChannelInvariants(d));
    }
}

TEST(UB5Model, InvariantsOverCardKindsNumbersAndRates) {
    for (uint8_t kind : {0, 1, 2, 3, 4, 5, 255})
        for (uint8_t number : {0, 1, 3, 4, 255})
            for (uint8_t rate : {0, 1, 2, 3, 4, 5})
                for (uint8_t blocks : {0, 1, 4, 255}) {
                    SCOPED_TRACE(testing::Message() << int{kind} << "/" << int{number} << "/" << int{rate} << "/"
                                                    << int{blocks});
                    CSiltaDeviceUB5 d;
                    Configure(d, {kind, number, rate, blocks, 3});
                    ASSERT_TRUE(test::CheckChannelInvariants(d));
                }
}

// The example card: kind 2 ("Siltavox 16 channel") number 1 at 48 kHz, 3 blocks.
class UB5CardFixture : public testing::Test {
protected:
    void SetUp() override { Configure(d, {2, 1, 1, 3, 0}); }
    CSiltaDeviceUB5 d;
};

TEST_F(UB5CardFixture, CardSlots) {
    EXPECT_EQ(d.GetCardInputCount(0), 16);
    EXPECT_EQ(d.GetCardInputCount(1), 8);
    EXPECT_EQ(d.GetCardInputCount(2), 0);
    EXPECT_EQ(d.GetCardOutputCount(0), 16);
    EXPECT_EQ(d.GetCardOutputCount(1), 16);
    EXPECT_EQ(d.CardOutputToChannel(3, 1), 43);
    EXPECT_EQ(d.CardInputToInput(3, 1), 19);
    EXPECT_EQ(d.CardInputToChannel(3, 1), 19);
    EXPECT_EQ(d.CardOutputToOutput(3, 1), 19);
    EXPECT_EQ(d.InputToCardInput(19, 1), 3);
    EXPECT_EQ(d.OutputToCardOutput(19, 1), 3);
}

// A slot or channel the card does not have maps nowhere rather than past the space.
TEST_F(UB5CardFixture, CardSlotsOutsideTheCardAreEmpty) {
    for (int card : {-1, 2, 1000, INT32_MAX}) {
        SCOPED_TRACE(card);
        EXPECT_EQ(d.GetCardOutputCount(card), 0);
        EXPECT_EQ(d.CardOutputToChannel(0, card), -1);
        EXPECT_EQ(d.CardOutputToOutput(0, card), -1);
        EXPECT_EQ(d.CardInputToChannel(0, card), -1);
        EXPECT_EQ(d.CardInputToInput(0, card), -1);
    }
    EXPECT_EQ(d.GetCardInputCount(-1), 0);
    EXPECT_EQ(d.CardInputToChannel(8, 1), -1);  // slot 1 carries 8 inputs
    EXPECT_EQ(d.CardOutputToChannel(16, 0), -1);
    EXPECT_EQ(d.CardOutputToChannel(-1, 0), -1);
    EXPECT_EQ(d.InputToCardInput(24, 0), -1);
    EXPECT_EQ(d.OutputToCardOutput(32, 0), -1);
    EXPECT_EQ(d.InputToCardInput(-1, 0), -1);
}

// Every input and output reaches its card slot and comes back.
TEST_F(UB5CardFixture, CardMappingsAgreeWithDeviceMappings) {
    const int d16 = GetCardChannelCount(d.consoleCard);
    for (int in = 0; in < int(d.GetInputCount(kAllChannelsKind)); ++in) {
        const int card = in / d16, n = d.InputToCardInput(in, card);
        EXPECT_EQ(d.CardInputToInput(n, card), in);
        EXPECT_EQ(d.CardInputToChannel(n, card), d.InputToChannel(in));
    }
    for (int out = 0; out < int(d.GetOutputCount(kAllChannelsKind)); ++out) {
        const int card = out / d16, n = d.OutputToCardOutput(out, card);
        EXPECT_EQ(d.CardOutputToOutput(n, card), out);
        EXPECT_EQ(d.CardOutputToChannel(n, card), d.OutputToChannel(out));
    }
}

// Without a slot width there is nothing to reduce by: no division, no channel.
TEST(UB5Model, UnknownCardKindNeverDividesByZero) {
    for (uint8_t kind : {5, 200, 255}) {
        CSiltaDeviceUB5 d;
        Configure(d, {kind, 3, 1, 8, 0});
        for (int i : {-1, 0, 1, 63, 64}) {
            EXPECT_EQ(d.InputToCardInput(i, 0), -1);
            EXPECT_EQ(d.OutputToCardOutput(i, 0), -1);
            EXPECT_EQ(d.GetCardInputCount(i), 0);
            EXPECT_EQ(d.GetCardOutputCount(i), 0);
        }
    }
}

// The records stay where they are; which of them are inputs moves with the rate.
TEST_F(UB5CardFixture, BoundaryMovesWithSampleRateButRecordsStay) {
    d.SetName(12, u"In 13");
    d.SetName(24, u"Out 1");
    d.SetGain(24, -4);
    d.SetSource(24, {3, 7});
    EXPECT_TRUE(d.IsInput(12));

    d.globalSetup.system.sampleRate = 3;  // 96 kHz: 12 inputs
    EXPECT_EQ(d.GetInputCount(kAllChannelsKind), 12u);
    EXPECT_FALSE(d.IsInput(12));
    EXPECT_EQ(d.GetIndexInGroup(12), 0);       // channel 12 is now output 0
    EXPECT_EQ(d.GetName(12), u"Out 1");        // output record 0
    EXPECT_EQ(d.GetGain(12), -4);
    CSiltaChannelSource s;
    d.GetSource(12, s);
    EXPECT_EQ(s, (CSiltaChannelSource{3, 7}));
    EXPECT_EQ(d.GetName(d.OutputToChannel(31)), u"");
    EXPECT_EQ(d.GetChannelCount(0), 44u);

    d.globalSetup.system.sampleRate = 1;  // back: input record 12 shows again
    EXPECT_EQ(d.GetName(12), u"In 13");
}

TEST_F(UB5CardFixture, NoPadNoGainAndFlagsOfBothSets) {
    d.SetPad(0, 1);
    EXPECT_EQ(d.GetPad(0), 0);
    EXPECT_FALSE(d.HasGain(0));
    EXPECT_EQ(d.GetConnectorKind(0), 0);
    EXPECT_EQ(d.GetConnectorKind(55), 0);
    EXPECT_EQ(d.GetConnectorKind(56), -1);
    EXPECT_EQ(d.GetPartnerFlags(0), 0);

    d.SetFlags(1, 0x02);
    d.SetFlags(30, 0x08);
    d.dirtyWord = 0x100;
    EXPECT_EQ(d.GetAllFlags(), 0x10Au);
}

TEST(UB5Script, NewDeviceLines) {
    CSiltaDeviceUB5 d;
    d.SetDeviceId(2);
    const std::u16string expected =
        u"\r\n   SetDeviceCard(ID 3, Unknown, 0);"
        u"\r\n   SetDeviceClockSource(ID 3, Int, No);"
        u"\r\n   SetDeviceRS422Input(ID 3, Disabled);"
        u"\r\n   SetDeviceSlot(ID 3, Disabled);"
        u"\r\n   SetDeviceRS422(ID 3, Disabled);"
        u"\r\n   SetDeviceEthernet(ID 3, On);";
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(Ub5Show(out), Ub5Show(expected));
}

TEST(UB5Script, ConfiguredCardWithChannels) {
    CSiltaDeviceUB5 d;
    Configure(d, {3, 0, 1, 1, 0});  // 8 in, 8 out
    d.SetName(u"Console \\ \"FOH\"");
    d.clockSource = 2;
    d.masterPriority = 1;
    d.rs485.input = 0;
    d.rs485.ports[0] = {3, 1};
    d.rs485.ports[1] = {9, 0};  // not a UB5 line
    d.rs485.ports[2] = {31, 0};
    d.ethernet = 0;
    d.SetName(0, u"Lead");
    d.SetName(8, u"Aux");
    d.SetSource(8, {1, 0x21});

    std::u16string expected =
        u"\r\n   SetDeviceName(ID 1, \"Console \\\\ \\\"FOH\\\"\");"
        u"\r\n   SetDeviceCard(ID 1, Siltavox 8 channel, 0);"
        u"\r\n   SetDeviceClockSource(ID 1, From slot, Yes);"
        u"\r\n   SetDeviceRS422Input(ID 1, Channel 1-4);"
        u"\r\n   SetDeviceSlot(ID 1, Channel 4);"
        u"\r\n   SetDeviceRS422(ID 1, Channel 32);"
        u"\r\n   SetDeviceEthernet(ID 1, Off);"
        u"\r\n   SetChannelName(ID 1, In 1, \"Lead\");"
        u"\r\n   SetChannelName(ID 1, Out 1, \"Aux\");"
        u"\r\n   SetChannelAudioOutputMap(ID 1, Out 1, ID 2, In 34);";
    for (char16_t k = u'2'; k <= u'8'; ++k)
        expected += std::u16string(u"\r\n   SetChannelAudioOutputMap(ID 1, Out ") + k + u", None, In 65536);";
    std::u16string out;
    d.WriteDeviceScript(out);
    EXPECT_EQ(Ub5Show(out), Ub5Show(expected));
}

TEST(UB5Script, CardAndClockTexts) {
    struct Case {
        uint8_t kind;
        std::u16string_view card;
        uint8_t clock;
        std::u16string_view clockText;
    };
    const Case cases[] = {
        {0, u"MY16-AT emulation", 0, u"Undefined"}, {1, u"MY8-AT emulation", 1, u"Int"},
        {2, u"Siltavox 16 channel", 2, u"From slot"}, {4, u"MY8-AE96 emulation", 3, u"Undefined"},
        {5, u"Unknown", 255, u"Undefined"},
    };
    for (const Case& c : cases) {
        CSiltaDeviceUB5 d;
        d.SetDeviceId(0);
        d.SetConsoleCard({c.kind, 2});
        d.clockSource = c.clock;
        std::u16string out;
        d.WriteDeviceScript(out);
        EXPECT_NE(out.find(u"SetDeviceCard(ID 1, " + std::u16string(c.card) + u", 2);"), std::u16string::npos)
            << Ub5Show(c.card);
        EXPECT_NE(out.find(u"SetDeviceClockSource(ID 1, " + std::u16string(c.clockText) + u", No);"),
                  std::u16string::npos)
            << int{c.clock};
    }
}

}  // namespace
}  // namespace silta
