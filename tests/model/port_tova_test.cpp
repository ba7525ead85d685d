// The port group of seven card ports: its length follows the highest equipped port,
// inputs and outputs are counted across the ports, and every channel operation goes to
// the port that holds the channel.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/ports/device_port_tova.h"
#include "platform/post_target.h"
#include "platform/process_kind.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// The first number alone marks the port empty. The second holds 2, an ordinary layout that
// equipped ports below use as well.
constexpr CSiltaModuleCode kEmpty{254, 2};

// Stands in for the device that owns the group. The tests change `codes` directly, and the group
// sees a change once the port is bound again. The 192 channels reported here are the base added to
// channel numbers in posted messages.
struct TovaOwner final : ISiltaPortOwner {
    TovaOwner() { codes.fill(kEmpty); }
    uint8_t GetPortOwnerId() const override { return 7; }
    DeviceTypeCode GetPortOwnerTypeCode() const override { return 61; }
    bool IsApplyingUpdate() const override { return false; }
    uint32_t GetPortOwnerChannelCount() const override { return 192; }
    const CSiltaModuleCode* GetPortOwnerModuleCode(int i) const override {
        // The table has 16 entries, more than the group has ports. An index outside it yields null
        // instead of a neighbouring entry.
        return i >= 0 && i < 16 ? &codes[static_cast<size_t>(i)] : nullptr;
    }
    std::array<CSiltaModuleCode, 16> codes;
};

class TovaRecordingTarget final : public IPostTarget {
public:
    // Keeps the two parameters and drops the message ID, so tests compare values and order but not
    // the kind of message.
    void Post(PostMessageId, intptr_t wparam, intptr_t lparam) override { posts.emplace_back(wparam, lparam); }
    std::vector<std::pair<intptr_t, intptr_t>> posts;
};

class TovaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessKind(ProcessKind::Client);
        ASSERT_TRUE(group.AllocatePorts());
        group.AttachOwner(&owner);
    }
    void Equip(int port, CSiltaModuleCode code) {
        // The code has to be in the table before BindPort runs, because BindPort is given just the
        // index and takes the code from the owner.
        owner.codes[static_cast<size_t>(port)] = code;
        group.BindPort(port);
    }
    void BindAll() {
        // Binds each port while its code is still empty, so a test starts from zero channels and
        // then equips what it needs.
        for (int i = 0; i < CSiltaDevicePortTova::kPortCount; ++i) group.BindPort(i);
    }
    TovaOwner owner;
    CSiltaDevicePortTova group;
};

TEST_F(TovaTest, LengthFollowsTheHighestEquippedPort) {
    BindAll();
    Equip(0, {1, 2});
    Equip(4, {7, 0});
    // Ports are 16 channels wide and the empty ones below the highest still take up space: port 4
    // gives (4 + 1) * 16 = 80. Channel 70 is therefore channel 6 of port 4, which starts at 64.
    EXPECT_EQ(group.GetChannelCount(kAllChannelsKind), 80u);
    group.SetGain(70, 33);
    EXPECT_EQ(group.GetPort(4).GetGain(6), 33);
    EXPECT_EQ(group.GetPort(4).GetChannelOffset(), 64);
    EXPECT_EQ(group.GetGain(70), 33);
    // A code with only its layout at 254 is empty too.
    Equip(6, {3, 254});
    EXPECT_EQ(group.GetChannelCount(kAllChannelsKind), 80u);
    Equip(6, {3, 2});
    EXPECT_EQ(group.GetChannelCount(kAllChannelsKind), 112u);
}

TEST_F(TovaTest, NoEquippedPortOrNoOwnerMeansNoChannels) {
    BindAll();
    EXPECT_EQ(group.GetChannelCount(kAllChannelsKind), 0u);
    // A failed mapping in the group returns 128, not -1, so the invariant check must be told which
    // sentinel to expect.
    EXPECT_EQ(group.InputToChannel(0), 128);
    EXPECT_EQ(group.OutputToChannel(0), 128);
    EXPECT_TRUE(test::CheckChannelInvariants(group, {.inputSentinel = 128, .outputSentinel = 128}));

    CSiltaDevicePortTova unowned;
    ASSERT_TRUE(unowned.AllocatePorts());
    EXPECT_EQ(unowned.GetChannelCount(kAllChannelsKind), 0u);
    EXPECT_EQ(unowned.GetGain(0), 0);
    EXPECT_EQ(unowned.GetLevel(0), -60);
}

TEST_F(TovaTest, MappingAcrossAGap) {
    BindAll();
    Equip(0, {3, 3});  // inputs 0-7, outputs 8-15
    Equip(1, {0, 3});  // outputs 16-23, inputs 24-31
    Equip(4, {1, 0});  // inputs 64-79
    ASSERT_EQ(group.GetInputCount(kAllChannelsKind), 32u);
    ASSERT_EQ(group.GetOutputCount(kAllChannelsKind), 16u);
    // Inputs are numbered port by port: 0-7 on port 0, 8-15 on port 1, 16-31 on port 4. The
    // reverse works the same way: channel 69 is the sixth input of port 4 with 16 inputs before
    // it, hence 21; channel 20 is the fifth output of port 1 after 8 outputs, hence 12.
    EXPECT_EQ(group.InputToChannel(7), 7);
    EXPECT_EQ(group.InputToChannel(8), 24);
    EXPECT_EQ(group.InputToChannel(16), 64);
    EXPECT_EQ(group.InputToChannel(31), 79);
    EXPECT_EQ(group.InputToChannel(32), 128);
    EXPECT_EQ(group.OutputToChannel(8), 16);
    EXPECT_EQ(group.GetIndexInGroup(69), 21);
    EXPECT_EQ(group.GetIndexInGroup(20), 12);
    EXPECT_EQ(group.GetIndexInGroup(40), -1);  // empty port in the gap
    EXPECT_FALSE(group.IsInput(40));
    EXPECT_TRUE(test::CheckChannelInvariants(group, {.inputSentinel = 128, .outputSentinel = 128}));
}

TEST_F(TovaTest, AnUnplaceableCountNeverLandsOnTheNextPort) {
    BindAll();
    Equip(0, {1, 8});  // counts 4/4, places none
    Equip(1, {1, 0});
    // Port 0 still claims inputs 0-3 although it cannot place them, so these return the sentinel.
    // Input 4 is the first one of port 1, channel 16.
    EXPECT_EQ(group.InputToChannel(0), 128);
    EXPECT_EQ(group.InputToChannel(4), 16);
    EXPECT_TRUE(test::CheckChannelInvariants(group, {.allowUnplacedCounts = true}));
}

TEST_F(TovaTest, OperationsGoToTheHoldingPortAndFlagsCombine) {
    BindAll();
    Equip(0, {1, 2});
    Equip(2, {1, 2});
    group.SetName(35, u"x");
    group.SetFlags(35, kChannelNameChanged);
    group.SetFlags(1, kChannelSourceChanged);
    group.SetLevelWindow(35, 2);
    group.AddLevelSample(35, -20);
    EXPECT_EQ(group.GetPort(2).GetName(3), u"x");
    // Channel 35 is channel 3 of port 2. The result is the mean of the new -20 and the resting
    // level of -60, over a window of two.
    EXPECT_EQ(group.GetLevel(35), -40);
    EXPECT_EQ(group.GetAllFlags(), uint32_t{kChannelNameChanged | kChannelSourceChanged});
    EXPECT_EQ(group.GetGainStep(35), 10);
    EXPECT_EQ(group.GetConnectorKind(35), 1);
    EXPECT_EQ(group.GetConnectorKind(43), 2);
    EXPECT_EQ(group.GetGainMin(43), -10);
    EXPECT_TRUE(test::CheckOutOfRangeNeutral(group));
}

TEST_F(TovaTest, RemapSwapsHalvesOfReverseZ4Ports) {
    BindAll();
    Equip(0, {1, 3});
    Equip(1, {2, 3});
    Equip(2, {1, 2});
    Equip(3, {3, 3});
    // A swap moves a channel by 8 within its own port, so 3 becomes 11 and 31 becomes 23. Port 3
    // has layout 3 as well but a different first number and stays as it is, as do empty ports and
    // -1.
    const std::vector<std::pair<int, int>> table{{3, 11}, {12, 4}, {16, 24}, {31, 23}, {35, 35}, {50, 50}, {64, 64}, {-1, -1}};
    for (const auto& [ch, remapped] : table) EXPECT_EQ(group.RemapTovaChannel(ch), remapped) << ch;
}

TEST_F(TovaTest, DualMicPortPostsThePartnerInTheDeviceSpace) {
    TovaRecordingTarget target;
    // Installed before binding, so a message posted while ports are bound would also be recorded
    // and break the exact comparison below.
    SetMainPostTarget(&target);
    BindAll();
    Equip(2, {8, 0});
    group.SetPad(32 + 3, 0);
    EXPECT_EQ(group.GetPad(32 + 11), 0);
    // The owner's own 192 channels come first, then port 2 at 32, then channel 11.
    EXPECT_EQ(target.posts, (std::vector<std::pair<intptr_t, intptr_t>>{{7, 192 + 32 + 11}}));
    EXPECT_EQ(group.GetPartnerFlags(32 + 3), 0);
    group.SetFlags(32 + 11, kChannelGainPadChanged);
    EXPECT_EQ(group.GetPartnerFlags(32 + 3), kChannelGainPadChanged);
    // The target is a local variable, so the global pointer must be cleared before it goes out of
    // scope.
    SetMainPostTarget(nullptr);
}

}  // namespace
}  // namespace silta
