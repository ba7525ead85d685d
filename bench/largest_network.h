#pragma once
// The largest network the benchmarks measure: `devices` J47s with every MADI and MADI
// CAT stream on at 64 channels (the most channels a J47 has), the device and every
// channel named.

#include <memory>
#include <string>
#include <string_view>

#include "model/network/network.h"
#include "model/text/script_format.h"

namespace silta::bench {

inline constexpr DeviceTypeCode kJ47 = 119;

// `channelFormat` takes the device ID (%u) and the channel number (%04d), both from 1.
inline std::unique_ptr<CSiltaNetwork> BuildLargestNetwork(int devices, std::u16string_view deviceName,
                                                          std::u16string_view channelFormat) {
    auto network = std::make_unique<CSiltaNetwork>();
    for (int slot = 0; slot < devices; ++slot) {
        if (!network->SetDevice(kJ47, uint8_t(slot))) return nullptr;
        CSiltaDevice& device = *network->GetDevice(slot);
        device.SetName(std::u16string(deviceName));
        CSiltaLocalSettings settings = device.Settings();
        for (auto& e : settings.madiStreams.entries) e = {1, 64};
        for (auto& e : settings.madiCatStreams.entries) e = {1, 64};
        device.ApplyLocalSettings(settings);
        const int channels = int(device.GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < channels; ++ch) {
            std::u16string name;
            AppendFormat(name, channelFormat, {Arg(slot + 1), Arg(ch + 1)});
            device.SetName(ch, name);
        }
    }
    return network;
}

// The network as a server's poll tick leaves it, under its lock: online, every device
// with its analog values and health read and a level for every channel; another
// `levelShift` gives other levels.
inline void MarkPolled(CSiltaNetwork& server, int levelShift = 0) {
    CSiltaNetworkLock lock(server);
    server.online = 1;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* d = server.GetDevice(slot);
        if (!d) continue;
        d->analogChanged = 1;
        d->healthRead = 1;
        for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch)
            d->AddLevelSample(ch, int8_t(-((ch + levelShift) % 60)));
    }
}

}  // namespace silta::bench
