/*
 * Checks what the outputs page shows for a device: its layout by type, where each output's source
 * is found, what its meter reads and which row controls are enabled. The fixture holds a routed
 * device, a possible source and a satellite, and the tests change sources, levels and presence on
 * them. Source lookup is the shared base, since names and meters both depend on finding a valid
 * input in another slot. The last test also covers the layout cache and focus memory kept between
 * visits.
 */
#include <gtest/gtest.h>

#include "client/core/pages/inputs_page_rules.h"
#include "client/core/pages/outputs_page_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

TEST(OutputsPageTables, KindsColumnsAndReservedPanelHeight) {
    const struct {
        int type;
        int kind;
        OutputsColumns columns;  // source, gain
        int leverHeight;         // reserved above the rows; 0 no panel
        // Not implied by the lever height: types 16, 66 and 200 reserve a height of 2 but do not
        // count the panel in the width.
        bool widthTakesPanel;
    } cases[] = {
        {0, 0, {true, true}, 2, true},
        {4, 0, {true, true}, 2, true},
        {5, 3, {true, true}, 4, true},
        // The panel of types 7 and 25 has tall levers; the rows make room for them.
        {7, 0, {true, true}, 4, true},
        {25, 1, {false, true}, 4, true},
        {10, 1, {false, true}, 2, true},
        {9, 2, {true, false}, 0, false},
        {15, 2, {true, false}, 0, false},
        {47, 2, {true, false}, 0, false},
        {50, 3, {true, true}, 4, true},
        {65, 2, {true, false}, 0, false},
        {66, 0, {false, true}, 2, false},
        {16, 0, {false, true}, 2, false},
        {119, 3, {true, true}, 4, true},
        {200, 0, {false, true}, 2, false},
    };
    // Types 16, 66 and 200 expect the same row of answers: kind 0, a gain column without a source
    // column, and a height of 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto type = DeviceTypeCode(c.type);
        EXPECT_EQ(GetOutputsLayoutKind(type), c.kind);
        EXPECT_EQ(GetOutputsColumns(type), c.columns);
        EXPECT_EQ(GetOutputsPanelLeverHeight(type), c.leverHeight);
        EXPECT_EQ(OutputsWidthTakesPanel(type), c.widthTakesPanel);
    }
}

// Slot 0 a TN6A (48 inputs, 16 outputs); slot 1 a TN6B; slot 5 a Z4-8/8 satellite.
struct OutputsFixture {
    CSiltaNetwork network;

    OutputsFixture() {
        // The first argument is the type and the second the slot, so the last line puts type 12
        // into slot 5.
        EXPECT_TRUE(network.SetDevice(0, 0));
        EXPECT_TRUE(network.SetDevice(3, 1));
        EXPECT_TRUE(network.SetDevice(12, 5));
    }
    CSiltaDevice& At(uint8_t slot) { return *network.GetDevice(slot); }
    // Levels, names and sources are kept per channel, so tests convert an output number of the
    // given slot before using it.
    int Output(uint8_t slot, int n) { return At(slot).OutputToChannel(n); }
};

TEST(OutputsSources, OneCheckedLookup) {
    OutputsFixture f;
    // Input 47 is the last of 48, the edge between a source that is found and one that is refused.
    f.At(0).SetName(f.At(0).InputToChannel(47), u"Last");
    f.At(0).onlineFlag = 0;  // absent devices keep their names
    const struct {
        CSiltaChannelSource source;
        int channel;  // -1: not found
    } cases[] = {
        {{0, 47}, f.At(0).InputToChannel(47)},
        {{0, 48}, -1},       // past the inputs (the set would answer a channel of its own)
        {{0, 0xFFFF}, -1},
        {{255, 0}, -1},
        {{2, 0}, -1},        // an empty slot
        {{24, 0}, -1},       // no slot
        {{200, 3}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.channel);
        const auto found = FindChannelSource(f.network, c.source);
        // Turns a failed lookup into -1, which lets one column cover both outcomes.
        EXPECT_EQ(found ? found->channel : -1, c.channel);
        if (found) {
            // The lookup has to return the network's own device object, not just an equal channel
            // number.
            EXPECT_EQ(found->device, &f.At(c.source.device));
        }
    }
    EXPECT_EQ(GetSourceInputName(f.network, {0, 47}), u"Last");
    // Slot 7 is still empty at this point, so the name is empty rather than an error.
    EXPECT_EQ(GetSourceInputName(f.network, {7, 47}), u"");
    // Either marker is enough: device 255 or input 0xFFFF. Input 255 on a real device is not a
    // marker.
    EXPECT_TRUE(IsNoSource({255, 3}));
    EXPECT_TRUE(IsNoSource({3, 0xFFFF}));
    EXPECT_FALSE(IsNoSource({3, 255}));

    // Input 255 of a large MADI device is an input like any other.
    ASSERT_TRUE(f.network.SetDevice(119, 7));
    CSiltaLocalSettings s = f.At(7).Settings();
    // Turns on five IN streams of 64 channels, 5 * 64 = 320 inputs, so that input 255 really
    // exists. The even entries are the IN side.
    for (int k = 0; k < 5; ++k) s.madiStreams.entries[size_t(2 * k)] = {0, 64};
    f.At(7).ApplyLocalSettings(s);
    ASSERT_GT(f.At(7).GetInputCount(kAllChannelsKind), 256u);
    EXPECT_TRUE(FindChannelSource(f.network, {7, 255}));
}

TEST(OutputsMeters, OwnLevelOnSatellitesElseTheLiveSourceInput) {
    OutputsFixture f;
    CSiltaDevice& tn6a = f.At(0);
    CSiltaDevice& tn6b = f.At(1);
    CSiltaDevice& satellite = f.At(5);
    tn6b.AddLevelSample(tn6b.InputToChannel(2), -20);
    tn6a.AddLevelSample(f.Output(0, 0), -5);  // an output's own level is not what it shows
    satellite.AddLevelSample(f.Output(5, 1), -12);
    // Confirms that the sample is stored, so that a meter reading of 0 further down comes from the
    // routing rules and not from a missing level.
    ASSERT_EQ(tn6b.GetLevel(tn6b.InputToChannel(2)), -20);
    tn6a.SetSource(f.Output(0, 0), {1, 2});
    tn6a.SetSource(f.Output(0, 1), {1, 40});  // no such input

    // The output shows its source's level, 60 - 20 = 40. Its own sample of -5 would have given 55.
    EXPECT_EQ(GetOutputMeterReading(f.network, tn6a, f.Output(0, 0), true).value, 40);
    EXPECT_EQ(GetOutputMeterReading(f.network, tn6a, f.Output(0, 0), false).value, 0);
    EXPECT_EQ(GetOutputMeterReading(f.network, tn6a, f.Output(0, 1), true).value, 0);
    EXPECT_EQ(GetOutputMeterReading(f.network, tn6a, f.Output(0, 2), true).value, 0);  // unrouted
    // A satellite output shows its own level, 60 - 12 = 48, without any source set.
    EXPECT_EQ(GetOutputMeterReading(f.network, satellite, f.Output(5, 1), true).value, 48);
    tn6b.onlineFlag = 0;
    // The routing is unchanged, but once the source device is marked absent the meter falls back
    // to 0.
    EXPECT_EQ(GetOutputMeterReading(f.network, tn6a, f.Output(0, 0), true).value, 0);
}

TEST(OutputsRows, RightsAndLayoutByOutputs) {
    OutputsFixture f;
    const CSiltaPageRights all{true, true, true, true, true, true};
    EXPECT_EQ(GetOutputsRowEnable(all, true, true), (OutputsRowEnable{true, true, true, true}));
    EXPECT_EQ(GetOutputsRowEnable(all, true, false), (OutputsRowEnable{true, true, false, false}));
    // The fourth member needs no rights and follows the last argument alone. The third needs that
    // argument too, but stays off here without rights.
    EXPECT_EQ(GetOutputsRowEnable({}, false, true), (OutputsRowEnable{false, false, false, true}));

    CSiltaDevice& d = f.At(0);
    EXPECT_TRUE(OutputsLabelsEnabled(&d, {}));
    EXPECT_TRUE(OutputsLabelsEnabled(&d, {true, 0, {}}));
    d.onlineFlag = 0;
    // Offline, an absent device can still be labelled. The next line shows that online it cannot.
    EXPECT_TRUE(OutputsLabelsEnabled(&d, {}));
    EXPECT_FALSE(OutputsLabelsEnabled(&d, {true, 0, {}}));
    EXPECT_FALSE(OutputsLabelsEnabled(nullptr, {}));

    // The outputs page's layout cache counts outputs.
    InputsLayoutCache cache;
    // The first call fills the empty cache and reports a change, and the same call repeated below
    // reports none. The last argument false selects outputs, hence 16 rows and not the 48 inputs.
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, d, {}, false));
    EXPECT_EQ(cache.rowCount, 16);
    EXPECT_FALSE(UpdateInputsLayoutCache(cache, d, {}, false));

    // Focus rows are kept per MADI port, the third and fourth ones included.
    CSiltaFocusMemory memory;
    memory.Set(4, {-1, 2, -1, -1}, 7);
    memory.Set(4, {-1, 3, -1, -1}, 9);
    EXPECT_EQ(memory.Get(4, {-1, 2, -1, -1}), 7);
    EXPECT_EQ(memory.Get(4, {-1, 3, -1, -1}), 9);
    // A port for which no row was stored gives row 0.
    EXPECT_EQ(memory.Get(4, {-1, 0, -1, -1}), 0);
}

}  // namespace
}  // namespace silta
