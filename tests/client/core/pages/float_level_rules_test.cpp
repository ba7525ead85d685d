/*
 * Checks the rules behind a floating level window: what its lever can be set to, how its bar and
 * menu look, and which values it takes from the network. A FloatLeverScale, chosen by connector
 * kind, feeds the pointer, wheel, knob and update functions, so the scale table is tested first.
 * The later tests run on a small network of three devices. There, UpdateFloaterValues writes into
 * a FloatLevelValues that the caller keeps between calls and reports whether anything changed. PFL
 * routing takes two steps: CollectPflTargets lists the outputs on offer, and RouteToPflTarget
 * checks the chosen one again before it routes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/pages/float_level_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/core/pages/routing_network_fixture.h"

namespace silta {
namespace {

// A linear kind ends at minimum + step * steps: kind 5 runs from -4 to -4 + 1 * 70 = 66. Kinds 6
// and 7 have uneven values, so their table decides and the step sum does not: for kind 6 that sum
// would be 6, while the table ends at 10. Kinds 0 and 8 lie outside the known range and give a
// scale without a lever.
TEST(FloatLeverKinds, TheConnectorKindTable) {
    const struct {
        int kind;
        int minimum, step, steps, colourSteps;
        // Empty for a linear scale, otherwise steps + 1 values in ascending order.
        std::vector<int> table;
        bool lever, phantom, pad;
    } cases[] = {
        {1, 0, 10, 5, 5, {}, true, true, false},
        {2, -10, 10, 1, 1, {}, true, false, false},
        {3, 0, 1, 66, 5, {}, true, true, false},
        {4, 0, 10, 1, 1, {}, true, false, false},
        {5, -4, 1, 70, 5, {}, true, true, true},
        {6, -9, 5, 3, 3, {-9, -4, 0, 10}, true, false, false},
        {7, -10, 4, 3, 3, {-10, -6, 0, 4}, true, false, false},
        {0, -1, -1, -1, -1, {}, false, false, false},
        {8, -1, -1, -1, -1, {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const FloatLeverScale s = GetFloatLeverScale(c.kind, 0);
        EXPECT_EQ(s.minimum, c.minimum);
        EXPECT_EQ(s.step, c.step);
        EXPECT_EQ(s.steps, c.steps);
        EXPECT_EQ(s.colourSteps, c.colourSteps);
        EXPECT_EQ(s.table, c.table);
        EXPECT_EQ(s.lever, c.lever);
        EXPECT_EQ(s.phantomBadge, c.phantom);
        EXPECT_EQ(s.padBadge, c.pad);
        EXPECT_FALSE(s.padFunction);
    }
    // The 0x20 flag brings the PAD function only to a kind that has a pad; kind 1 ignores it.
    EXPECT_TRUE(GetFloatLeverScale(5, 0x20).padFunction);
    EXPECT_FALSE(GetFloatLeverScale(1, 0x20).padFunction);
    // A table's ends are the lever's range: kind 6 takes 10, kind 1 refuses 60.
    EXPECT_TRUE(GetFloatLeverScale(6, 0).Contains(10));
    EXPECT_FALSE(GetFloatLeverScale(1, 0).Contains(60));
    // -1 is this scale's minimum, yet it is refused: a scale without a lever contains no value.
    EXPECT_FALSE(GetFloatLeverScale(0, 0).Contains(-1));
}

TEST(FloatLeverInput, ValueFromPointLinearTableAndPadLimits) {
    const FloatLeverScale kind1 = GetFloatLeverScale(1, 0);  // 0..50 in 10s
    // 60 pixels, six bands of 10 from the far end.
    EXPECT_EQ(ValueFromPoint(kind1, 60, 60, false), 50);
    // A band includes its upper edge, so 51 to 60 give 50 and pixel 50 already belongs to the band
    // for 40.
    EXPECT_EQ(ValueFromPoint(kind1, 51, 60, false), 50);
    EXPECT_EQ(ValueFromPoint(kind1, 50, 60, false), 40);
    EXPECT_EQ(ValueFromPoint(kind1, 0, 60, false), 0);
    // Points outside the lever, as when a drag leaves it, are held at the nearer end.
    EXPECT_EQ(ValueFromPoint(kind1, -20, 60, false), 0);
    EXPECT_EQ(ValueFromPoint(kind1, 500, 60, false), 50);
    EXPECT_EQ(ValueFromPoint(kind1, 10, 0, false), 0);  // no length: no division

    // -9, -4, 0, 10: half-way between 0 and 10 is a tie and goes up.
    const FloatLeverScale kind6 = GetFloatLeverScale(6, 0);
    const int length = 20;  // raw = -9 + 20 * p / 20
    EXPECT_EQ(ValueFromPoint(kind6, 14, length, false), 10);  // raw 5
    // Raw 4 is 4 away from 0 and 6 away from 10, so the nearer table value 0 wins.
    EXPECT_EQ(ValueFromPoint(kind6, 13, length, false), 0);   // raw 4
    EXPECT_EQ(ValueFromPoint(kind6, 0, length, false), -9);
    EXPECT_EQ(ValueFromPoint(kind6, length, length, false), 10);

    // Kind 5 with the PAD function: 51 at most with PAD on, 11 at least with it off.
    const FloatLeverScale kind5 = GetFloatLeverScale(5, 0x20);
    // 71 pixels for the 71 values from -4 to 66 make one pixel per value. The far end would be 66,
    // which PAD on cuts to 51; the near end would be -4, which PAD off raises to 11. Each PAD
    // state limits one end only, as the two calls between show.
    EXPECT_EQ(ValueFromPoint(kind5, 71, 71, true), 51);
    EXPECT_EQ(ValueFromPoint(kind5, 71, 71, false), 66);
    EXPECT_EQ(ValueFromPoint(kind5, 0, 71, false), 11);
    EXPECT_EQ(ValueFromPoint(kind5, 0, 71, true), -4);
    // Without the PAD function the PAD state sets no limit, and the whole range is open.
    EXPECT_EQ(ValueFromPoint(GetFloatLeverScale(5, 0), 0, 71, false), -4);
}

TEST(FloatLeverInput, WheelStepsThroughTheTableAndTheScale) {
    const FloatLeverScale kind6 = GetFloatLeverScale(6, 0);
    std::vector<int> up{-9};
    // Three steps reach the top of the table; the fourth shows that the value then stays at 10.
    for (int i = 0; i < 4; ++i) up.push_back(WheelValue(kind6, up.back(), true, false));
    EXPECT_EQ(up, (std::vector<int>{-9, -4, 0, 10, 10}));
    EXPECT_EQ(WheelValue(kind6, -4, false, false), -9);
    EXPECT_EQ(WheelValue(kind6, -9, false, false), -9);

    const FloatLeverScale kind1 = GetFloatLeverScale(1, 0);
    EXPECT_EQ(WheelValue(kind1, 40, true, false), 50);
    EXPECT_EQ(WheelValue(kind1, 50, true, false), 50);
    EXPECT_EQ(WheelValue(kind1, 0, false, false), 0);
    // The scale itself goes on to 66, but with PAD on the wheel stops at the same 51 as the
    // pointer does.
    EXPECT_EQ(WheelValue(GetFloatLeverScale(5, 0x20), 51, true, true), 51);
}

TEST(FloatLevelBar, WholePixelsPerDbAndTheReadout) {
    // The bar covers 60 dB plus one pixel, with a whole number of pixels per dB and at least 2.
    // For 240 pixels, 239 / 60 gives 3, so the bar is 3 * 60 + 1 = 181; one pixel more allows 4
    // per dB and 241.
    EXPECT_EQ(FloatBarPixels(0), 121);
    EXPECT_EQ(FloatBarPixels(121), 121);
    EXPECT_EQ(FloatBarPixels(240), 181);
    EXPECT_EQ(FloatBarPixels(241), 241);
    // Levels are stored as dB + 60, so 60 reads as 0.0 and 0 as -60.0. An overload replaces the
    // number whatever the level is.
    EXPECT_EQ(FloatLevelReadout(60, false), u"0.0");
    EXPECT_EQ(FloatLevelReadout(50, false), u"-10.0");
    EXPECT_EQ(FloatLevelReadout(0, false), u"-60.0");
    EXPECT_EQ(FloatLevelReadout(30, true), u"OVR");
    const FloatLeverScale kind1 = GetFloatLeverScale(1, 0);
    // Image rows run from the maximum down: the top value uses row 0, the minimum row 5, which is
    // kind 1's colourSteps.
    EXPECT_EQ(KnobImageRow(kind1, 0), 5);
    EXPECT_EQ(KnobImageRow(kind1, 50), 0);
    EXPECT_DOUBLE_EQ(LeverFraction(GetFloatLeverScale(6, 0), 10), 1.0);
    EXPECT_DOUBLE_EQ(LeverFraction(GetFloatLeverScale(0, 0), 3), 0.0);
}

// Keeps the menu order and leaves separators in as id 0, so a comparison also covers where they
// stand.
std::vector<uint16_t> Ids(const std::vector<FloatLevelMenuItem>& items) {
    std::vector<uint16_t> ids;
    for (const FloatLevelMenuItem& item : items) ids.push_back(item.id);
    return ids;
}

TEST(FloatLevelMenu, EntriesBySelectionAndAtMostEightPflTargets) {
    const std::vector<std::u16string> none;
    EXPECT_EQ(Ids(BuildLeverMenu({false, false, false, 0, false}, none)), (std::vector<uint16_t>{32797}));
    const auto shown = BuildLeverMenu({true, true, false, 0, false}, none);
    EXPECT_EQ(Ids(shown), (std::vector<uint16_t>{151, 32797}));
    EXPECT_TRUE(shown[0].checked);
    // One selected lever that is not in a group offers no group commands; the next two cases show
    // that a group adds 32936 alone, and several selected levers add all four.
    EXPECT_EQ(Ids(BuildLeverMenu({true, false, true, 1, false}, none)), (std::vector<uint16_t>{151, 32797}));
    EXPECT_EQ(Ids(BuildLeverMenu({true, false, true, 1, true}, none)), (std::vector<uint16_t>{151, 32797, 0, 32936}));
    EXPECT_EQ(Ids(BuildLeverMenu({true, false, true, 3, false}, none)),
              (std::vector<uint16_t>{151, 32797, 0, 32935, 32936, 32937, 32938}));
    // Not selected: no group commands even with others selected.
    EXPECT_EQ(Ids(BuildLeverMenu({true, false, false, 3, true}, none)), (std::vector<uint16_t>{151, 32797}));

    std::vector<std::u16string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(u"PFL " + std::u16string(1, char16_t(u'A' + i)));
    const auto pfl = BuildLeverMenu({false, false, false, 0, false}, ten);
    // Ten names are passed and the last two are dropped. This is an ASSERT because fixed positions
    // are read next.
    ASSERT_EQ(pfl.size(), 10u);  // Go to Channel, separator, eight targets
    EXPECT_EQ(pfl[2].id, 57516);
    // Ids run on from 57516 in name order, so the eighth target, "PFL H", is 57516 + 7.
    EXPECT_EQ(pfl[9].id, 57523);
    EXPECT_EQ(pfl[9].text, u"PFL H");
    // A name is shown as it stands, not as a mnemonic.
    const std::vector<std::u16string> amp{u"PFL A&B"};
    EXPECT_EQ(BuildLeverMenu({false, false, false, 0, false}, amp).back().text, u"PFL A&&B");
}

// Slot 0 a TN6A (inputs kind 1; outputs show their source); slot 2 a type-47 device with
// kind-5 inputs; slot 5 a Z4-8/8 satellite whose outputs show their own level.
struct FloaterNetworkFixture {
    CSiltaNetwork network;
    FloaterNetworkFixture() {
        test::AddDevice(network, 0, 0, 48, u"Stage");
        test::AddDevice(network, 47, 2, 32, u"Box");
        test::AddDevice(network, 12, 5, 8, u"Sat");
    }
    // Looks the slot up on every call, so a test that refills a slot gets the new device. The slot
    // must be occupied.
    CSiltaDevice& At(uint8_t slot) { return *network.GetDevice(slot); }
};

TEST(FloaterLevels, RightsLevelsAndRoutedOutputs) {
    FloaterNetworkFixture f;
    CSiltaDevice& box = f.At(2);
    const int in3 = box.InputToChannel(3);
    // -10 dB is stored as level 50, the value expected below.
    box.AddLevelSample(in3, -10);
    box.SetGain(in3, 40);
    box.SetPhantom(in3, 1);
    CSiltaPageRightsContext adminOnline{true, 0x7F, CSiltaPrivileges{}};
    adminOnline.user.category = CSiltaPrivileges::kAdministrator;
    const CSiltaPageRightsContext user{true, 0x7F, CSiltaPrivileges{}};  // a User without device rights

    const FloatLeverScale kind5 = GetFloatLeverScale(5, 0);
    FloatLevelValues v;
    EXPECT_TRUE(UpdateFloaterValues(f.network, {2, 3, true}, adminOnline, 45, kind5, v));
    EXPECT_EQ(v.level, 50);
    EXPECT_EQ(v.warning, 45);
    EXPECT_EQ(v.gain, 40);
    EXPECT_TRUE(v.phantom);
    EXPECT_TRUE(v.gainEnabled && v.phantomEnabled && v.padEnabled && v.meterEnabled);
    // The same inputs and the same kept values: false tells the caller that nothing has to be
    // redrawn.
    EXPECT_FALSE(UpdateFloaterValues(f.network, {2, 3, true}, adminOnline, 45, kind5, v));  // nothing new

    FloatLevelValues u;
    EXPECT_TRUE(UpdateFloaterValues(f.network, {2, 3, true}, user, -1, kind5, u));
    // Missing device rights lock the controls, while the meter stays readable.
    EXPECT_FALSE(u.gainEnabled || u.phantomEnabled || u.padEnabled);
    EXPECT_TRUE(u.meterEnabled);
    EXPECT_EQ(u.warning, 30);  // a negative warning level is ignored

    // Offline: levers and 48V work, PAD only with the PAD function, no meter.
    FloatLevelValues off;
    (void)UpdateFloaterValues(f.network, {2, 3, true}, {false, 0, {}}, 50, kind5, off);
    EXPECT_TRUE(off.gainEnabled && off.phantomEnabled);
    EXPECT_FALSE(off.padEnabled || off.meterEnabled);
    (void)UpdateFloaterValues(f.network, {2, 3, true}, {false, 0x20, {}}, 50, kind5, off);
    // kind5 was built without the PAD function, so it is the flags in the rights context that
    // enable PAD here.
    EXPECT_TRUE(off.padEnabled);

    // An absent device disables everything.
    box.onlineFlag = 0;
    (void)UpdateFloaterValues(f.network, {2, 3, true}, adminOnline, 50, kind5, v);
    EXPECT_FALSE(v.gainEnabled || v.phantomEnabled || v.padEnabled || v.meterEnabled);
    box.onlineFlag = 1;

    // A TN6A output shows the routed input; the satellite its own level.
    CSiltaDevice& stage = f.At(0);
    stage.SetSource(stage.OutputToChannel(1), {2, 3});
    // A decoy: the output's own sample would read 10, so the 50 expected below can only come from
    // the source's -10 dB.
    stage.AddLevelSample(stage.OutputToChannel(1), -50);
    FloatLevelValues routed;
    (void)UpdateFloaterValues(f.network, {0, 1, false}, adminOnline, 50, GetFloatLeverScale(2, 0), routed);
    EXPECT_EQ(routed.level, 50);
    box.onlineFlag = 0;  // a source that is not live shows nothing
    (void)UpdateFloaterValues(f.network, {0, 1, false}, adminOnline, 50, GetFloatLeverScale(2, 0), routed);
    EXPECT_EQ(routed.level, 0);
    box.onlineFlag = 1;
    stage.SetSource(stage.OutputToChannel(1), {9, 3});  // an empty slot resets the bar
    // Set to values the update would not produce, so the checks below prove that level and
    // overload are cleared and not just left alone.
    routed.level = 33;
    routed.over = true;
    (void)UpdateFloaterValues(f.network, {0, 1, false}, adminOnline, 50, GetFloatLeverScale(2, 0), routed);
    EXPECT_EQ(routed.level, 0);
    EXPECT_FALSE(routed.over);
    FloatLevelValues satellite;
    f.At(5).AddLevelSample(f.At(5).OutputToChannel(2), -12);
    (void)UpdateFloaterValues(f.network, {5, 2, false}, adminOnline, 50, GetFloatLeverScale(2, 0), satellite);
    EXPECT_EQ(satellite.level, 48);

    // No device, channel or slot: nothing read.
    FloatLevelValues empty;
    // Slot 7 is empty, 200 is no slot, and input 99 is beyond the device in slot 2; each returns
    // false.
    EXPECT_FALSE(UpdateFloaterValues(f.network, {7, 0, true}, adminOnline, 50, kind5, empty));
    EXPECT_FALSE(UpdateFloaterValues(f.network, {200, 0, true}, adminOnline, 50, kind5, empty));
    EXPECT_FALSE(UpdateFloaterValues(f.network, {2, 99, true}, adminOnline, 50, kind5, empty));
}

TEST(FloaterPfl, OutputsNamedPflOfDevicesTheUserMayRoute) {
    FloaterNetworkFixture f;
    CSiltaDevice& stage = f.At(0);
    // The name must be PFL in any letter case, alone or followed by a separate word: "pfl left"
    // and "Pfl 2" count, "PFLX" does not.
    stage.SetName(stage.OutputToChannel(0), u"PFL");
    stage.SetName(stage.OutputToChannel(1), u"pfl left");
    stage.SetName(stage.OutputToChannel(2), u"PFLX");
    CSiltaDevice& sat = f.At(5);
    sat.SetName(sat.OutputToChannel(0), u"Pfl 2");

    const CSiltaPageRightsContext offline{};
    auto targets = CollectPflTargets(f.network, 2, 3, true, offline);
    // Targets come in slot order and, within a device, in output order. The default context is
    // offline, where no right is asked for.
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].name, u"PFL");
    EXPECT_EQ(targets[1].output, 1);
    EXPECT_EQ(targets[2].deviceId, 5);
    EXPECT_TRUE(CollectPflTargets(f.network, 2, 3, false, offline).empty());  // outputs have none
    EXPECT_TRUE(CollectPflTargets(f.network, 2, 40, true, offline).empty());  // beyond the map
    EXPECT_TRUE(CollectPflTargets(f.network, 9, 0, true, offline).empty());

    // Online: live devices only, and only with the matrix right.
    CSiltaPageRightsContext online{true, 0x04, CSiltaPrivileges{}};
    online.user.category = CSiltaPrivileges::kAdministrator;
    sat.onlineFlag = 0;
    // The satellite is no longer live, which leaves the two outputs of slot 0.
    EXPECT_EQ(CollectPflTargets(f.network, 2, 3, true, online).size(), 2u);
    online.guiEnableFlags = 0;
    // Even an administrator gets no targets once the 0x04 flag is gone.
    EXPECT_TRUE(CollectPflTargets(f.network, 2, 3, true, online).empty());
}

// A target is routed only while its device is the one the menu offered: a device of
// another type in the slot by then gets nothing.
TEST(FloaterPfl, ARouteReachesTheOfferedDeviceOnly) {
    FloaterNetworkFixture f;
    f.At(5).SetName(f.At(5).OutputToChannel(1), u"PFL");
    const std::vector<PflTarget> targets = CollectPflTargets(f.network, 2, 3, true, {});
    ASSERT_EQ(targets.size(), 1u);
    // Returns the channel that was routed, or -1 when nothing was done. The target's output now
    // takes input 3 of slot 2 and is flagged as having a changed source.
    const int ch = RouteToPflTarget(f.network, targets[0], 2, 3, true);
    ASSERT_EQ(ch, f.At(5).OutputToChannel(1));
    CSiltaChannelSource source;
    f.At(5).GetSource(ch, source);
    EXPECT_EQ(source.device, 2);
    EXPECT_EQ(source.channel, 3);
    EXPECT_NE(f.At(5).GetFlags(ch) & kChannelFlagSource, 0);

    // Puts a type 0 device where the menu had seen type 12, while targets[0] still describes the
    // old one.
    test::AddDevice(f.network, 0, 5, 48, u"Swapped");
    EXPECT_EQ(RouteToPflTarget(f.network, targets[0], 2, 3, false), -1);
    // Goes through all outputs of the new device, since -1 alone would not show that no source was
    // written.
    for (int out = 0; out < int(f.At(5).GetOutputCount(kAllChannelsKind)); ++out) {
        f.At(5).GetSource(f.At(5).OutputToChannel(out), source);
        EXPECT_NE(source.device, 2) << "output " << out;
    }
}

}  // namespace
}  // namespace silta
