#pragma once
// Where the channels of a device's per-update sections live: the level section's
// channels with the records that hold their meters, and the analog section's channels
// with their routes. Built once per layout, so that a poll update costs a walk over
// pointers rather than a mapping and a route per channel and field. The device checks
// the tables before each walk against what they were built from (its layout stamp, its
// port, stream and console-card records, its section lengths) and rebuilds them when
// any of those moved; it only walks them under the network lock, like everything else
// on a device.

#include <array>
#include <cstdint>
#include <vector>

#include "model/channels/channel_set_interface.h"
#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"

namespace silta {

struct CSiltaChannelRecord;

// Where one channel of a device lives.
struct CSiltaChannelRoute {
    const ISiltaChannelSet* set = nullptr;  // null: the channel exists nowhere
    int local = -1;                          // the channel's index inside `set`
    bool analog = false;      // gain, phantom, PAD and partner flags come from `set`
    bool gainLimits = false;  // gain step, minimum and maximum come from `set`
};

class CSiltaDevice;

class CSiltaDeviceChannelMap {
public:
    // The layout the tables were built from, compared byte for byte before each walk.
    struct Key {
        uint32_t stamp = 0;
        uint32_t levelCount = 0;
        uint32_t analogCount = 0;
        std::array<CSiltaModuleCode, 16> modules{};
        CSiltaStreamTable madiStreams;
        CSiltaStreamTable madiCatStreams;
        CSiltaConsoleCard consoleCard;
        uint8_t unused[2] = {};  // no padding, so the bytes are the value
    };

    // Rebuilds the tables unless `key` is what they were built from.
    void Refresh(const CSiltaDevice& device, const Key& key);

    // The level section in wire order: each entry's channel, and the record that holds
    // its meter (null: the device's own operations, for sets that keep none).
    const std::vector<int>& LevelChannels() const { return levelChannels_; }
    const std::vector<CSiltaChannelRecord*>& LevelRecords() const { return levelRecords_; }
    // Every entry of the level section has a record.
    bool LevelRecordsComplete() const { return levelComplete_; }
    // The analog section in wire order: each channel's route, and the record that holds
    // its values when the route's set keeps them plainly (null: through the route).
    struct Analog {
        CSiltaChannelRoute route;
        CSiltaChannelRecord* record = nullptr;
    };
    const std::vector<Analog>& AnalogSection() const { return analog_; }

private:
    bool built_ = false;
    Key key_;
    bool levelComplete_ = false;
    std::vector<int> levelChannels_;
    std::vector<CSiltaChannelRecord*> levelRecords_;
    std::vector<Analog> analog_;
};

}  // namespace silta
