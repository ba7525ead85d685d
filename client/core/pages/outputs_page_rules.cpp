/*
 * Answers questions about a device type by testing its code against fixed ranges, and questions
 * about an output row by following the output's routing record to a device in the network.
 * FindChannelSource is the shared step that turns such a record into a device and channel; source
 * names and the meters of routed outputs both go through it. Its result points into the network,
 * so the caller's lock has to cover the use as well as the lookup.
 */
#include "client/core/pages/outputs_page_rules.h"

#include <algorithm>
#include <initializer_list>

#include "client/core/pages/gain_lists.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/traits/device_type_traits.h"

namespace silta {

namespace {

// Both ends belong to the range, so a single type is written with the same number twice.
struct TypeRange {
    int first;
    int last;
};

bool InRanges(DeviceTypeCode type, std::initializer_list<TypeRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [t = int(type)](TypeRange r) { return t >= r.first && t <= r.last; });
}

// GetOutputsColumns and GetOutputsPanelLeverHeight compare with this kind too, so the gain column
// and the space reserved for the gain panel go away together.
constexpr int kNoGainKind = 2;

}  // namespace

int GetOutputsLayoutKind(DeviceTypeCode type) {
    if (InRanges(type, {{0, 4}, {7, 8}, {16, 16}, {66, 67}, {120, 255}})) return 0;
    if (InRanges(type, {{10, 14}, {25, 25}})) return 1;
    if (InRanges(type, {{9, 9}, {15, 15}, {17, 17}, {47, 49}, {51, 51}, {54, 56}, {58, 59}, {65, 65}, {89, 91},
                        {93, 95}, {97, 97}, {100, 101}}))
        return kNoGainKind;
    // Types that no list names end here: type 5 lies between {0, 4} and {7, 8} and gets kind 3.
    return 3;
}

OutputsColumns GetOutputsColumns(DeviceTypeCode type) {
    return {InRanges(type, {{0, 7}, {9, 9}, {15, 15}, {17, 17}, {32, 65}, {68, 119}}),
            GetOutputsLayoutKind(type) != kNoGainKind};
}

// The panel is set up with GetLeverHeight; reserving by the kind alone would let the
// taller levers of types 7 and 25 cover the first rows.
int16_t GetOutputsPanelLeverHeight(DeviceTypeCode type) {
    return GetOutputsLayoutKind(type) == kNoGainKind ? int16_t(0) : GetLeverHeight(type, false);
}

bool OutputsWidthTakesPanel(DeviceTypeCode type) {
    return InRanges(type, {{0, 7}, {10, 14}, {18, 46}, {50, 50}, {52, 53}, {57, 57}, {60, 64}, {68, 88}, {92, 92},
                           {96, 96}, {98, 99}, {102, 119}});
}

std::optional<CSiltaFoundSource> FindChannelSource(const CSiltaNetwork& network, const CSiltaChannelSource& source) {
    // The slot is bounded before GetDevice sees it, since a record can hold slot numbers of 24 and
    // above other than the 255 that means no device.
    if (IsNoSource(source) || source.device >= CSiltaNetwork::kSlotCount) return std::nullopt;
    const CSiltaDevice* device = network.GetDevice(source.device);
    if (device == nullptr) return std::nullopt;
    // Some sets answer an input number past their inputs with a channel of their own.
    if (source.channel >= device->GetInputCount(kAllChannelsKind)) return std::nullopt;
    const int channel = device->InputToChannel(source.channel);
    if (channel < 0 || !device->IsInput(channel)) return std::nullopt;
    return CSiltaFoundSource{device, channel};
}

std::u16string GetSourceInputName(const CSiltaNetwork& network, const CSiltaChannelSource& source) {
    const auto found = FindChannelSource(network, source);
    return found ? found->device->GetName(found->channel) : std::u16string();
}

MeterReading GetOutputMeterReading(const CSiltaNetwork& network, const CSiltaDevice& device, int channel,
                                   bool metersOn) {
    if (!metersOn) return {0, false};
    MeterReading reading{0, false};
    if (IsAnalogSatelliteTypeClient(device.typeCode)) {
        reading = GetMeterReading(true, device.GetLevel(channel), device.GetOverWarning(channel));
    } else {
        CSiltaChannelSource source;
        device.GetSource(channel, source);
        const auto found = FindChannelSource(network, source);
        // An absent device is still found, for its names, but its level is not read: the reading
        // stays {0, false}.
        if (found && found->device->onlineFlag != 0)
            reading = GetMeterReading(true, found->device->GetLevel(found->channel),
                                      found->device->GetOverWarning(found->channel));
    }
    reading.value = std::clamp(reading.value, 0, LevelMeterState::kMaximum);
    return reading;
}

// The gain combo needs both the right and a gain on the channel, while the lever flag follows
// hasGain alone.
OutputsRowEnable GetOutputsRowEnable(const CSiltaPageRights& rights, bool labelsEnabled, bool hasGain) {
    return {rights.names, labelsEnabled, rights.gain && hasGain, hasGain};
}

bool OutputsLabelsEnabled(const CSiltaDevice* device, const CSiltaPageRightsContext& context) {
    if (device == nullptr) return false;
    return !context.online || device->onlineFlag != 0;
}

}  // namespace silta
