// The device base: its defaults, the whole-device operations and the settings re-apply.

#include <gtest/gtest.h>

#include "model/device/device.h"
#include "model/device/network_online_flag.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::CTestDeviceModel;

// A model that overrides nothing of the device table.
class BareModel : public CSiltaDeviceChannelSet {
public:
    BareModel() : CSiltaDeviceChannelSet(16) {}
    int GetConnectorKind(int) const override { return 1; }
};

TEST(DeviceDefaults, FieldsAndTable) {
    BareModel d;
    EXPECT_EQ(d.alertCount, 0);
    EXPECT_EQ(d.linkState, 0);
    EXPECT_EQ(d.alertFlag, 0);
    EXPECT_EQ(d.onlineFlag, 1);
    EXPECT_EQ(d.applyingUpdate, 0);
    EXPECT_EQ(d.levelWindow, 1);
    EXPECT_EQ(d.valid, 0);
    EXPECT_EQ(d.dirtyWord, 0);
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(d.typeCode, 16);

    // Counts 0, channel lookups -1, index conversions the identity, no groups.
    EXPECT_FALSE(d.IsInputStream(0));
    EXPECT_EQ(d.RemapChannel(17), 17);
    EXPECT_EQ(d.GetPortCount(), 0);
    EXPECT_EQ(d.GetMadiStreamCount(), 0);
    EXPECT_EQ(d.GetMadiCatStreamCount(), 0);
    // The eight counts are checked as one sum, so a failure here doesn't tell which of them is
    // wrong.
    EXPECT_EQ(d.GetPortInputCount(0) + d.GetPortOutputCount(0) + d.GetMadiInputCount(0) +
                  d.GetMadiOutputCount(0) + d.GetGroupInputCount(0) + d.GetGroupOutputCount(0) +
                  d.GetCardInputCount(0) + d.GetCardOutputCount(0),
              0);
    // The channel argument is 1, so a lookup that returned its input or a count of 0 would not
    // pass for the expected -1.
    for (int v : {d.PortInputToChannel(1, 0), d.PortOutputToChannel(1, 0), d.MadiInputToChannel(1, 0),
                  d.MadiOutputToChannel(1, 0), d.GroupInputToChannel(1, 0), d.GroupOutputToChannel(1, 0),
                  d.CardInputToChannel(1, 0), d.CardOutputToChannel(1, 0), d.MadiStreamOfInput(1),
                  d.MadiStreamOfOutput(1), d.GroupOfInput(1), d.GroupOfOutput(1)}) {
        EXPECT_EQ(v, -1);
    }
    // The arguments differ, 5 and 1, so the result proves that the index comes back unchanged and
    // not the port, stream, group or card number.
    for (int v : {d.PortInputToInput(5, 1), d.InputToPortInput(5, 1), d.OutputToPortOutput(5, 1),
                  d.PortOutputToOutput(5, 1), d.InputToMadiInput(5, 1), d.OutputToMadiOutput(5, 1),
                  d.MadiInputToInput(5, 1), d.MadiOutputToOutput(5, 1), d.InputToGroupInput(5, 1),
                  d.OutputToGroupOutput(5, 1), d.GroupInputToInput(5, 1), d.GroupOutputToOutput(5, 1),
                  d.InputToCardInput(5, 1), d.OutputToCardOutput(5, 1), d.CardInputToInput(5, 1),
                  d.CardOutputToOutput(5, 1)}) {
        EXPECT_EQ(v, 5);
    }
    EXPECT_FALSE(d.IsValidGroup(0));
    EXPECT_EQ(d.GetPartnerFlags(0), 0);
}

// Channel flags and the device's dirty word are combined into one mask, so their bits share a
// single number space. A new bit in either has to be chosen with the other in mind.
TEST(DeviceChannelSet, AllFlagsIncludeTheDirtyWord) {
    CTestDeviceModel d(5, 2, 2);
    d.SetFlags(1, kChannelFlagSource);
    d.dirtyWord = kDirtyVideoMap | kDirtyAnalog;
    EXPECT_EQ(d.GetAllFlags(), uint32_t(kChannelFlagSource | kDirtyVideoMap | kDirtyAnalog));
}

// Audio and video names are both set at index 1 to show that the two sets don't overwrite each
// other. SetName with one argument names the device, with two a channel. The channel count is 2 +
// 2 = 4, with no video channels in it.
TEST(DeviceChannelSet, ForwardsToTheOwnedSetAndKeepsVideoApart) {
    CTestDeviceModel d(68, 2, 2);
    d.SetName(1, u"audio");
    ASSERT_TRUE(d.Video().SetName(1, u"video"));
    d.SetName(u"device");
    EXPECT_EQ(d.GetName(1), u"audio");
    EXPECT_EQ(d.Video().GetName(1), u"video");
    EXPECT_EQ(d.GetDeviceName(), u"device");
    EXPECT_EQ(d.GetChannelCount(kAllChannelsKind), 4u);
    EXPECT_EQ(d.GetPortOwnerChannelCount(), 4u);
    // Index 15 is the last one with a module code; 16 gives null, so callers have to check the
    // pointer.
    EXPECT_EQ(d.GetPortOwnerModuleCode(16), nullptr);
    ASSERT_NE(d.GetPortOwnerModuleCode(15), nullptr);
}

TEST(DeviceWholeOperations, LevelsPeaksAndOverFlags) {
    // The online flag lives outside the device and outlasts a test, so it is set before the device
    // is built rather than assumed.
    SetNetworkOnlineFlag(0);
    CTestDeviceModel d(5, 2, 1);
    for (int ch = 0; ch < 3; ++ch) {
        d.AddLevelSample(ch, -12);
        d.SetPeak(ch, -3);
    }
    // Resetting levels and resetting peaks are separate operations: levels return to -60 while the
    // peaks stay at -3 until ResetPeakAll takes them to -127.
    d.ResetAllChannelLevels();
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(d.GetLevel(ch), -60) << ch;
        EXPECT_EQ(d.GetPeak(ch), -3) << "peaks kept";
    }
    d.ResetPeakAll();
    for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(d.GetPeak(ch), -127) << ch;

    // Two over-range readings on input 0, none on input 1.
    d.AddLevelSample(0, 3);
    d.AddLevelSample(0, 3);
    ASSERT_EQ(d.GetOverCount(0), 2);
    // The argument is the number of over-range readings needed to raise the flag. Input 0 has 2,
    // so a limit of 2 sets it, and the later call with 3 clears it again. The flag is recomputed
    // on each call, not latched.
    d.UpdateOverFlagsAll(2);
    EXPECT_EQ(d.GetOverFlag(0), 1);
    EXPECT_EQ(d.GetOverFlag(1), 0);
    d.UpdateOverFlagsAll(3);
    EXPECT_EQ(d.GetOverFlag(0), 0);
}

TEST(DeviceWholeOperations, LevelWindowAppliesOnlyWhileOnline) {
    for (uint8_t online : {0, 1}) {
        SCOPED_TRACE(int(online));
        SetNetworkOnlineFlag(online);
        CTestDeviceModel d(5, 1, 0);
        // The device remembers the window of 4 in both passes but hands it to the channels only
        // while online. Offline, the channel keeps its window of 1, so the single sample of -10 is
        // the level at once. Online, one sample is not enough to bring the level to -10.
        d.SetLevelWindowAll(4);
        EXPECT_EQ(d.levelWindow, 4);
        d.AddLevelSample(0, -10);
        EXPECT_EQ(d.GetLevel(0) == -10, online == 0);
    }
    // Puts the shared flag back to offline, because the last pass left it at 1 for whichever test
    // runs next.
    SetNetworkOnlineFlag(0);
}

// The call counters show that values go through the virtual setters and are not just copied. One
// stream entry was edited, yet the setter runs for each of the 4 streams of both kinds. With no
// ports and no console card, those setters are never called.
TEST(DeviceSettings, ApplyLocalSettingsReappliesThroughTheSetters) {
    CTestDeviceModel d(9, 1, 1);  // 0 ports, 4 MADI and 4 MADI CAT streams
    CSiltaLocalSettings settings(9);
    settings.id = 6;
    settings.clockSource = 3;
    settings.madiStreams.entries[1] = {1, 48};
    d.ApplyLocalSettings(settings);
    EXPECT_EQ(d.id, 6);
    EXPECT_EQ(d.clockSource, 3);
    EXPECT_EQ(d.madiStreams.entries[1], (CSiltaStreamEntry{1, 48}));
    EXPECT_EQ(d.portModuleCalls, 0);
    EXPECT_EQ(d.madiStreamCalls, 4);
    EXPECT_EQ(d.madiCatStreamCalls, 4);
    EXPECT_EQ(d.consoleCardCalls, 0);

    CTestDeviceModel card(15, 1, 1);
    CSiltaLocalSettings other(20);  // a record of another type never changes the device's
    // The settings are for type 20 and the device is type 15. They are still applied, as the one
    // console card call shows, but the type code stays 15.
    card.ApplyLocalSettings(other);
    EXPECT_EQ(card.typeCode, 15);
    EXPECT_EQ(card.consoleCardCalls, 1);
}

}  // namespace
}  // namespace silta
