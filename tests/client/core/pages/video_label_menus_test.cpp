/*
 * Builds label menus for a video row, applies choices from them to a CSiltaNetwork and reads the
 * routing back from the device's channels. A source menu belongs to an output and offers inputs; a
 * destination menu belongs to an input and offers outputs. The menu carries a snapshot of what it
 * was built for, and the Apply functions take that snapshot with the chosen key and refuse a
 * choice that no longer fits the network. Keys hold a slot and a zero-based number, while menu
 * texts count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/pages/video_label_menus.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

// A type-69 device in slot 1 whose video channels the test lays out.
class VideoLabelMenuTest : public ::testing::Test {
protected:
    // If the device cannot be placed, this fatal assertion makes GoogleTest skip the test body,
    // which would otherwise call Video() without it.
    void SetUp() override { ASSERT_TRUE(network.SetDevice(69, 1)); }
    CSiltaVideoChannelSet& Video() { return network.GetDevice(1)->Video(); }
    // Puts the inputs first and the outputs after them, so with 8 inputs the third output sits on
    // channel 10. Reset drops the earlier layout, which lets a test call this more than once.
    void Layout(int inputs, int outputs) {
        Video().Reset();
        for (int ch = 0; ch < inputs + outputs; ++ch) {
            ASSERT_TRUE(Video().SetKind(ch, ch < inputs ? kVideoKindInput : kVideoKindOutput));
            // The letter follows the channel, not the row, and starts again after Z: channel 24 is
            // "Cam Y", and after 30 inputs the first output is "Mon E".
            const std::u16string name = (ch < inputs ? u"Cam " : u"Mon ") + std::u16string(1, char16_t(u'A' + ch % 26));
            ASSERT_TRUE(Video().SetName(ch, name));
        }
    }
    static std::vector<std::u16string> Texts(const std::vector<LabelMenuEntry>& entries) {
        std::vector<std::u16string> texts;
        for (const LabelMenuEntry& e : entries) texts.push_back(e.text);
        return texts;
    }

    CSiltaNetwork network;
    CSiltaPageRightsContext offline;
};

TEST_F(VideoLabelMenuTest, ThirtyInputsMakeTwoGroups) {
    Layout(30, 2);
    const CSiltaLabelMenu menu = BuildVideoSourceLabelMenu(network, {.pageSlot = 1, .row = 1, .source = 24}, offline);
    ASSERT_EQ(Texts(menu.entries), (std::vector<std::u16string>{u"Matrix", u"None"}));
    EXPECT_EQ(menu.entries[1].command, LabelMenuCommand::None);
    const auto& groups = menu.entries[0].submenu;
    // Group titles give the full step of 20, so the second says 21 - 40 though it holds ten
    // inputs.
    ASSERT_EQ(Texts(groups), (std::vector<std::u16string>{u"In 1 - 20", u"In 21 - 40"}));
    ASSERT_EQ(groups[0].submenu.size(), 20u);
    ASSERT_EQ(groups[1].submenu.size(), 10u);
    // Input 24 is entry 24 - 20 = 4 of the second group and is shown as 25.
    const LabelMenuEntry& item = groups[1].submenu[4];
    EXPECT_EQ(item.text, u"In 25 Cam Y");
    EXPECT_TRUE(item.checked);
    EXPECT_EQ(item.payload, (LabelChannelKey{1, 24}));
    EXPECT_FALSE(groups[1].submenu[3].checked);
    EXPECT_EQ(menu.snapshot.index, Video().FindOutput(1));
}

TEST_F(VideoLabelMenuTest, TwentyOrFewerStayInOneSubmenuAndEightyAreAllOffered) {
    Layout(20, 60);
    const CSiltaLabelMenu sources = BuildVideoSourceLabelMenu(network, {.pageSlot = 1, .row = 0}, offline);
    EXPECT_EQ(sources.entries[0].submenu.size(), 20u);
    EXPECT_EQ(sources.entries[0].submenu[0].command, LabelMenuCommand::Channel);
    // The key counts outputs, not channels: 59 is the sixtieth output, though 20 inputs come
    // before it, and lands at 59 - 40 = 19 in the third group.
    const CSiltaLabelMenu outputs = BuildVideoDestinationLabelMenu(network, {.pageSlot = 1, .row = 0}, {{59, u""}}, offline);
    ASSERT_EQ(Texts(outputs.entries), (std::vector<std::u16string>{u"Matrix"}));
    ASSERT_EQ(Texts(outputs.entries[0].submenu),
              (std::vector<std::u16string>{u"Out 1 - 20", u"Out 21 - 40", u"Out 41 - 60"}));
    // No 41-item limit: output 60 is offered and checked.
    EXPECT_TRUE(outputs.entries[0].submenu[2].submenu[19].checked);
    EXPECT_EQ(outputs.entries[0].submenu[2].submenu[19].payload, (LabelChannelKey{1, 59}));
}

TEST_F(VideoLabelMenuTest, NoMenuWithoutTheMatrixRightDeviceOrChannels) {
    Layout(4, 4);
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    // These two contexts differ in guiEnableFlags alone, so that field decides whether the same
    // administrator gets a menu. The menu built with matrixOn also shows that the layout is
    // usable, so the empty ones beside it come from the rights.
    const CSiltaPageRightsContext matrixOff{.online = true, .guiEnableFlags = 0x08, .user = admin};
    const CSiltaPageRightsContext matrixOn{.online = true, .guiEnableFlags = 0x04, .user = admin};
    CSiltaPrivileges user;
    const CSiltaPageRightsContext noRight{.online = true, .guiEnableFlags = 0x04, .user = user};
    const VideoLabelContext label{.pageSlot = 1, .row = 0};
    EXPECT_TRUE(BuildVideoSourceLabelMenu(network, label, matrixOff).entries.empty());
    EXPECT_TRUE(BuildVideoDestinationLabelMenu(network, label, {}, matrixOff).entries.empty());
    EXPECT_TRUE(BuildVideoSourceLabelMenu(network, label, noRight).entries.empty());
    EXPECT_FALSE(BuildVideoSourceLabelMenu(network, label, matrixOn).entries.empty());
    EXPECT_TRUE(BuildVideoSourceLabelMenu(network, {.pageSlot = 2, .row = 0}, offline).entries.empty());
    EXPECT_TRUE(BuildVideoSourceLabelMenu(network, {.pageSlot = 255, .row = 0}, offline).entries.empty());
    Layout(0, 4);
    EXPECT_TRUE(BuildVideoSourceLabelMenu(network, label, offline).entries.empty());
    Layout(4, 0);
    EXPECT_TRUE(BuildVideoDestinationLabelMenu(network, label, {}, offline).entries.empty());
}

TEST_F(VideoLabelMenuTest, SourceChoiceWritesAndNoneUnroutes) {
    Layout(8, 4);
    const CSiltaLabelMenu menu = BuildVideoSourceLabelMenu(network, {.pageSlot = 1, .row = 2}, offline);
    const int output = Video().FindOutput(2);
    // Key {1, 5} is slot 1, input 5. With true as the last argument, the write is expected to
    // leave kVideoFlagSource on the output.
    CSiltaVideoSourceChoice done = ApplyVideoSourceLabelChoice(network, menu.snapshot, {1, 5}, true);
    ASSERT_TRUE(done.write.written);
    EXPECT_TRUE(done.write.wakeSession);
    EXPECT_EQ(done.input, 5);
    EXPECT_EQ(done.name, u"Cam F");
    EXPECT_EQ(Video().GetSource(output), 5);
    EXPECT_EQ(Video().GetFlags(output), kVideoFlagSource);
    EXPECT_EQ(done.write.markPending,
              (std::vector<PendingRefresh>{PendingRefresh::kVideoMatrixTargets, PendingRefresh::kVideoInputsLabels}));
    done = ApplyVideoSourceLabelChoice(network, menu.snapshot, kNoSourceChoice, false);
    ASSERT_TRUE(done.write.written);
    EXPECT_EQ(done.input, -1);
    EXPECT_EQ(Video().GetSource(output), -1);
    // An input the device lacks, another device, a changed type: nothing.
    EXPECT_FALSE(ApplyVideoSourceLabelChoice(network, menu.snapshot, {1, 8}, false).write.written);
    EXPECT_FALSE(ApplyVideoSourceLabelChoice(network, menu.snapshot, {2, 1}, false).write.written);
    // The snapshot still describes the type 69 device, so a choice from the old menu must not
    // reach its replacement in the same slot.
    ASSERT_TRUE(network.SetDevice(68, 1));
    EXPECT_FALSE(ApplyVideoSourceLabelChoice(network, menu.snapshot, {1, 1}, false).write.written);
}

TEST_F(VideoLabelMenuTest, DestinationChoiceRoutesTheOutputAgainHarmlessly) {
    Layout(4, 4);
    const CSiltaLabelMenu menu = BuildVideoDestinationLabelMenu(network, {.pageSlot = 1, .row = 3}, {}, offline);
    const int output = Video().FindOutput(1);
    // The second pass asks for the route that already stands and is still reported as written,
    // with the same source and no flags.
    for (int pass = 0; pass < 2; ++pass) {
        const CSiltaRoutingWrite w = ApplyVideoDestinationLabelChoice(network, menu.snapshot, {1, 1}, false);
        EXPECT_TRUE(w.written);
        EXPECT_EQ(Video().GetSource(output), 3);
        EXPECT_EQ(Video().GetFlags(output), 0);
    }
    // The outputs are numbered 0 to 3 here, so 4 is refused even though the device has a channel
    // 4.
    EXPECT_FALSE(ApplyVideoDestinationLabelChoice(network, menu.snapshot, {1, 4}, false).written);
}

TEST(VideoLabelDisabledPairs, OfferedDisabledAndRefused) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(111, 0));
    CSiltaVideoChannelSet& video = network.GetDevice(0)->Video();
    // Output row 6 cannot take inputs 0 and 1, nor any of 8 to 15.
    const CSiltaLabelMenu menu = BuildVideoSourceLabelMenu(network, {.pageSlot = 0, .row = 6}, {});
    const auto& items = menu.entries[0].submenu;
    // Blocked pairs stay in the menu as disabled entries, so all 16 inputs are counted and an
    // entry's position matches its input number.
    ASSERT_EQ(items.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(items[size_t(i)].enabled, i >= 2 && i < 8) << i;
    // Applying checks the pair itself, so a disabled entry's key is refused even when it is passed
    // in directly; input 2, the first one allowed, goes through.
    EXPECT_FALSE(ApplyVideoSourceLabelChoice(network, menu.snapshot, {0, 1}, false).write.written);
    EXPECT_TRUE(ApplyVideoSourceLabelChoice(network, menu.snapshot, {0, 2}, false).write.written);
    // Input 9's menu: outputs 0-7 are of the other half, 14 and 15 skip its pair.
    const CSiltaLabelMenu outputs = BuildVideoDestinationLabelMenu(network, {.pageSlot = 0, .row = 9}, {}, {});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(outputs.entries[0].submenu[size_t(i)].enabled, i >= 8 && i < 14) << i;
    EXPECT_FALSE(ApplyVideoDestinationLabelChoice(network, outputs.snapshot, {0, 0}, false).written);
    // Output 0 still has source 0; had the refused choice gone through, it would read 9.
    EXPECT_EQ(video.GetSource(video.FindOutput(0)), 0);
}

}  // namespace
}  // namespace silta
