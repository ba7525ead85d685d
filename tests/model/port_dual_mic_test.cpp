// Dual-mic cards: channels c and c + 8 share phantom and PAD; a change of the partner
// outside a network update is posted (never sent) to the main window.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/ports/device_port.h"
#include "platform/post_target.h"
#include "platform/process_kind.h"

namespace silta {
namespace {

// The defaulted comparison covers all three fields, so a test can compare the whole list of posts,
// including their order and number.
struct Posted {
    PostMessageId id;
    intptr_t wparam, lparam;
    bool operator==(const Posted&) const = default;
};

// Keeps the posts instead of delivering them, so nothing reacts to a message while a test is still
// running.
class RecordingTarget final : public IPostTarget {
public:
    void Post(PostMessageId id, intptr_t wparam, intptr_t lparam) override { posts.push_back({id, wparam, lparam}); }
    std::vector<Posted> posts;
};

// The fields are public so that a test can change the owner's state between two calls on the same
// port.
struct FakeOwner final : ISiltaPortOwner {
    uint8_t GetPortOwnerId() const override { return id; }
    DeviceTypeCode GetPortOwnerTypeCode() const override { return type; }
    bool IsApplyingUpdate() const override { return applying; }
    uint32_t GetPortOwnerChannelCount() const override { return ownChannels; }
    const CSiltaModuleCode* GetPortOwnerModuleCode(int) const override { return nullptr; }
    uint8_t id = 5;
    DeviceTypeCode type = 5;
    bool applying = false;
    uint32_t ownChannels = 0;
};

constexpr auto kChanged = PostMessageId::ChannelSettingsChanged;

class DualMicTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessKind(ProcessKind::Client);
        ASSERT_TRUE(port.Allocate(16));
        port.AttachModuleCode(&code);
        port.ApplyModuleCode();
        // Quiet set-up: every channel PAD off, gain 20, before the port can post.
        for (int ch = 0; ch < 16; ++ch) {
            // PAD comes before gain, because switching a PAD off can raise the partner's gain by
            // 15. By the time the upper half is reached its partners are already off, so gains set
            // earlier stay at 20.
            port.SetPad(ch, 0);
            port.SetGain(ch, 20);
        }
        // Owner and target are connected last; without them the changes above cannot post.
        port.SetOwner(&owner);
        port.SetChannelOffset(32);
        SetMainPostTarget(&target);
    }
    void TearDown() override {
        // The target is registered globally but lives in this fixture, so it must be unregistered
        // before the fixture is destroyed.
        SetMainPostTarget(nullptr);
        SetProcessKind(ProcessKind::Client);
    }

    // The port keeps the address of this code and of the owner. Both are declared before the port,
    // so they are destroyed after it.
    CSiltaModuleCode code{CSiltaDevicePort::kDualMicKind, 0};
    FakeOwner owner;
    RecordingTarget target;
    CSiltaDevicePort port;
};

TEST_F(DualMicTest, PadOnSwitchesThePartnerLowersItsGainAndPostsOnce) {
    // Channel 11 is the partner: its gain goes from 20 to 20 - 15 = 5. The message carries the
    // owner's id 5 and the index 32 + 11 = 43.
    port.SetPad(3, 1);
    EXPECT_EQ(port.GetPad(3), 1);
    EXPECT_EQ(port.GetPad(11), 1);
    EXPECT_EQ(port.GetGain(11), 5);
    EXPECT_EQ(port.GetGain(3), 20);  // only the partner's gain moves
    EXPECT_EQ(target.posts, (std::vector<Posted>{{kChanged, 5, 32 + 11}}));

    // The partner already has PAD on, so its gain must not drop a second time to -10, and no
    // second message may go out.
    port.SetPad(3, 1);
    EXPECT_EQ(port.GetGain(11), 5);
    EXPECT_EQ(target.posts.size(), 1u);

    port.SetPad(11, 0);  // from the upper half: partner 3 comes back up
    EXPECT_EQ(port.GetPad(3), 0);
    // Compensation is relative: channel 3 was still at 20, so it rises to 35.
    EXPECT_EQ(port.GetGain(3), 35);
    EXPECT_EQ(target.posts.back(), (Posted{kChanged, 5, 32 + 3}));
    EXPECT_EQ(target.posts.size(), 2u);
}

TEST_F(DualMicTest, PhantomSwitchesThePartnerAndLeavesGains) {
    port.SetPhantom(12, 1);
    EXPECT_EQ(port.GetPhantom(12), 1);
    EXPECT_EQ(port.GetPhantom(4), 1);
    EXPECT_EQ(port.GetGain(4), 20);
    // Repeating the call and then setting the partner directly change nothing on the other side,
    // so the one post from the first call remains.
    port.SetPhantom(12, 1);
    port.SetPhantom(4, 1);  // partner already on: nothing to tell
    EXPECT_EQ(target.posts, (std::vector<Posted>{{kChanged, 5, 32 + 4}}));
}

TEST_F(DualMicTest, NothingIsPostedWhileApplyingAnUpdateOrInTheServer) {
    owner.applying = true;
    // An update in progress stops only the message; the partner is still switched and its gain
    // still moves.
    port.SetPad(0, 1);
    port.SetPhantom(1, 1);
    EXPECT_EQ(port.GetPad(8), 1);
    EXPECT_EQ(port.GetGain(8), 5);
    EXPECT_EQ(port.GetPhantom(9), 1);
    // Cleared so that the server process kind alone accounts for the silence below.
    owner.applying = false;

    SetProcessKind(ProcessKind::Server);
    port.SetPad(2, 1);
    EXPECT_EQ(port.GetPad(10), 1);
    EXPECT_EQ(port.GetGain(10), 5);
    EXPECT_TRUE(target.posts.empty());
}

TEST_F(DualMicTest, WithoutOwnerThePartnerChangesSilently) {
    port.SetOwner(nullptr);
    port.SetPad(5, 1);
    EXPECT_EQ(port.GetPad(13), 1);
    EXPECT_TRUE(target.posts.empty());
}

TEST_F(DualMicTest, PartnerIndexCountsTheOwnersChannelsAheadOfItsPorts) {
    owner.ownChannels = 256;
    // Pairs of owner type and expected base. Only some types place their own 256 channels ahead of
    // the ports; for the others the count is left out of the index.
    const std::vector<std::pair<DeviceTypeCode, intptr_t>> table{
        {61, 256}, {62, 256}, {71, 256}, {72, 256}, {103, 256}, {113, 256}, {118, 256}, {119, 256},
        {5, 0},    {46, 0},   {70, 0},   {104, 0}};
    int ch = 0;
    for (const auto& [type, base] : table) {
        owner.type = type;
        target.posts.clear();
        // Twelve types share eight channels, so channel 0 comes round again at the ninth. Flipping
        // the current PAD makes sure the partner really changes, as an unchanged one posts
        // nothing.
        const uint8_t next = port.GetPad(ch % 8) ? 0 : 1;
        port.SetPad(ch % 8, next);
        EXPECT_EQ(target.posts, (std::vector<Posted>{{kChanged, 5, base + 32 + ch % 8 + 8}})) << "type " << int{type};
        ++ch;
    }
}

TEST_F(DualMicTest, PadCompensationSaturates) {
    // -120 - 15 = -135 stops at -128, and 120 + 15 = 135 stops at 127. In a signed byte the first
    // would otherwise wrap to 121.
    port.SetGain(9, -120);
    port.SetPad(1, 1);
    EXPECT_EQ(port.GetGain(9), -128);
    port.SetGain(9, 120);
    port.SetPad(1, 0);
    EXPECT_EQ(port.GetGain(9), 127);
}

TEST_F(DualMicTest, PartnerFlags) {
    // Only channel 11 carries the flag. Channel 3 sees it as its partner, while 19 must give 0
    // even though 19 - 8 is the flagged channel.
    port.SetFlags(11, kChannelPhantomChanged);
    EXPECT_EQ(port.GetPartnerFlags(3), kChannelPhantomChanged);
    EXPECT_EQ(port.GetPartnerFlags(11), 0);
    EXPECT_EQ(port.GetPartnerFlags(19), 0);  // 19 - 8 would be a real channel
    EXPECT_EQ(port.GetPartnerFlags(-5), 0);
}

TEST_F(DualMicTest, OutOfRangeIndexesTouchNoPartner) {
    // Moving each of these by 8 lands on a real channel, such as 16 - 8 = 8 or -1 + 8 = 7. The
    // index must be checked before the partner is worked out.
    for (int ch : {16, 19, 23, -1, -8}) {
        port.SetPad(ch, 1);
        port.SetPhantom(ch, 1);
    }
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(port.GetPad(ch), 0) << ch;
        EXPECT_EQ(port.GetPhantom(ch), 0) << ch;
        EXPECT_EQ(port.GetGain(ch), 20) << ch;
    }
    EXPECT_TRUE(target.posts.empty());
}

TEST_F(DualMicTest, OtherKindsHaveNoPartner) {
    // The port reads the code through its pointer, but the new kind counts only once
    // ApplyModuleCode has run.
    code = {7, 0};
    port.ApplyModuleCode();
    port.SetPad(3, 1);
    port.SetPhantom(3, 1);
    EXPECT_EQ(port.GetPad(11), 0);
    EXPECT_EQ(port.GetPhantom(11), 0);
    port.SetFlags(11, 1);
    EXPECT_EQ(port.GetPartnerFlags(3), 0);
    EXPECT_TRUE(target.posts.empty());
}

}  // namespace
}  // namespace silta
