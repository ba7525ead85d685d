#pragma once
// The KW1NE ring node (code 8): a device without audio channels. Its channel set is
// empty and answers every question with the empty value of its kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/device/device.h"

namespace silta {

class CSiltaDeviceKW1NE : public CSiltaDevice {
public:
    CSiltaDeviceKW1NE();
    ~CSiltaDeviceKW1NE() override;

    using CSiltaDevice::SetName;

    // The common lines; clock source (four arguments); RS485 input and ports 1 to 4;
    // Ethernet.
    void WriteDeviceScript(std::u16string& out) const override;

    // ISiltaChannelSet of no channels.
    uint32_t GetChannelCount(int kind) const override;  // 0
    int8_t GetGain(int ch) const override;
    void GetSource(int ch, CSiltaChannelSource& out) const override;  // no source
    int8_t GetLevel(int ch) const override;                           // -60
    uint8_t GetPhantom(int ch) const override;
    uint8_t GetPad(int ch) const override;
    uint8_t GetFlags(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // n
    int OutputToChannel(int n) const override;  // n
    void SetGain(int ch, int8_t value) override;
    void SetName(int ch, std::u16string_view text) override;
    void SetPhantom(int ch, uint8_t value) override;
    void SetPad(int ch, uint8_t value) override;
    void SetSource(int ch, const CSiltaChannelSource& source) override;
    void SetFlags(int ch, uint8_t bits) override;
    void ClearFlags(int ch, uint8_t bits) override;
    void AddLevelSample(int ch, int8_t reading) override;
    bool IsInput(int ch) const override;
    bool HasGain(int ch) const override;
    void SetExtra(int ch, uint8_t value) override;
    uint8_t GetGainStep(int ch) const override;
    uint8_t GetExtra(int ch) const override;
    int8_t GetGainMin(int ch) const override;
    int8_t GetGainMax(int ch) const override;
    int GetIndexInGroup(int ch) const override;  // -1
    std::u16string GetName(int ch) const override;
    void ResetLevel(int ch, bool resetPeak) override;
    int GetConnectorKind(int ch) const override;  // -1
    uint8_t GetOverCount(int ch) const override;
    void SetOverFlag(int ch, uint8_t value) override;
    int8_t GetPeak(int ch) const override;  // -127
    uint8_t GetOverWarning(int ch) const override;
    uint8_t GetOverFlag(int ch) const override;
    void SetLevelWindow(int ch, int n) override;
    void SetPeak(int ch, int8_t value) override;
};

}  // namespace silta
