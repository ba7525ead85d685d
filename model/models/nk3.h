#pragma once
// The NK3 console interface (code 65): one fixed set of 128 channels, 64 inputs then 64
// outputs, none of them with a gain.

#include <cstdint>
#include <string>

#include "model/device/device.h"

namespace silta {

class CSiltaDeviceNK3 : public CSiltaDeviceChannelSet {
public:
    static constexpr uint32_t kInputs = 64;
    static constexpr uint32_t kOutputs = 64;

    // Sizes the set and lists the health of links 1 and 2.
    CSiltaDeviceNK3();
    ~CSiltaDeviceNK3() override;

    // The common lines; "SetDeviceClockSource(ID, Siltavox|From console)"; the channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

    bool HasGain(int ch) const override;          // false
    int GetConnectorKind(int ch) const override;  // 0 inside the 128 channels, else -1
};

}  // namespace silta
