/*
 * Checks the model behind the dialog that sets names, gain, PAD, phantom and sources on a range of
 * channels at once. A test prepares the network, args and context, opens the model, parses its
 * ranges, and then calls Apply with one side for inputs and one for outputs. The results are read
 * from the device. Two table tests compare the model's channels with those a page shows for the
 * same group, and check the rights by flags and masks.
 */
#include "client/core/dialogs/set_multiple_model.h"

#include <gtest/gtest.h>

#include "client/core/pages/channel_group_view.h"
#include "client/core/pages/gain_lists.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/settings/system_setup.h"

namespace silta {
namespace {

// Slot 0 a device with kind-5 inputs, slot 1 a source with 8 mapped channels.
class SetMultipleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(18, 0));
        ASSERT_TRUE(network.SetDevice(0, 1));
        // Only bit 0 is clear, so slot 1 stays in the mask of slot 0.
        network.matrixVisibility[0] = 0xFFFFFEu;
        SetAudioInputMapEntry(network.globalSetup, 1, 8);
        // Reading the entry back proves the setup took all 8 channels; the incremented sources
        // test counts on that limit.
        ASSERT_EQ(GetAudioInputMapEntry(network.globalSetup, 1), 8);
        args.slot = 0;
        context.guiEnableFlags = 111;
        context.user.category = CSiltaPrivileges::kAdministrator;
    }
    // Looks the device up through args.slot on each call, so a test that changes the slot moves
    // In, Out and Open along with it.
    CSiltaDevice& Device() { return *network.GetDevice(args.slot); }
    int In(int n) { return Device().InputToChannel(n); }
    int Out(int n) { return Device().OutputToChannel(n); }
    // Holds the network lock only while the model is built. Set args and context before the call;
    // the Apply calls in these tests are made without the lock held.
    CSiltaSetMultipleModel Open() {
        CSiltaNetworkLock lock(network);
        return CSiltaSetMultipleModel(network, args, context);
    }

    CSiltaNetwork network;
    CSiltaSetMultipleArgs args;
    CSiltaPageRightsContext context;
};

TEST_F(SetMultipleFixture, RunningNumbersFromTheStartNumber) {
    CSiltaSetMultipleModel model = Open();
    // Ranges count from 1 while In() counts from 0, so "1-3" means In(0) to In(2). Each test
    // parses its ranges before calling Apply.
    ASSERT_EQ(model.ParseInputs(u"1-3").status, ChannelRangeStatus::Ranges);
    SetMultipleSide in;
    in.range = u"1-3";
    in.setName = true;
    in.name = u"Mic";
    in.appendNumber = true;
    in.startNumber = 5;
    bool changed = false;
    ASSERT_EQ(model.Apply(network, in, {}, changed), SetMultipleOutcome::Done);
    EXPECT_TRUE(changed);
    // The number runs from startNumber along the range, giving 5, 6 and 7; the fourth input lies
    // outside and keeps its empty name.
    EXPECT_EQ(Device().GetName(In(0)), u"Mic 5");
    EXPECT_EQ(Device().GetName(In(2)), u"Mic 7");
    EXPECT_EQ(Device().GetName(In(3)), u"");
    EXPECT_EQ(Device().GetFlags(In(0)), 0);  // offline: no change flags
    // With no base name the number stands alone, without a leading space.
    EXPECT_EQ(NumberedName(u"", 6), u"6");
}

TEST_F(SetMultipleFixture, IncrementedSourcesStopAtTheMappedChannels) {
    // A routed device in slot 2 takes the source's channels.
    ASSERT_TRUE(network.SetDevice(0, 2));
    network.matrixVisibility[2] = 0b011;
    args.slot = 2;
    ASSERT_GE(Device().GetOutputCount(kAllChannelsKind), 8u);
    CSiltaSetMultipleModel model = Open();
    {
        CSiltaNetworkLock lock(network);
        // Bit 0 of the mask is set too, but slot 0 is not offered; the fixture maps channels for
        // slot 1 only.
        EXPECT_EQ(model.SourceDevices(network), std::vector<uint8_t>{1});
    }
    // Marks the last two outputs with a source the increment would not produce, so it shows if
    // they are written.
    const CSiltaChannelSource kept{1, 0};
    Device().SetSource(Out(6), kept);
    Device().SetSource(Out(7), kept);
    ASSERT_EQ(model.ParseOutputs(u"1-8").status, ChannelRangeStatus::Ranges);
    SetMultipleSide out;
    out.range = u"1-8";
    out.setSource = true;
    out.sourceDevice = 1;
    // Sources count from 0, so outputs 1 to 6 get 2 to 7. The seventh would need 8, past the 8
    // mapped channels, so it and the eighth are skipped and the outcome is still Done.
    out.sourceChannel = 2;  // channel 3
    out.increment = true;
    bool changed = false;
    ASSERT_EQ(model.Apply(network, {}, out, changed), SetMultipleOutcome::Done);
    for (int n = 0; n < 6; ++n) {
        CSiltaChannelSource s;
        Device().GetSource(Out(n), s);
        EXPECT_EQ(s, (CSiltaChannelSource{1, uint16_t(n + 2)})) << n;
    }
    CSiltaChannelSource s;
    Device().GetSource(Out(7), s);
    EXPECT_EQ(s, kept);
}

TEST_F(SetMultipleFixture, CalibratedInputsKeepGainAndPadOnlineFlagsTheRest) {
    context.online = true;
    // Marks the second input as calibrated; its gain of 33 differs from the 20 applied below, so a
    // write would show.
    Device().SetExtra(In(1), 1);
    Device().SetGain(In(1), 33);
    CSiltaSetMultipleModel model = Open();
    ASSERT_EQ(model.ParseInputs(u"1-2").status, ChannelRangeStatus::Ranges);
    SetMultipleSide in;
    in.range = u"1-2";
    in.setName = true;
    in.name = u"Vox";
    in.setGain = true;
    in.gain = 20;
    in.setPhantom = true;
    in.phantom = true;
    bool changed = false;
    ASSERT_EQ(model.Apply(network, in, {}, changed), SetMultipleOutcome::Done);
    EXPECT_EQ(Device().GetGain(In(0)), 20);
    EXPECT_EQ(Device().GetGain(In(1)), 33);
    EXPECT_EQ(Device().GetName(In(1)), u"Vox");
    EXPECT_EQ(Device().GetPhantom(In(1)), 1);
    // Online, each written value raises its own flag. The calibrated input lacks the gain and PAD
    // flag because that part was skipped, while its name and phantom went through.
    EXPECT_EQ(Device().GetFlags(In(0)), kChannelFlagName | kChannelFlagGainPad | kChannelFlagPhantom);
    EXPECT_EQ(Device().GetFlags(In(1)), kChannelFlagName | kChannelFlagPhantom);
}

TEST_F(SetMultipleFixture, KindFivePadFollowsTheGainWithoutThePadFunction) {
    ASSERT_EQ(Device().GetConnectorKind(In(0)), kConnectorKindPad);
    context.guiEnableFlags = 111 & ~gui_enable::kPadFunction;
    // setPad is never set here, so the PAD value comes from the gain alone: 5 switches it on and
    // 20 switches it off.
    for (const auto& [gain, pad] : {std::pair{5, 1}, std::pair{20, 0}}) {
        CSiltaSetMultipleModel model = Open();
        ASSERT_EQ(model.ParseInputs(u"1").status, ChannelRangeStatus::Ranges);
        EXPECT_EQ(model.CommonInputKind(), kConnectorKindPad);
        SetMultipleSide in;
        in.range = u"1";
        in.setGain = true;
        in.gain = gain;
        bool changed = false;
        ASSERT_EQ(model.Apply(network, in, {}, changed), SetMultipleOutcome::Done);
        EXPECT_EQ(Device().GetPad(In(0)), pad) << gain;
    }
}

TEST_F(SetMultipleFixture, AChangedDeviceWritesNothing) {
    CSiltaSetMultipleModel model = Open();
    ASSERT_EQ(model.ParseInputs(u"1").status, ChannelRangeStatus::Ranges);
    // The model was opened on type 18. Apply must notice that the slot now holds another type,
    // because the parsed channels belong to the old one.
    ASSERT_TRUE(network.SetDevice(0, 0));  // retyped while the dialog was open
    SetMultipleSide in;
    in.range = u"1";
    in.setName = true;
    in.name = u"X";
    // Starts as true to prove that Apply itself clears it when nothing is written.
    bool changed = true;
    EXPECT_EQ(model.Apply(network, in, {}, changed), SetMultipleOutcome::DeviceChanged);
    EXPECT_FALSE(changed);
    EXPECT_EQ(network.GetDevice(0)->GetName(network.GetDevice(0)->InputToChannel(0)), u"");
}

TEST_F(SetMultipleFixture, VideoModeNamesVideoChannelsAndRoutesVideoInputs) {
    // Slot 0's video set: channels 0-2 inputs, 3-6 outputs.
    CSiltaVideoChannelSet& video = Device().Video();
    // Kind 0 makes a video input and kind 1 an output, which gives the counts 3 and 4 below.
    for (int ch = 0; ch < 7; ++ch) ASSERT_TRUE(video.SetKind(ch, ch < 3 ? 0 : 1));
    // Must be set before Open, as it makes the model count and address the video set instead of
    // the audio channels.
    args.video = 1;
    context.online = true;
    CSiltaSetMultipleModel model = Open();
    ASSERT_EQ(model.InputCount(), 3);
    ASSERT_EQ(model.OutputCount(), 4);
    ASSERT_EQ(model.ParseInputs(u"2-3").status, ChannelRangeStatus::Ranges);
    ASSERT_EQ(model.ParseOutputs(u"1-4").status, ChannelRangeStatus::Ranges);
    SetMultipleSide in;
    in.range = u"2-3";
    in.setName = true;
    in.name = u"Cam";
    in.appendNumber = true;
    in.startNumber = 2;
    SetMultipleSide out;
    out.range = u"1-4";
    out.setSource = true;
    out.sourceChannel = 1;  // video input 2
    out.increment = true;
    bool changed = false;
    ASSERT_EQ(model.Apply(network, in, out, changed), SetMultipleOutcome::Done);
    EXPECT_EQ(video.GetName(1), u"Cam 2");
    EXPECT_EQ(video.GetName(2), u"Cam 3");
    EXPECT_EQ(video.GetFlags(1), kVideoFlagName);
    // Inputs 2 and 3 exist; the third and fourth outputs would need inputs 4 and 5.
    EXPECT_EQ(video.GetSource(3), 1);
    EXPECT_EQ(video.GetSource(4), 2);
    EXPECT_EQ(video.GetSource(5), -1);
    EXPECT_EQ(Device().GetName(Device().InputToChannel(1)), u"");  // audio untouched
}

// The channels a page shows for a selected group are the ones set multiple works on:
// same count (the page stops at 64 rows, the dialog goes on) and the same channel per
// row. With no group selected it works on every channel of the device.
TEST(SetMultipleScopeTable, EverySelectionIsThePagesChannels) {
    // Turns on every MADI and MADI CAT stream with 64 channels, which adds the stream channels to
    // the whole-device counts.
    const auto streamsOn = [](CSiltaLocalSettings& s) {
        for (auto& e : s.madiStreams.entries) e = {1, 64};
        for (auto& e : s.madiCatStreams.entries) e = {1, 64};
    };
    const auto cards = [](CSiltaLocalSettings& s) {
        s.consoleCard = {3, 1};                     // two cards of 8
        s.globalSetup.inputMap.entries[0] = 2;      // 16 inputs at 48 kHz
    };
    const auto none = [](CSiltaLocalSettings&) {};
    const struct {
        const char* name;
        DeviceTypeCode type;
        // A plain function pointer is enough because the lambdas above capture nothing.
        void (*configure)(CSiltaLocalSettings&);
        ChannelGroup group;
        int inputs;
        int outputs;
    } cases[] = {
        {"TN6A whole device", 0, none, {}, 48, 16},
        {"KW57 port group 0", 5, none, {.portGroup = 0}, 8, 8},
        {"KW57 port group 2", 5, none, {.portGroup = 2}, 8, 8},
        {"Z4R-FX-8ASRC/8MicIn port group 2", 111, none, {.portGroup = 2}, 8, 8},
        {"Z4R-FX-16MicIn port group 0", 32, none, {.portGroup = 0}, 16, 0},
        {"Z4R-FX-16MicIn whole device, MADI CAT too", 32, streamsOn, {}, 104, 88},
        {"KW8MR-FX whole device, no streams", 61, none, {}, 56, 56},
        {"Z4R-FX-16MicIn MADI CAT 2", 32, streamsOn, {.madiCatPort = 1}, 64, 64},
        {"KW8MR-FX MADI 2", 61, streamsOn, {.madiPort = 1}, 64, 64},
        {"KW8MR-FX Tova port group", 61, streamsOn, {.madiCatPort = 0}, 56, 56},
        {"KW8MR-FX MADI CAT 2", 61, streamsOn, {.madiCatPort = 1}, 64, 64},
        {"J47 whole device, MADI CAT too", 119, streamsOn, {}, 632, 632},
        {"UB5 console card 2", 15, cards, {.cardPort = 1}, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSiltaNetwork network;
        ASSERT_TRUE(network.SetDevice(c.type, 0));
        CSiltaDevice& device = *network.GetDevice(0);
        // Works on a copy and applies it before the model is built, since the settings decide how
        // many channels the device has.
        CSiltaLocalSettings settings = device.Settings();
        c.configure(settings);
        device.ApplyLocalSettings(settings);
        // Copies the group field by field, so that the model and the page get the same selection.
        // A new group field has to be added here too.
        const CSiltaSetMultipleArgs args{.slot = 0,
                                         .portGroup = c.group.portGroup,
                                         .madiPort = c.group.madiPort,
                                         .madiCatPort = c.group.madiCatPort,
                                         .cardPort = c.group.cardPort};
        CSiltaPageRightsContext context;
        CSiltaNetworkLock lock(network);
        const CSiltaSetMultipleModel model(network, args, context);
        EXPECT_EQ(model.InputCount(), c.inputs);
        EXPECT_EQ(model.OutputCount(), c.outputs);
        const SetMultipleScope scope = GetSetMultipleScope(device, args);
        // A default group means that nothing is selected, and so the whole device.
        const bool whole = c.group == ChannelGroup{};
        for (bool inputs : {true, false}) {
            const CSiltaChannelGroupView page(device, c.group, inputs);
            const std::vector<int>& channels = inputs ? scope.inputs : scope.outputs;
            std::vector<int> rows;
            if (whole) {
                // The loop runs over the scope's own size, so this branch checks the order of the
                // channels; their number is checked against the table above.
                for (int n = 0; n < int(channels.size()); ++n)
                    rows.push_back(inputs ? device.InputToChannel(n) : device.OutputToChannel(n));
                EXPECT_EQ(channels, rows);
            } else {
                for (int row = 0; row < page.Count(); ++row) rows.push_back(page.RowToChannel(row));
                // Only the rows the page can show are compared, and the minimum also keeps the end
                // iterator inside a shorter list.
                const size_t shown = std::min<size_t>(channels.size(), CSiltaChannelGroupView::kMaxRows);
                EXPECT_EQ(std::vector<int>(channels.begin(), channels.begin() + ptrdiff_t(shown)), rows);
            }
            // front() needs an element, and a group can lack one side: port group 0 of type 32 has
            // 16 inputs and no outputs.
            if (!channels.empty()) {
                EXPECT_EQ((inputs ? model.FirstInputKind() : model.FirstOutputKind()),
                          device.GetConnectorKind(channels.front()));
            }
        }
    }
}

struct SetMultipleRightsCase {
    bool online;
    uint32_t flags;
    uint32_t masks;  // every mask, for a User
    SetMultipleRights expected;
};

TEST(SetMultipleRightsTable, OnlineFlagsAndMasksOfflinePadFunction) {
    // Offline the first three rights are granted whatever the flags and masks say, and only PAD
    // still needs 0x20. Online each right needs its flag and the slot's bit in its mask: mask 1
    // covers slot 0, mask 2 covers only slot 1.
    const SetMultipleRightsCase cases[] = {
        {false, 0, 0, {true, true, true, false}},
        {false, 0x20, 0, {true, true, true, true}},
        {true, 0x01 | 0x02 | 0x04 | 0x20 | 0x40, 1, {true, true, true, true}},
        {true, 0x01 | 0x02 | 0x04 | 0x40, 1, {true, true, true, false}},  // 0x40 needs 0x20
        {true, 0x01 | 0x02 | 0x04 | 0x20 | 0x40, 2, {false, false, false, false}},  // slot 0 not in the masks
        {true, 0x02, 1, {false, true, false, false}},
    };
    for (const SetMultipleRightsCase& c : cases) {
        CSiltaPageRightsContext context;
        context.online = c.online;
        context.guiEnableFlags = c.flags;
        // One value fills all four masks, so a row varies the slot's access as a whole and leaves
        // the differences to the flags.
        context.user.gainMask = context.user.phantomMask = context.user.matrixMask = context.user.padMask = c.masks;
        EXPECT_EQ(GetSetMultipleRights(0, context), c.expected) << c.online << " " << c.flags << " " << c.masks;
    }
    // The highest number depends on the device type, here 128, 256 and 64.
    EXPECT_EQ(SetMultipleNumberLimit(9), 128);
    EXPECT_EQ(SetMultipleNumberLimit(113), 256);
    EXPECT_EQ(SetMultipleNumberLimit(0), 64);
}

}  // namespace
}  // namespace silta
