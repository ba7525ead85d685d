#pragma once
// The KW1NE ring node (code 8): a device without audio channels. Its channel set is
// empty and answers every question with the empty value of its kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/device/device.h"

namespace silta {

class CSiltaDeviceKW1NE : public CSiltaForwardedChannels<CSiltaDeviceKW1NE, CSiltaDevice> {
public:
    CSiltaDeviceKW1NE();
    ~CSiltaDeviceKW1NE() override;

    using CSiltaDevice::SetName;

    // The common lines; clock source (four arguments); RS485 input and ports 1 to 4;
    // Ethernet.
    void WriteDeviceScript(std::u16string& out) const override;

    // No channel lives anywhere: every per-channel operation answers with its neutral
    // value or does nothing.
    CSiltaChannelPlace<ISiltaChannelSet> Locate(int) const { return {}; }
    uint32_t GetChannelCount(int kind) const override;  // 0
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // n
    int OutputToChannel(int n) const override;  // n
};

extern template class CSiltaForwardedChannels<CSiltaDeviceKW1NE, CSiltaDevice>;

}  // namespace silta
