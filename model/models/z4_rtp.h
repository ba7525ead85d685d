#pragma once
// The TP card-port models (codes 47-60, 89-102): three card ports of 16 channels, the
// first holding the model's own card, bound to module codes 0-2 of the settings. Every
// module code may change; the ports follow at once.
//
// Contents:
//   CSiltaDeviceZ4RTP                          the family
//   CSiltaDeviceZ4RTP_16MicIn ... Q2RTP_8LineOut   Z4R-TP and Q2R-TP (47-60)
//   CSiltaDeviceWD61_8AE_TP ... WD3_8LO_TP         WD61-TP and WD3-TP (89-102)

#include <array>
#include <cstdint>
#include <string>

#include "model/models/card_satellite.h"
#include "model/models/kw57_routed_device.h"
#include "model/ports/device_port.h"

namespace silta {

class CSiltaDeviceZ4RTP : public CSiltaDeviceRouted {
public:
    static constexpr int kPorts = 3;
    static constexpr int kChannels = kPorts * CSiltaDevicePort::kChannels;  // 48
    // What InputToChannel and OutputToChannel give for an index they cannot place.
    static constexpr int kNoChannel = kChannels;

    // Stores `code` as module code 0 and lays out the three ports.
    CSiltaDeviceZ4RTP(DeviceTypeCode type, CSiltaModuleCode code);
    ~CSiltaDeviceZ4RTP() override;

    // Stores module code i (i < 8); ports 0-2 are laid out again at once.
    void SetPortModule(int i, CSiltaModuleCode code) override;
    // Swaps the halves of a port that holds a Z4/Z4P card laid out "8/8 Reverse".
    int RemapChannel(int ch) const override;
    int GetPortCount() const override;  // 3
    int GetPortInputCount(int port) const override;
    int PortInputToChannel(int n, int port) const override;
    int PortInputToInput(int n, int port) const override;
    int InputToPortInput(int in, int port) const override;
    int GetPortOutputCount(int port) const override;
    int PortOutputToChannel(int n, int port) const override;
    int OutputToPortOutput(int out, int port) const override;
    int PortOutputToOutput(int n, int port) const override;
    void WriteDeviceScript(std::u16string& out) const override;

    // ISiltaChannelSet over the three ports.
    uint32_t GetChannelCount(int kind) const override;  // 48
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // kNoChannel past the inputs
    int OutputToChannel(int n) const override;  // kNoChannel past the outputs
    bool IsInput(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    int GetConnectorKind(int ch) const override;

protected:
    CSiltaChannelRoute Route(int ch) const override;

private:
    bool IsPort(int port) const { return port >= 0 && port < kPorts; }
    // Inputs (outputs) of the ports before `port`, which may be kPorts.
    int InputsBefore(int port) const;
    int OutputsBefore(int port) const;
    // Channel of input (output) n of the whole device, walking the ports.
    int WalkToChannel(int n, bool inputs) const;

    std::array<CSiltaDevicePort, kPorts> ports_;
};

template <DeviceTypeCode Type, uint8_t Kind, uint8_t Layout>
using CSiltaTpModel = CSiltaCardModel<CSiltaDeviceZ4RTP, Type, Kind, Layout>;

using CSiltaDeviceZ4RTP_16MicIn = CSiltaTpModel<47, 7, 0>;
using CSiltaDeviceZ4RTP_8DualMic = CSiltaTpModel<48, 8, 0>;
using CSiltaDeviceZ4RTP_8MicIn_8LineIn = CSiltaTpModel<49, 9, 0>;
using CSiltaDeviceZ4RTP_8MicIn_8LineOut = CSiltaTpModel<50, 10, 2>;
using CSiltaDeviceZ4RTP_16LineIn = CSiltaTpModel<51, 11, 0>;
using CSiltaDeviceZ4RTP_8LineIn_8LineOut = CSiltaTpModel<52, 12, 2>;
using CSiltaDeviceZ4RTP_16LineOut = CSiltaTpModel<53, 13, 1>;
using CSiltaDeviceZ4RTP_16AES = CSiltaTpModel<54, 3, 2>;
using CSiltaDeviceZ4RTP_8AES_8MicIn = CSiltaTpModel<55, 4, 0>;
using CSiltaDeviceZ4RTP_8AES_8LineIn = CSiltaTpModel<56, 5, 0>;
using CSiltaDeviceZ4RTP_8AES_8LineOut = CSiltaTpModel<57, 6, 1>;
using CSiltaDeviceQ2RTP_8MicIn = CSiltaTpModel<58, 14, 4>;
using CSiltaDeviceQ2RTP_8LineIn = CSiltaTpModel<59, 15, 4>;
using CSiltaDeviceQ2RTP_8LineOut = CSiltaTpModel<60, 16, 6>;
using CSiltaDeviceWD61_8AE_TP = CSiltaTpModel<89, 3, 2>;
using CSiltaDeviceWD61_4AE_8MI_TP = CSiltaTpModel<90, 4, 0>;
using CSiltaDeviceWD61_4AE_8LI_TP = CSiltaTpModel<91, 5, 0>;
using CSiltaDeviceWD61_4AE_8LO_TP = CSiltaTpModel<92, 6, 1>;
using CSiltaDeviceWD61_16MI_TP = CSiltaTpModel<93, 7, 0>;
using CSiltaDeviceWD61_8DMPRE_TP = CSiltaTpModel<94, 8, 0>;
using CSiltaDeviceWD61_8MI_8LI_TP = CSiltaTpModel<95, 9, 0>;
using CSiltaDeviceWD61_8MI_8LO_TP = CSiltaTpModel<96, 10, 2>;
using CSiltaDeviceWD61_16LI_TP = CSiltaTpModel<97, 11, 0>;
using CSiltaDeviceWD61_8LI_8LO_TP = CSiltaTpModel<98, 12, 2>;
using CSiltaDeviceWD61_16LO_TP = CSiltaTpModel<99, 13, 1>;
using CSiltaDeviceWD3_8MI_TP = CSiltaTpModel<100, 14, 4>;
using CSiltaDeviceWD3_8LI_TP = CSiltaTpModel<101, 15, 4>;
using CSiltaDeviceWD3_8LO_TP = CSiltaTpModel<102, 16, 7>;

}  // namespace silta
