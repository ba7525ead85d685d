// Card-slot ports: counts per layout, where the inputs and outputs sit for each module
// kind and layout, connector kinds, gain steps and the record moves of analog input cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ports/device_port.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// Ties a port to the code it points at. The port holds the address of this object's own member, so
// a copy's port would still refer to the original's code.
struct Port {
    explicit Port(CSiltaModuleCode c) : code(c) {
        EXPECT_TRUE(port.Allocate(16));
        port.AttachModuleCode(&code);
        port.ApplyModuleCode();
    }
    // Overwrites the code in place and applies it again, so the port goes through a card change
    // with its channel records still present.
    void Change(CSiltaModuleCode c) {
        code = c;
        port.ApplyModuleCode();
    }
    CSiltaModuleCode code;
    CSiltaDevicePort port;
};

std::vector<int> Range(int first, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

TEST(PortLayoutTest, CountsPerLayout) {
    // Layouts 2 and 3, 4 and 5, and 6 and 7 have equal counts and differ only in where the
    // channels sit. Numbers without a layout, such as 9 and 200, count as empty.
    const std::vector<std::pair<uint8_t, CSiltaPortCounts>> table{
        {0, {16, 0}}, {1, {0, 16}}, {2, {8, 8}}, {3, {8, 8}}, {4, {8, 0}}, {5, {8, 0}},
        {6, {0, 8}},  {7, {0, 8}},  {8, {4, 4}}, {9, {0, 0}}, {200, {0, 0}}, {254, {0, 0}}};
    for (const auto& [layout, counts] : table) EXPECT_EQ(GetPortLayoutCounts(layout), counts) << int{layout};
}

// The two lists hold the expected channel for each input or output number, so their lengths are
// also the expected counts.
struct MappingCase {
    const char* name;
    CSiltaModuleCode code;
    std::vector<int> inputs;   // channel of input n
    std::vector<int> outputs;  // channel of output n
};

class PortMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PortMappingTest, InputsAndOutputsSitWhereTheLayoutSays) {
    const auto& c = GetParam();
    Port p(c.code);
    const auto& port = p.port;
    // Counts are asserted first, because the loops below ask for as many inputs and outputs as the
    // case lists.
    ASSERT_EQ(port.GetInputCount(kAllChannelsKind), c.inputs.size());
    ASSERT_EQ(port.GetOutputCount(kAllChannelsKind), c.outputs.size());
    std::vector<int> inputs, outputs, inputFlags;
    for (size_t n = 0; n < c.inputs.size(); ++n) inputs.push_back(port.InputToChannel(static_cast<int>(n)));
    for (size_t n = 0; n < c.outputs.size(); ++n) outputs.push_back(port.OutputToChannel(static_cast<int>(n)));
    // Asks the reverse question, channel by channel. The result comes out in ascending order and
    // can be compared with c.inputs only because the cases list their channels ascending too.
    for (int ch = 0; ch < 16; ++ch)
        if (port.IsInput(ch)) inputFlags.push_back(ch);
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_EQ(outputs, c.outputs);
    EXPECT_EQ(inputFlags, c.inputs);
    // One past the last input or output must give the invalid channel, also for an empty card,
    // where that is number 0.
    EXPECT_EQ(port.InputToChannel(static_cast<int>(c.inputs.size())), CSiltaDevicePort::kInvalidChannel);
    EXPECT_EQ(port.OutputToChannel(static_cast<int>(c.outputs.size())), CSiltaDevicePort::kInvalidChannel);
    EXPECT_TRUE(test::CheckChannelInvariants(p.port, {.inputSentinel = 16, .outputSentinel = 16}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortMappingTest,
    ::testing::Values(
        MappingCase{"EmptyKind", {254, 2}, {}, {}},
        MappingCase{"EmptyLayout", {3, 254}, {}, {}},
        MappingCase{"Z4rStandardInputsFirst", {3, 3}, Range(0, 8), Range(8, 8)},
        MappingCase{"GenericReverseOutputsFirst", {0, 3}, Range(8, 8), Range(0, 8)},
        MappingCase{"Standard8x8", {1, 2}, Range(0, 8), Range(8, 8)},
        MappingCase{"SixteenIn", {1, 0}, Range(0, 16), {}},
        MappingCase{"SixteenOut", {1, 1}, {}, Range(0, 16)},
        MappingCase{"Z4rSixteenOut", {13, 1}, {}, Range(0, 16)},
        MappingCase{"EightInStandard", {1, 4}, Range(0, 8), {}},
        MappingCase{"EightInReverse", {1, 5}, Range(8, 8), {}},
        MappingCase{"EightOutStandard", {1, 6}, {}, Range(8, 8)},
        MappingCase{"EightOutReverse", {1, 7}, {}, Range(0, 8)},
        MappingCase{"Q2rMicInputsFirstAlways", {14, 5}, Range(0, 8), {}},
        MappingCase{"Q2rStandard", {14, 2}, Range(0, 8), Range(8, 8)},
        MappingCase{"Q2rIntercomFourByFour", {18, 8}, Range(0, 4), Range(4, 4)},
        MappingCase{"Q2rLineOutOutputsFirst", {16, 2}, Range(8, 8), Range(0, 8)},
        // Eight outputs on the low half; the upper half is not input.
        MappingCase{"Q2rLineOutEightOut", {16, 6}, {}, Range(0, 8)},
        MappingCase{"Q2rLineOutEightIn", {16, 4}, Range(0, 8), {}},
        MappingCase{"AnalogInReverse", {4, 5}, Range(8, 8), {}},
        MappingCase{"UndefinedLayout", {1, 9}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortLayoutTest, EveryKindAndLayoutKeepsTheMappingInvariants) {
    // Covers kinds beyond those in the named cases, including 19, 20 and 255, so that an unknown
    // kind also has to yield a consistent mapping.
    std::vector<uint8_t> kinds;
    for (int k = 0; k <= 20; ++k) kinds.push_back(static_cast<uint8_t>(k));
    kinds.push_back(254);
    kinds.push_back(255);
    for (uint8_t kind : kinds) {
        for (int layout = 0; layout <= 9; ++layout) {
            Port p({kind, static_cast<uint8_t>(layout)});
            // "4/4 Standard" counts four of each, but only these kinds place them.
            const bool placesFourByFour = kind == 14 || kind == 15 || kind == 16 || kind == 18;
            // The exception is kept to layout 8 on kinds that do not place it; elsewhere a counted
            // channel without a place is still an error.
            test::ChannelInvariantOptions options{.inputSentinel = 16, .outputSentinel = 16,
                                                  .allowUnplacedCounts = layout == 8 && !placesFourByFour};
            EXPECT_TRUE(test::CheckChannelInvariants(p.port, options)) << "kind " << int{kind} << " layout " << layout;
        }
    }
}

TEST(PortLayoutTest, FourByFourOnOtherKindsCountsChannelsItCannotPlace) {
    Port p({1, 8});
    EXPECT_EQ(p.port.GetInputCount(kAllChannelsKind), 4u);
    EXPECT_EQ(p.port.GetOutputCount(kAllChannelsKind), 4u);
    // A count above zero does not promise a channel: input 0 of 4 has none here, so callers must
    // check the returned index.
    EXPECT_EQ(p.port.InputToChannel(0), CSiltaDevicePort::kInvalidChannel);
    EXPECT_EQ(p.port.OutputToChannel(0), CSiltaDevicePort::kInvalidChannel);
    for (int ch = 0; ch < 16; ++ch) EXPECT_FALSE(p.port.IsInput(ch));
}

TEST(PortLayoutTest, WithoutModuleCodeThePortIsAnEmptySlot) {
    CSiltaDevicePort port;
    ASSERT_TRUE(port.Allocate(16));
    // Sets counts that ApplyModuleCode has to clear again, since without a code the slot is empty
    // whatever was stored before.
    port.SetCounts(8, 8);
    port.ApplyModuleCode();
    EXPECT_EQ(port.GetInputCount(kAllChannelsKind), 0u);
    EXPECT_EQ(port.GetOutputCount(kAllChannelsKind), 0u);
    // 16 is the channel count and thus one past the last valid index, which serves as the invalid
    // channel.
    EXPECT_EQ(port.InputToChannel(0), 16);
    EXPECT_FALSE(port.IsInput(0));
    EXPECT_EQ(port.GetGainStep(0), 0);
    EXPECT_EQ(port.GetConnectorKind(0), -1);
    // A fresh channel has PAD 1, so clearing channel 3 would show on channel 11 if the two were
    // paired.
    port.SetPad(3, 0);
    EXPECT_EQ(port.GetPad(11), 1);  // no partner
    EXPECT_TRUE(test::CheckChannelInvariants(port));
}

struct ConnectorCase {
    CSiltaModuleCode code;
    const char* kinds;  // channels 0-15, '-' for -1
};

TEST(PortLayoutTest, ConnectorKindsGainAndStep) {
    // Position in the string is the channel. For {4, 2} channels 0 to 7 give 5 and channels 8 to
    // 15 give 0; {4, 0} has the halves the other way round. The layout can change the result
    // within one kind, as the three rows of kind 6 show.
    const std::vector<ConnectorCase> table{
        {{1, 2}, "1111111122222222"},  {{2, 2}, "3333333322222222"},  {{4, 0}, "0000000055555555"},
        {{4, 2}, "5555555500000000"},  {{5, 0}, "0000000066666666"},  {{5, 5}, "0000000066666666"},
        {{6, 1}, "0000000077777777"},  {{6, 6}, "7777777777777777"},  {{6, 2}, "0000000077777777"},
        {{7, 0}, "5555555555555555"},  {{8, 0}, "5555555555555555"},  {{9, 0}, "5555555566666666"},
        {{10, 2}, "5555555577777777"}, {{11, 0}, "6666666666666666"}, {{12, 2}, "6666666677777777"},
        {{13, 1}, "7777777777777777"}, {{14, 4}, "5555555500000000"}, {{15, 4}, "6666666600000000"},
        {{16, 6}, "7777777700000000"}, {{0, 2}, "0000000000000000"},  {{3, 2}, "0000000000000000"},
        {{17, 2}, "0000000000000000"}, {{18, 2}, "0000000000000000"}, {{19, 2}, "----------------"},
        {{254, 2}, "----------------"}};
    for (const auto& c : table) {
        Port p(c.code);
        std::string kinds, gain;
        for (int ch = 0; ch < 16; ++ch) {
            const int k = p.port.GetConnectorKind(ch);
            kinds += k < 0 ? '-' : static_cast<char>('0' + k);
            gain += p.port.HasGain(ch) ? 'g' : '.';
        }
        std::string expectedGain;
        // Only kind 0 goes without gain. A channel with connector kind -1 is still expected to
        // report gain, so -1 must not be read as "no gain".
        for (const char* k = c.kinds; *k; ++k) expectedGain += *k == '0' ? '.' : 'g';
        EXPECT_EQ(kinds, c.kinds) << "kind " << int{c.code.kind} << " layout " << int{c.code.layout};
        EXPECT_EQ(gain, expectedGain) << "kind " << int{c.code.kind} << " layout " << int{c.code.layout};
        // Channel 16 is out of range and gives -1 as well, but here HasGain is false.
        EXPECT_EQ(p.port.GetConnectorKind(16), -1);
        EXPECT_FALSE(p.port.HasGain(16));
    }
    // The step belongs to the kind of card: 10 for kind 1, 1 for kind 2, and 0 for kind 7 although
    // its channels have gain.
    EXPECT_EQ(Port({1, 2}).port.GetGainStep(3), 10);
    EXPECT_EQ(Port({2, 2}).port.GetGainStep(3), 1);
    EXPECT_EQ(Port({7, 0}).port.GetGainStep(3), 0);
}

TEST(PortLayoutTest, AnalogInputCardKeepsRecordsWithTheirInputs) {
    Port p({4, 2});
    // Names the channels a to p, so each record can be followed to its new place.
    for (int ch = 0; ch < 16; ++ch) p.port.SetName(ch, std::u16string(1, static_cast<char16_t>(u'a' + ch)));
    p.Change({4, 0});  // 8 inputs -> 16 inputs: the old inputs 0-7 become 8-15
    EXPECT_EQ(p.port.GetInputCount(kAllChannelsKind), 16u);
    for (int ch = 8; ch < 16; ++ch) EXPECT_EQ(p.port.GetName(ch), std::u16string(1, static_cast<char16_t>(u'a' + ch - 8)));
    // The move is undone: "a" went from channel 0 to 8 and now returns to 0. The old channels 0 to
    // 7 drop out, as only the last eight inputs are kept.
    p.Change({4, 4});  // back to 8 inputs: the last eight stay
    for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(p.port.GetName(ch), std::u16string(1, static_cast<char16_t>(u'a' + ch)));
}

TEST(PortLayoutTest, OtherCardsStoreTheCountsWithoutMoving) {
    Port p({1, 2});
    p.port.SetName(0, u"first");
    // The inputs grow from 8 to 16 just as on the analog card, but kind 1 leaves its records in
    // place: channel 8 stays unnamed instead of receiving "first".
    p.Change({1, 0});
    EXPECT_EQ(p.port.GetName(0), u"first");
    EXPECT_EQ(p.port.GetName(8), u"");
    // The kind changes together with the layout here, and the name on channel 0 still has to stay
    // where it is.
    p.Change({4, 1});  // layout 1 of an analog card: stored directly
    EXPECT_EQ(p.port.GetName(0), u"first");
}

}  // namespace
}  // namespace silta
