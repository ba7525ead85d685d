#pragma once
// What a Start replaced in the plan taken online. Going online, the server reads the ring
// and the devices' own gains, phantom power, routes and the ring's system setup replace
// the plan's; the document then holds the ring's values, and a save writes them. The plan's
// values are noted before the Start, and each one the ring replaced is logged with both
// sides, as the server's log names them, so the operator sees what changed before saving.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/device/channel_identity.h"
#include "model/network/network.h"
#include "model/records/channel_source.h"
#include "model/settings/system_setup.h"
#include "model/traits/device_type_code.h"

namespace silta {

struct CSiltaPlanValues {
    struct Channel {
        ChannelIdentity identity;
        int ch = 0;
        bool hasGain = false;
        bool hasPhantom = false;
        int8_t gain = 0;
        uint8_t phantom = 0;
        CSiltaChannelSource source;
    };
    struct Device {
        DeviceTypeCode typeCode = kNoDeviceType;  // none: no device in the slot
        std::vector<Channel> channels;
        std::vector<int32_t> videoSources;
    };
    bool noted = false;
    std::array<Device, CSiltaNetwork::kSlotCount> devices;
    CSiltaGlobalSetup globalSetup;
};

// Under the network lock.
CSiltaPlanValues NotePlanValues(const CSiltaNetwork& network);

// One line per device of the same type in both whose values the ring replaced, then one
// for the ring's system setup and input map; none when the ring kept the plan's values.
// Under the network lock.
std::vector<std::u16string> StartReplacedLines(const CSiltaPlanValues& plan, const CSiltaNetwork& ring);

}  // namespace silta
