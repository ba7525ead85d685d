#pragma once
// The TN6 stage boxes (codes 0-4): one fixed set of 64 channels, inputs first. The TN6A
// models carry 48 inputs and 16 outputs, the TN6B models 16 inputs and 48 outputs.
//
// Contents:
//   CSiltaDeviceTN6                           the family (script lines shared by all)
//   CSiltaDeviceTN6A, CSiltaDeviceTN6A_96k    48 mic inputs (connector 1), 16 outputs
//   CSiltaDeviceTN6AP                         as TN6A with connector 3 on its inputs
//   CSiltaDeviceTN6B, CSiltaDeviceTN6B_96k    16 inputs (connector 4), 48 outputs

#include <cstdint>
#include <string>

#include "model/device/device.h"

namespace silta {

class CSiltaDeviceTN6 : public CSiltaDeviceChannelSet {
public:
    static constexpr uint32_t kChannels = 64;

    ~CSiltaDeviceTN6() override;

    // The RS485 input line and the lines of RS485 ports 1 and 2. A TN6 writes none of the
    // lines every other device starts with (no name line either).
    void WriteDeviceScript(std::u16string& out) const override;

    // `inputConnector` below the input count, 2 (line out) for the outputs, -1 beyond.
    int GetConnectorKind(int ch) const override;

protected:
    // Sizes the set to 64 channels; `valid` tells whether the records exist (without
    // them the device has no channels at all).
    CSiltaDeviceTN6(DeviceTypeCode type, uint32_t inputs, int inputConnector);

private:
    int inputConnector_;
};

class CSiltaDeviceTN6A : public CSiltaDeviceTN6 {
public:
    static constexpr uint32_t kInputs = 48;

    CSiltaDeviceTN6A() : CSiltaDeviceTN6A(0) {}
    // The TN6 lines; "SetDeviceVideo(ID, A)"; the input and output channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    explicit CSiltaDeviceTN6A(DeviceTypeCode type, int inputConnector = 1)
        : CSiltaDeviceTN6(type, kInputs, inputConnector) {}
};

class CSiltaDeviceTN6A_96k : public CSiltaDeviceTN6A {
public:
    CSiltaDeviceTN6A_96k() : CSiltaDeviceTN6A(1) {}
};

class CSiltaDeviceTN6AP : public CSiltaDeviceTN6A {
public:
    CSiltaDeviceTN6AP() : CSiltaDeviceTN6A(2, 3) {}
};

class CSiltaDeviceTN6B : public CSiltaDeviceTN6 {
public:
    static constexpr uint32_t kInputs = 16;

    CSiltaDeviceTN6B() : CSiltaDeviceTN6B(3) {}
    // The TN6 lines; "SetDeviceVideo(ID, Undefined, B)"; the input and output lines.
    void WriteDeviceScript(std::u16string& out) const override;
    // Name and gain of each input; the TN6B inputs have no phantom or PAD.
    void WriteInputChannelsScript(std::u16string& out) const override;

protected:
    explicit CSiltaDeviceTN6B(DeviceTypeCode type) : CSiltaDeviceTN6(type, kInputs, 4) {}
};

class CSiltaDeviceTN6B_96k : public CSiltaDeviceTN6B {
public:
    CSiltaDeviceTN6B_96k() : CSiltaDeviceTN6B(4) {}
};

}  // namespace silta
