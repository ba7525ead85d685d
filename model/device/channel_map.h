#pragma once
// Where the channels of a device's per-update sections live: the level section's
// channels with the records that hold their meters, and the analog section's channels
// with their routes. Built once per layout, so that a poll update costs a walk over
// pointers rather than a mapping and a route per channel and field. The device checks
// the tables before each walk against what they were built from and rebuilds them when
// any of it moved: its layout stamp and its port, stream and console-card records, which
// the setters and the routes read, and for the models whose counts read them its ring ID
// and global setup (the network, the scan reader and the writer set those straight into
// the record). Const walks of one device may run on several threads at once, as they
// always could: the check and the build hold the map's own lock (a flag: almost never
// contended, as walks run under the network lock); a layout change is a write and wants
// the network lock, as before.

#include <array>
#include <cstdint>
#include <atomic>
#include <cstring>
#include <vector>

#include "model/channels/channel_set_interface.h"
#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/local_settings.h"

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
    // Brings the tables up to the device's layout; with `channels` also the channel
    // section's tables.
    void Refresh(const CSiltaDevice& device, bool channels);

private:
    // The tables were built for the layout, ring ID and global setup `s` has now.
    bool Matches(const CSiltaLocalSettings& s) const {
        return built_ && s.layoutStamp.Value() == stamp_ &&
               std::memcmp(&s.modules, &modules_, sizeof modules_) == 0 &&
               std::memcmp(&s.madiStreams, &madiStreams_, sizeof madiStreams_) == 0 &&
               std::memcmp(&s.madiCatStreams, &madiCatStreams_, sizeof madiCatStreams_) == 0 &&
               std::memcmp(&s.consoleCard, &consoleCard_, sizeof consoleCard_) == 0 &&
               (!followsSetup_ ||
                (s.id == id_ && std::memcmp(&s.globalSetup, &globalSetup_, sizeof globalSetup_) == 0));
    }
    // Builds the tables for the device's layout now.
    void Rebuild(const CSiltaDevice& device);
    void BuildChannels(const CSiltaDevice& device);

public:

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

    // The channel section of the configuration form, after a Refresh that asked for it:
    // every channel's plain record with whether its route carries analog values, then
    // every output's record (null: through the device).
    struct Channel {
        CSiltaChannelRecord* record = nullptr;
        bool analog = false;
    };
    const std::vector<Channel>& Channels() const { return channels_; }
    const std::vector<CSiltaChannelRecord*>& Outputs() const { return outputs_; }

private:
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    bool built_ = false;
    uint32_t stamp_ = 0;
    std::array<CSiltaModuleCode, CSiltaLocalSettings::kModuleCount> modules_{};
    CSiltaStreamTable madiStreams_;
    CSiltaStreamTable madiCatStreams_;
    CSiltaConsoleCard consoleCard_;
    bool followsSetup_ = false;  // the ring ID and global setup below count
    uint8_t id_ = CSiltaLocalSettings::kNoId;
    CSiltaGlobalSetup globalSetup_;
    bool levelComplete_ = false;
    std::vector<int> levelChannels_;
    std::vector<CSiltaChannelRecord*> levelRecords_;
    std::vector<Analog> analog_;
    bool channelsBuilt_ = false;
    std::vector<Channel> channels_;
    std::vector<CSiltaChannelRecord*> outputs_;
};

}  // namespace silta
