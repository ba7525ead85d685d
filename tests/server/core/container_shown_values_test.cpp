// A device read for the first time since the server program started is compared with
// what the saved configuration showed for it: a device that holds just what was saved
// must not be said to hold other values, for any type, so every value the comparison
// looks at must come back from the configuration script as it was saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "platform/log.h"
#include "model/traits/gain_text.h"
#include "platform/settings_text.h"
#include "server/core/config_script_text.h"
#include "server/devicelink/reader/pending_changes.h"
#include "server/devicelink/session/session_channels.h"

namespace silta {
namespace {

constexpr uint8_t kSlot = 2;

// A card in every port; gains spread over each channel's range, PAD and phantom power
// on every other channel, a route on each output, a source on each video channel.
void SetValues(CSiltaDevice& d) {
    for (int p = 0; p < d.GetPortCount(); ++p) d.SetPortModule(p, {1, 2});
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < channels; ++ch) {
        if (d.HasGain(ch)) {
            d.SetPad(ch, uint8_t(ch % 2));
            const int range = d.GetGainMax(ch) - d.GetGainMin(ch) + 1;
            d.SetGain(ch, int8_t(d.GetGainMin(ch) + (range > 0 ? (ch * 7) % range : 0)));
        }
        if (d.IsInput(ch)) d.SetPhantom(ch, uint8_t((ch / 2) % 2));
        else if (d.GetIndexInGroup(ch) >= 0) d.SetSource(ch, {0, uint16_t(ch)});
    }
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) (void)d.Video().SetSource(ch, ch % 5);
}

TEST(ShownValues, ADeviceHoldingWhatTheScriptSavedIsNotSaidToHoldOtherValues) {
    int types = 0;
    for (int t = 0; t < kDeviceFactoryCodeCount; ++t) {
        if (!CreateDevice(DeviceTypeCode(t))) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        CSiltaNetwork saved;
        ASSERT_TRUE(saved.SetDevice(DeviceTypeCode(t), kSlot));
        CSiltaDevice& held = *saved.GetDevice(kSlot);
        SetValues(held);
        std::u16string text;
        WriteServerConfigurationScript(saved, text);
        CSiltaNetwork loaded;
        ASSERT_FALSE(ApplyServerConfigurationScript(text, loaded).has_value());
        CSiltaDevice* shown = loaded.GetDevice(kSlot);
        ASSERT_TRUE(shown && shown->typeCode == held.typeCode);
        shown->shownFromScript = 1;
        const ShownValues before = NoteShownValues(*shown);
        std::string log;
        StartLog([&](LogLevel, std::string_view line) { log += std::string(line) + "\n"; });
        // The device read: it holds what was saved.
        held.shownFromScript = 1;
        SayShownValuesReplaced(held, kSlot, before);
        StartLog(LogWriter{});
        EXPECT_EQ(log, "");
        EXPECT_EQ(held.shownFromScript, 0);
        ++types;
    }
    EXPECT_GT(types, 100);
}

// A device whose first read replaces a gain or a route the configuration showed: the log
// gives, for every type, the value shown and the one the device holds, so that whoever
// reads it can tell what was replaced.
TEST(ShownValues, AReplacedValueIsLoggedWithTheValueShownAndTheOneTheDeviceHolds) {
    const auto db = [](int8_t gain) { return settings_text::ToUtf8(FormatGainDb(gain)).value_or("?"); };
    int gains = 0, routes = 0;
    for (int t = 0; t < kDeviceFactoryCodeCount; ++t) {
        if (!CreateDevice(DeviceTypeCode(t))) continue;
        SCOPED_TRACE("type " + std::to_string(t));
        CSiltaNetwork network;
        ASSERT_TRUE(network.SetDevice(DeviceTypeCode(t), kSlot));
        CSiltaDevice& d = *network.GetDevice(kSlot);
        SetValues(d);
        d.shownFromScript = 1;
        const ShownValues before = NoteShownValues(d);
        // The first channel with a gain range and the first output with a route change.
        const int channels = int(d.GetChannelCount(kAllChannelsKind));
        int gainChannel = -1, routeChannel = -1;
        const std::vector<ChannelIdentity> identities = ChannelIdentities(d);
        for (int ch = 0; ch < channels && size_t(ch) < identities.size(); ++ch) {
            if (identities[size_t(ch)].role == 0) continue;  // no channel a user sets
            if (gainChannel < 0 && d.HasGain(ch) && d.GetGainMax(ch) > d.GetGainMin(ch)) gainChannel = ch;
            if (routeChannel < 0 && !d.IsInput(ch) && d.GetIndexInGroup(ch) >= 0) routeChannel = ch;
        }
        std::string gainSaid, routeSaid;
        if (gainChannel >= 0) {
            const int8_t shown = GainTheDeviceHolds(d, gainChannel);
            d.SetGain(gainChannel, shown == d.GetGainMin(gainChannel) ? d.GetGainMax(gainChannel)
                                                                       : d.GetGainMin(gainChannel));
            const int8_t now = GainTheDeviceHolds(d, gainChannel);
            if (now != shown) gainSaid = "(gain " + db(shown) + ", the device holds " + db(now);
        }
        if (routeChannel >= 0) {
            d.SetSource(routeChannel, {});
            routeSaid = "the route from ID 1 channel " + std::to_string(routeChannel + 1) +
                        ", the device holds no route";
        }
        std::string log;
        StartLog([&](LogLevel, std::string_view line) { log += std::string(line) + "\n"; });
        SayShownValuesReplaced(d, kSlot, before);
        StartLog(LogWriter{});
        if (!gainSaid.empty()) {
            EXPECT_NE(log.find(gainSaid), std::string::npos) << gainSaid << "\n" << log;
            ++gains;
        }
        if (!routeSaid.empty()) {
            EXPECT_NE(log.find(routeSaid), std::string::npos) << routeSaid << "\n" << log;
            ++routes;
        }
    }
    EXPECT_GT(gains, 50);
    EXPECT_GT(routes, 50);
}

}  // namespace
}  // namespace silta
