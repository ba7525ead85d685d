#pragma once

#include <array>

#include "model/network/network.h"

namespace silta {

// The configuration as it was before a request's network replaced it: a request that
// fails puts it back, so that the failure status means nothing changed. The devices'
// values are copied; what only the server marks on them (the ring's setup or values
// waiting to be written) is noted beside.
class KeptConfiguration {
public:
    explicit KeptConfiguration(CSiltaNetwork& network);
    void Restore();

private:
    struct Marks {
        DeviceTypeCode type = kNoDeviceType;
        uint8_t waiting = 0;
        CSiltaGlobalSetup setup;
        uint16_t dirty = 0;
    };
    CSiltaNetwork& network_;
    CSiltaNetwork kept_;
    std::array<Marks, CSiltaNetwork::kSlotCount> marks_{};
};

}  // namespace silta
