#pragma once
// The card-port ring devices KW57 (type 5), KW57E (6) and GHG75E (7): four card ports of
// 16 channels, port p holding device channels 16p to 16p + 15 and laid out from module
// code p of the local settings.
//
//   CSiltaDeviceKW57    the model (also the base of the eight-port FX models)
//   CSiltaDeviceKW57E   KW57 with the clock-source line in its script
//   CSiltaDeviceGHG75E  as KW57E

#include <array>
#include <cstdint>
#include <string>

#include "model/models/kw57_routed_device.h"
#include "model/ports/device_port.h"

namespace silta {

class CSiltaDeviceKW57 : public CSiltaDeviceRouted {
public:
    static constexpr int kMaxPorts = 8;
    static constexpr int kPortChannels = CSiltaDevicePort::kChannels;

    CSiltaDeviceKW57();  // type 5, four ports
    // portCount is held to 0..8.
    CSiltaDeviceKW57(DeviceTypeCode type, int portCount);
    ~CSiltaDeviceKW57() override = default;

    // Stores code i (i below 8) and lays port i out again when it is in use.
    void SetPortModule(int i, CSiltaModuleCode code) override;
    // Swaps the halves of a port that holds a Z4 or Z4P card laid out "8/8 Reverse".
    int RemapChannel(int ch) const override;

    int GetPortCount() const override;
    int GetPortInputCount(int port) const override;
    int PortInputToChannel(int n, int port) const override;
    int PortInputToInput(int n, int port) const override;
    int InputToPortInput(int in, int port) const override;
    int GetPortOutputCount(int port) const override;
    int PortOutputToChannel(int n, int port) const override;
    int OutputToPortOutput(int out, int port) const override;
    int PortOutputToOutput(int n, int port) const override;

    void WriteDeviceScript(std::u16string& out) const override;

    // The channel space is the ports' channels; the kind is not used.
    uint32_t GetChannelCount(int kind) const override;
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    // Past the last input (output): the port channel count.
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    bool IsInput(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    int GetConnectorKind(int ch) const override;

protected:
    CSiltaChannelRoute Route(int ch) const override;

    // Lays port i (below the port count) out again from module code i.
    void RebuildPort(int i);
    CSiltaDevicePort& Port(int i) { return ports_[size_t(i)]; }
    const CSiltaDevicePort& Port(int i) const { return ports_[size_t(i)]; }
    int UsedPorts() const { return portCount_; }
    // 16 x the port count: the channel indexes that belong to the ports.
    uint32_t PortChannelCount() const { return uint32_t(portCount_) * kPortChannels; }
    // Inputs (outputs) summed over the used ports.
    uint32_t PortInputs() const;
    uint32_t PortOutputs() const;
    // The channel of port input (output) n, or -1 when no port places it.
    int PortSpaceInputToChannel(int n) const;
    int PortSpaceOutputToChannel(int n) const;
    // The lines after the common ones that the KW57 and KW57E share: RS485 input and
    // ports, video, the port lines, then the channel lines.
    void WriteKW57Lines(std::u16string& out) const;

private:
    // Inputs (outputs) of port p: 0 for a port outside the used ones or without records.
    uint32_t PortIn(int p) const;
    uint32_t PortOut(int p) const;
    int PortSpaceToChannel(int n, bool inputs) const;

    int portCount_ = 0;
    std::array<CSiltaDevicePort, kMaxPorts> ports_;
};

class CSiltaDeviceKW57E : public CSiltaDeviceKW57 {
public:
    CSiltaDeviceKW57E() : CSiltaDeviceKW57E(6) {}
    void WriteDeviceScript(std::u16string& out) const override;

protected:
    explicit CSiltaDeviceKW57E(DeviceTypeCode type) : CSiltaDeviceKW57(type, 4) {}
};

class CSiltaDeviceGHG75E : public CSiltaDeviceKW57E {
public:
    CSiltaDeviceGHG75E() : CSiltaDeviceKW57E(7) {}
};

}  // namespace silta
