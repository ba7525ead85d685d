// A device read for the first time since the server program started is compared with
// what the saved configuration showed for it: a device that holds just what was saved
// must not be said to hold other values, for any type, so every value the comparison
// looks at must come back from the configuration script as it was saved.

#include <gtest/gtest.h>

#include <string>

#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "platform/log.h"
#include "server/core/config_script_text.h"
#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

constexpr uint8_t kSlot = 2;

// Gains spread over each channel's range, PAD and phantom power on every other channel,
// a route on each output, a source on each video channel.
void SetValues(CSiltaDevice& d) {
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
        for (int p = 0; p < held.GetPortCount(); ++p) held.SetPortModule(p, {1, 2});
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

}  // namespace
}  // namespace silta
