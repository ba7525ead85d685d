#pragma once
// One MADI stream of a device: a plain channel set whose channel count is the stream's
// count from the device's stream table, which may be shorter than its records.

#include <cstdint>

#include "model/channels/channel_set.h"

namespace silta {

class CSiltaDevicePortMADI : public CSiltaChannelSet {
public:
    CSiltaDevicePortMADI() { SetVisibleLimit(0); }

    // Set by the owner from its stream table. Channels from this count on are out of
    // range for every operation, as are indexes beyond the records.
    void SetStreamChannelCount(uint32_t n);
    uint32_t GetStreamChannelCount() const { return streamCount_; }

    // The stream's count, held at the number of records.
    uint32_t GetChannelCount(int kind) const override;
    // 0 inside the stream, -1 from its count on.
    int GetConnectorKind(int ch) const override;

private:
    uint32_t streamCount_ = 0;
};

}  // namespace silta
